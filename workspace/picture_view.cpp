/*
 * Shows one picture, borrowed from the caller or held as the view's own copy, over a cached
 * background at a display size and position set from outside. A picture shown smaller than its
 * natural size is drawn from a lazily built pyramid of halved images, only the visible part each
 * time. Once the zoom has stayed put for kSettleMs, the settle timer builds one smoothly scaled
 * copy at the display size. Caches are cleared only through ShowRaster, ShowCopy and
 * PictureChanged, so a caller that edits a borrowed raster must call PictureChanged. Mouse, wheel,
 * drop and context-menu input only becomes signals: each carries positions and, where given,
 * whether it fell on the shown picture.
 */
#include "workspace/picture_view.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>

#include "graphics/core/canvas.h"
#include "graphics/core/parallel.h"
#include "graphics/io/builtin.h"
#include "pipeline/model/view_model.h"

namespace qy {

namespace {

// The background's own colour (TColor 2763306, a dark grey) under the background picture.
constexpr TColor kPanelColour = 2763306;
// A picture shown smaller than this many pixels gets an area-averaged copy at its display
// size (at most 4 bytes each); larger ones are always drawn from the pyramid, part by part.
constexpr qint64 kMaxCachedPixels = 6'000'000;
// How long the zoom must stay put before the area-averaged copy is made, in ms.
constexpr int kSettleMs = 120;

// The window style's background picture, or a plain gradient when the program carries none.
const Raster* BackgroundPicture(bool dark) {
  // Any std::exception from the lookup counts as no picture, and Background then paints the
  // gradient instead.
  try {
    return &BuiltinPicture(dark ? builtin::kPanelBackgroundCharcoal
                                : builtin::kPanelBackgroundSlate);
  } catch (const std::exception&) {
    return nullptr;
  }
}

Raster FallbackBackground(int w, int h, bool dark) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y) {
    // t runs from 0 on the top row to 255 on the bottom row; a one-row raster takes 0 so nothing
    // is divided by zero.
    const int t = h > 1 ? y * 255 / (h - 1) : 0;
    // Dark runs from 58 at the top down to 34 at the bottom; light from 233 down to 207.
    const int v = dark ? 58 - t * 24 / 255 : 233 - t * 26 / 255;
    const Bgr px{static_cast<std::uint8_t>(v + (dark ? 8 : 8)), static_cast<std::uint8_t>(v + 3),
                 static_cast<std::uint8_t>(v)};
    std::fill_n(r.Row(y), w, px);
  }
  return r;
}

// The picture halved for the pyramid: each pixel the rounded mean of a 2 x 2 block (a picture
// one pixel wide or high pairs that pixel with itself). A block's second column and row always
// exist otherwise, so the inner loops need no clamping; the rows run on every core, since a
// large picture's first level is made again after every partial drawing.
QImage HalveRaster(const Raster& src) {
  // The sizes floor and stay at least 1: a 5 x 3 picture halves to 2 x 1, dropping its last column
  // and row.
  const int w = std::max(src.Width() / 2, 1), h = std::max(src.Height() / 2, 1);
  QImage out(w, h, QImage::Format_RGB32);
  uchar* bits = out.bits();  // once: scanLine() would detach from every thread
  const qsizetype stride = out.bytesPerLine();
  // One pixel wide: dx is 0, so a[dx] reads the same pixel instead of a column that is not there.
  const int dx = src.Width() > 1 ? 1 : 0;
  ForEachRow(
      h,
      [&](int y) {
        const Bgr* r0 = src.Row(std::min(2 * y, src.Height() - 1));
        const Bgr* r1 = src.Row(std::min(2 * y + 1, src.Height() - 1));
        auto* o = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < w; ++x) {
          const Bgr* a = r0 + 2 * x;
          const Bgr* c = r1 + 2 * x;
          // The +2 rounds the mean to nearest: 1+1+2+2 = 6 gives (6+2)/4 = 2.
          const int b = (a[0].b + a[dx].b + c[0].b + c[dx].b + 2) / 4;
          const int g = (a[0].g + a[dx].g + c[0].g + c[dx].g + 2) / 4;
          const int r = (a[0].r + a[dx].r + c[0].r + c[dx].r + 2) / 4;
          o[x] = qRgb(r, g, b);
        }
      },
      0, w);
  return out;
}

