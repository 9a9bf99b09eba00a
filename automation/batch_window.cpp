/*
 * A tool window that collects input pictures, an output folder and an overwrite choice, then
 * converts them. On Process it opens each file through the openPicture callback; before the first
 * render the user tunes the style in the parameters window, held modal inside a local event loop,
 * and each picture is then rendered and its drawing written. It shares batch stop state with the
 * render controller: BeginBatch on show, StartBatchRun per run, RequestBatchStop on cancel,
 * ClearBatchStop from the close timer, EndBatch on close. Failures are collected and reported once
 * the run ends.
 */
#include "automation/batch_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/batch/batch.h"
#include "pipeline/text/ui_lines.h"
#include "workspace/actions.h"
#include "workspace/file_commands.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

QString FolderOf(const QString& file) {
  return QFileInfo(file).absolutePath() + "/";
}

}  // namespace

BatchWindow::BatchWindow(RenderController& render, ParametersWindow* parameters,
                         std::function<QString(const QString&)> openPicture, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      render_(render),
      parameters_(parameters),
      openPicture_(std::move(openPicture)) {
  setObjectName("TForm2");
  setAcceptDrops(true);
  auto* grid = new QGridLayout(this);
  auto* label1 = new QLabel;
  label1->setObjectName("Label1");
  grid->addWidget(label1, 0, 0, 1, 3);
  list_ = new QListWidget;
  list_->setObjectName("ListBox1");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The window filters the list's key presses to remove the selected files with Delete.
  list_->installEventFilter(this);
  list_->setMinimumSize(420, 200);
  grid->addWidget(list_, 1, 0, 1, 3);
  auto* add = new QPushButton;
  add->setObjectName("Button1");
  connect(add, &QPushButton::clicked, this, &BatchWindow::Button1Click);
  grid->addWidget(add, 2, 0);
  auto* label2 = new QLabel;
  label2->setObjectName("Label2");
  grid->addWidget(label2, 3, 0, 1, 3);
  folder_ = new QLineEdit;
  folder_->setObjectName("Edit1");
  // A folder typed by hand that does not exist is not kept.
  connect(folder_, &QLineEdit::editingFinished, this, [this] {
    if (!folder_->text().isEmpty() && !QFileInfo(folder_->text()).isDir()) folder_->clear();
  });
  grid->addWidget(folder_, 4, 0, 1, 2);
  auto* choose = new QPushButton("...");
  choose->setObjectName("Button2");
  connect(choose, &QPushButton::clicked, this, &BatchWindow::Button2Click);
  grid->addWidget(choose, 4, 2);
  overwrite_ = new QCheckBox;
  overwrite_->setObjectName("CheckBox1");
  grid->addWidget(overwrite_, 5, 0, 1, 3);
  cancel_ = new QPushButton;
  cancel_->setObjectName("Button4");
  connect(cancel_, &QPushButton::clicked, this, &BatchWindow::Button4Click);
  grid->addWidget(cancel_, 6, 1);
  process_ = new QPushButton;
  process_->setObjectName("Button5");
  process_->setDefault(true);
  connect(process_, &QPushButton::clicked, this, &BatchWindow::Button5Click);
  grid->addWidget(process_, 6, 2);
  // Single-shot: one second after a cancel it clears the stop request and closes the window.
  closeTimer_ = new QTimer(this);
  closeTimer_->setObjectName("Timer1");
  closeTimer_->setSingleShot(true);
  connect(closeTimer_, &QTimer::timeout, this, [this] {
    render_.ClearBatchStop();
    close();
  });
  BindCaptions(this, [this, label1, add, label2] {
    setWindowTitle(Tr(ui::kBatchCaption));
    label1->setText(Tr(ui::kFilesToProcess));
    add->setText(Tr(ui::kAddFiles));
    label2->setText(Tr(ui::kOutputFolder));
    overwrite_->setText(Tr(ui::kOverwriteFiles));
    cancel_->setText(Tr(ui::kCancelBatch));
    process_->setText(Tr(ui::kProcess));
  });
}

// In list order, duplicates included.
QStringList BatchWindow::Files() const {
  QStringList files;
  for (int i = 0; i < list_->count(); ++i) files << list_->item(i)->text();
  return files;
}

// The output folder defaults to the folder of the list's first item, and only while the field is
// empty.
void BatchWindow::AddFiles(const QStringList& paths) {
  list_->addItems(paths);
  if (folder_->text().isEmpty() && list_->count() > 0)
    folder_->setText(FolderOf(list_->item(0)->text()));
}

QString BatchWindow::OutputFolder() const {
  return folder_->text();
}

void BatchWindow::SetOutputFolder(const QString& folder) {
  folder_->setText(folder);
}

void BatchWindow::Button1Click() {
  if (render_.IsBusy() || running_) return;
  const QStringList chosen = QFileDialog::getOpenFileNames(
      this, QString(), QString(),
      "All Image Files (*.jpg *.jpeg *.png *.bmp);;PNG Image Files (*.png);;BMP Image Files "
      "(*.bmp);;JPEG Image Files (*.jpg *.jpeg)");
  // A cancelled dialog returns an empty list, which adds nothing and leaves the folder field
  // unchanged.
  if (!chosen.isEmpty() && folder_->text().isEmpty()) folder_->setText(FolderOf(chosen.first()));
  list_->addItems(chosen);
}

void BatchWindow::Button2Click() {
  if (render_.IsBusy() || running_) return;
  const QString dir = QFileDialog::getExistingDirectory(this, "Select a directory");
  // The trailing slash matches FolderOf, so the folder always reaches BatchOutputName ending in
  // "/".
  if (!dir.isEmpty()) folder_->setText(QDir(dir).absolutePath() + "/");
}

void BatchWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; non-local ones are dropped later in dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void BatchWindow::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  AddFiles(files);
  event->acceptProposedAction();
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !running_) {
    // Deleting a QListWidgetItem removes it from the list; the key press is consumed.
    for (QListWidgetItem* item : list_->selectedItems()) delete item;
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void BatchWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every showing starts the controller's batch state again; closeEvent ends it.
  render_.BeginBatch();
}

