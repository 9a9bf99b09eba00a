#include "app/desktop.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

#include "app/display_check.h"
#include "app/help_menu.h"
#include "automation/batch_window.h"
#include "automation/script_window.h"
#include "tools/brush/brush_window.h"
#include "tools/frames/frame_window.h"
#include "tools/print/print_window.h"
#include "tools/resize/resize_window.h"
#include "tools/retouch/retouch_window.h"
#include "tools/text/text_window.h"
#include "workspace/file_commands.h"
#include "workspace/main_window.h"
#include "workspace/parameters_window.h"
#include "workspace/settings_file.h"
#include "workspace/theme.h"
#include "workspace/view_controller.h"

namespace qy {

namespace {

// The splash stays 200 ms, then fades out in steps from 250 down to 10 (of 255), each shown a
// little shorter than the one before; `done` runs once the last step is over. Everything runs
// from the event loop, which meanwhile goes on painting and taking input.
void FadeOut(QWidget* splash, std::function<void()> done) {
  auto* step = new QTimer(splash);
  step->setSingleShot(true);
  auto opacity = std::make_shared<int>(270);
  QObject::connect(step, &QTimer::timeout, splash, [splash, step, opacity, done] {
    *opacity -= 20;
    if (*opacity < 10) {
      done();
      return;
    }
    splash->setWindowOpacity(*opacity / 255.0);
    step->start(*opacity / 20 + 12);
  });
  step->start(200);
}

// The splash window: white, 404 x 123, a one-pixel border, the name and a progress text.
class SplashWindow : public QWidget {
 public:
  SplashWindow()
      : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TSplashForm");
    setFixedSize(404, 123);
    progress_ = new QLabel("0 %", this);
    progress_->setObjectName("SplashProgress");
    progress_->setGeometry(300, 92, 90, 20);
    progress_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress_->setStyleSheet("color: #5a5f66; background: transparent;");
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      move(s->availableGeometry().center() - rect().center());
    }
  }
  void SetProgress(const QString& text) {
    progress_->setText(text);
    progress_->repaint();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x8a, 0x8f, 0x96));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // A pencil stroke under the name.
    QPen stroke(QColor(0x3a, 0x3d, 0x42), 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(stroke);
    QPainterPath path;
    path.moveTo(28, 78);
    path.cubicTo(110, 70, 190, 86, 270, 74);
    p.drawPath(path);
    QFont title = font();
    title.setPointSize(30);
    title.setWeight(QFont::DemiBold);
    p.setFont(title);
    p.setPen(QColor(0x23, 0x25, 0x28));
    p.drawText(QRect(26, 14, 360, 56), Qt::AlignLeft | Qt::AlignVCenter, "Quillory");
    QFont sub = font();
    sub.setPointSize(9);
    p.setFont(sub);
    p.setPen(QColor(0x6a, 0x6f, 0x76));
    p.drawText(QRect(28, 88, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
               "Photographs into drawings and paintings");
  }

 private:
  QLabel* progress_;
};

// A window of a later module: exists from the start, shown by its own commands.
QWidget* ShellWindow(QWidget* owner, const char* name, const QString& title) {
  auto* w = new QWidget(owner, Qt::Tool);
  w->setObjectName(name);
  w->setWindowTitle(title);
  w->resize(420, 300);
  return w;
}

// The application object: an error or a lack of memory that escapes a command of any window
// ends in a message box, never in the end of the program.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      Report("There is not enough memory for this command.");
    } catch (const std::exception& e) {
      Report(QString("The command failed: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
      Report("The command failed.");
    }
    return false;
  }

 private:
  void Report(const QString& text) {
    std::cerr << "quillory: " << text.toStdString() << "\n";
    if (reporting_) return;  // a failure inside the message box itself: stderr only
    reporting_ = true;
    QMessageBox::critical(activeWindow(), "Quillory", text);
    reporting_ = false;
  }
  bool reporting_ = false;
};

}  // namespace

