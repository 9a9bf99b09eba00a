#include "workspace/picture_view.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include "workspace/qt_raster.h"

namespace qy {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(60, 60);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::SetPicture(const Raster& picture) {
  SetPicture(ToQImage(picture));
}

void PictureView::SetPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void PictureView::SetZoom(int percent) {
  zoom_ = percent;
  update();
}

QSize PictureView::DisplayedSize() const {
  return {picture_.width() * zoom_ / 100, picture_.height() * zoom_ / 100};
}

void PictureView::Center() {
  const QSize s = DisplayedSize();
  position_ = QPoint((width() - s.width()) / 2, (height() - s.height()) / 2);
  update();
}

void PictureView::SetDark(bool dark) {
  dark_ = dark;
  update();
}

void PictureView::SetAcceptsFiles(bool accept) {
  setAcceptDrops(accept);
}

void PictureView::resizeEvent(QResizeEvent*) {
  Center();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Background: a quiet vertical gradient in the window style's colours.
  QLinearGradient bg(0, 0, 0, height());
  if (dark_) {
    bg.setColorAt(0, QColor(0x3a, 0x3d, 0x42));
    bg.setColorAt(1, QColor(0x22, 0x24, 0x28));
  } else {
    bg.setColorAt(0, QColor(0xe9, 0xec, 0xf0));
    bg.setColorAt(1, QColor(0xcf, 0xd4, 0xdb));
  }
  p.fillRect(rect(), bg);
  if (picture_.isNull()) return;
  const QRect target(position_, DisplayedSize());
  // A soft shadow: a few translucent rectangles offset down and right.
  p.setPen(Qt::NoPen);
  for (int k = 1; k <= 6; ++k) {
    p.setBrush(QColor(0, 0, 0, dark_ ? 34 - 4 * k : 22 - 3 * k));
    p.drawRect(target.translated(k, k));
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 100);
  p.drawImage(target, picture_);
}

void PictureView::dragEnterEvent(QDragEnterEvent* event) {
  if (acceptDrops() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void PictureView::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  // Only the first of several dropped files is opened.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  emit fileDropped(urls.first().toLocalFile());
}

void PictureView::contextMenuEvent(QContextMenuEvent* event) {
  emit contextMenuRequested(event->globalPos());
}

void PictureView::mouseDoubleClickEvent(QMouseEvent*) {
  emit doubleClicked();
}

}  // namespace qy