void BatchWindow::closeEvent(QCloseEvent* event) {
  if (running_) {
    // Closing the window is a cancel: the run ends at its next check and the window closes.
    Button4Click();
    event->ignore();
    return;
  }
  // Reached once no run is active, for example through the close timer after a cancel.
  render_.EndBatch();
  QWidget::closeEvent(event);
}

// Also used when no run is active: the window then simply closes a second later.
void BatchWindow::Button4Click() {
  render_.RequestBatchStop();
  closeTimer_->start(1000);
}

// An existing output file is skipped without a report unless overwriting is checked; a write error
// is collected for the final report, and written_ counts only successful writes.
void BatchWindow::SaveImage(const QString& input) {
  const std::string output = BatchOutputName(folder_->text().toStdString(), input.toStdString());
  render_.ProcessMessages();
  if (QFileInfo::exists(QString::fromStdString(output)) && !overwrite_->isChecked()) return;
  try {
    WriteBatchOutput(output, render_.Pictures().drawing);
    ++written_;
  } catch (const std::exception& e) {
    failures_ << QString::fromStdString(e.what());
  }
}

void BatchWindow::Button5Click() {
  if (render_.IsBusy() || running_) return;
  // An empty list closes the window instead of starting a run.
  if (list_->count() == 0) {
    close();
    return;
  }
  render_.StartBatchRun();
  failures_.clear();
  written_ = 0;
  running_ = true;
  const QStringList files = Files();
  std::vector<std::string> inputs;
  for (const QString& f : files) inputs.push_back(f.toStdString());
  // For each input, the index of an earlier input whose output name is the same, or nothing.
  const std::vector<std::optional<std::size_t>> clashes = OutputNameClashes(inputs);
  // Opens file i, or says why not; of two files with the same name only the first is converted.
  auto open = [&](int i) {
    if (const auto earlier = clashes[static_cast<std::size_t>(i)])
      return files[i] + ": not converted: its output would replace that of " +
             files[static_cast<int>(*earlier)] + " (rename one of the two)";
    return openPicture_(files[i]);
  };
  // The first picture that opens is where the user tunes the style.
  int first = 0;
  // Files that fail before the first good one are reported and marked done; if none opens, the
  // loop below does not run.
  for (; first < files.size(); ++first) {
    const QString why = open(first);
    if (why.isEmpty()) break;
    failures_ << why;
    emit fileDone(first);
  }
  if (first < files.size() && parameters_) {
    // Stops any render in progress before the user starts tuning.
    render_.CancelRender();
    // The user tunes the style on the first picture: Draw! starts the run with the sliders as
    // they stand; Cancel, Escape or closing the parameters window ends the batch with nothing
    // written. The window is modal meanwhile, so nothing else changes the pictures; its note
    // says what to do, and this window moves out of its way.
    parameters_->ResetPreviewCrop();
    parameters_->setWindowModality(Qt::ApplicationModal);
    parameters_->BeginBatchTuning(static_cast<int>(files.size()));
    parameters_->ShowWindow();
    MoveClearOf(parameters_->frameGeometry());
    // A nested event loop keeps this call waiting until tuning is accepted or cancelled.
    QEventLoop wait;
    bool accepted = false;
    const auto onAccept = connect(parameters_, &ParametersWindow::batchTuningAccepted, &wait, [&] {
      accepted = true;
      wait.quit();
    });
    const auto onCancel =
        connect(parameters_, &ParametersWindow::batchTuningCancelled, &wait, &QEventLoop::quit);
    // If tuning has already ended, exec() would wait for a signal that was already sent.
    if (parameters_->InBatchTuning()) wait.exec();
    disconnect(onAccept);
    disconnect(onCancel);
    parameters_->hide();
    parameters_->setWindowModality(Qt::NonModal);
    // Requesting the stop makes the loop below end at once and EndRun treat the run as cancelled.
    if (!accepted) {
      render_.RequestBatchStop();
      failures_.clear();  // a cancelled batch reports nothing
    }
  }
  for (int i = first; i < files.size() && !render_.BatchStopRequested(); ++i) {
    list_->setCurrentRow(i);
    // The first picture is already open from the search above.
    if (i > first) {
      const QString why = open(i);
      if (!why.isEmpty()) {
        // Reported at the end; the batch goes on.
        failures_ << why;
        emit fileDone(i);
        continue;
      }
    }
    // Cancel ends the wait at once when the render has not started yet.
    render_.RenderAndWait(100);
    // A stop during the render ends the run before anything is saved for this picture.
    if (render_.BatchStopRequested()) break;
    render_.ProcessMessages();
    SaveImage(files[i]);
    emit fileDone(i);
  }
  EndRun();
}

