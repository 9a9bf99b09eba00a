/*
 * Implements the script window: a grid of script lines that is edited through a pop-up menu and
 * value boxes, saved to and loaded from files through replaceable dialog hooks, and run line by
 * line. `script_` holds the lines and `current_` the line the menu writes into. Grid row r shows
 * line r+1, and row 0 of the model holds the column titles. A run turns the grid into steps and
 * hands them to `RunScript` with a `Panels` adapter. The adapter renders style lines through the
 * parameters window and the render controller, and applies operation lines through the picture
 * commands. While `running_` is set, editing, closing and loading are refused, and
 * `stopRequested_` carries an Escape into the step under way. The window and the parameters window
 * keep each other docked through `moveEvent`, `eventFilter` and the `docking_` guard.
 */
#include "automation/script_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/model/workspace.h"
#include "pipeline/styles/catalogue.h"
#include "pipeline/text/ui_lines.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/menus.h"
#include "workspace/parameters_window.h"
#include "workspace/picture_commands.h"
#include "workspace/render_controller.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

// The caption of a menu item as a line's label: without its access-key marker.
QString Label(const QString& caption) {
  QString label = caption;
  // Drops each "&" that is followed by a character other than "&". For example, "&Swap" becomes
  // "Swap", and "A && B" becomes "A & B": the first "&" of the pair is kept because another "&"
  // follows it, and the second is dropped because a space follows it.
  label.remove(QRegularExpression("&(?=[^&])"));
  return label;
}

// The menu items of the pop-up menu in their order: the code of the line each one makes (-1
// for "Add current effect") and its text line.
struct LineItem {
  int code;
  ui::Line textLine;
  // A hidden item still gets a pop-up action, only an invisible one, so its text can still be
  // looked up by code.
  bool hidden;
};
// The pop-up actions are created in this order and come before the separator, and the caption
// binder relies on that: it sets the text of action i from entry i.
constexpr LineItem kLineItems[] = {
    {-1, ui::kAddCurrentEffect, false},
    {kStoreSource, ui::kStoreLeftImage, false},
    {kStoreDrawing, ui::kStoreRightImage, false},
    {kRetrieveToSource, ui::kRetrieveToLeft, false},
    {kRetrieveToDrawing, ui::kRetrieveToRight, false},
    {kSwap, ui::kSwapImages, false},
    {kRestoreSource, ui::kRestoreSourceImage, false},
    {kResizeSource, ui::kResizeLeftImage, false},
    {kResizeDrawing, ui::kResizeRightImage, false},
    {kAutoContrast, ui::kAutomaticContrast, false},
    // The quarter turns also turn the drawing; their items are not offered, but lines of them
    // in a file run.
    {kRotateRight, ui::kRotateRight, true},
    {kRotateLeft, ui::kRotateLeft, true},
};

// The text of the menu item that makes a line of `code` (empty for a code no item makes).
QString ItemTextOf(int code) {
  // Returns the first match. A code that is not in the table gives an empty string, which leaves
  // the line's label empty.
  for (const LineItem& item : kLineItems)
    if (item.code == code) return Tr(item.textLine);
  return {};
}

// The slider of parameter n (1..5) in the parameters window.
QSlider* Slider(ParametersWindow* parameters, int n) {
  // Looks the slider up by the object name "TrackBar1".."TrackBar5". The result is null when no
  // such child exists, and every caller checks for that.
  return parameters->findChild<QSlider*>(QString("TrackBar%1").arg(n));
}

QCheckBox* Box(ParametersWindow* parameters, const char* name) {
  return parameters->findChild<QCheckBox*>(name);
}

}  // namespace

// The run's view of the desktop: styles through the parameters window and the render
// controller, operations through the picture commands, all recorded in the history.
class ScriptWindow::Panels : public ScriptPanels {
 public:
  // The adapter holds only a reference to the window. It is created on the stack of
  // `SpeedButton1Click` and lives only for that one `RunScript` call.
  explicit Panels(ScriptWindow& w) : w_(w) {}

