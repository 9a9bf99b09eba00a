/*
 * Draws the main window's toolbar: a gradient background, a glow behind the button under the
 * pointer, and picture buttons numbered from 1 to kToolbarButtons. Each ToolbarButton loads its
 * picture once, falling back to a platform style icon, and makes a greyed copy for when its action
 * is disabled. The bar places the buttons with ToolbarButtonLeft and mirrors them for
 * right-to-left layouts; the buttons report enter, leave and moves back to it so that it can move
 * the highlight. Buttons from 15 up are zoom buttons whose presses and releases go out as signals.
 */
#include "workspace/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "graphics/io/builtin.h"
#include "pipeline/model/view_model.h"
#include "workspace/actions.h"

namespace qy {

namespace {

// The button pictures are carried as PNG files with transparency.
QImage EmbeddedPicture(builtin::Picture picture) {
  const auto bytes = BuiltinFileBytes(picture);
  // No carried bytes give a null image, which the callers take as a missing picture.
  if (bytes.empty()) return {};
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

// Stand-ins from the platform style while a picture is missing.
constexpr QStyle::StandardPixmap kFallback[18] = {QStyle::SP_CustomBase,
                                                  QStyle::SP_DialogOpenButton,
                                                  QStyle::SP_DialogSaveButton,
                                                  QStyle::SP_FileDialogDetailedView,
                                                  QStyle::SP_FileDialogContentsView,
                                                  QStyle::SP_ArrowBack,
                                                  QStyle::SP_ArrowForward,
                                                  QStyle::SP_TitleBarNormalButton,
                                                  QStyle::SP_DialogResetButton,
                                                  QStyle::SP_FileDialogListView,
                                                  QStyle::SP_FileDialogInfoView,
                                                  QStyle::SP_FileIcon,
                                                  QStyle::SP_MessageBoxInformation,
                                                  QStyle::SP_DialogHelpButton,
                                                  QStyle::SP_DialogYesButton,
                                                  QStyle::SP_ArrowDown,
                                                  QStyle::SP_BrowserReload,
                                                  QStyle::SP_ArrowUp};

QImage Greyed(const QImage& picture) {
  QImage g = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < g.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(g.scanLine(y));
    for (int x = 0; x < g.width(); ++x) {
      // Halving the grey and adding 100 puts every pixel into 100..227, and the alpha is halved:
      // an opaque black pixel becomes grey 100 at alpha 127, an opaque white one 227 at alpha 127.
      const int v = qGray(row[x]) / 2 + 100;
      row[x] = qRgba(v, v, v, qAlpha(row[x]) / 2);
    }
  }
  return g;
}

QImage ButtonPicture(int button) {
  // kFallback is indexed by the same button number, its first entry standing for the unused number
  // 0.
  QImage picture = EmbeddedPicture(builtin::kToolbarPicture[button]);
  if (!picture.isNull()) return picture;
  return QApplication::style()
      ->standardIcon(kFallback[button])
      .pixmap(kToolbarButtonSize, kToolbarButtonSize)
      .toImage();
}

QImage GreyedPicture(int button, const QImage& picture) {
  // Undo and redo have greyed pictures of their own.
  if (button == 5 || button == 6) {
    QImage own =
        EmbeddedPicture(button == 5 ? builtin::kToolbarUndoGreyed : builtin::kToolbarRedoGreyed);
    if (!own.isNull()) return own;
  }
  return Greyed(picture);
}

bool IsZoomButton(int button) {
  return button >= 15;
}

// The width a button takes the clicks over: up to the next button's picture, so that the gaps
// between the pictures belong to the button on their left; the last one is its picture.
int HitWidth(int button) {
  return button == kToolbarButtons ? kToolbarButtonSize : kToolbarPitch;
}

}  // namespace

// One picture of the toolbar: the picture of its command, greyed while the command is
// disabled, on the toolbar's own background and highlight.
class ToolbarButton : public QToolButton {
 public:
  ToolbarButton(Toolbar& bar, int number) : QToolButton(&bar), bar_(bar), number_(number) {
    setObjectName(QString("ToolButton%1").arg(number));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    picture_ = ButtonPicture(number);
    greyed_ = GreyedPicture(number, picture_);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QImage& picture = isEnabled() ? picture_ : greyed_;
    // The button's area runs from its picture across the gap to the next one; mirrored for right
    // to left, the picture sits at the area's right end, hence width() minus the picture size.
    const QRect target(isRightToLeft() ? width() - kToolbarButtonSize : 0, bar_.ButtonTop(),
                       kToolbarButtonSize, kToolbarButtonSize);
    // Smooth scaling is used only when the picture is not already the button's size.
    p.setRenderHint(QPainter::SmoothPixmapTransform, picture.size() != target.size());
    p.drawImage(target, picture);
  }
  void enterEvent(QEnterEvent* event) override {
    bar_.Highlight(number_);
    QToolButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    // Only the button still highlighted clears it, so a leave that comes after the next button's
    // enter does not remove that button's glow.
    if (bar_.Highlighted() == number_) bar_.HideHighlight();
    QToolButton::leaveEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    emit bar_.pointerMoved(mapToParent(event->position().toPoint()));
    QToolButton::mouseMoveEvent(event);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (IsZoomButton(number_)) {
      // The base class never sees the press, so zoom buttons neither show a pressed state nor
      // trigger their action; the receivers of the signal handle them.
      emit bar_.zoomButtonPressed(number_, event->button());
      return;
    }
    if (bar_.PressesRefused()) return;
    QToolButton::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release belongs to the button that was pressed, wherever the pointer went.
    if (IsZoomButton(number_)) {
      emit bar_.zoomButtonReleased(number_, event->button());
      return;
    }
    QToolButton::mouseReleaseEvent(event);
  }

