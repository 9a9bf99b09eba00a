/*
 * Runs a floating tool window that edits one line of text and shows it live on the drawing. Every
 * user edit goes through Changed, which copies settings_ into the workspace's finishing text and
 * the stored settings, then calls Redraw. Redraw fixes the scroll-bar ranges and the position,
 * restores what the previous live text covered (EraseText), and stamps the text again (WriteText).
 * updating_ marks widget changes made by the code, so their signal handlers do not act as if the
 * user had made them. A render start drops the live text and a render end redraws it. Showing the
 * window takes some of the main window's shortcuts; hiding it gives them back, erases the live
 * text and brings the parameters window back if it was hidden.
 */
#include "tools/text/text_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <exception>

#include "graphics/core/canvas.h"
#include "i18n/tr.h"
#include "pipeline/model/source_tools.h"
#include "pipeline/model/workspace.h"
#include "pipeline/text/ui_lines.h"
#include "qt/qt_raster.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/parameters_window.h"
#include "workspace/picture_view.h"
#include "workspace/render_controller.h"
#include "workspace/settings_file.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

// The keys the main window gives up while the window is shown, so that typing cannot paste,
// copy or turn the pictures.
constexpr Command kTakenKeys[] = {Command::Paste, Command::CopyDrawing, Command::RotateLeft,
                                  Command::RotateRight};

// The position list's items in the order of the text's positions (kUserDefined first).
constexpr std::array<ui::Line, 10> kPositionLines = {
    ui::kUserDefinedPosition, ui::kTopLeft,    ui::kTopMiddle,   ui::kTopRight,
    ui::kMiddleLeft,          ui::kCentre,     ui::kMiddleRight, ui::kBottomLeft,
    ui::kBottomMiddle,        ui::kBottomRight};

QScrollBar* PositionBar(const char* name) {
  auto* bar = new QScrollBar(Qt::Horizontal);
  bar->setObjectName(name);
  bar->setMinimumWidth(200);
  return bar;
}

QLineEdit* PositionBox(const char* name) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  box->setFixedWidth(60);
  box->setAlignment(Qt::AlignRight);
  return box;
}

}  // namespace

