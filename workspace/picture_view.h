#pragma once
// One of the main window's two picture views: an area that never scrolls, holding a picture
// shown at some display size and placed by its left and top inside the area (the picture may be
// larger or smaller than the area). The view paints the panel background, the soft shadow under
// the picture, the picture itself, a crop selection and the divider's guide line; everything it
// is told by the view controller, which also handles its mouse input (signals below).
//
// Drawing a large picture at a zoom stays cheap: a picture shown smaller than its natural size
// is drawn from a pyramid of halved copies (built once per picture), first with bilinear
// filtering of the visible part only, and, once the zoom has settled, from a cached copy
// area-averaged to exactly the display size. A picture shown at or above its natural size is
// drawn from the visible part of the picture itself.

#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>
#include <optional>
#include <vector>

#include "graphics/core/raster.h"

class QTimer;

namespace qy {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // Shows this raster itself (the window's own picture, which outlives the view's use of it);
  // call PictureChanged after its pixels change.
  void ShowRaster(const Raster& raster);
  // Shows a copy (a partial result that may go away).
  void ShowCopy(const Raster& raster);
  void PictureChanged();
  const Raster* Shown() const { return raster_; }
  QSize NaturalSize() const;

  // The picture control: its displayed size and its left and top inside the area.
  void SetDisplaySize(QSize size);
  QSize DisplaySize() const { return displaySize_; }
  void SetPosition(QPoint position);
  QPoint Position() const { return position_; }
  QRect PictureRect() const { return {position_, displaySize_}; }
  void SetPictureVisible(bool visible);
  bool PictureVisible() const { return pictureVisible_; }

  // The panel background: the window style's background picture (dark or light).
  void SetDark(bool dark);
  // No shadow while the zoom animation runs.
  void SetAnimating(bool animating);
  // A crop selection in natural picture coordinates (right, bottom exclusive), lit and outlined.
  void SetSelection(std::optional<Rect> selection);
  // The divider's guide line at this x, or none (-1).
  void SetGuideLine(int x);
  void SetCropCursor(bool crop);
  // The cursor over the picture in place of the hand (a tool's own, such as the brush's ring);
  // nullptr brings the hand back.
  void SetPictureCursor(const QCursor* cursor);
  // Files dropped on the view are reported by fileDropped (the source view only).
  void SetAcceptsFiles(bool accept);

  // The view as painted (for tests and screenshots).
  QImage Rendered();
  // The zoom changed moments ago: the copy scaled to the display size is still to be made.
  bool Settling() const;

 signals:
  void pressed(Qt::MouseButton button, QPoint local, QPoint global, bool onPicture);
  void moved(Qt::MouseButtons buttons, QPoint local, QPoint global);
  void released(Qt::MouseButton button, QPoint local, QPoint global, bool onPicture);
  void doubleClicked(QPoint local, bool onPicture);
  void wheelTurned(int notches);
  void entered();
  void fileDropped(const QString& path);
  void contextMenuRequested(const QPoint& globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void InvalidateCaches();
  const Raster& Background();
  void DrawPicture(QPainter& p);
  // The smallest pyramid level at least as large as the display size (0: the picture itself).
  int LevelFor(QSize display);
  const QImage& Level(int k);
  QImage PictureImage() const;  // the shown raster wrapped, no copy
  void BuildScaledCache();
  void UpdateCursor(QPoint local);

  const Raster* raster_ = nullptr;
  Raster owned_;
  QSize displaySize_;
  QPoint position_;
  bool pictureVisible_ = true;
  bool dark_ = true;
  bool animating_ = false;
  bool cropCursor_ = false;
  std::optional<QCursor> pictureCursor_;
  int guideX_ = -1;
  std::optional<Rect> selection_;

  // Caches.
  Raster background_;  // the panel background at the view's size
  bool backgroundDark_ = true;
  std::vector<QImage> levels_;  // levels_[k - 1] is the picture halved k times
  QImage scaled_;               // the picture area-averaged to scaledSize_
  QSize scaledSize_;
  QTimer* settle_ = nullptr;  // builds the scaled cache once the zoom stops changing
};

}  // namespace qy
