/*
 * Implements the parameters tool window: a drop-down style list, five slider rows, finishing
 * options, a draggable preview, and Draw!. The control values live in model_. The window copies
 * them into widgets (Edit1Change, SyncSliders) and passes user changes back to the model. The
 * constructor hands the render controller hooks for reading parameters, moving sliders and
 * repainting the preview; the destructor disconnects them. Preview requests go through the
 * single-shot timer1_, which SchedulePreview and PostponePreview restart, so a run of changes ends
 * in one request. In batch tuning, a panel is shown and Draw! accepts instead of rendering.
 */
#include "workspace/parameters_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "graphics/core/canvas.h"
#include "graphics/filters/filters.h"
#include "graphics/io/builtin.h"
#include "graphics/io/imagefile.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/parameters/parameter_file.h"
#include "pipeline/render/preview.h"
#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"
#include "qt/qt_raster.h"
#include "workspace/actions.h"
#include "workspace/menus.h"
#include "workspace/render_controller.h"

namespace qy {

namespace {

// The texture strength list's items, from light to strong.
constexpr std::array<ui::Line, 3> kStrengthLines = {ui::kLightTexture, ui::kNormalTexture,
                                                    ui::kStrongTexture};

// "Quillory parameter files (*.qly)|*.qly" in Qt's filter form.
QString ParameterFilter() {
  const QString text = Tr(ui::kParameterFileFilter);
  // Only the part before the bar is kept; a text without a bar is used whole.
  const auto bar = text.indexOf('|');
  return bar < 0 ? text : text.left(bar);
}

// Slider rows 1..5 and their controls' names, top to bottom.
constexpr const char* kSliderNames[5] = {"TrackBar1", "TrackBar2", "TrackBar5", "TrackBar3",
                                         "TrackBar4"};
// These arrays line up with kSliderNames by index: row i uses kSliderNames[i], kCaptionNames[i]
// and kReadoutNames[i].
constexpr const char* kCaptionNames[5] = {"Label1", "Label2", "Label4", "Label8", "Label16"};
constexpr const char* kReadoutNames[5] = {"Label5", "Label6", "Label7", "Label9", "Label15"};

// The texture tile number shown one-based ("Texture 3" for tile 2).
class TileSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  // The value range 0..9 is shown as 1..10.
  QString textFromValue(int value) const override { return QString::number(value + 1); }
  // Typing "3" gives the value 2, which is the inverse of textFromValue.
  int valueFromText(const QString& text) const override { return text.toInt() - 1; }
};

// The style list's rows: headers in bold, style rows indented after "     >  ".
class StyleRowDelegate : public QStyledItemDelegate {
 public:
  // The skin is read through a pointer at every paint, so a skin change needs only a viewport
  // update. sameSize is asked at every paint as well.
  StyleRowDelegate(QObject* parent, const Skin* skin, std::function<bool()> sameSize)
      : QStyledItemDelegate(parent), skin_(skin), sameSize_(std::move(sameSize)) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int row = index.row();
    const bool header = IsHeaderRow(row);
    const bool selected = option.state & QStyle::State_Selected;
    const bool light = *skin_ == Skin::Slate;
    // Header rows are never greyed. The merge row is greyed while the two pictures differ in size,
    // and any other row is greyed while its style is unavailable.
    const bool greyed = (row == kMergeRow && !sameSize_()) || (!header && !RowAvailable(row));
    QColor bg, fg;
    if (light) {
      bg = selected ? QColor(0x66, 0xbb, 0xff) : Qt::white;  // TColor 0xFFBB66
      fg = Qt::black;
    } else {
      bg = selected ? QColor(0x33, 0x99, 0xff) : QColor(0x23, 0x23, 0x23);  // 0xFF9933
      fg = selected ? Qt::white : QColor(0xc0, 0xc0, 0xc0);
    }
    // The grey text colour overrides the selected colour as well.
    if (greyed) fg = QColor(0x80, 0x80, 0x80);
    p->fillRect(option.rect, bg);
    QFont font = option.font;
    font.setBold(header);
    p->setFont(font);
    p->setPen(fg);
    const QString text = index.data().toString();
    // The text is inset 6 px on the left and 4 px on the right. Style rows carry the indent
    // prefix; headers do not.
    p->drawText(option.rect.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                header ? text : QString("     >  ") + text);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least 19 px high, the same height ToggleList falls back on when sizing the list.
    s.setHeight(std::max(s.height(), 19));
    return s;
  }

 private:
  const Skin* skin_;
  std::function<bool()> sameSize_;
};

}  // namespace

