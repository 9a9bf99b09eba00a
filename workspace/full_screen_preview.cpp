/*
 * Shows one picture over a whole screen. ShowPicture sizes the frameless window to the screen and
 * resizes the picture to the rectangle FullScreenPlacement gives, then sharpens it. It keeps the
 * built-in background only when that covers the screen. paintEvent draws the background centred,
 * or a flat dark grey, and then the prepared picture at its place. Any click or key hides the
 * window and emits closedByUser.
 */
#include "workspace/full_screen_preview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "graphics/filters/filters.h"
#include "graphics/filters/resample.h"
#include "graphics/io/builtin.h"
#include "pipeline/model/view_model.h"
#include "qt/qt_raster.h"

namespace qy {

FullScreenPreview::FullScreenPreview(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("TForm7");
  setWindowTitle("Quillory");
  setWindowModality(Qt::ApplicationModal);
  // paintEvent covers every pixel each time, with the background or the fill, so Qt need not clear
  // the window first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::BlankCursor);
}

void FullScreenPreview::ShowPicture(const Raster& picture, QRect screen) {
  setGeometry(QRect(QPoint(0, 0), screen.size()));
  const Rect place =
      FullScreenPlacement(screen.width(), screen.height(), picture.Width(), picture.Height());
  pictureRect_ = QRect(place.left, place.top, place.Width(), place.Height());
  // Each side is at least 1 pixel, so the resize always has a target even when the placement comes
  // back empty.
  Raster preview(std::max(place.Width(), 1), std::max(place.Height(), 1));
  SmoothResize(picture, preview);
  Sharpen(preview);
  shown_ = ToQImage(preview);
  background_ = QImage();
  try {
    const Raster& bg = BuiltinPicture(builtin::kPanelBackgroundCharcoal);
    // Used only when at least as large as the screen both ways; a smaller one would leave bare
    // edges, so the flat colour is painted instead.
    if (bg.Width() >= screen.width() && bg.Height() >= screen.height()) background_ = ToQImage(bg);
  } catch (const std::exception&) {
    // No background picture: the plain panel colour.
  }
  show();
  raise();
  activateWindow();
}

void FullScreenPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (background_.isNull()) {
    p.fillRect(rect(), QColor(0x2A, 0x2A, 0x2A));  // TColor 2763306
  } else {
    // Centring crops a larger background equally on both sides: 2560 wide in a 1920 window starts
    // at x = -320.
    p.drawImage((width() - background_.width()) / 2, (height() - background_.height()) / 2,
                background_);
  }
  p.drawImage(pictureRect_.topLeft(), shown_);
}

void FullScreenPreview::Dismiss() {
  hide();
  emit closedByUser();
}

void FullScreenPreview::mousePressEvent(QMouseEvent*) {
  Dismiss();
}

void FullScreenPreview::keyPressEvent(QKeyEvent*) {
  Dismiss();
}

}  // namespace qy