// Moves only when the windows overlap: for a window 400 wide next to one whose right edge is at
// 900 on a screen ending at 1919, 900 + 400 fits, so it moves to x 901; otherwise to the left,
// else below, clamped to the screen's bottom.
void BatchWindow::MoveClearOf(const QRect& other) {
  // Beside the other window where the screen has room (right, then left), else below it.
  const QScreen* s = screen();
  if (!s) return;
  const QRect screen = s->availableGeometry();
  const QRect me = frameGeometry();
  if (!me.intersects(other)) return;
  if (other.right() + me.width() <= screen.right())
    move(other.right() + 1, std::max(screen.top(), other.top()));
  else if (other.left() - me.width() >= screen.left())
    move(other.left() - me.width(), std::max(screen.top(), other.top()));
  else
    move(me.left(), std::min(other.bottom() + 1, screen.bottom() - me.height()));
}

// Clears the list and reports; the stop flag read here tells a cancelled run from a finished one.
void BatchWindow::EndRun() {
  running_ = false;
  if (parameters_) parameters_->hide();
  list_->clear();
  const bool cancelled = render_.BatchStopRequested();
  // What was done, and what could not be: also a run without failures tells where its
  // pictures went.
  QString report;
  // The written count appears when something was written or nothing failed: 0 written with 2
  // failures shows only the failure list.
  if (written_ > 0 || failures_.isEmpty())
    report = Tr(ExtraText::BatchWritten).arg(written_).arg(folder_->text());
  if (!failures_.isEmpty()) {
    if (!report.isEmpty()) report += "\n\n";
    report += Tr(ExtraText::BatchFailures) + "\n\n" + failures_.join("\n");
    // Failures are shown even after a cancel; a cancelled run without failures shows no message.
    render_.Dialogs().Error(this, report);
  } else if (!cancelled) {
    render_.Dialogs().Inform(this, report);
  }
  if (cancelled) {
    // The timer may already be running from Button4Click; it is not restarted then.
    if (!closeTimer_->isActive()) closeTimer_->start(1000);
  } else {
    close();
  }
}

// Creates the batch window with an opener that forwards to FileCommands::OpenBatchPicture, and
// binds the Batch command to close the parameters window and bring the batch window forward.
BatchWindow* InstallBatchWindow(const WindowParts& parts) {
  FileCommands* files = parts.files;
  auto* batch = new BatchWindow(
      *parts.render, parts.parameters,
      [files](const QString& path) { return files->OpenBatchPicture(path); }, parts.owner);
  parts.actions->Bind(Command::Batch, [render = parts.render, p = parts.parameters, batch] {
    // Not under a running render: the batch takes over the render's stop requests.
    if (render->IsBusy()) return;
    if (p && p->isVisible()) p->close();
    batch->show();
    batch->raise();
    batch->activateWindow();
  });
  return batch;
}

}  // namespace qy