// BuildControls runs first, because the hooks, SelectRow and Edit1Change all use the widgets.
ParametersWindow::ParametersWindow(RenderController& render, ActionTable& actions,
                                   SettingsValues& settings, QWidget* owner)
    : QWidget(owner, Qt::Tool),
      render_(render),
      actions_(actions),
      settings_(settings),
      owner_(owner) {
  setObjectName("TForm4");
  BuildControls();

  // Each model slider change clears that row's MAX mark. Without the left button held (a key or
  // the wheel), the render is stopped and a preview is due in 500 ms; during a mouse drag, the
  // sliderReleased connection schedules it instead.
  model_.onSliderChanged = [this](int n) {
    showMax_[static_cast<std::size_t>(n - 1)] = false;
    UpdateReadout(n);
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
      render_.RequestStop();
      SchedulePreview(500);
    }
  };
  ParameterHooks hooks;
  hooks.param = [this](int n) { return model_.Param(n); };
  hooks.moveSlider = [this](int n, int value) {
    // A slider moved by the running style: stored and shown, no stop and no preview.
    model_.MoveSliderFromRender(n, value);
    SyncSliders();
  };
  hooks.options = [this] { return Options(); };
  // n must be 1..5; std::array::at throws for any other value.
  hooks.showsMax = [this](int n) { return showMax_.at(static_cast<std::size_t>(n - 1)); };
  // The render writes straight into preview_ through this pointer; repaintPreview then converts it
  // for the label.
  hooks.previewPicture = [this] { return &preview_; };
  hooks.repaintPreview = [this] {
    previewLabel_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
    previewLabel_->repaint();
  };
  render_.ConnectParameters(std::move(hooks), this);

  // Row 1 is selected and its defaults loaded. Since the window is not yet visible, Edit1Change
  // fills the controls but schedules no preview.
  model_.SelectRow(1);
  model_.ResetParameters();
  Edit1Change();
  BindCaptions(this, [this] { RetranslateUi(); });
}

ParametersWindow::~ParametersWindow() {
  // The algorithms fall back to the defaults of style 0; the menu's commands are disabled.
  render_.ConnectParameters({}, nullptr);
  // Each of the window's menu commands is left without a handler.
  for (Command command : ParametersMenuLayout()) actions_.Bind(command, nullptr);
}

void ParametersWindow::RetranslateUi() {
  setWindowTitle(Tr(ui::kParametersCaption));
  if (tuningNote_) {
    tuningNote_->setText(
        Tr(ExtraText::BatchTuning).arg(tuningFiles_).arg(Tr(ui::kDraw).remove('&').trimmed()));
    tuningCancel_->setText(Tr(ui::kCancelBatch));
  }
  findChild<QMenu*>("File1")->setTitle(Tr(ui::kFileMenu));
  // The table's captions, without access keys until the line below gives them theirs.
  for (Command command : ParametersMenuLayout())
    actions_.Action(command)->setText(Tr(SpecOf(command).caption));
  // The access keys come after every caption of that bar has been set, so letters are picked from
  // the final texts.
  AddAccessKeys(findChild<QMenuBar*>("MainMenu1"));
  findChild<QLabel*>("Label10")->setText(Tr(ui::kDrawingStyle));
  findChild<QLabel*>("Label11")->setText(Tr(ui::kSoftenEdges));
  findChild<QLabel*>("Label13")->setText(Tr(ui::kAddFrame));
  findChild<QLabel*>("Label14")->setText(Tr(ui::kAddTextOption));
  UpdateTextureCaption();
  for (std::size_t i = 0; i < kStrengthLines.size(); ++i)
    strength_->setItemText(static_cast<int>(i), Tr(kStrengthLines[i]).trimmed());
  strength_->setPlaceholderText(Tr(ui::kTextureStrength));
  loadBrush_->setText(Tr(ui::kLoadCustomBrush));
  resetBrush_->setText(Tr(ui::kResetBrush));
  findChild<QPushButton*>("Button4")->setText(Tr(ui::kManualBrush));
  draw_->setText(Tr(ui::kDraw));

  for (const ListRowEntry& row : StyleListRows())
    list_->item(row.row)->setText(QString::fromStdString(ComposeRowText(row, UiText(row.line))));
  // The style box shows the selected row's text, so it follows the new language too.
  if (model_.selectedRow >= 0) edit1_->setText(list_->item(model_.selectedRow)->text());
  // The captions of every style's sliders; the shown ones change now, without a new preview.
  model_.FillCaptions([](int line) { return UiText(line); });
  // styleNumber is clamped into 0..kStyleSlots-1 before it indexes the caption table.
  const auto& captions = model_.paramCaptions[static_cast<std::size_t>(
      std::clamp(model_.styleNumber, 0, kStyleSlots - 1))];
  for (std::size_t i = 0; i < captions_.size(); ++i)
    captions_[i]->setText(QString::fromStdString(captions[i]));
}