TextWindow::TextWindow(const Parts& parts)
    : QWidget(parts.owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      window_(*parts.window),
      pictures_(*parts.pictures),
      storedSettings_(*parts.settings),
      render_(*parts.render),
      views_(*parts.views),
      actions_(*parts.actions),
      parameters_(parts.parameters) {
  setObjectName("TForm9");
  // Stored positions below zero start as 0 here. ApplySettings later treats negative values as
  // unset and keeps these.
  settings_.horizontal = std::max(settings_.horizontal, 0);
  settings_.vertical = std::max(settings_.vertical, 0);

  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(8);
  textCaption_ = new QLabel;
  text_ = new QLineEdit(QString::fromStdString(settings_.text));
  text_->setObjectName("Edit1");
  text_->setMinimumWidth(260);
  grid->addWidget(textCaption_, 0, 0);
  grid->addWidget(text_, 0, 1, 1, 3);
  font_ = new QPushButton;
  font_->setObjectName("BitBtn1");
  colour_ = new QPushButton;
  colour_->setObjectName("BitBtn2");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(font_);
  buttons->addWidget(colour_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 1, 1, 3);
  position_ = new QComboBox;
  position_->setObjectName("ComboBox1");
  // The items start empty and get their texts from RetranslateUi. Their count follows
  // kPositionLines, so an item's index equals its position value.
  for (std::size_t i = 0; i < kPositionLines.size(); ++i) position_->addItem(QString());
  // Set before the signals are connected below, so the initial values do not trigger Changed.
  position_->setCurrentIndex(settings_.position);
  grid->addWidget(position_, 2, 1, 1, 3);
  horizontal_ = PositionBar("ScrollBar1");
  vertical_ = PositionBar("ScrollBar2");
  xBox_ = PositionBox("Edit2");
  yBox_ = PositionBox("Edit3");
  grid->addWidget(new QLabel("x ="), 3, 0, Qt::AlignRight);
  grid->addWidget(xBox_, 3, 1);
  grid->addWidget(horizontal_, 3, 2, 1, 2);
  grid->addWidget(new QLabel("y ="), 4, 0, Qt::AlignRight);
  grid->addWidget(yBox_, 4, 1);
  grid->addWidget(vertical_, 4, 2, 1, 2);
  shadow_ = new QCheckBox;
  shadow_->setObjectName("CheckBox1");
  shadow_->setChecked(settings_.shadow);
  grid->addWidget(shadow_, 5, 1, 1, 3);
  ok_ = new QPushButton("OK");
  ok_->setObjectName("Button1");
  ok_->setDefault(true);
  cancel_ = new QPushButton;
  cancel_->setObjectName("Button3");
  auto* closing = new QHBoxLayout;
  closing->addStretch(1);
  closing->addWidget(ok_);
  closing->addWidget(cancel_);
  grid->addLayout(closing, 6, 0, 1, 4);
  grid->setColumnStretch(2, 1);
  RetranslateUi();

  connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) {
    settings_.text = t.toStdString();
    Changed();
  });
  connect(font_, &QPushButton::clicked, this, &TextWindow::ChooseFont);
  connect(colour_, &QPushButton::clicked, this, &TextWindow::ChooseColour);
  connect(position_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Skips index changes made by SetUserDefined and ApplySettings.
    if (updating_) return;
    settings_.position = index;
    Changed();
  });
  // A scroll bar the user moves places the text freely.
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
      if (updating_) return;
      (bar == horizontal_ ? settings_.horizontal : settings_.vertical) = value;
      SetUserDefined();
      Changed();
    });
  }
  for (QLineEdit* box : {xBox_, yBox_}) {
    box->installEventFilter(this);
    // The box decides which scroll bar its number goes to.
    connect(box, &QLineEdit::editingFinished, this,
            [this, box] { TakePositionBox(box, box == xBox_ ? horizontal_ : vertical_); });
  }
  connect(shadow_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.shadow = on;
    Changed();
  });
  connect(ok_, &QPushButton::clicked, this, &TextWindow::Button1Click);
  connect(cancel_, &QPushButton::clicked, this, &QWidget::close);

  // A render replaces the drawing: the live text is forgotten with it, and drawn again on the
  // new drawing once the render is over.
  connect(&render_, &RenderController::renderStarting, this, [this] { textShown_ = false; });
  connect(&render_, &RenderController::renderEnded, this, [this] {
    if (isVisible()) Redraw();
  });
  // The text can be dragged on the drawing while the window is open.
  drawingView_ = views_.DrawingView();
  // The pointer is kept so that eventFilter can compare against it.
  drawingView_->installEventFilter(this);
}

void TextWindow::RetranslateUi() {
  setWindowTitle(Tr(ui::kTextCaption));
  textCaption_->setText(Tr(ui::kEnterText));
  font_->setText(Tr(ui::kFont));
  colour_->setText(Tr(ui::kColour));
  for (std::size_t i = 0; i < kPositionLines.size(); ++i)
    position_->setItemText(static_cast<int>(i), Tr(kPositionLines[i]));
  shadow_->setText(Tr(ui::kAddShadow));
  cancel_->setText(Tr(ui::kCancel));
}

void TextWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

TextPlacement TextWindow::Placement() const {
  return {horizontal_->value(), vertical_->value()};
}

bool TextWindow::Framed() const {
  // Passed to PlaceText, so the anchored positions account for an added frame.
  return render_.Options().addFrame;
}

bool TextWindow::Open() {
  if (render_.IsBusy()) return false;
  if (isVisible()) {
    raise();
    activateWindow();
    return true;
  }
  // While the batch window is visible the window is modal, in place of the parameters window,
  // which comes back when it closes.
  const bool batch = render_.BatchShown();
  // Qt takes the modality into account when the window is shown, so it is set before show().
  setWindowModality(batch ? Qt::ApplicationModal : Qt::NonModal);
  ParametersWindow* params = parameters_;
  if (batch && params && params->isVisible()) {
    params->hide();
    // Consumed by hideEvent, which shows the parameters window again.
    reshowParameters_ = true;
  }
  show();
  raise();
  activateWindow();
  return true;
}

void TextWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  TakeShortcuts(true);
  // Set before Redraw, which draws nothing until the window has been shown once.
  activated_ = true;
  Redraw();
}

void TextWindow::hideEvent(QHideEvent* event) {
  // On Cancel, this puts the covered pixels back. After OK, textShown_ is already false, so the
  // stamp stays.
  EraseText();
  window_.ShowPictures();
  TakeShortcuts(false);
  if (reshowParameters_) {
    reshowParameters_ = false;
    if (parameters_) parameters_->show();
  }
  QWidget::hideEvent(event);
}

