/*
 * Wraps ResizeFields in a dialog. Each control's signal calls one ResizeFields handler and then
 * ShowFields, which writes every value back into the controls with showing_ set so their own
 * signals ignore the echo. showEvent stops the render, closes the retouch window and activates the
 * fields from the render's source size before the dialog appears. OK resizes the source through
 * the picture commands, and only on success closes, refreshes the parameters window's preview, the
 * status line and the history.
 */
#include "tools/resize/resize_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <new>

#include "i18n/tr.h"
#include "pipeline/text/ui_lines.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/parameters_window.h"
#include "workspace/picture_commands.h"
#include "workspace/render_controller.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

QLineEdit* NumberBox(const char* name, int width) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setFixedWidth(width);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QScrollBar* SizeBar(const char* name) {
  auto* bar = new QScrollBar(Qt::Horizontal);
  bar->setObjectName(name);
  bar->setMinimumWidth(220);
  return bar;
}

}  // namespace

ResizeWindow::ResizeWindow(const Parts& parts)
    : QDialog(parts.owner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      owner_(parts.owner),
      window_(*parts.window),
      file_(*parts.file),
      render_(*parts.render),
      views_(*parts.views),
      edits_(*parts.edits),
      parameters_(parts.parameters),
      toolWindows_(*parts.toolWindows) {
  // The child widgets are created without a parent; adding them to this grid reparents them to the
  // dialog, which then deletes them.
  setObjectName("TForm10");
  // With application modality, show() alone blocks input to the other windows; no exec() is
  // needed.
  setWindowModality(Qt::ApplicationModal);
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(8);
  widthCaption_ = new QLabel;
  widthCaption_->setObjectName("Label1");
  heightCaption_ = new QLabel;
  heightCaption_->setObjectName("Label2");
  width_ = NumberBox("Edit1", 70);
  height_ = NumberBox("Edit2", 70);
  widthPercent_ = NumberBox("Edit3", 48);
  heightPercent_ = NumberBox("Edit4", 48);
  widthBar_ = SizeBar("ScrollBar1");
  heightBar_ = SizeBar("ScrollBar2");
  grid->addWidget(widthCaption_, 0, 0);
  grid->addWidget(width_, 0, 1);
  grid->addWidget(widthPercent_, 0, 2);
  grid->addWidget(new QLabel("%"), 0, 3);
  grid->addWidget(widthBar_, 1, 0, 1, 4);
  grid->addWidget(heightCaption_, 2, 0);
  grid->addWidget(height_, 2, 1);
  grid->addWidget(heightPercent_, 2, 2);
  grid->addWidget(new QLabel("%"), 2, 3);
  grid->addWidget(heightBar_, 3, 0, 1, 4);
  keepRatio_ = new QCheckBox;
  keepRatio_->setObjectName("CheckBox1");
  desktop_ = new QCheckBox;
  desktop_->setObjectName("CheckBox2");
  grid->addWidget(keepRatio_, 4, 0, 1, 4);
  grid->addWidget(desktop_, 5, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("OK");
  ok_->setObjectName("Button1");
  cancel_ = new QPushButton;
  cancel_->setObjectName("Button2");
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 6, 0, 1, 4);
  RetranslateUi();

  // Typing: only the user's edits run the handlers (textEdited), never the window's own.
  auto typed = [this](QLineEdit* box, void (ResizeFields::*handler)(const std::string&)) {
    // These handlers need no showing_ check, because setText in ShowFields does not emit
    // textEdited.
    connect(box, &QLineEdit::textEdited, this, [this, handler](const QString& text) {
      (fields_.*handler)(text.toStdString());
      ShowFields();
    });
  };
  typed(width_, &ResizeFields::TypeWidth);
  typed(height_, &ResizeFields::TypeHeight);
  typed(widthPercent_, &ResizeFields::TypeWidthPercent);
  typed(heightPercent_, &ResizeFields::TypeHeightPercent);
  // The scroll bars likewise: positions the window sets are not fed back.
  connect(widthBar_, &QScrollBar::valueChanged, this, [this](int v) {
    // setRange and setValue in ShowFields can emit valueChanged; the flag stops that echo from
    // overwriting the fields.
    if (showing_) return;
    fields_.ScrollWidth(v);
    ShowFields();
  });
  connect(heightBar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (showing_) return;
    fields_.ScrollHeight(v);
    ShowFields();
  });
  connect(keepRatio_, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    if (on) widthBar_->setFocus();
    fields_.SetKeepRatio(on);
    ShowFields();
  });
  connect(desktop_, &QCheckBox::toggled, this, [this](bool on) {
    // The desktop size is read again on every toggle, so it follows the screen the main window is
    // on at that moment.
    if (showing_) return;
    const QSize desk = DesktopSize();
    fields_.SetDesktopSize(on, desk.width(), desk.height());
    ShowFields();
  });
  connect(ok_, &QPushButton::clicked, this, &ResizeWindow::Button1Click);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ResizeWindow::RetranslateUi() {
  setWindowTitle(Tr(ui::kResizeCaption));
  widthCaption_->setText(Tr(ui::kWidth));
  heightCaption_->setText(Tr(ui::kHeight));
  keepRatio_->setText(Tr(ui::kKeepRatio));
  desktop_->setText(Tr(ui::kDesktopSize));
  cancel_->setText(Tr(ui::kCancel));
}

void ResizeWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

QSize ResizeWindow::DesktopSize() const {
  // The screen the main window is on.
  const QScreen* screen = owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
  // Falls back to a fixed size when Qt reports no screen at all.
  return screen ? screen->geometry().size() : QSize(1920, 1080);
}

bool ResizeWindow::Open() {
  // Returns false without showing anything while a render runs; InstallResizeWindow's binding
  // ignores the result.
  if (render_.IsBusy()) return false;
  show();
  raise();
  activateWindow();
  return true;
}

void ResizeWindow::showEvent(QShowEvent* event) {
  // A preview under way stops; the retouch window, which shows the present source, closes.
  render_.RequestStop();
  if (QWidget* retouch = toolWindows_.retouch; retouch && retouch->isVisible()) retouch->close();
  const SharedValues& shared = render_.Shared();
  // The fields are reset on every showing, so values from an earlier cancelled visit are
  // discarded.
  fields_.Activate(shared.sourceWidth, shared.sourceHeight);
  ShowFields();
  QDialog::showEvent(event);
  // Selecting the width percent lets typing replace it at once.
  widthPercent_->setFocus();
  widthPercent_->selectAll();
}

void ResizeWindow::ShowFields() {
  showing_ = true;
  // Only boxes whose text differs are rewritten, so the cursor stays where the user types.
  auto text = [](QLineEdit* box, const std::string& value) {
    const QString t = QString::fromStdString(value);
    if (box->text() != t) box->setText(t);
  };
  text(width_, fields_.Width());
  text(height_, fields_.Height());
  text(widthPercent_, fields_.WidthPercent());
  text(heightPercent_, fields_.HeightPercent());
  // The ranges are set before the values, so a new position is not clamped by the previous range.
  widthBar_->setRange(1, std::max(1, fields_.MaxWidth()));
  heightBar_->setRange(1, std::max(1, fields_.MaxHeight()));
  widthBar_->setValue(fields_.WidthScroll());
  heightBar_->setValue(fields_.HeightScroll());
  keepRatio_->setChecked(fields_.KeepRatio());
  desktop_->setChecked(fields_.DesktopSize());
  showing_ = false;
}

void ResizeWindow::keyPressEvent(QKeyEvent* event) {
  // Enter anywhere in the window is OK.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Button1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ResizeWindow::Button1Click() {
  // Checked again because Enter or OK can arrive after a render has started.
  if (render_.IsBusy()) return;
  const auto [w, h] = fields_.Chosen();
  // The views are reset to 100 % and natural size before the source changes size.
  views_.SetZoom(100);
  views_.NaturalSizeDisplay();
  try {
    edits_.ResizeSource(w, h);
  } catch (const std::bad_alloc&) {
    window_.Dialogs().Error(this, QString("There is not enough memory to resize the picture to "
                                          "%1 x %2 pixels.")
                                      .arg(w)
                                      .arg(h));
    return;
  } catch (const std::exception& e) {
    window_.Dialogs().Error(this, QString::fromLocal8Bit(e.what()));
    return;
  }
  // The dialog closes only after the resize succeeded; the preview, status and history updates
  // follow.
  accept();
  if (ParametersWindow* params = parameters_) {
    params->ResetPreviewCrop();
    params->SchedulePreview(300);
  }
  window_.SetStatus(file_.name);
  // The source is recorded first, then the drawing, since the resize made the drawing a copy of
  // the source.
  window_.SaveToHistory(HistoryKind::Source);
  window_.SaveToHistory(HistoryKind::Drawing);
}

ResizeWindow* InstallResizeWindow(const WindowParts& parts) {
  // The owner becomes the dialog's parent, which then owns it; the window is hidden until the
  // command opens it.
  auto* window = new ResizeWindow({parts.owner, parts.window, parts.file, parts.render, parts.views,
                                   parts.edits, parts.parameters, parts.toolWindows});
  parts.actions->Bind(Command::ResizeSource, [window] { window->Open(); });
  return window;
}

}  // namespace qy