  // Returns true to let the run go on, and false to end it at this step.
  bool RenderStep(int style, const std::array<std::optional<int>, 5>& values) override {
    ParametersWindow* p = w_.parameters_;
    if (!p) return false;
    // Draw! hides the parameters window first: the render is then a full one, and no preview
    // starts while the style and sliders change.
    p->hide();
    // The style row is chosen before the sliders are set, so the values land on the newly chosen
    // style. A value the line leaves empty keeps the slider where it is.
    p->ChooseRow(RowOfStyle(style));
    for (int n = 1; n <= 5; ++n)
      if (const auto v = values[static_cast<std::size_t>(n - 1)])
        if (QSlider* slider = Slider(p, n)) slider->setValue(*v);  // clamped by the slider
    // Lets the events queued by the row change and the slider moves be handled before the render
    // starts.
    QCoreApplication::processEvents();
    // Draw!: the render controller runs the style on the pictures.
    bool ended = false;
    // The handler writes to the local `ended` through a reference. The connection therefore has to
    // be removed right after the wait, before `ended` goes out of scope.
    const auto watch = QObject::connect(&w_.render_, &RenderController::parametersRequested, &w_,
                                        [&ended] { ended = true; });
    // Blocks until the render has ended. Whether it was stopped or failed is learned only through
    // the signal above and through `stopRequested_`.
    w_.render_.RenderAndWait(100);
    QObject::disconnect(watch);
    // A stop the user confirmed, or a render that failed with a message, asks for the
    // parameters window: the run ends there.
    return !ended && !w_.stopRequested_;
  }

  void Operation(const ScriptStep& step, const Raster& original) override {
    // Rotation, automatic contrast and swapping go straight to the picture commands and skip the
    // shared path below.
    switch (step.code) {
      case kRotateLeft:
        w_.edits_.RotateLeft();
        return;
      case kRotateRight:
        w_.edits_.RotateRight();
        return;
      case kAutoContrast:
        w_.edits_.AutomaticContrast();
        return;
      case kSwap:
        w_.edits_.SwapPictures();
        return;
      default:
        break;
    }
    w_.views_.NaturalSizeDisplay();
    CommandWindow& window = w_.window_;
    // The stored picture lives in the window's `stored_`, so a line that stores it and a later
    // line that retrieves it see the same picture. Changes are recorded in the main window's
    // history through the callback.
    ScriptPictures pictures{w_.pictures_, w_.render_.Shared(), w_.stored_,
                            [&window](HistoryKind kind) { window.SaveToHistory(kind); }};
    // A failed operation is reported and the step returns normally. The run does not end here.
    try {
      ApplyScriptOperation(step, original, pictures);
    } catch (const std::exception& e) {
      window.Dialogs().Error(&w_, QString::fromStdString(e.what()));
    }
    // These lines replace the source picture, so the status line shows the file name again and the
    // preview crop is reset.
    if (step.code == kResizeSource || step.code == kRetrieveToSource ||
        step.code == kRestoreSource) {
      window.SetStatus(w_.file_.name);
      if (w_.parameters_) w_.parameters_->ResetPreviewCrop();
    }
    // The pictures are shown again and centred after every operation, including one that failed.
    window.ShowPictures();
    w_.views_.CenterImages();
  }

  Raster CurrentSource() const override { return w_.pictures_.source; }

  FinishingOptions Options() const override {
    // Without a parameters window, the default finishing options are used.
    return w_.parameters_ ? w_.parameters_->Options() : FinishingOptions{};
  }

  void SetOptions(const FinishingOptions& options) override {
    ParametersWindow* p = w_.parameters_;
    if (!p) return;
    // Maps each option to its check box in the parameters window, found by object name. A box that
    // cannot be found is skipped.
    for (const auto& [name, ticked] :
         {std::pair{"CheckBox1", options.addFrame}, std::pair{"CheckBox3", options.texture},
          std::pair{"CheckBox4", options.addText}})
      if (QCheckBox* box = Box(p, name)) {
        // Ticked without the side effects of a click (a window opening, a preview).
        const QSignalBlocker block(box);
        box->setChecked(ticked);
      }
  }

