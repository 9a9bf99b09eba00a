#pragma once
// The full-screen preview (object name "TForm7"): one picture resampled to fill as much of the
// primary screen as its proportions allow, on the panel background. Any click or key closes it.

#include <QImage>
#include <QRect>
#include <QWidget>

#include "graphics/core/raster.h"

namespace qy {

class FullScreenPreview : public QWidget {
  Q_OBJECT

 public:
  explicit FullScreenPreview(QWidget* parent = nullptr);

  // Prepares the preview of `picture` for a screen of `screen` (its size and place) and shows
  // the window over it.
  void ShowPicture(const Raster& picture, QRect screen);
  // Where the picture lies in the window, and the picture as it is shown.
  QRect PictureRect() const { return pictureRect_; }
  const QImage& Shown() const { return shown_; }

 signals:
  void closedByUser();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Dismiss();

  QImage shown_;
  QImage background_;
  QRect pictureRect_;
};

}  // namespace qy