void ParametersWindow::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // The window has its own bar named MainMenu1; RetranslateUi searches only this window's children
  // for it.
  auto* menu = new QMenuBar(this);
  menu->setObjectName("MainMenu1");
  menu->setNativeMenuBar(false);
  QMenu* file = menu->addMenu(QString());
  file->setObjectName("File1");
  // Load, Save and Reset are commands of the action table; their captions follow the language
  // with the table.
  AddCommands(file, actions_, ParametersMenuLayout());
  // The table's command runs this handler until the destructor binds nullptr.
  actions_.Bind(Command::LoadParameters, [this] {
    const QString path =
        QFileDialog::getOpenFileName(this, Tr(ui::kLoadParameters), QString(), ParameterFilter());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) LoadParameterFile(path);
  });
  actions_.Bind(Command::SaveParameters, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, Tr(ui::kSaveParameters), QString(), ParameterFilter());
    if (path.isEmpty()) return;
    try {
      // encodeName turns the path into the local file name encoding. A failure is shown with the
      // exception's text, and the model keeps whatever the save left.
      SaveParameterFile(QFile::encodeName(path).toStdString(), model_);
    } catch (const std::exception& e) {
      render_.Dialogs().Error(this, QString::fromStdString(e.what()));
    }
  });
  actions_.Bind(Command::ResetParameters, [this] { ResetParameters(); });
  outer->setMenuBar(menu);

  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(12, 10, 12, 12);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(6);
  outer->addWidget(body);

  // The batch's tuning step: what to do, and the way back.
  tuningPanel_ = new QWidget;
  tuningPanel_->setObjectName("BatchTuningPanel");
  auto* tuning = new QHBoxLayout(tuningPanel_);
  tuning->setContentsMargins(12, 0, 12, 10);
  tuningNote_ = new QLabel;
  tuningNote_->setObjectName("BatchTuningNote");
  tuningNote_->setWordWrap(true);
  tuningCancel_ = new QPushButton;
  tuningCancel_->setObjectName("BatchTuningCancel");
  // Cancel ends tuning as not accepted, which emits batchTuningCancelled.
  connect(tuningCancel_, &QPushButton::clicked, this, [this] { EndBatchTuning(false); });
  tuning->addWidget(tuningNote_, 1);
  tuning->addWidget(tuningCancel_);
  // The panel stays hidden until BeginBatchTuning.
  tuningPanel_->hide();
  outer->addWidget(tuningPanel_);

  // Style box and its drop-down arrow.
  auto* styleCaption = new QLabel;
  styleCaption->setObjectName("Label10");
  QFont bold = styleCaption->font();
  bold.setBold(true);
  styleCaption->setFont(bold);
  grid->addWidget(styleCaption, 0, 0, 1, 3);
  auto* styleRow = new QHBoxLayout;
  styleRow->setSpacing(0);
  edit1_ = new QLineEdit;
  edit1_->setObjectName("Edit1");
  edit1_->setReadOnly(true);
  edit1_->setCursor(Qt::PointingHandCursor);
  // The filter sends this box's clicks and keys to eventFilter and StyleBoxKey.
  edit1_->installEventFilter(this);
  arrow_ = new QToolButton;
  arrow_->setObjectName("Image5");
  arrow_->setArrowType(Qt::DownArrow);
  arrow_->setFixedWidth(26);
  connect(arrow_, &QToolButton::clicked, this, &ParametersWindow::ToggleList);
  styleRow->addWidget(edit1_, 1);
  styleRow->addWidget(arrow_);
  grid->addLayout(styleRow, 1, 0, 1, 3);

  // Five slider rows: caption above, slider and read-out below.
  for (int i = 0; i < 5; ++i) {
    auto* caption = new QLabel;
    caption->setObjectName(kCaptionNames[i]);
    caption->installEventFilter(this);
    caption->setToolTip("Double-click: default value");
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(kSliderNames[i]);
    slider->setTickPosition(QSlider::TicksBelow);
    // The sliders never take keyboard focus from a click.
    slider->setFocusPolicy(Qt::NoFocus);
    auto* readout = new QLabel;
    readout->setObjectName(kReadoutNames[i]);
    readout->setFixedWidth(34);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    readout->installEventFilter(this);
    const int n = i + 1;
    // valueChanged fires at each step of a drag as well; OnSliderMoved stores the value and
    // resyncs all rows.
    connect(slider, &QSlider::valueChanged, this, [this, n](int v) { OnSliderMoved(n, v); });
    // This covers mouse drags, for which onSliderChanged skips the preview while the left button
    // is down.
    connect(slider, &QSlider::sliderReleased, this, [this] {
      render_.RequestStop();
      SchedulePreview(500);
    });
    captions_[static_cast<std::size_t>(i)] = caption;
    sliders_[static_cast<std::size_t>(i)] = slider;
    readouts_[static_cast<std::size_t>(i)] = readout;
    // Row i puts its caption on grid row 2+2i and its slider and read-out on 3+2i. For i=4 that is
    // rows 10 and 11, leaving row 12 for the finishing box.
    grid->addWidget(caption, 2 + 2 * i, 0, 1, 2);
    grid->addWidget(slider, 3 + 2 * i, 0, 1, 2);
    grid->addWidget(readout, 3 + 2 * i, 2);
  }

  // Finishing options.
  auto* finishing = new QGroupBox;
  finishing->setObjectName("FinishingBox");
  auto* fin = new QGridLayout(finishing);
  fin->setContentsMargins(10, 8, 10, 8);
  fin->setVerticalSpacing(4);
  // Each label's buddy is its check box; eventFilter toggles the buddy when the label is clicked.
  auto checkRow = [&](int row, const char* boxName, const char* labelName) {
    auto* box = new QCheckBox;
    box->setObjectName(boxName);
    auto* label = new QLabel;
    label->setObjectName(labelName);
    label->setBuddy(box);
    label->installEventFilter(this);
    fin->addWidget(box, row, 0);
    fin->addWidget(label, row, 1);
    return std::pair{box, label};
  };
  soften_ = checkRow(0, "CheckBox2", "Label11").first;
  frame_ = checkRow(1, "CheckBox1", "Label13").first;
  // The texture row's label is kept, because UpdateTextureCaption rewrites it with the tile
  // number.
  auto [textureBox, textureLabel] = checkRow(2, "CheckBox3", "Label12");
  texture_ = textureBox;
  textureCaption_ = textureLabel;
  text_ = checkRow(3, "CheckBox4", "Label14").first;
  auto* frameMore = new QPushButton("...");
  frameMore->setObjectName("Button2");
  frameMore->setFixedWidth(32);
  // The "..." button ticks the frame option before asking for the frame window.
  connect(frameMore, &QPushButton::clicked, this, [this] {
    frame_->setChecked(true);
    emit frameWindowRequested();
  });
  fin->addWidget(frameMore, 1, 3, Qt::AlignRight);
  auto* textMore = new QPushButton("...");
  textMore->setObjectName("Button3");
  textMore->setFixedWidth(32);
  connect(textMore, &QPushButton::clicked, this, [this] {
    text_->setChecked(true);
    emit textWindowRequested();
  });
  fin->addWidget(textMore, 3, 3, Qt::AlignRight);
  upDown_ = new TileSpinBox;
  upDown_->setObjectName("UpDown1");
  upDown_->setRange(0, 9);
  upDown_->setWrapping(false);
  upDown_->setFixedWidth(48);
  // Any tile change, from the arrows or from typing, ticks the texture option.
  connect(upDown_, &QSpinBox::valueChanged, this, [this](int n) { SetTextureTile(n, true); });
  strength_ = new QComboBox;
  strength_->setObjectName("ComboBox2");
  strength_->addItems({QString(), QString(), QString()});
  // With no current item the placeholder shows until showEvent sets the stored strength. The box
  // is enabled only while texture is ticked.
  strength_->setCurrentIndex(-1);
  strength_->setEnabled(false);
  // activated comes only from a user choice, so setting the index from code neither ticks texture
  // nor delays the preview.
  connect(strength_, &QComboBox::activated, this, [this](int index) {
    texture_->setChecked(true);
    model_.textureStrength = index;
    PostponePreview(500);
  });
  auto* textureTools = new QHBoxLayout;
  textureTools->addWidget(upDown_);
  textureTools->addWidget(strength_, 1);
  fin->addLayout(textureTools, 2, 2, 1, 2);
  fin->setColumnStretch(1, 1);
  brushFlag_ = new QCheckBox(finishing);
  brushFlag_->setObjectName("CheckBox5");
  // The hidden box records whether the custom brush is in use; ResetBrush reads it.
  brushFlag_->hide();
  for (QCheckBox* box : {soften_, texture_}) {
    // Only the soften and texture options postpone the preview; frame and text do not.
    connect(box, &QCheckBox::toggled, this, [this] { PostponePreview(500); });
  }
  connect(texture_, &QCheckBox::toggled, strength_, &QComboBox::setEnabled);
  grid->addWidget(finishing, 12, 0, 1, 3);

  // Right column: preview, custom brush, Draw!.
  auto* right = new QVBoxLayout;
  right->setSpacing(8);
  previewLabel_ = new QLabel;
  previewLabel_->setObjectName("Image2");
  previewLabel_->setFixedSize(200, 200);
  previewLabel_->setCursor(Qt::OpenHandCursor);
  previewLabel_->setToolTip("Drag to move the preview");
  previewLabel_->installEventFilter(this);
  right->addWidget(previewLabel_);
  loadBrush_ = new QPushButton;
  loadBrush_->setObjectName("spSkinButton1");
  connect(loadBrush_, &QPushButton::clicked, this, &ParametersWindow::LoadCustomBrush);
  resetBrush_ = new QPushButton;
  resetBrush_->setObjectName("spSkinButton2");
  connect(resetBrush_, &QPushButton::clicked, this, &ParametersWindow::ResetBrush);
  right->addWidget(loadBrush_);
  right->addWidget(resetBrush_);
  right->addStretch(1);
  auto* manual = new QPushButton;
  manual->setObjectName("Button4");
  connect(manual, &QPushButton::clicked, this, &ParametersWindow::manualBrushRequested);
  right->addWidget(manual);
  draw_ = new QPushButton;
  draw_->setObjectName("SpeedButton1");
  draw_->setMinimumHeight(44);
  QFont drawFont = draw_->font();
  drawFont.setBold(true);
  drawFont.setPointSizeF(drawFont.pointSizeF() * 1.25);
  draw_->setFont(drawFont);
  draw_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  connect(draw_, &QPushButton::clicked, this, &ParametersWindow::SpeedButton1Click);
  right->addWidget(draw_);
  // The right column spans grid rows 2 to 12 in column 3.
  grid->addLayout(right, 2, 3, 11, 1);
  grid->setColumnMinimumWidth(0, 250);
  grid->setColumnStretch(0, 1);

  // The hidden default button that holds the keyboard focus.
  auto* go = new QPushButton(this);
  go->setObjectName("Go_Button");
  // The button is placed outside the window, so it is never seen; a click runs Draw!.
  go->setGeometry(-100, -100, 10, 10);
  connect(go, &QPushButton::clicked, this, &ParametersWindow::SpeedButton1Click);

  // The style list drops down over the window.
  list_ = new QListWidget(this);
  list_->setObjectName("ListBox1");
  list_->setMouseTracking(true);
  list_->setItemDelegate(
      new StyleRowDelegate(list_, &skin_, [this] { return PicturesSameSize(); }));
  for (int row = 0; row < kListRows; ++row)
    list_->addItem(QString::fromStdString(EnglishRowText(row)));
  list_->hide();
  list_->installEventFilter(this);
  // With mouse tracking, hovering moves the highlight, but only onto rows that can be chosen.
  connect(list_, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    if (!RowAvailable(row) || (row == kMergeRow && !PicturesSameSize())) return;
    list_->setCurrentRow(row);
  });
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseRow(list_->row(item)); });

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &ParametersWindow::Timer1Timer);
  timer2_ = new QTimer(this);
  timer2_->setObjectName("Timer2");
  timer2_->setSingleShot(true);
  // After closeEvent deferred a close, the timeout completes it.
  connect(timer2_, &QTimer::timeout, this, [this] {
    if (closePending_) {
      closePending_ = false;
      close();
    } else {
      SpeedButton1Click();
    }
  });
  previewLabel_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

