#pragma once
// The batch window: a list of picture files, an output folder and "Process". The run opens the
// first file, lets the user tune the style on it in the parameters window (Draw! or closing that
// window starts the run), then renders every file through the render controller as Draw! would
// and writes each drawing under the batch name and format. A file that cannot be read or
// written is reported at the end and the batch goes on; an existing output is kept unless
// "Overwrite existing files" is ticked; Cancel stops the render under way and writes nothing
// more.

#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace qy {

class ParametersWindow;
class RenderController;
struct WindowParts;

class BatchWindow : public QWidget {
  Q_OBJECT

 public:
  // `openPicture` makes a file the source and the drawing as the batch opens it (zoom 100,
  // centred); it returns an empty string or why the file could not be read.
  BatchWindow(RenderController& render, ParametersWindow* parameters,
              std::function<QString(const QString&)> openPicture, QWidget* owner);

  // The files and the folder, as the controls hold them.
  QStringList Files() const;
  void AddFiles(const QStringList& paths);
  QString OutputFolder() const;
  void SetOutputFolder(const QString& folder);

  // "Process" (Button5): runs the batch; returns when it ended.
  void Button5Click();
  // "Cancel" (Button4).
  void Button4Click();
  // The files of the last run that failed, with the reason.
  const QStringList& Failures() const { return failures_; }
  int Written() const { return written_; }
  bool Running() const { return running_; }

 signals:
  // A file of the run is done (tests and progress follow it).
  void fileDone(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Button1Click();  // Add files
  void Button2Click();  // the folder chooser
  void SaveImage(const QString& input);
  void EndRun();
  // Moves this window out of the way of another (the parameters window while tuning).
  void MoveClearOf(const QRect& other);

  RenderController& render_;
  ParametersWindow* parameters_;
  std::function<QString(const QString&)> openPicture_;
  QListWidget* list_ = nullptr;     // ListBox1
  QLineEdit* folder_ = nullptr;     // Edit1
  QCheckBox* overwrite_ = nullptr;  // CheckBox1
  QPushButton* cancel_ = nullptr;   // Button4
  QPushButton* process_ = nullptr;  // Button5
  QTimer* closeTimer_ = nullptr;    // Timer1
  QStringList failures_;
  int written_ = 0;
  bool running_ = false;
};

// Creates the batch window of the main window and binds "Batch processing..." to it.
BatchWindow* InstallBatchWindow(const WindowParts& parts);

}  // namespace qy