 private:
  Toolbar& bar_;
  const int number_;
  QImage picture_;
  QImage greyed_;
};

Toolbar::Toolbar(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // paintEvent fills the whole rectangle, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // buttons_ is indexed by button number; slot 0 stays unused.
  for (int b = 1; b <= kToolbarButtons; ++b) buttons_[b] = new ToolbarButton(*this, b);
  highlight_ = EmbeddedPicture(builtin::kToolbarHighlight);
  // Without a carried highlight picture, a 48 by 48 glow is drawn instead, fading from the centre
  // outwards inside a rounded square.
  if (highlight_.isNull()) {
    // A soft round glow.
    highlight_ = QImage(48, 48, QImage::Format_ARGB32_Premultiplied);
    highlight_.fill(Qt::transparent);
    QPainter p(&highlight_);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(24, 24, 24);
    glow.setColorAt(0, QColor(255, 255, 255, 110));
    glow.setColorAt(0.7, QColor(200, 220, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
  }
}

void Toolbar::ShowCommands(const ActionTable& actions) {
  // setDefaultAction makes each button follow its action's tooltip and enabled state, which Hint
  // and ButtonEnabled read back; commands whose button number is outside 1..kToolbarButtons are
  // skipped.
  for (const CommandSpec& spec : CommandTable())
    if (spec.toolbarButton >= 1 && spec.toolbarButton <= kToolbarButtons)
      buttons_[static_cast<std::size_t>(spec.toolbarButton)]->setDefaultAction(
          actions.Action(spec.id));
}

QToolButton* Toolbar::Button(int button) const {
  // Numbers outside 1..kToolbarButtons give nullptr, so Hint returns an empty text and
  // ButtonEnabled returns false for them.
  return button >= 1 && button <= kToolbarButtons ? buttons_[static_cast<std::size_t>(button)]
                                                  : nullptr;
}

QString Toolbar::Hint(int button) const {
  const QToolButton* b = Button(button);
  return b ? b->toolTip() : QString();
}

bool Toolbar::ButtonEnabled(int button) const {
  const QToolButton* b = Button(button);
  return b && b->isEnabled();
}

void Toolbar::SetDark(bool dark) {
  dark_ = dark;
  update();
}

int Toolbar::ButtonTop() const {
  // Centres the pictures vertically; an odd leftover pixel goes below, since the division rounds
  // down.
  return (height() - kToolbarButtonSize) / 2;
}

int Toolbar::ButtonLeft(int button) const {
  const int x = ToolbarButtonLeft(button, width());
  // In right to left the left edge is mirrored: on a 600-pixel bar, a picture at 10 starts at 590
  // minus the picture size.
  return isRightToLeft() ? width() - x - kToolbarButtonSize : x;
}

void Toolbar::PlaceButtons() {
  for (int b = 1; b <= kToolbarButtons; ++b) {
    const QRect area(ToolbarButtonLeft(b, width()), 0, HitWidth(b), height());
    // QStyle::visualRect flips the area horizontally within the bar when the layout direction is
    // right to left.
    buttons_[static_cast<std::size_t>(b)]->setGeometry(
        QStyle::visualRect(layoutDirection(), rect(), area));
  }
}

void Toolbar::Highlight(int button) {
  // No repaint when the pointer stays on the same button.
  if (button == highlighted_) return;
  highlighted_ = button;
  update();
}

void Toolbar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient bg(0, 0, 0, height());
  if (dark_) {
    bg.setColorAt(0, QColor(0x4a, 0x4e, 0x55));
    bg.setColorAt(0.5, QColor(0x33, 0x36, 0x3b));
    bg.setColorAt(1, QColor(0x2a, 0x2c, 0x30));
  } else {
    bg.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
    bg.setColorAt(0.5, QColor(0xe2, 0xe6, 0xeb));
    bg.setColorAt(1, QColor(0xd2, 0xd7, 0xde));
  }
  p.fillRect(rect(), bg);
  // A highlighted_ of 0 means none; the glow is drawn 8 pixels up and to the left of the button's
  // picture.
  if (highlighted_) p.drawImage(ButtonLeft(highlighted_) - 8, ButtonTop() - 8, highlight_);
}

void Toolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceButtons();
}

void Toolbar::changeEvent(QEvent* event) {
  // A language written right to left mirrors the buttons.
  if (event->type() == QEvent::LayoutDirectionChange) PlaceButtons();
  QWidget::changeEvent(event);
}

void Toolbar::mouseMoveEvent(QMouseEvent* event) {
  // Between the buttons: no highlight.
  HideHighlight();
  emit pointerMoved(event->position().toPoint());
}

void Toolbar::leaveEvent(QEvent*) {
  HideHighlight();
}

}  // namespace qy