bool DisplayAvailable() {
  return DisplayReachable(DisplayEnvironmentOfProcess());
}

int RunDesktop(int argc, char** argv, const std::vector<std::string>& args) {
  if (!DisplayAvailable()) {
    std::cerr << "quillory: no display can be reached (DISPLAY, WAYLAND_DISPLAY and "
                 "QT_QPA_PLATFORM name none that answers).\n"
                 "Run it in a desktop session, or use `quillory render` to convert a picture "
                 "without windows (see `quillory --help`).\n";
    return 1;
  }
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName("Quillory");
  QApplication::setApplicationDisplayName("Quillory");
#ifdef QUILLORY_APP_ID
  // The installed desktop entry's name: the desktop shows its name and icon for our windows.
  QGuiApplication::setDesktopFileName(QUILLORY_APP_ID);
#endif
  ApplySkin(app, Skin::Charcoal);

  auto splash = std::make_unique<SplashWindow>();
  splash->show();
  QCoreApplication::processEvents();

  // Every window is created once, in this order; a window that fails to build is reported
  // and start-up goes on.
  MainWindow* main = nullptr;
  auto create = [&](const char* name, const char* progress, const std::function<void()>& make) {
    try {
      make();
    } catch (const std::exception& e) {
      QMessageBox::critical(nullptr, "Quillory", QString("Error creating ") + name);
      QMessageBox::critical(nullptr, "Quillory", "Exception class name = std::exception");
      QMessageBox::critical(nullptr, "Quillory", QString("Exception message = ") + e.what());
    }
    if (progress) splash->SetProgress(progress);
    QCoreApplication::processEvents();
  };
  create("Form1", nullptr, [&] { main = new MainWindow; });
  if (!main) return 1;
  const WindowParts parts = main->Parts();
  // The about (Form3), credits (Form12) and coffee (Form8) windows with the Help menu.
  create("Form12", nullptr, [&] { InstallHelpCommands(parts); });
  create("Form13", "10 %", [&] { InstallBrushWindow(parts); });
  create("Form10", "20 %", [&] { InstallResizeWindow(parts); });
  create("Form11", "30 %", [&] { InstallRetouchWindow(parts); });
  create("Form9", "40 %", [&] { InstallTextWindow(parts); });
  create("Form2", "60 %", [&] { InstallBatchWindow(parts); });
  // The parameters window (Form4) is made with the main window.
  splash->SetProgress("80 %");
  QCoreApplication::processEvents();
  create("Form5", "90 %", [&] { InstallFrameWindow(parts); });
  create("Form6", "100 %", [&] { InstallPrintWindow(parts); });
  create("Form7", nullptr, [&] { main->Views().FullScreen(); });
  create("Form14", nullptr, [&] { InstallScriptWindow(parts); });
  create("Form15", nullptr, [&] { ShellWindow(main, "TForm15", "Quillory"); });

  // The splash fades out; then the main window fades in with the settings applied and opens
  // what the command line names.
  QStringList commandLine;
  for (const auto& a : args) commandLine << QString::fromStdString(a);
  SplashWindow* fading = splash.release();
  FadeOut(fading, [fading, main, commandLine] {
    const QString settings = QString::fromStdString(SettingsFile::DefaultPath());
    main->SetSettingsPath(settings);
    main->ReadSettingsFile(settings);
    main->setWindowOpacity(0.0);
    main->show();
    // Gone only once the main window shows: the program must never be without a window.
    fading->hide();
    fading->deleteLater();
    auto* fade = new QPropertyAnimation(main, "windowOpacity", main);
    fade->setDuration(220);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    QTimer::singleShot(0, main, [main, commandLine] {
      main->Parts().files->OpenCommandLine(commandLine);
      if (ParametersWindow* parameters = main->Parts().parameters) parameters->ShowWindow();
    });
  });
  const int status = QApplication::exec();
  delete main;
  return status;
}

}  // namespace qy