// ---------------------------------------------------------------------------------------------
// Style and sliders

bool ParametersWindow::PicturesSameSize() const {
  Workspace& ws = render_.Pictures();
  // The merge row can be chosen only when width and height both match.
  return ws.source.Width() == ws.drawing.Width() && ws.source.Height() == ws.drawing.Height();
}

FinishingOptions ParametersWindow::Options() const {
  FinishingOptions o;
  o.softenEdges = soften_->isChecked();
  o.texture = texture_->isChecked();
  // An index of -1 (nothing chosen) is read as 0.
  o.textureStrength = static_cast<TextureStrength>(std::max(0, strength_->currentIndex()));
  o.addFrame = frame_->isChecked();
  o.addText = text_->isChecked();
  return o;
}

void ParametersWindow::SyncSliders() {
  for (int n = 1; n <= 5; ++n) {
    const auto& s = model_.SliderOf(n);
    QSlider* slider = sliders_[static_cast<std::size_t>(n - 1)];
    // Blocking signals keeps setValue from feeding back into OnSliderMoved while the ranges and
    // positions are rewritten.
    const QSignalBlocker block(slider);
    slider->setRange(s.min, s.max);
    slider->setTickInterval(s.tick);
    slider->setPageStep(s.tick);
    // The position is set after the new range, so the old range cannot clamp it.
    slider->setValue(s.position);
    UpdateReadout(n);
  }
}