void TextWindow::TakeShortcuts(bool take) {
  for (const Command c : kTakenKeys) {
    // An empty sequence frees the key while the window is shown; on hiding, the shortcut given in
    // the command's spec is put back.
    const std::string_view key = SpecOf(c).shortcut;
    actions_.Action(c)->setShortcut(
        take ? QKeySequence()
             : QKeySequence(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
  }
}

void TextWindow::Changed() {
  pictures_.finishing.text = settings_;
  // Runs on every edit, so the settings file values always match the window.
  StoreSettings(storedSettings_);
  Redraw();
}

void TextWindow::SetUserDefined() {
  settings_.position = kUserDefined;
  // Stops the index change from going through the list handler, which would call Changed a second
  // time.
  updating_ = true;
  position_->setCurrentIndex(kUserDefined);
  updating_ = false;
}

void TextWindow::Redraw() {
  // Nothing is drawn before the window was first shown, nor under a running render.
  if (!activated_ || !isVisible() || render_.IsBusy()) return;
  const Raster& drawing = pictures_.drawing;
  const SharedValues& shared = render_.Shared();
  const TextExtent extent = painter_.Measure(settings_.font, settings_.text);
  // The text may start up to one and a half text extents before the left or top edge.
  const int hMin = -(extent.width * 150 / 100), vMin = -(extent.height * 150 / 100);
  // The scroll-bar handlers must not switch to user-defined while positions are set here.
  updating_ = true;
  horizontal_->setRange(hMin, std::max(drawing.Width(), hMin));
  vertical_->setRange(vMin, std::max(drawing.Height(), vMin));
  if (settings_.position == kUserDefined) {
    // setValue clamps to the new range. A stored 900 on a drawing 600 wide becomes 600, which the
    // lines below read back.
    horizontal_->setValue(settings_.horizontal);
    vertical_->setValue(settings_.vertical);
  } else {
    const TextStampPlace place =
        PlaceText(drawing, settings_, Framed(), shared.sourceWidth, shared.sourceHeight, painter_);
    horizontal_->setValue(place.placement.horizontal);
    vertical_->setValue(place.placement.vertical);
  }
  updating_ = false;
  settings_.horizontal = horizontal_->value();
  settings_.vertical = vertical_->value();
  // The finishing text gets the clamped or anchored positions.
  pictures_.finishing.text = settings_;
  ShowPositionBoxes();
  // The old text must be erased first; otherwise the pixels saved for the new text would include
  // the old text.
  EraseText();
  WriteText();
  window_.ShowPictures();
}

void TextWindow::WriteText() {
  Raster& drawing = pictures_.drawing;
  const TextExtent extent = painter_.Measure(settings_.font, settings_.text + " ");
  // The same offsets from the scroll values as in TextBox and Button1Click.
  const int x = horizontal_->value() - 1, y = vertical_->value() - 5;
  // What the text and its shadow can cover, within the drawing.
  const long long right = std::min<long long>(1LL * x + extent.width + 50, drawing.Width());
  const long long bottom = std::min<long long>(1LL * y + extent.height + 20, drawing.Height());
  const Rect area{std::max(x, 0), std::max(y, 0), static_cast<int>(right),
                  static_cast<int>(bottom)};
  // These are recorded even when the area is empty; textShown_ then stays false, so EraseText does
  // not use them.
  origin_ = QPoint(area.left, area.top);
  drawingSize_ = QSize(drawing.Width(), drawing.Height());
  if (area.Width() <= 0 || area.Height() <= 0) return;  // the text lies outside the drawing
  saved_ = Raster(area.Width(), area.Height());
  CopyRect(saved_, Rect{0, 0, area.Width(), area.Height()}, drawing, area);
  try {
    DrawTextStamp(drawing, settings_, x, y, painter_);
  } catch (const std::exception&) {
    // The drawing keeps what it had, and no text shows.
    Draw(drawing, area.left, area.top, saved_);
    return;
  }
  // Kept so that EraseText can check that the drawing still holds exactly this text.
  written_ = Raster(area.Width(), area.Height());
  CopyRect(written_, Rect{0, 0, area.Width(), area.Height()}, drawing, area);
  textShown_ = true;
}

void TextWindow::EraseText() {
  if (!textShown_) return;
  textShown_ = false;
  Raster& drawing = pictures_.drawing;
  // A drawing of a different size has been replaced, so the saved pixels no longer belong to it.
  if (QSize(drawing.Width(), drawing.Height()) != drawingSize_) return;
  const Rect area{origin_.x(), origin_.y(), origin_.x() + written_.Width(),
                  origin_.y() + written_.Height()};
  Raster now(written_.Width(), written_.Height());
  CopyRect(now, Rect{0, 0, now.Width(), now.Height()}, drawing, area);
  if (now != written_) return;  // the drawing was replaced: there is nothing to put back
  Draw(drawing, origin_.x(), origin_.y(), saved_);
}

void TextWindow::ShowPositionBoxes() {
  xBox_->setText(QString::number(horizontal_->value()));
  yBox_->setText(QString::number(vertical_->value()));
}

void TextWindow::TakePositionBox(QLineEdit* box, QScrollBar* bar) {
  const std::string text = box->text().toStdString();
  // A number from 0 to the scroll bar's maximum places the text; anything else is replaced by
  // the present position.
  if (!text.empty() && IsNumber(text)) {
    // Only values up to the scroll bar's maximum are used.
    const int value = BoxValue(text, bar->maximum() + 1);
    if (value <= bar->maximum()) {
      bar->setValue(value);
      return;
    }
  }
  // Puts the present position back into both boxes.
  ShowPositionBoxes();
}

void TextWindow::ChooseFont() {
  // The dialog starts from the present font, built by an immediately invoked lambda.
  const auto chosen = window_.Dialogs().ChooseFont(this, [this] {
    QFont f(QString::fromStdString(settings_.font.family));
    f.setPointSize(settings_.font.size);
    f.setBold(settings_.font.bold);
    f.setItalic(settings_.font.italic);
    f.setUnderline(settings_.font.underline);
    f.setStrikeOut(settings_.font.strikeOut);
    return f;
  }());
  // An empty result means the dialog was cancelled, and nothing changes.
  if (!chosen) return;
  settings_.font.family = chosen->family().toStdString();
  // Qt's pointSize() returns -1 for a font sized in pixels; the present size is then kept.
  if (chosen->pointSize() > 0) settings_.font.size = kFontSizeRange.Clamp(chosen->pointSize());
  settings_.font.bold = chosen->bold();
  settings_.font.italic = chosen->italic();
  settings_.font.underline = chosen->underline();
  settings_.font.strikeOut = chosen->strikeOut();
  Changed();
}

void TextWindow::ChooseColour() {
  const auto chosen = window_.Dialogs().ChooseColour(this, ToQColor(settings_.colour));
  if (!chosen) return;
  settings_.colour = FromQColor(*chosen);
  Changed();
}

QRect TextWindow::TextBox() {
  const TextExtent extent = painter_.Measure(settings_.font, settings_.text + " ");
  // Unlike WriteText's area, this box has no shadow margins and is not limited to the drawing.
  return QRect(horizontal_->value() - 1, vertical_->value() - 5, extent.width, extent.height);
}

bool TextWindow::DragText(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  if (!isVisible() || render_.IsBusy()) {
    // A drag cut short by hiding the window or by a render does not carry on afterwards.
    dragging_ = false;
    return false;
  }
  const PictureView* view = views_.DrawingView();
  const QSize display = view->DisplaySize(), natural = view->NaturalSize();
  // Empty sizes would divide by zero below.
  if (display.isEmpty() || natural.isEmpty()) return false;
  // The pointer in drawing pixels.
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint local = mouse->position().toPoint() - view->Position();
  // Display to drawing pixels. For example, a view 300 wide showing a drawing 600 wide maps local
  // x = 100 to 200.
  const QPoint at(static_cast<int>(1LL * local.x() * natural.width() / display.width()),
                  static_cast<int>(1LL * local.y() * natural.height() / display.height()));
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton || !TextBox().contains(at)) return false;
    dragging_ = true;
    // Keeping the offset from the press stops the text from jumping so that its origin sits under
    // the pointer.
    grab_ = QPoint(horizontal_->value(), vertical_->value()) - at;
    return true;
  }
  if (!dragging_) return false;
  if (type == QEvent::MouseButtonRelease) {
    dragging_ = false;
    return true;
  }
  // The scroll bars keep the position within their ranges.
  updating_ = true;
  horizontal_->setValue(at.x() + grab_.x());
  vertical_->setValue(at.y() + grab_.y());
  updating_ = false;
  settings_.horizontal = horizontal_->value();
  settings_.vertical = vertical_->value();
  SetUserDefined();
  Changed();
  return true;
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
  // Compared with the pointer kept at the start: the filter also sees the view's last events
  // while the main window is being destroyed, when it can no longer be asked for its views.
  if (watched == drawingView_ && DragText(event)) return true;
  // Entering a position box places the text freely.
  if ((watched == xBox_ || watched == yBox_) && event->type() == QEvent::FocusIn) {
    // Only switches to user-defined and stores it; the text does not move, so nothing is redrawn.
    if (settings_.position != kUserDefined) {
      SetUserDefined();
      pictures_.finishing.text = settings_;
      StoreSettings(storedSettings_);
    }
  }
  // Focus events still reach the box.
  return QWidget::eventFilter(watched, event);
}