 private:
  ScriptWindow& w_;
};

// Every pointer in `parts` is dereferenced here except `parameters`, which may be null. `actions`
// is used right away as well, so it must not be null.
ScriptWindow::ScriptWindow(const Parts& parts)
    : QWidget(parts.owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      owner_(parts.owner),
      window_(*parts.window),
      pictures_(*parts.pictures),
      file_(*parts.file),
      render_(*parts.render),
      views_(*parts.views),
      edits_(*parts.edits),
      parameters_(parts.parameters),
      actions_(parts.actions) {
  setObjectName("TForm14");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  menu_ = new QMenuBar(this);
  menu_->setObjectName("MainMenu1");
  layout->setMenuBar(menu_);
  // New, Load and Save are commands of the action table; their captions follow the language
  // with the table.
  AddCommands(menu_, *actions_, ScriptMenuLayout());
  // These bindings are cleared in the destructor, which leaves the commands without a handler once
  // the window is gone.
  actions_->Bind(Command::NewScript, [this] { StartNewScript(); });
  actions_->Bind(Command::LoadScript, [this] { LoadChosenScript(); });
  actions_->Bind(Command::SaveScript, [this] { SaveToChosenScript(); });

  grid_ = new QTableWidget(this);
  grid_->setObjectName("StringGrid1");
  grid_->setColumnCount(kScriptColumns);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
  // The hidden column holds the line's numeric code: a style number or an operation code. A value
  // is kept, and a line is applied, only when this cell parses as a number.
  grid_->setColumnHidden(kCodeColumn, true);
  // Mouse releases on the viewport become cell clicks. Key presses on the grid itself are watched
  // for Enter and Escape.
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  layout->addWidget(grid_);

  popup_ = new QMenu(this);
  popup_->setObjectName("PopupMenu1");
  for (const LineItem& item : kLineItems) {
    QAction* a = popup_->addAction(QString());
    // Each action is named "Line<code>", with "Line0" for "Add current effect" since its code is
    // -1.
    a->setObjectName(QString("Line%1").arg(item.code < 0 ? 0 : item.code));
    a->setVisible(!item.hidden);
    const int code = item.code;
    // Code -1 copies the current effect, the two resize codes first ask for a size, and every
    // other code writes a plain operation line.
    connect(a, &QAction::triggered, this, [this, code] {
      if (code < 0)
        AddCurrentEffect();
      else if (code == kResizeSource || code == kResizeDrawing)
        AddResizeLine(code == kResizeSource);
      else
        AddOperationLine(code);
    });
  }
  // The delete and insert commands follow the separator, after all the line items.
  popup_->addSeparator();
  AddCommands(popup_, *actions_, ScriptLineMenuLayout());
  actions_->Bind(Command::DeleteScriptLine, [this] { DeleteLine(); });
  actions_->Bind(Command::InsertScriptLine, [this] { InsertLine(); });

  run_ = new QPushButton(this);
  run_->setObjectName("SpeedButton1");
  connect(run_, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  layout->addWidget(run_);

  // While this single-shot timer runs (500 ms), `CellClicked` ignores clicks.
  clickBlock_ = new QTimer(this);
  clickBlock_->setObjectName("Timer1");
  clickBlock_->setSingleShot(true);
  clickBlock_->setInterval(500);

  // These are the default hooks, and tests can replace them. An empty string means the dialog was
  // cancelled.
  chooseScriptToLoad = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        Tr(ExtraText::ScriptFiles) + " (*.qls)");
  };
  chooseScriptToSave = [](QWidget* parent) {
    QFileDialog dialog(parent, QString(), QString(), Tr(ExtraText::ScriptFiles) + " (*.qls)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("qls");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().first()
               : QString();
  };
  askValue = [](QWidget* parent, const QString& title, const QString& prompt,
                const QString& preset) -> std::optional<QString> {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, preset, &ok);
    // Cancelling gives no value. Confirming an empty box gives an empty string, which later fails
    // the number check.
    if (!ok) return std::nullopt;
    return text;
  };

  // Watches the parameters window for its moves, to dock, and for its close, to close along with
  // it.
  if (parameters_) parameters_->installEventFilter(this);
  BindCaptions(this, [this] {
    setWindowTitle(Tr(ui::kScriptCaption));
    const QList<QAction*> items = popup_->actions();
    // Relies on the pop-up's first actions being the `kLineItems` actions, in the same order.
    for (std::size_t i = 0; i < std::size(kLineItems); ++i)
      items[static_cast<int>(i)]->setText(Tr(kLineItems[i].textLine));
    run_->setText(Tr(ui::kRunScript));
    RetranslateUi();
  });
  // The grid is filled and its minimum width fitted before the resize, so `minimumSizeHint`
  // already includes every column.
  ShowScript();
  resize(minimumSizeHint().width(), 420);
}