void ParametersWindow::UpdateReadout(int n) {
  const auto i = static_cast<std::size_t>(n - 1);
  // The read-out shows the model's parameter, or "MAX" for a row set to its maximum by a
  // double-click.
  readouts_[i]->setText(showMax_[i] ? QString("MAX") : QString::number(model_.Param(n)));
}

void ParametersWindow::OnSliderMoved(int n, int value) {
  // After the model stores the value, all five rows are redrawn from it.
  model_.MoveSlider(n, value);
  SyncSliders();
}

void ParametersWindow::Edit1Change() {
  // Without a selected row there is no style to apply.
  if (model_.selectedRow < 0) return;
  render_.RequestStop();
  // A new style clears every MAX mark.
  showMax_ = {};
  model_.ApplySelectedStyle();
  const int style = model_.styleNumber;
  // The catalogue is indexed with the style number capped at kUsedStyles-1.
  const auto& entry = StyleCatalogue()[static_cast<std::size_t>(std::min(style, kUsedStyles - 1))];
  for (int n = 1; n <= 5; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    const bool shown = entry.Param(n).shown;
    captions_[i]->setText(
        QString::fromStdString(model_.paramCaptions[static_cast<std::size_t>(style)][i]));
    captions_[i]->setVisible(shown);
    sliders_[i]->setVisible(shown);
    readouts_[i]->setVisible(shown);
  }
  loadBrush_->setVisible(entry.customBrush);
  resetBrush_->setVisible(entry.customBrush);
  edit1_->setText(list_->item(model_.selectedRow)->text());
  list_->setCurrentRow(model_.selectedRow);
  SyncSliders();
  // While the window is hidden the controls are updated, but no preview is asked for.
  if (!isVisible()) return;
  // A busy render is stopped and given 500 ms; an idle one previews after 100 ms.
  if (render_.IsBusy()) {
    render_.RequestStop();
    SchedulePreview(500);
  } else {
    SchedulePreview(100);
  }
}

void ParametersWindow::ChooseRow(int row) {
  // Header rows and the rows of styles without their algorithm yet cannot be chosen.
  if (!RowAvailable(row)) return;
  // The model can refuse the row, for example the merge row with pictures of different sizes; the
  // list then stays open.
  if (!model_.ChooseRow(row, PicturesSameSize())) return;
  list_->hide();
  Edit1Change();
}

void ParametersWindow::ToggleList() {
  if (list_->isVisible()) {
    list_->hide();
    return;
  }
  // The model is told whether the pictures match before the list opens, and the selected row is
  // shown again from its answer.
  model_.CorrectMergeRow(PicturesSameSize());
  if (model_.selectedRow >= 0) {
    list_->setCurrentRow(model_.selectedRow);
    edit1_->setText(list_->item(model_.selectedRow)->text());
  }
  const QPoint at = edit1_->mapTo(this, QPoint(0, edit1_->height()));
  const int rowHeight = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : 19;
  // The height is all rows plus 4, but no more than the room below the box less 4. With 19-px rows
  // and 10 rows that is 194 px.
  const int h = std::min(height() - at.y() - 4, rowHeight * kListRows + 4);
  // The list is as wide as the style box and its arrow together.
  list_->setGeometry(at.x(), at.y(), edit1_->width() + arrow_->width(), h);
  list_->show();
  list_->raise();
  list_->setFocus();
}

void ParametersWindow::ResetParameters() {
  model_.ResetParameters();
  Edit1Change();
}