// A pyramid level halved again, the same way.
QImage HalveImage(const QImage& src) {
  const int w = std::max(src.width() / 2, 1), h = std::max(src.height() / 2, 1);
  QImage out(w, h, QImage::Format_RGB32);
  uchar* bits = out.bits();
  const qsizetype stride = out.bytesPerLine();
  const int dx = src.width() > 1 ? 1 : 0;
  ForEachRow(
      h,
      [&](int y) {
        const auto* r0 =
            reinterpret_cast<const QRgb*>(src.constScanLine(std::min(2 * y, src.height() - 1)));
        const auto* r1 =
            reinterpret_cast<const QRgb*>(src.constScanLine(std::min(2 * y + 1, src.height() - 1)));
        auto* o = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = 0; x < w; ++x) {
          const QRgb* a = r0 + 2 * x;
          const QRgb* c = r1 + 2 * x;
          o[x] = qRgb((qRed(a[0]) + qRed(a[dx]) + qRed(c[0]) + qRed(c[dx]) + 2) / 4,
                      (qGreen(a[0]) + qGreen(a[dx]) + qGreen(c[0]) + qGreen(c[dx]) + 2) / 4,
                      (qBlue(a[0]) + qBlue(a[dx]) + qBlue(c[0]) + qBlue(c[dx]) + 2) / 4);
        }
      },
      0, w);
  return out;
}

// A QImage built on a data pointer uses that memory without copying, so the result may be used
// only while the raster is alive and unchanged; paintEvent and DrawPicture use it within the call,
// and scaled() makes a new image.
QImage WrapRaster(const Raster& r) {
  // An empty raster has no row 0 to point at.
  if (r.Empty()) return {};
  return QImage(r.ScanLine(0), r.Width(), r.Height(), static_cast<qsizetype>(r.Stride()),
                QImage::Format_BGR888);
}

}  // namespace

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  // paintEvent covers every pixel with the background, so Qt need not clear the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Move events then arrive with no button held, which keeps the cursor right as the pointer
  // crosses the picture's edge.
  setMouseTracking(true);
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  connect(settle_, &QTimer::timeout, this, [this] {
    BuildScaledCache();
    update();
  });
}

// --- The picture --------------------------------------------------------------------------

void PictureView::ShowRaster(const Raster& raster) {
  // Borrowed: the caller keeps this raster alive while it is shown; any earlier copy is released.
  raster_ = &raster;
  owned_ = Raster();
  InvalidateCaches();
}

void PictureView::ShowCopy(const Raster& raster) {
  // Handing back the view's own copy skips the copy and only clears the caches.
  if (&raster != &owned_) owned_ = raster;
  raster_ = &owned_;
  InvalidateCaches();
}

void PictureView::PictureChanged() {
  InvalidateCaches();
}

void PictureView::InvalidateCaches() {
  // The pyramid and the scaled copy were made from the old pixels; clearing them makes the next
  // paint rebuild what it needs.
  levels_.clear();
  scaled_ = QImage();
  scaledSize_ = QSize();
  update();
}

QSize PictureView::NaturalSize() const {
  if (!raster_ || raster_->Empty()) return {0, 0};
  return {raster_->Width(), raster_->Height()};
}

QImage PictureView::PictureImage() const {
  return raster_ ? WrapRaster(*raster_) : QImage();
}

void PictureView::SetDisplaySize(QSize size) {
  if (size == displaySize_) return;
  displaySize_ = size;
  update();
}

void PictureView::SetPosition(QPoint position) {
  if (position == position_) return;
  position_ = position;
  update();
}

void PictureView::SetPictureVisible(bool visible) {
  pictureVisible_ = visible;
  update();
}

void PictureView::SetDark(bool dark) {
  dark_ = dark;
  update();
}

void PictureView::SetAnimating(bool animating) {
  if (animating_ == animating) return;
  animating_ = animating;
  update();
}

void PictureView::SetSelection(std::optional<Rect> selection) {
  selection_ = selection;
  update();
}

void PictureView::SetGuideLine(int x) {
  if (guideX_ == x) return;
  guideX_ = x;
  update();
}

void PictureView::SetCropCursor(bool crop) {
  cropCursor_ = crop;
  // Applied at once at the pointer's current place instead of waiting for the next mouse move.
  UpdateCursor(mapFromGlobal(QCursor::pos()));
}

void PictureView::SetAcceptsFiles(bool accept) {
  setAcceptDrops(accept);
}

// --- Pyramid and caches -------------------------------------------------------------------

int PictureView::LevelFor(QSize display) {
  const QSize natural = NaturalSize();
  int k = 0;
  int w = natural.width(), h = natural.height();
  // Halves while both halves still cover the display size, so the level chosen is the smallest one
  // not below it. Natural 4000 x 3000 shown at 900 x 700: 2000 x 1500 (k 1), 1000 x 750 (k 2),
  // then 500 x 375 is too small, so k is 2.
  while (w / 2 >= display.width() && h / 2 >= display.height() && w / 2 >= 1 && h / 2 >= 1) {
    w /= 2;
    h /= 2;
    ++k;
  }
  return k;
}