ScriptWindow::~ScriptWindow() {
  // The menus' commands are disabled with the window gone.
  if (actions_) {
    // `actions_` is a `QPointer`, so the unbinding is skipped when the table was destroyed first.
    for (Command command : ScriptMenuLayout()) actions_->Bind(command, nullptr);
    for (Command command : ScriptLineMenuLayout()) actions_->Bind(command, nullptr);
  }
}

void ScriptWindow::RetranslateUi() {
  // Column widths are counted in widths of "A". With an advance of 7 px, the name column is 280 px
  // and each value column is 4*7+8 = 36 px.
  const int a = QFontMetrics(grid_->font()).horizontalAdvance('A');
  grid_->setColumnWidth(0, 40 * a);
  for (int c = 1; c <= 5; ++c) grid_->setColumnWidth(c, 4 * a + 8);
  FitWidth();
}

void ScriptWindow::FitWidth() {
  // Wide enough for every column without scrolling sideways.
  grid_->setMinimumWidth(
      grid_->verticalHeader()->sizeHint().width() + grid_->horizontalHeader()->length() +
      2 * QFontMetrics(grid_->font()).horizontalAdvance('A') +
      grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth() + 2);
}

void ScriptWindow::ShowScript() {
  const QSignalBlocker block(grid_);
  // Model row 0 holds the titles, so a model with N rows shows N-1 grid rows.
  const int lines = static_cast<int>(script_.rows.size()) - 1;
  grid_->setRowCount(lines);
  QStringList titles;
  for (const std::string& t : script_.rows[0]) titles << QString::fromStdString(t);
  grid_->setHorizontalHeaderLabels(titles);
  for (int line = 1; line <= lines; ++line) ShowLine(line);
  // Reselects the current line, in column 0, after the rebuild.
  grid_->setCurrentCell(current_ - 1, 0);
  FitWidth();
}

void ScriptWindow::ShowLine(int line) {
  for (int c = 0; c < kScriptColumns; ++c) {
    const QString text = QString::fromStdString(
        script_.rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(c)]);
    // Reuses an existing cell item and creates one only where the cell is still empty.
    if (QTableWidgetItem* item = grid_->item(line - 1, c))
      item->setText(text);
    else
      grid_->setItem(line - 1, c, new QTableWidgetItem(text));
  }
}

void ScriptWindow::SetCurrentLine(int line) {
  // Keeps the line inside 1..rows-1. For example, with 4 model rows, a request for 9 gives 3 and a
  // request for 0 gives 1.
  current_ = std::clamp(line, 1, static_cast<int>(script_.rows.size()) - 1);
  grid_->setCurrentCell(current_ - 1, 0);
}

void ScriptWindow::AddOperationLine(int code) {
  ScriptRow& row = script_.rows[static_cast<std::size_t>(current_)];
  // The whole line is replaced, so values left over from its previous content are cleared.
  row = ScriptRow{};
  row[0] = Label(ItemTextOf(code)).toStdString();
  row[kCodeColumn] = std::to_string(code);
  ShowLine(current_);
}