// ---------------------------------------------------------------------------------------------
// Preview

void ParametersWindow::SchedulePreview(int ms) {
  // A call with the same interval while the timer runs does not restart it, so repeated calls
  // cannot keep pushing the preview back.
  if (ms == previewInterval_ && timer1_->isActive()) return;
  previewInterval_ = ms;
  timer1_->start(ms);
}

void ParametersWindow::PostponePreview(int cap) {
  const int current = timer1_->isActive() ? previewInterval_ : 0;
  // Each call adds 100 ms to the pending wait, up to cap, and restarts the timer. Calls at cap 500
  // wait 100, 200, 300, 400, then 500 ms.
  previewInterval_ = std::min(current + 100, cap);
  timer1_->start(previewInterval_);
}

void ParametersWindow::ShowCrop() {
  const Workspace& ws = render_.Pictures();
  // The uncomputed crop of the source is shown at once; the rendered preview replaces it later.
  preview_ = PreviewCrop(ws.source, model_.previewOrigin);
  previewLabel_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

void ParametersWindow::ResetPreviewCrop() {
  const Workspace& ws = render_.Pictures();
  model_.CentrePreviewOrigin(ws.source.Width(), ws.source.Height());
  // The last drag point is forgotten along with the old origin.
  lastMouse_ = QPoint();
  ShowCrop();
  SchedulePreview(500);
}

void ParametersWindow::Timer1Timer() {
  // Clearing the interval makes the next PostponePreview start again at 100 ms.
  previewInterval_ = 0;
  timer1_->stop();
  if (!isVisible()) return;
  render_.RequestPreview(model_.styleNumber, model_.previewOrigin);
}

// ---------------------------------------------------------------------------------------------
// Finishing controls

void ParametersWindow::SetTextureTile(int n, bool tick) {
  if (tick) texture_->setChecked(true);
  try {
    // The texture set is a grid of 256×256 cells, five to a row. Tile n is at column n%5 and row
    // n/5, so tile 7 is column 2, row 1.
    CopyImageCell(BuiltinPicture(builtin::kTextureSet), render_.Shared().paperTexture, 256, 256,
                  n % 5, n / 5);
  } catch (const std::exception&) {
    // Without the texture set the paper stays plain.
  }
  // The tile number is stored even when copying the cell failed.
  model_.textureNumber = n;
  UpdateTextureCaption();
  PostponePreview(700);
}

void ParametersWindow::UpdateTextureCaption() {
  // An unset (negative) number is shown as tile 1.
  const int n = std::max(0, model_.textureNumber);
  textureCaption_->setText(Tr(ui::kTexture) + " " + QString::number(n + 1) + "  ");
}

void ParametersWindow::LoadCustomBrush() {
  // The render is stopped and pending events processed before the dialog opens.
  render_.RequestStop();
  render_.ProcessMessages();
  const QString path =
      render_.Dialogs().OpenPicture(this, QString::fromStdString(settings_.customBrushFolder));
  if (path.isEmpty()) return;
  Raster brush;
  try {
    brush = CustomBrushFromPicture(ReadImageFile(QFile::encodeName(path).toStdString()).raster);
  } catch (const std::exception& e) {
    // The brush in use stays.
    render_.Dialogs().Error(this, QString("The brush picture \"%1\" could not be read.\n\n%2")
                                      .arg(QFileInfo(path).fileName(), e.what()));
    return;
  }
  render_.Shared().customBrush = std::move(brush);
  render_.Shared().useCustomBrush = true;
  brushFlag_->setChecked(true);
  SchedulePreview(500);
  // The folder is remembered with a trailing slash for the next brush dialog.
  settings_.customBrushFolder = (QFileInfo(path).absolutePath() + "/").toStdString();
}

void ParametersWindow::ResetBrush() {
  render_.RequestStop();
  render_.ProcessMessages();
  // Nothing happens unless a custom brush is in use.
  if (brushFlag_->isChecked()) {
    brushFlag_->setChecked(false);
    render_.Shared().useCustomBrush = false;
    SchedulePreview(500);
  }
}

// ---------------------------------------------------------------------------------------------
// Draw!, showing and closing

void ParametersWindow::BeginBatchTuning(int files) {
  // The count is at least 1, so a zero or negative count still enters tuning.
  tuningFiles_ = std::max(files, 1);
  // RetranslateUi fills the note with the new count before the panel shows.
  RetranslateUi();
  tuningPanel_->show();
}

void ParametersWindow::EndBatchTuning(bool accepted) {
  // Calls outside tuning do nothing, which lets closeEvent call this every time.
  if (!InBatchTuning()) return;
  tuningFiles_ = 0;
  tuningPanel_->hide();
  // The window hides before the signal, so handlers find it already closed.
  hide();
  if (accepted)
    emit batchTuningAccepted();
  else
    emit batchTuningCancelled();
}

// Draw! accepts during tuning, closes while the batch window is shown, and otherwise stops the
// render, asks for one in 400 ms, and hands focus back to the main window.
void ParametersWindow::SpeedButton1Click() {
  if (InBatchTuning()) {
    EndBatchTuning(true);
    return;
  }
  if (render_.BatchShown()) {
    close();
    return;
  }
  render_.RequestStop();
  render_.RequestRender(400);
  hide();
  owner_->activateWindow();
}

void ParametersWindow::ShowWindow() {
  show();
  raise();
  activateWindow();
}

void ParametersWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  render_.SetParametersShown(true);
  // Only the first showing loads the stored texture tile, centres the preview horizontally and
  // places the window.
  if (firstActivation_) {
    firstActivation_ = false;
    if (model_.textureNumber >= 0) {
      // The tile is loaded without ticking texture, and with the box's signals blocked, so its
      // state stays as it was.
      const QSignalBlocker block(texture_);
      const bool ticked = texture_->isChecked();
      SetTextureTile(model_.textureNumber, false);
      texture_->setChecked(ticked);
    }
    const Workspace& ws = render_.Pictures();
    // A source 200 px wide or less starts at 0; otherwise the 200-px crop is centred, so a 1000-px
    // source starts at 400.
    model_.previewOrigin.x = ws.source.Width() <= 200 ? 0 : ws.source.Width() / 2 - 100;
    PlaceBesideOwner();
  }
  {
    // Blocking keeps setValue from reaching SetTextureTile, which would tick texture and postpone
    // a preview.
    const QSignalBlocker a(upDown_), b(strength_);
    // Unset values become tile 0 and the light strength from now on.
    model_.textureNumber = std::max(0, model_.textureNumber);
    model_.textureStrength = std::max(0, model_.textureStrength);
    upDown_->setValue(model_.textureNumber);
    strength_->setCurrentIndex(model_.textureStrength);
  }
  UpdateTextureCaption();
  // While the manual brush is active only a style that blends the drawing previews (the
  // selection below may still move away from it).
  if (!render_.ManualBrushOn() || BlendsDrawing(model_.styleNumber)) ShowCrop();
  // With no selection, row 1 is chosen.
  if (model_.selectedRow < 0) model_.SelectRow(1);
  if (model_.selectedRow == kMergeRow && !PicturesSameSize()) {
    model_.CorrectMergeRow(false);
    edit1_->setText(list_->item(model_.selectedRow)->text());
  }
  if (!render_.ManualBrushOn() || BlendsDrawing(model_.styleNumber)) SchedulePreview(500);
}

