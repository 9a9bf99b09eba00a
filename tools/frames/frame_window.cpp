/*
 * Builds and runs the frame window. The constructor lays out one row widget per setting and wires
 * every control to Changed. Changed copies the controls into the workspace's finishing frame
 * settings and into the settings-file values, then restarts a single-shot timer whose tick redraws
 * the preview. ApplySettings loads file values with applying_ raised, so the many valueChanged
 * signals it fires write nothing, and its closing StyleChanged stores everything once. Open and
 * the show and hide events handle modality beside the batch window, hiding the parameters window
 * and bringing it back later. InstallFrameWindow seeds the settings from the window's defaults and
 * registers a settings reader.
 */
#include "tools/frames/frame_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <vector>

#include "i18n/tr.h"
#include "pipeline/model/source_tools.h"
#include "pipeline/model/workspace.h"
#include "pipeline/text/ui_lines.h"
#include "qt/qt_raster.h"
#include "tools/frames/frame_preview.h"
#include "workspace/command_window.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/settings_file.h"
#include "workspace/user_dialogs.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

// The style list's texts.
constexpr std::array<ui::Line, 5> kStyleLines{
    ui::kSimpleFrame, ui::kLinedFrame, ui::kRealisticFrame, ui::kColouredFrame, ui::kTriptychFrame};

// A right-aligned spin box with its object name, range and start value; the value is set after the
// range, so an out-of-range value is clamped into it.
QSpinBox* Counter(const char* name, int min, int max, int value) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(min, max);
  box->setValue(value);
  box->setAlignment(Qt::AlignRight);
  return box;
}

// A counter with its box: the box carries the box's name, at most four characters.
QSpinBox* CounterWithBox(const char* counter, const char* box, int max, int value) {
  QSpinBox* spin = Counter(counter, 0, max, value);
  // findChild reaches the spin box's inner line edit, which gets the box's object name and a
  // four-character limit, so no more than four characters can be typed.
  spin->findChild<QLineEdit*>()->setObjectName(box);
  spin->findChild<QLineEdit*>()->setMaxLength(4);
  spin->setFixedWidth(76);
  return spin;
}

QToolButton* Swatch(const char* name) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setFixedSize(40, 22);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

// The swatch's style sheet: the colour's #rrggbb name as background with a grey border; the
// selector also covers QLabel.
QString SwatchStyle(TColor c) {
  return QString("QToolButton, QLabel { background: %1; border: 1px solid #606468; }")
      .arg(ToQColor(c).name());
}

// A margin or distance text from the settings file: digits within the counter's range, else
// the default.
int BoxOrDefault(const std::string& text, int max, int fallback) {
  // Empty or non-numeric text keeps the fallback; anything else goes to BoxValue with the
  // counter's maximum as the bound.
  if (text.empty() || !IsNumber(text)) return fallback;
  return BoxValue(text, max);
}

}  // namespace

