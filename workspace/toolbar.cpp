#include "workspace/toolbar.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <string_view>

#include "graphics/io/builtin.h"
#include "pipeline/model/view_model.h"

namespace qy {

namespace {

// The button pictures are carried as PNG files with transparency.
QImage EmbeddedPicture(builtin::Picture picture) {
  const auto bytes = BuiltinFileBytes(picture);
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
      const int v = qGray(row[x]) / 2 + 100;
      row[x] = qRgba(v, v, v, qAlpha(row[x]) / 2);
    }
  }
  return g;
}

}  // namespace

Toolbar::Toolbar(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  enabled_.fill(true);
  for (int b = 1; b <= kToolbarButtons; ++b) {
    pictures_[b] = EmbeddedPicture(builtin::kToolbarPicture[b]);
    if (pictures_[b].isNull()) {
      pictures_[b] = QApplication::style()
                         ->standardIcon(kFallback[b])
                         .pixmap(kToolbarButtonSize, kToolbarButtonSize)
                         .toImage();
    }
    greyed_[b] = Greyed(pictures_[b]);
  }
  const QImage undoGreyed = EmbeddedPicture(builtin::kToolbarUndoGreyed);
  const QImage redoGreyed = EmbeddedPicture(builtin::kToolbarRedoGreyed);
  if (!undoGreyed.isNull()) greyed_[5] = undoGreyed;
  if (!redoGreyed.isNull()) greyed_[6] = redoGreyed;
  highlight_ = EmbeddedPicture(builtin::kToolbarHighlight);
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

void Toolbar::SetHint(int button, const QString& hint) {
  if (button >= 1 && button <= kToolbarButtons) hints_[button] = hint;
}

void Toolbar::SetButtonEnabled(int button, bool enabled) {
  if (button < 1 || button > kToolbarButtons || enabled_[button] == enabled) return;
  enabled_[button] = enabled;
  update();
}

bool Toolbar::ButtonEnabled(int button) const {
  return button >= 1 && button <= kToolbarButtons && enabled_[button];
}

void Toolbar::SetDark(bool dark) {
  dark_ = dark;
  update();
}

int Toolbar::ButtonTop() const {
  return (height() - kToolbarButtonSize) / 2;
}

int Toolbar::ButtonLeft(int button) const {
  const int x = ToolbarButtonLeft(button, width());
  return isRightToLeft() ? width() - x - kToolbarButtonSize : x;
}

int Toolbar::ButtonUnder(QPoint local) const {
  if (local.y() < 0 || local.y() >= height()) return 0;
  return ToolbarButtonAt(isRightToLeft() ? width() - 1 - local.x() : local.x(), width());
}

void Toolbar::Highlight(int button) {
  if (button == highlighted_) return;
  highlighted_ = button;
  if (button) {
    setToolTip(hints_[button]);
  } else {
    setToolTip({});
    QToolTip::hideText();
  }
  update();
}

void Toolbar::HideHighlight() {
  Highlight(0);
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
  const int top = ButtonTop();
  if (highlighted_) {
    p.drawImage(ButtonLeft(highlighted_) - 8, top - 8, highlight_);
  }
  for (int b = 1; b <= kToolbarButtons; ++b) {
    const QImage& picture = enabled_[b] ? pictures_[b] : greyed_[b];
    const QRect target(ButtonLeft(b), top, kToolbarButtonSize, kToolbarButtonSize);
    p.setRenderHint(QPainter::SmoothPixmapTransform, picture.size() != target.size());
    p.drawImage(target, picture);
  }
}

void Toolbar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  Highlight(ButtonUnder(local));
  emit pointerMoved(local);
}

void Toolbar::mousePressEvent(QMouseEvent* event) {
  const int b = ButtonUnder(event->position().toPoint());
  pressed_ = b;
  if (b) emit buttonPressed(b, event->button());
}

void Toolbar::mouseReleaseEvent(QMouseEvent* event) {
  // The release belongs to the button that was pressed, wherever the pointer went.
  const int b = pressed_;
  pressed_ = 0;
  if (b) emit buttonReleased(b, event->button());
}

void Toolbar::leaveEvent(QEvent*) {
  HideHighlight();
}

}  // namespace qy