void ScriptWindow::AddCurrentEffect() {
  if (!parameters_) return;
  const ParametersModel& model = parameters_->Model();
  const int style = model.styleNumber;
  ScriptRow& row = script_.rows[static_cast<std::size_t>(current_)];
  const auto* list = parameters_->findChild<QListWidget*>("ListBox1");
  const QListWidgetItem* item =
      list && model.selectedRow >= 0 ? list->item(model.selectedRow) : nullptr;
  row[0] = item ? item->text().trimmed().toStdString() : std::string();
  // Copies all five of the current parameters, so a later run sets every slider of the style.
  for (int n = 1; n <= 5; ++n) row[static_cast<std::size_t>(n)] = std::to_string(model.Param(n));
  row[kCodeColumn] = std::to_string(style);
  ShowLine(current_);
  // Moves on to the next line unless the current one is the last, so repeated adds fill the lines
  // one after another.
  if (current_ < static_cast<int>(script_.rows.size()) - 1) SetCurrentLine(current_ + 1);
}

void ScriptWindow::AddResizeLine(bool source) {
  const Workspace& ws = pictures_;
  const Raster& picture = source ? ws.source : ws.drawing;
  const QString title = Tr(ExtraText::ResizeImage);
  // Asks for the width and then the height, each preset to the picture's current size. Cancelling
  // either box abandons the line.
  const auto w = askValue(this, title, "x = ", QString::number(picture.Width()));
  if (!w) return;
  const auto h = askValue(this, title, "y = ", QString::number(picture.Height()));
  if (!h) return;
  bool okW = false, okH = false;
  const int width = w->trimmed().toInt(&okW);
  const int height = h->trimmed().toInt(&okH);
  // Text that is not a number, a size of zero or less, and a size above `kMaxRowPixels` are all
  // dropped without a message.
  if (!okW || !okH || width <= 0 || height <= 0 || width > kMaxRowPixels || height > kMaxRowPixels)
    return;
  const int code = source ? kResizeSource : kResizeDrawing;
  ScriptRow& row = script_.rows[static_cast<std::size_t>(current_)];
  row = ScriptRow{};
  row[0] = Label(ItemTextOf(code)).toStdString();
  row[1] = std::to_string(width);
  row[2] = std::to_string(height);
  row[kCodeColumn] = std::to_string(code);
  ShowLine(current_);
}

void ScriptWindow::DeleteLine() {
  // The lines stay as they are while they run.
  if (running_) return;
  // `ShowScript` rebuilds the whole grid after the model changes, and selects `current_` again.
  DeleteScriptLine(script_, current_);
  ShowScript();
}

void ScriptWindow::InsertLine() {
  if (running_) return;
  InsertScriptLine(script_, current_);
  ShowScript();
}

void ScriptWindow::EditValue(int line, int column) {
  ScriptRow& row = script_.rows[static_cast<std::size_t>(line)];
  std::string& cell = row[static_cast<std::size_t>(column)];
  // Both windows give up staying on top while the box is open, so that it is not covered.
  const auto onTop = [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(parameters_)})
      if (w) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) w->show();
      }
  };
  onTop(false);
  const auto typed = askValue(this, QString(), "# = ", QString::fromStdString(cell));
  onTop(true);
  if (!typed) return;
  bool ok = false;
  const int value = typed->trimmed().toInt(&ok);
  if (!ok) return;
  // The value is stored in its parsed form. For example, " 007" is kept as "7".
  cell = std::to_string(value);
  // A value belongs to a line with an action; without one it is not kept.
  bool codeOk = false;
  // An empty or non-numeric code cell means the line has no action, and the value is cleared
  // again.
  QString::fromStdString(row[kCodeColumn]).toInt(&codeOk);
  if (!codeOk) {
    cell.clear();
    ShowLine(line);
    return;
  }
  ShowLine(line);
  // The edited line is applied at once, so the parameters window shows its style and values.
  ApplyLineToParameters(line);
  SetCurrentLine(line);
}