// Only the parameters window is held as a pointer and null-checked where used; the other parts are
// dereferenced at once and held as references, so they must outlive this window.
FrameWindow::FrameWindow(const Parts& parts)
    : QWidget(parts.owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      window_(*parts.window),
      pictures_(*parts.pictures),
      settings_(*parts.settings),
      render_(*parts.render),
      parameters_(parts.parameters) {
  setObjectName("TForm5");
  // A default-constructed FrameSettings supplies every control's starting value, the two colours
  // included.
  const FrameSettings defaults;
  fill_ = defaults.fillColour;
  line_ = defaults.lineColour;

  // The controls of every style in rows on the left (a style's rows show only with it), the
  // preview and OK on the right.
  auto* outer = new QHBoxLayout(this);
  auto* rows = new QVBoxLayout;
  rows->setSpacing(6);
  outer->addLayout(rows, 1);
  // Each row is its own widget holding the caption, the controls and a trailing stretch, so
  // StyleChanged can hide a whole row with one setVisible; the widget is returned for that.
  auto row = [rows](QLabel* caption, std::initializer_list<QWidget*> controls) {
    auto* w = new QWidget;
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(caption);
    for (QWidget* c : controls) line->addWidget(c);
    line->addStretch(1);
    rows->addWidget(w);
    return w;
  };

  styleCaption_ = new QLabel;
  style_ = new QComboBox;
  style_->setObjectName("ComboBox1");
  // The items start empty. RetranslateUi fills their texts by index, so the item order must match
  // kStyleLines and the style numbers used in StyleChanged and NameCounterItem.
  for (std::size_t i = 0; i < kStyleLines.size(); ++i) style_->addItem(QString());
  style_->setMinimumWidth(190);
  // The two picture counters share the style row; StyleChanged shows at most one of them, beside
  // its own style.
  realistic_ = Counter("UpDown2", kRealisticFrameNumbers.min, kRealisticFrameNumbers.max,
                       defaults.realisticNumber);
  colored_ = Counter("UpDown3", kColoredFrameNumbers.min, kColoredFrameNumbers.max,
                     defaults.coloredNumber);
  row(styleCaption_, {style_, realistic_, colored_});

  marginCaption_ = new QLabel;
  margin_ = CounterWithBox("UpDown1", "Edit1", kMarginRange.max, defaults.margin);
  row(marginCaption_, {margin_});
  distanceCaption_ = new QLabel;
  distance_ = CounterWithBox("UpDown5", "Edit2", kPanelDistanceRange.max, defaults.panelDistance);
  // Only the rows whose visibility depends on the style (distance, line and the tints) are kept.
  distanceRow_ = row(distanceCaption_, {distance_});

  fillCaption_ = new QLabel;
  fillSwatch_ = Swatch("Shape1");
  swap_ = new QToolButton;
  swap_->setObjectName("Image2");
  swap_->setText(QString::fromUtf8("\u21c5"));
  swap_->setFixedSize(24, 22);
  row(fillCaption_, {fillSwatch_, swap_});
  lineCaption_ = new QLabel;
  lineSwatch_ = Swatch("Shape2");
  lineRow_ = row(lineCaption_, {lineSwatch_});

  // The tint of the coloured frame: red, green and blue, each beside its swatch.
  static constexpr std::array<const char*, 3> kTintColours{"#e04040", "#40b040", "#4060e0"};
  // Each tint caption is a QLabel that holds just a right-aligned colour square, so it takes part
  // in the shared caption width like the text captions.
  for (std::size_t i = 0; i < 3; ++i) {
    auto* swatch = new QLabel;
    swatch->setFixedSize(14, 14);
    swatch->setStyleSheet(QString("background: %1;").arg(kTintColours[i]));
    auto* caption = new QLabel;
    auto* captionLine = new QHBoxLayout(caption);
    captionLine->setContentsMargins(0, 0, 4, 0);
    captionLine->addStretch(1);
    captionLine->addWidget(swatch);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QString("TrackBar%1").arg(i + 1));
    slider->setRange(kTintRange.min, kTintRange.max);
    slider->setMinimumWidth(200);
    tint_[i] = slider;
    tintCaptions_[i] = caption;
    tintRows_[i] = row(caption, {slider});
    // The slider is captured so the hint goes on the slider that moved; a tint change asks for the
    // preview 200 ms later.
    connect(slider, &QSlider::valueChanged, this, [this, slider](int v) {
      // The value shows as the slider's hint, at once, at the pointer.
      slider->setToolTip(QString::number(v));
      // The tooltip pops up only for a visible slider under the pointer, so values set while the
      // window is hidden, as by ApplySettings, show no hint.
      if (slider->isVisible() && slider->underMouse())
        QToolTip::showText(QCursor::pos(), QString::number(v), slider);
      Changed(200);
    });
  }
  rows->addStretch(1);

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  image_ = new QLabel;
  image_->setObjectName("Image1");
  image_->setFixedSize(kFramePreviewSize, kFramePreviewSize);
  right->addWidget(image_);
  right->addStretch(1);
  ok_ = new QPushButton("OK");
  ok_->setObjectName("Button1");
  right->addWidget(ok_, 0, Qt::AlignRight);

  // Single-shot and restarted by every Changed, so a burst of changes draws one preview after the
  // last delay.
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &FrameWindow::DrawPreview);

  connect(style_, &QComboBox::currentIndexChanged, this, [this] { StyleChanged(); });
  // Counters wait 300 ms, longer than the 200 ms of a style, tint or colour change and the 50 ms
  // of a swap.
  connect(margin_, &QSpinBox::valueChanged, this, [this] { Changed(300); });
  connect(distance_, &QSpinBox::valueChanged, this, [this] { Changed(300); });
  // NameCounterItem rewrites the list item only when the realistic style is the selected one.
  connect(realistic_, &QSpinBox::valueChanged, this, [this] {
    NameCounterItem(kRealisticFrame);
    Changed(300);
  });
  connect(colored_, &QSpinBox::valueChanged, this, [this] {
    NameCounterItem(kColoredFrame);
    Changed(300);
  });
  connect(fillSwatch_, &QToolButton::clicked, this, [this] { ChooseColour(true); });
  connect(lineSwatch_, &QToolButton::clicked, this, [this] { ChooseColour(false); });
  connect(swap_, &QToolButton::clicked, this, &FrameWindow::SwapColours);
  // close hides the window, which runs hideEvent and may bring the parameters window back.
  connect(ok_, &QPushButton::clicked, this, &QWidget::close);
  // Enter in the margin or distance box closes the window.
  for (QSpinBox* box : {margin_, distance_}) box->findChild<QLineEdit*>()->installEventFilter(this);

  // The preview starts white with its two black edge squares.
  preview_ = Raster(kFramePreviewSize, kFramePreviewSize);
  // Each pass draws one ring: inset 0 the outermost pixels, inset 1 the ring inside. The result is
  // a two-pixel black border that lasts until the first DrawPreview replaces it.
  preview_.Fill(kWhite);
  for (int inset = 0; inset < 2; ++inset) {
    for (int i = inset; i < kFramePreviewSize - inset; ++i) {
      preview_.SetPixel(i, inset, kBlack);
      preview_.SetPixel(i, kFramePreviewSize - 1 - inset, kBlack);
      preview_.SetPixel(inset, i, kBlack);
      preview_.SetPixel(kFramePreviewSize - 1 - inset, i, kBlack);
    }
  }
  image_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));

  // Texts come first, then the swatches, then the default style. The combo already sits at index
  // 0, so setCurrentIndex may emit no signal; StyleChanged is therefore called directly to hide
  // the other styles' rows.
  RetranslateUi();
  ShowSwatches();
  style_->setCurrentIndex(defaults.style);
  StyleChanged();
}