void ParametersWindow::PlaceBesideOwner() {
  // Beside the main window where the screen has room, else below its toolbar.
  QScreen* s = owner_->screen();
  if (!s) return;
  // Without a ToolbarPanel child, the toolbar's bottom is taken as 110 px below the main frame's
  // top.
  int toolbarBottom = owner_->frameGeometry().top() + 110;
  if (auto* toolbar = owner_->findChild<QWidget*>("ToolbarPanel"))
    toolbarBottom = toolbar->mapToGlobal(QPoint(0, toolbar->height())).y();
  move(ParametersWindowPlace(owner_->frameGeometry(), frameGeometry().size(),
                             s->availableGeometry(), toolbarBottom));
  // The position is remembered so OwnerMoved can tell whether the user has moved the window.
  placedAt_ = pos();
}

void ParametersWindow::OwnerMoved() {
  // The main window is placed by the window manager after it is shown (and moves with a change
  // of screen): the parameters window follows it for as long as it stands where it was put,
  // never once the user has moved it elsewhere.
  if (isVisible() && placedAt_ && pos() == *placedAt_) PlaceBesideOwner();
}

void ParametersWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  render_.SetParametersShown(false);
  // A dropped-down list is closed with the window.
  list_->hide();
}

void ParametersWindow::closeEvent(QCloseEvent* event) {
  // Closing the window while the batch's first picture is tuned is a cancel: nothing is written.
  EndBatchTuning(false);
  // A busy render with the main window shown defers the close; otherwise the slow preview is
  // stopped and the close goes on.
  if (render_.IsBusy() && owner_->isVisible()) {
    // The render stops first; the window closes half a second later.
    event->ignore();
    render_.RequestStop();
    closePending_ = true;
    timer2_->start(500);
    return;
  }
  render_.StopSlowPreview();
  QWidget::closeEvent(event);
}

void ParametersWindow::keyPressEvent(QKeyEvent* event) {
  // Return and Enter run Draw! only while no render is busy.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !render_.IsBusy()) {
    SpeedButton1Click();
    return;
  }
  if (event->key() == Qt::Key_Insert && !render_.IsBusy()) {
    emit skinToggleRequested();
    return;
  }
  if (event->key() == Qt::Key_Escape && InBatchTuning()) {
    EndBatchTuning(false);
    return;
  }
  QWidget::keyPressEvent(event);
}

QPoint ParametersWindowPlace(QRect mainFrame, QSize size, QRect available, int toolbarBottom) {
  // The maxima are the furthest positions that keep the window on screen, never left of or above
  // the area. QRect's right() is left+width-1, hence the +1: an area with right 1919 and a 400-px
  // window gives maxX 1520.
  const int maxX = std::max(available.left(), available.right() + 1 - size.width());
  const int maxY = std::max(available.top(), available.bottom() + 1 - size.height());
  const int besideY = std::clamp(mainFrame.top(), available.top(), maxY);
  // With the main frame's right at 1000 and the area's at 1919, the gap of 919 fits a 400-px
  // window, which goes to x 1001.
  if (available.right() - mainFrame.right() >= size.width())
    return {mainFrame.right() + 1, besideY};
  if (mainFrame.left() - available.left() >= size.width())
    return {mainFrame.left() - size.width(), besideY};
  // No room beside it: over the main window's right side, below the toolbar.
  return {std::clamp(mainFrame.right() - size.width() - 40, available.left(), maxX),
          std::clamp(toolbarBottom + 1, available.top(), maxY)};
}