void ScriptWindow::ApplyLineToParameters(int line) {
  if (!parameters_) return;
  const ScriptRow& row = script_.rows[static_cast<std::size_t>(line)];
  bool ok = false;
  const int code = QString::fromStdString(row[kCodeColumn]).toInt(&ok);
  if (!ok) return;
  // Only codes in 0..kUsedStyles-1 select a style. For any code, each value column that parses as
  // a number is still set on the slider of that number.
  if (code >= 0 && code < kUsedStyles) parameters_->ChooseRow(RowOfStyle(code));
  for (int n = 1; n <= 5; ++n) {
    bool isNumber = false;
    const int v = QString::fromStdString(row[static_cast<std::size_t>(n)]).toInt(&isNumber);
    if (isNumber)
      if (QSlider* slider = Slider(parameters_, n)) slider->setValue(v);
  }
}

void ScriptWindow::CellClicked(int row, int column, Qt::MouseButton button) {
  // Clicks are ignored while the click block runs, during a run, and outside any row.
  if (clickBlock_->isActive() || running_ || row < 0) return;
  const int line = row + 1;
  if (column == 0) {
    SetCurrentLine(line);
    // Column 0 makes the row the current line. A left click then opens the line menu at the
    // cursor.
    if (button == Qt::LeftButton) popup_->popup(QCursor::pos());
    return;
  }
  if (column >= 1 && column <= 5) {
    EditValue(line, column);
    // After an edit the selection goes back to column 0 of the edited row.
    grid_->setCurrentCell(row, 0);
  }
}

void ScriptWindow::StartNewScript() {
  if (running_) return;
  if (!window_.Dialogs().Confirm(this, QMessageBox::Question, QString(),
                                 Tr(ui::kNewScriptQuestion)))
    return;
  // Keeps the titles and the number of lines, and empties every line.
  const ScriptRow titles = script_.rows[0];
  script_.rows.assign(script_.rows.size(), ScriptRow{});
  script_.rows[0] = titles;
  current_ = 1;
  ShowScript();
}

void ScriptWindow::LoadChosenScript() {
  if (running_) return;
  const QString path = chooseScriptToLoad(this);
  if (!path.isEmpty()) LoadScript(path);
  // The mouse release that closed the dialog must not act on the grid.
  clickBlock_->start();
}

void ScriptWindow::SaveToChosenScript() {
  if (running_) return;
  const QString path = chooseScriptToSave(this);
  if (!path.isEmpty()) SaveScript(path);
}

bool ScriptWindow::LoadScript(const QString& path) {
  try {
    // The file is read into a local first, so a read that throws leaves the current script
    // untouched.
    Script loaded = ReadScriptFile(path.toStdString());
    script_ = std::move(loaded);
  } catch (const std::exception& e) {
    window_.Dialogs().Error(this, QString::fromStdString(e.what()));
    return false;
  }
  current_ = 1;
  ShowScript();
  return true;
}