// Sets every caption and list item in the current language, then fixes all captions at the widest
// one's width so the controls start in one column.
void FrameWindow::RetranslateUi() {
  setWindowTitle(Tr(ui::kFrameCaption));
  styleCaption_->setText(Tr(ui::kFrameStyle));
  marginCaption_->setText(Tr(ui::kMarginSize));
  distanceCaption_->setText(Tr(ui::kPanelSpacing));
  fillCaption_->setText(Tr(ui::kFillColour));
  lineCaption_->setText(Tr(ui::kLineColour));
  for (int i = 0; i < style_->count(); ++i)
    style_->setItemText(i, Tr(kStyleLines[static_cast<std::size_t>(i)]));
  // The captions share one width, so that the controls line up.
  std::vector<QLabel*> captions{styleCaption_, marginCaption_, distanceCaption_, fillCaption_,
                                lineCaption_};
  captions.insert(captions.end(), tintCaptions_.begin(), tintCaptions_.end());
  // width is the largest size hint among the five text captions and the three tint captions; hints
  // of 80, 120 and 95 give all eight a fixed width of 120.
  int width = 0;
  for (QLabel* c : captions) {
    c->setMinimumWidth(0);
    width = std::max(width, c->sizeHint().width());
  }
  for (QLabel* c : captions) c->setFixedWidth(width);
}