const QImage& PictureView::Level(int k) {
  // levels_[i] holds level i + 1, each made from the one before; k must be at least 1, since level
  // 0 is the raster itself.
  while (static_cast<int>(levels_.size()) < k) {
    if (levels_.empty()) {
      levels_.push_back(HalveRaster(*raster_));
    } else {
      levels_.push_back(HalveImage(levels_.back()));
    }
  }
  return levels_[static_cast<std::size_t>(k - 1)];
}

void PictureView::BuildScaledCache() {
  const QSize natural = NaturalSize();
  if (natural.isEmpty() || displaySize_.isEmpty()) return;
  // A cached copy is made only when the display is smaller in both directions, the same test as
  // DrawPicture's `smaller`.
  if (displaySize_.width() >= natural.width() || displaySize_.height() >= natural.height()) return;
  if (static_cast<qint64>(displaySize_.width()) * displaySize_.height() > kMaxCachedPixels) return;
  if (scaledSize_ == displaySize_ && !scaled_.isNull()) return;
  const int k = LevelFor(displaySize_);
  // k is 0 when the display is more than half the natural size in some direction, and the raster
  // itself is scaled.
  const QImage source = k == 0 ? PictureImage() : Level(k);
  scaled_ = source.scaled(displaySize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
  scaledSize_ = displaySize_;
}

const Raster& PictureView::Background() {
  // Rebuilt only when the widget's size or the style changes; the emptiness test catches the first
  // paint.
  if (background_.Width() == width() && background_.Height() == height() &&
      backgroundDark_ == dark_ && !background_.Empty())
    return background_;
  backgroundDark_ = dark_;
  const int w = std::max(width(), 1), h = std::max(height(), 1);
  const Raster* picture = BackgroundPicture(dark_);
  if (!picture) {
    background_ = FallbackBackground(w, h, dark_);
    return background_;
  }
  background_ = Raster(w, h);
  background_.Fill(kPanelColour);
  // A picture smaller than the widget in either direction is stretched over it; else it is centred
  // at its own size, so an 800 x 600 widget shows a 1024 x 768 picture from (-112, -84).
  if (picture->Width() < w || picture->Height() < h) {
    StretchDraw(background_, {0, 0, w, h}, *picture);
  } else {
    Draw(background_, (w - picture->Width()) / 2, (h - picture->Height()) / 2, *picture);
  }
  return background_;
}

// --- Painting -----------------------------------------------------------------------------

void PictureView::resizeEvent(QResizeEvent*) {
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const Raster& bg = Background();
  const QRect pic = PictureRect();
  const bool visible =
      pictureVisible_ && raster_ && !raster_->Empty() && !pic.isEmpty() && pic.intersects(rect());
  // The shadow is drawn only when the picture's right or bottom edge falls inside the widget, and
  // not while animating.
  const bool edgeInside = (pic.right() + 1 >= 0 && pic.right() + 1 < width()) ||
                          (pic.bottom() + 1 >= 0 && pic.bottom() + 1 < height());
  if (visible && edgeInside && !animating_) {
    // Shadowed on a copy so the cached background stays without it.
    Raster box = bg;
    DrawPictureShadow(box,
                      {pic.left(), pic.top(), pic.left() + pic.width(), pic.top() + pic.height()});
    p.drawImage(0, 0, WrapRaster(box));
  } else {
    p.drawImage(0, 0, WrapRaster(bg));
  }
  if (visible) DrawPicture(p);
  if (visible && selection_) {
    const QSize nat = NaturalSize();
    // Natural coordinates to widget ones: width 1000 shown 500 wide from x 20 puts x 300 at 20 +
    // 150 = 170. qint64 keeps x times the width from overflowing.
    auto mapX = [&](int x) {
      return pic.left() + static_cast<int>(static_cast<qint64>(x) * pic.width() / nat.width());
    };
    auto mapY = [&](int y) {
      return pic.top() + static_cast<int>(static_cast<qint64>(y) * pic.height() / nat.height());
    };
    // Selection right and bottom are exclusive while QRect's second corner is inclusive, hence the
    // - 1.
    const QRect sel(QPoint(mapX(selection_->left), mapY(selection_->top)),
                    QPoint(mapX(selection_->right) - 1, mapY(selection_->bottom) - 1));
    // The selection is shown lit: each channel moved 55 % of the way to white, as
    // ChangeBrightness 55 does.
    p.fillRect(sel, QColor(255, 255, 255, 140));
    // An opaque background fills the dots' gaps with white, so the outline shows black and white
    // on any picture.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(sel);
    p.setBackgroundMode(Qt::TransparentMode);
  }
  // The guide line is drawn whether or not the picture is visible; a negative x hides it.
  if (guideX_ >= 0) {
    p.setPen(QPen(dark_ ? QColor(230, 230, 230) : QColor(30, 30, 30), 1, Qt::DotLine));
    p.drawLine(guideX_, 0, guideX_, height() - 1);
  }
}

void PictureView::DrawPicture(QPainter& p) {
  const QSize natural = NaturalSize();
  const QRect pic = PictureRect();
  const QRect visible = pic & rect();
  if (visible.isEmpty()) return;
  // The visible part in the coordinates of the picture at its display size.
  const QRect inPicture = visible.translated(-position_);
  if (displaySize_ == natural) {
    p.drawImage(visible.topLeft(), PictureImage(), inPicture);
    return;
  }
  const bool smaller =
      displaySize_.width() < natural.width() && displaySize_.height() < natural.height();
  if (smaller && scaledSize_ == displaySize_ && !scaled_.isNull()) {
    p.drawImage(visible.topLeft(), scaled_, inPicture);
    return;
  }
  // The visible part only, from the pyramid level nearest above the display size, bilinear.
  const int k = smaller ? LevelFor(displaySize_) : 0;
  const QImage source = k == 0 ? PictureImage() : Level(k);
  // Source pixels per display pixel: a 1000 x 750 level shown at 900 x 675 gives about 1.11 each
  // way.
  const double sx = static_cast<double>(source.width()) / displaySize_.width();
  const double sy = static_cast<double>(source.height()) / displaySize_.height();
  const QRectF wanted(inPicture.x() * sx, inPicture.y() * sy, inPicture.width() * sx,
                      inPicture.height() * sy);
  // Two pixels of margin give the smooth filter neighbours at the part's edges; the clip to
  // `visible` keeps the margin from spilling.
  const QRect part = wanted.toAlignedRect().adjusted(-2, -2, 2, 2) & source.rect();
  if (part.isEmpty()) return;
  const QImage piece = source.copy(part);
  const QRectF target(pic.left() + part.x() / sx, pic.top() + part.y() / sy, part.width() / sx,
                      part.height() / sy);
  p.save();
  p.setClipRect(visible);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawImage(target, piece);
  p.restore();
  // Every such repaint restarts the single-shot timer, so the scaled copy is built only after
  // repaints have stopped for kSettleMs.
  if (smaller &&
      static_cast<qint64>(displaySize_.width()) * displaySize_.height() <= kMaxCachedPixels)
    settle_->start(kSettleMs);
}

QImage PictureView::Rendered() {
  // grab() paints the whole widget: background, shadow, picture, selection and guide line.
  return grab().toImage();
}

bool PictureView::Settling() const {
  return settle_->isActive();
}

// --- Input --------------------------------------------------------------------------------

void PictureView::SetPictureCursor(const QCursor* cursor) {
  if (cursor)
    pictureCursor_ = *cursor;
  else
    pictureCursor_.reset();
  UpdateCursor(mapFromGlobal(QCursor::pos()));
}

void PictureView::UpdateCursor(QPoint local) {
  // Over the picture the crop cross wins over any custom cursor; the open hand is the default.
  const bool over = pictureVisible_ && raster_ && PictureRect().contains(local);
  if (over) {
    if (cropCursor_)
      setCursor(Qt::CrossCursor);
    else
      setCursor(pictureCursor_ ? *pictureCursor_ : QCursor(Qt::OpenHandCursor));
  } else {
    unsetCursor();
  }
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  // The last argument tells whether the press fell on the visible picture; what the press does is
  // left to the receiver.
  emit pressed(event->button(), local, event->globalPosition().toPoint(),
               pictureVisible_ && raster_ && PictureRect().contains(local));
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  UpdateCursor(local);
  emit moved(event->buttons(), local, event->globalPosition().toPoint());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  emit released(event->button(), local, event->globalPosition().toPoint(),
                pictureVisible_ && raster_ && PictureRect().contains(local));
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  emit doubleClicked(local, pictureVisible_ && raster_ && PictureRect().contains(local));
}

void PictureView::wheelEvent(QWheelEvent* event) {
  // One notch is 120 units; smaller steps from fine-grained wheels give 0 and are dropped, not
  // summed, yet the event is still accepted so it goes no further.
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) emit wheelTurned(notches);
  event->accept();
}

void PictureView::enterEvent(QEnterEvent*) {
  emit entered();
}

void PictureView::dragEnterEvent(QDragEnterEvent* event) {
  // URL drags are taken only while SetAcceptsFiles(true) holds.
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
  // The screen position lets the receiver open its menu at the pointer.
  emit contextMenuRequested(event->globalPos());
}

}  // namespace qy