// The style box works from the keyboard as a drop-down list does: Alt+Down and F4 open the
// list, Down and Up choose the next or previous style; in the open list Enter chooses and
// Escape closes.
bool ParametersWindow::StyleBoxKey(QObject* watched, QKeyEvent* key) {
  const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
  if (watched == edit1_) {
    if (key->key() == Qt::Key_F4 || altDown) {
      ToggleList();
      return true;
    }
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
      const int step = key->key() == Qt::Key_Down ? 1 : -1;
      // Rows that cannot be chosen are skipped. Past the first or last row nothing changes, but
      // the key is still consumed.
      for (int row = model_.selectedRow + step; row >= 0 && row < kListRows; row += step) {
        if (!RowAvailable(row) || (row == kMergeRow && !PicturesSameSize())) continue;
        ChooseRow(row);
        break;
      }
      return true;
    }
    return false;
  }
  if (watched == list_) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Focus returns to the style box even when ChooseRow refuses the row.
      ChooseRow(list_->currentRow());
      edit1_->setFocus();
      return true;
    }
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F4 || altDown) {
      list_->hide();
      edit1_->setFocus();
      return true;
    }
  }
  return false;
}

bool ParametersWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A key is consumed only when StyleBoxKey handled it; other keys go on as usual.
  if (type == QEvent::KeyPress && (watched == edit1_ || watched == list_) &&
      StyleBoxKey(watched, static_cast<QKeyEvent*>(event)))
    return true;
  if (watched == edit1_ && type == QEvent::MouseButtonPress) {
    ToggleList();
    return true;
  }
  // Leaving the list hides it, and the Leave event is not consumed.
  if (watched == list_ && type == QEvent::Leave) {
    list_->hide();
    return false;
  }
  const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                          type == QEvent::MouseButtonRelease;
  if (watched == previewLabel_ && mouseEvent) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A left press stops the render and starts a drag from this point.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      render_.RequestStop();
      lastMouse_ = mouse->position().toPoint();
      dragging_ = true;
      previewLabel_->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    if (type == QEvent::MouseMove && dragging_) {
      const QPoint p = mouse->position().toPoint();
      const Workspace& ws = render_.Pictures();
      // The model moves the origin by the movement since the last event, given the source's size.
      model_.DragPreviewOrigin(p.x() - lastMouse_.x(), p.y() - lastMouse_.y(), ws.source.Width(),
                               ws.source.Height());
      ShowCrop();
      lastMouse_ = p;
      // Repeated moves stretch the wait towards 500 ms, so the preview comes once dragging pauses.
      PostponePreview(500);
      return true;
    }
    if (type == QEvent::MouseButtonRelease && dragging_) {
      dragging_ = false;
      previewLabel_->setCursor(Qt::OpenHandCursor);
      // On release, a pending wait longer than 700 ms is shortened to 700.
      if (previewInterval_ > 700) SchedulePreview(700);
      return true;
    }
  }
  if (type == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < 5; ++i) {
      const int n = i + 1;
      if (watched == captions_[static_cast<std::size_t>(i)]) {
        // A caption's double-click resets that parameter and reapplies the style, which also
        // clears every MAX mark.
        model_.ResetParameter(n);
        Edit1Change();
        return true;
      }
      // A read-out's double-click acts only when the model sets that parameter to its maximum.
      if (watched == readouts_[static_cast<std::size_t>(i)] && model_.SetParameterToMax(n)) {
        render_.RequestStop();
        SyncSliders();
        // The mark is set after SyncSliders has written the number, and the read-out is then
        // rewritten as "MAX".
        showMax_[static_cast<std::size_t>(i)] = true;
        UpdateReadout(n);
        SchedulePreview(200);
        return true;
      }
    }
  }
  if (type == QEvent::MouseButtonPress) {
    // A click on a finishing option's caption toggles its check box.
    if (auto* label = qobject_cast<QLabel*>(watched)) {
      // Only labels with a check box as buddy, the finishing options, react to a click.
      if (auto* box = qobject_cast<QCheckBox*>(label->buddy())) {
        box->toggle();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Settings and skins

void ParametersWindow::SetSkin(Skin skin) {
  skin_ = skin;
  // The delegate reads skin_ when it paints, so repainting the viewport is enough.
  list_->viewport()->update();
}

void ParametersWindow::ApplySettings(const SettingsValues& values) {
  // Only the model changes here; showEvent copies the values into the spin box and strength list.
  model_.textureNumber = values.textureNumber;
  model_.textureStrength = values.textureStrength;
}

void ParametersWindow::StoreSettings(SettingsValues& values) const {
  values.textureNumber = model_.textureNumber;
  values.textureStrength = model_.textureStrength;
  values.addFrame = frame_->isChecked();
}

void ParametersWindow::LoadParameterFile(const QString& path) {
  try {
    // The qy:: qualification calls the free loader, not this member of the same name.
    qy::LoadParameterFile(QFile::encodeName(path).toStdString(), model_);
  } catch (const std::exception& e) {
    render_.Dialogs().Error(this, QString::fromStdString(e.what()));
    return;
  }
  // The loaded values are shown through the same path as a style change.
  Edit1Change();
}

}  // namespace qy