bool ScriptWindow::SaveScript(const QString& path) {
  try {
    SaveScriptFile(WithScriptExtension(path.toStdString()), script_);
  } catch (const std::exception& e) {
    window_.Dialogs().Error(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

ScriptOutcome ScriptWindow::SpeedButton1Click() {
  // A second start while a run or a render is under way is refused as stopped, and nothing
  // changes.
  if (running_ || render_.IsBusy()) return ScriptOutcome::Stopped;
  std::vector<ScriptStep> steps;
  try {
    // Turning the grid into steps can throw. The message is shown and the run does not start.
    steps = ScriptSteps(script_, Tr(ui::kScriptCaption).toStdString());
  } catch (const std::exception& e) {
    window_.Dialogs().Error(this, QString::fromStdString(e.what()));
    return ScriptOutcome::Stopped;
  }
  running_ = true;
  stopRequested_ = false;
  grid_->setEnabled(false);
  menu_->setEnabled(false);
  run_->setEnabled(false);
  // Remembered because each style step hides the parameters window. It is shown again afterwards
  // if it was shown before, or if the run finished.
  const bool parametersWereShown = parameters_ && parameters_->isVisible();
  Panels panels(*this);
  // Each line becomes the current one as it runs.
  const ScriptOutcome outcome = RunScript(steps, panels, [this](const ScriptStep& step) {
    // Steps with a row of 0 or less are not tied to a grid line, so they neither move the
    // selection nor emit `lineStarted`.
    if (step.row > 0) {
      SetCurrentLine(step.row);
      emit lineStarted(step.row);
    }
  });
  running_ = false;
  grid_->setEnabled(true);
  menu_->setEnabled(true);
  run_->setEnabled(true);
  window_.ShowPictures();
  if (parameters_ && (parametersWereShown || outcome == ScriptOutcome::Finished))
    parameters_->ShowWindow();
  raise();
  // Activates the main window after the run. This window is only raised.
  owner_->activateWindow();
  return outcome;
}

void ScriptWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && running_) {
    // A stop confirmed before the line's render started drops that render.
    if (render_.AskToStop(false)) stopRequested_ = true;
    return;
  }
  // Enter starts a run only when none is under way. Otherwise it is dropped here.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !running_) {
    SpeedButton1Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ScriptWindow::DockParametersToMe() {
  if (!parameters_ || !parameters_->isVisible() || docking_) return;
  // `docking_` stops the move made here from being answered by `DockMeToParameters` through the
  // event filter.
  docking_ = true;
  const QRect me = frameGeometry();
  // Puts the parameters window flush against this window's right edge, tops aligned.
  parameters_->move(me.right() + 1, me.top());
  docking_ = false;
}

void ScriptWindow::DockMeToParameters() {
  if (!parameters_ || !isVisible() || docking_) return;
  docking_ = true;
  const QRect p = parameters_->frameGeometry();
  // Puts this window flush against the parameters window's left edge, tops aligned.
  move(p.left() - frameGeometry().width(), p.top());
  docking_ = false;
}

void ScriptWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Only a move of the active window leads, so a move made by docking does not dock back the other
  // way.
  if (isActiveWindow()) DockParametersToMe();
}

void ScriptWindow::closeEvent(QCloseEvent* event) {
  // A running script keeps the window open.
  if (running_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

bool ScriptWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parameters_) {
    // Only a move of the parameters window while it is active moves this window.
    if (event->type() == QEvent::Move && parameters_->isActiveWindow()) DockMeToParameters();
    // Closing the parameters window closes this one too (not while a run hides it).
    if (event->type() == QEvent::Close && isVisible() && !running_) close();
  } else if (watched == grid_ && event->type() == QEvent::KeyPress) {
    // Enter runs the script and Escape stops it wherever the focus is in the window.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      // These keys are passed to `keyPressEvent` and consumed, so the grid does not act on them.
      keyPressEvent(static_cast<QKeyEvent*>(event));
      return true;
    }
  } else if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    if (index.isValid()) CellClicked(index.row(), index.column(), mouse->button());
    // Every mouse release on the grid is consumed, including one outside any cell.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

ScriptWindow* InstallScriptWindow(const WindowParts& parts) {
  ParametersWindow* p = parts.parameters;
  auto* window = new ScriptWindow({parts.owner, parts.window, parts.pictures, parts.file,
                                   parts.render, parts.views, parts.edits, p, parts.actions});
  // Shows the parameters window first, if it is hidden, so its frame is known. This window is then
  // placed flush to its left.
  const auto show = [p, window] {
    if (p && !p->isVisible()) p->ShowWindow();
    window->show();
    window->raise();
    window->activateWindow();
    if (p) {
      const QRect frame = p->frameGeometry();
      window->move(frame.left() - window->frameGeometry().width(), frame.top());
    }
  };
  parts.actions->Bind(Command::Script, [render = parts.render, show] {
    // "Script..." does nothing while a render is busy.
    if (!render->IsBusy()) show();
  });
  parts.toolWindows->openScript = [window, show](const QString& path) {
    // A file named for opening shows the window only if it loaded.
    if (window->LoadScript(path)) show();
  };
  return window;
}

}  // namespace qy