void TextWindow::Button1Click() {
  // This also blocks OK before the window was ever shown.
  if (render_.IsBusy() || !activated_) return;
  // The text is stamped on the restored drawing, not over the live copy. This also leaves
  // textShown_ false, so hideEvent keeps the stamp.
  EraseText();
  Raster& drawing = pictures_.drawing;
  try {
    DrawTextStamp(drawing, settings_, horizontal_->value() - 1, vertical_->value() - 5, painter_);
  } catch (const std::exception& e) {
    // The window stays open, without the live text.
    window_.Dialogs().Error(this, QString::fromLocal8Bit(e.what()));
    return;
  }
  window_.ShowPictures();
  window_.SaveToHistory(HistoryKind::Drawing);
  close();
}

void TextWindow::ApplySettings(const SettingsValues& v) {
  settings_.text = v.text;
  // Limited to the ten list items.
  settings_.position = std::clamp(v.textPosition, 0, 9);
  // Positions not set (negative) keep the present ones.
  if (v.textScrollX >= 0) settings_.horizontal = v.textScrollX;
  if (v.textScrollY >= 0) settings_.vertical = v.textScrollY;
  settings_.font.family = v.fontName;
  settings_.font.size = kFontSizeRange.Clamp(v.fontSize);
  settings_.font.bold = v.bold;
  settings_.font.italic = v.italic;
  settings_.font.underline = v.underline;
  settings_.font.strikeOut = v.strikeout;
  // Only the low three bytes of the colour are kept.
  settings_.colour = v.textColour & 0xFFFFFF;
  updating_ = true;
  text_->setText(QString::fromStdString(settings_.text));
  position_->setCurrentIndex(settings_.position);
  updating_ = false;
  Changed();
}

