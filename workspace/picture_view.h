#pragma once
// One of the main window's two picture views: an area that never scrolls, holding a picture
// shown at the common zoom and positioned inside it (centred by CenterImages). It paints a
// background, the picture and a soft shadow under it.

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "graphics/raster.h"

namespace qy {

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  // Replaces the picture shown (a copy is taken).
  void SetPicture(const Raster& picture);
  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }

  // Displayed size: the natural size times zoom / 100.
  void SetZoom(int percent);
  int Zoom() const { return zoom_; }
  QSize DisplayedSize() const;
  QPoint PicturePosition() const { return position_; }

  // left := (view width - picture width) div 2, top likewise.
  void Center();
  void SetDark(bool dark);
  // Files dropped on the view are reported by fileDropped (the source view only).
  void SetAcceptsFiles(bool accept);

 signals:
  void fileDropped(const QString& path);
  void contextMenuRequested(const QPoint& globalPos);
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  int zoom_ = 100;
  QPoint position_;
  bool dark_ = true;
};

}  // namespace qy