void FrameWindow::changeEvent(QEvent* event) {
  // A language change re-runs RetranslateUi, which also recomputes the shared caption width.
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

// Reads each control and the two colour members into a FrameSettings and passes it through Clamp
// before returning it.
FrameSettings FrameWindow::Settings() const {
  FrameSettings f;
  f.style = style_->currentIndex();
  f.margin = margin_->value();
  f.panelDistance = distance_->value();
  f.realisticNumber = realistic_->value();
  f.coloredNumber = colored_->value();
  f.tintRed = tint_[0]->value();
  f.tintGreen = tint_[1]->value();
  f.tintBlue = tint_[2]->value();
  f.fillColour = fill_;
  f.lineColour = line_;
  f.Clamp();
  return f;
}

// Only the selected item, and only for the realistic or coloured style, gets its number: with
// realistic picture 3 selected, the item reads the translated name followed by " 3". Any other
// call changes nothing.
void FrameWindow::NameCounterItem(int style) {
  if (style != style_->currentIndex()) return;
  if (style != kRealisticFrame && style != kColoredFrame) return;
  const QSpinBox* counter = style == kRealisticFrame ? realistic_ : colored_;
  style_->setItemText(style, Tr(kStyleLines[static_cast<std::size_t>(style)]) + " " +
                                 QString::number(counter->value()));
}

// The swap button and line row show for the lined frame only, and each picture counter for its own
// style. The tint rows show for the coloured frame and the distance row for the triptych; the
// margin and fill rows always show.
void FrameWindow::StyleChanged() {
  const int style = style_->currentIndex();
  swap_->setVisible(style == kLinedFrame);
  lineRow_->setVisible(style == kLinedFrame);
  realistic_->setVisible(style == kRealisticFrame);
  colored_->setVisible(style == kColoredFrame);
  for (QWidget* tintRow : tintRows_) tintRow->setVisible(style == kColoredFrame);
  distanceRow_->setVisible(style == kTriptychFrame);
  Changed(200);
}

// The workspace and the file values are updated at once; only the preview waits ms. The call is
// skipped while ApplySettings runs. With the window hidden no timer starts, and showEvent draws on
// the next showing.
void FrameWindow::Changed(int ms) {
  if (applying_) return;
  pictures_.finishing.frame = Settings();
  StoreSettings(settings_);
  if (isVisible()) timer_->start(ms);
}

void FrameWindow::ShowSwatches() {
  fillSwatch_->setStyleSheet(SwatchStyle(fill_));
  lineSwatch_->setStyleSheet(SwatchStyle(line_));
}

void FrameWindow::ChooseColour(bool fill) {
  // A reference to the chosen member, so the dialog's result lands directly in fill_ or line_.
  TColor& colour = fill ? fill_ : line_;
  // The dialog is this window's child, so it stays above it.
  const auto chosen = window_.Dialogs().ChooseColour(this, ToQColor(colour));
  // A cancelled dialog returns no colour and leaves the colour and the settings untouched.
  if (!chosen) return;
  colour = FromQColor(*chosen);
  ShowSwatches();
  Changed(200);
}

void FrameWindow::SwapColours() {
  std::swap(fill_, line_);
  ShowSwatches();
  Changed(50);
}

void FrameWindow::ApplySettings(const SettingsValues& v) {
  applying_ = true;
  // The stored style is clamped to the five list entries, 0..4.
  style_->setCurrentIndex(std::clamp(v.frameStyle, 0, 4));
  // The spin boxes and sliders clamp out-of-range file values into their own ranges.
  realistic_->setValue(v.frameCounters[0]);
  colored_->setValue(v.frameCounters[1]);
  for (std::size_t i = 0; i < 3; ++i) tint_[i]->setValue(v.frameSliders[i]);
  // Only the low 24 bits of a stored colour are kept: 0x01FF8000 becomes 0xFF8000.
  fill_ = v.frameFillColour & 0xFFFFFF;
  line_ = v.frameLineColour & 0xFFFFFF;
  margin_->setValue(BoxOrDefault(v.frameMargin, kMarginRange.max, FrameSettings{}.margin));
  distance_->setValue(
      BoxOrDefault(v.framePanelDistance, kPanelDistanceRange.max, FrameSettings{}.panelDistance));
  // applying_ drops before StyleChanged, so its Changed stores all the loaded values in one go.
  applying_ = false;
  ShowSwatches();
  StyleChanged();
}

// Goes through Settings(), so the file receives the clamped values; margin and distance are
// written as decimal text, the form BoxOrDefault reads back.
void FrameWindow::StoreSettings(SettingsValues& v) const {
  const FrameSettings f = Settings();
  v.frameStyle = f.style;
  v.frameCounters[0] = f.realisticNumber;
  v.frameCounters[1] = f.coloredNumber;
  v.frameSliders[0] = f.tintRed;
  v.frameSliders[1] = f.tintGreen;
  v.frameSliders[2] = f.tintBlue;
  v.frameFillColour = f.fillColour;
  v.frameLineColour = f.lineColour;
  v.frameMargin = std::to_string(f.margin);
  v.framePanelDistance = std::to_string(f.panelDistance);
}

// A window that is already showing is only raised; the modality is decided only on the way from
// hidden to shown.
void FrameWindow::Open() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  ParametersWindow* params = parameters_;
  // While the batch window is visible the frame window is modal, in place of the parameters
  // window, which comes back when it closes.
  const bool batch = render_.BatchShown();
  setWindowModality(batch ? Qt::ApplicationModal : Qt::NonModal);
  // Only a showing parameters window is hidden, and reshowParameters_ records that so hideEvent
  // shows it again.
  if (batch && params && params->isVisible()) {
    params->hide();
    reshowParameters_ = true;
  }
  show();
  raise();
  activateWindow();
}

void FrameWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every showing draws a preview 200 ms later, which picks up changes made while the window was
  // hidden.
  timer_->start(200);
}

void FrameWindow::hideEvent(QHideEvent* event) {
  // The pending preview is dropped. The flag is cleared before show, so the parameters window
  // comes back exactly once.
  timer_->stop();
  if (reshowParameters_) {
    reshowParameters_ = false;
    if (parameters_) parameters_->show();
  }
  QWidget::hideEvent(event);
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The typed value counts (within the counter's range), then the window closes.
      if (auto* spin = qobject_cast<QSpinBox*>(watched->parent())) spin->interpretText();
      close();
      // Returning true consumes the key so the spin box does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Stopping the timer lets a direct call cancel a pending tick; the preview is built from the
// workspace's source picture and the controls' current settings.
void FrameWindow::DrawPreview() {
  timer_->stop();
  preview_ = FramePreview(pictures_.source, Settings());
  image_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

// The window's defaults are written into the finishing frame and the file values first, so both
// hold complete frame settings before any settings file reaches the reader.
FrameWindow* InstallFrameWindow(const WindowParts& parts) {
  auto* window = new FrameWindow(
      {parts.owner, parts.window, parts.pictures, parts.settings, parts.render, parts.parameters});
  // The finishing settings and the settings file start from the window's values.
  parts.pictures->finishing.frame = window->Settings();
  window->StoreSettings(*parts.settings);
  // The reader holds a QPointer, so once the window is destroyed, incoming settings values are
  // ignored rather than reaching it.
  parts.toolWindows->settingsReaders.push_back(
      [frames = QPointer<FrameWindow>(window)](const SettingsValues& values) {
        if (frames) frames->ApplySettings(values);
      });
  // The "..." request is connected only when a parameters window exists.
  if (ParametersWindow* params = parts.parameters)
    QObject::connect(params, &ParametersWindow::frameWindowRequested, window, &FrameWindow::Open);
  return window;
}

}  // namespace qy