// Writes every text field, including the current scroll positions.
void TextWindow::StoreSettings(SettingsValues& v) const {
  v.text = settings_.text;
  v.textPosition = settings_.position;
  v.textScrollX = settings_.horizontal;
  v.textScrollY = settings_.vertical;
  v.fontName = settings_.font.family;
  v.fontSize = settings_.font.size;
  v.bold = settings_.font.bold;
  v.italic = settings_.font.italic;
  v.underline = settings_.font.underline;
  v.strikeout = settings_.font.strikeOut;
  v.textColour = settings_.colour;
}

TextWindow* InstallTextWindow(const WindowParts& parts) {
  auto* window = new TextWindow({parts.owner, parts.window, parts.pictures, parts.settings,
                                 parts.render, parts.views, parts.actions, parts.parameters});
  parts.toolWindows->text = window;
  Workspace& ws = *parts.pictures;
  ws.finishing.text = window->Settings();
  // The painter belongs to the window, so the finishing stage uses it only while the window
  // exists.
  ws.finishing.textPainter = &window->Painter();
  window->StoreSettings(*parts.settings);
  parts.actions->Bind(Command::AddText, [window] { window->Open(); });
  parts.toolWindows->settingsReaders.push_back(
      [text = QPointer<TextWindow>(window)](const SettingsValues& values) {
        if (text) text->ApplySettings(values);
      });
  // With no parameters window, only "Add text" opens the window.
  if (ParametersWindow* params = parts.parameters)
    QObject::connect(params, &ParametersWindow::textWindowRequested, window,
                     [window] { window->Open(); });
  return window;
}

}  // namespace qy
