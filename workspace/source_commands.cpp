// The main window's commands that change the pictures in place: the crop of either picture,
// the quarter turns, automatic contrast, swapping the two pictures and resizing the source.

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <array>
#include <optional>

#include "graphics/filters/autocontrast.h"
#include "graphics/filters/resample.h"
#include "i18n/tr.h"
#include "pipeline/render/render_command.h"
#include "pipeline/text/ui_text.h"
#include "workspace/actions.h"
#include "workspace/main_window.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/view_controller.h"

namespace qy {

bool MainWindow::TextWindowShown() const {
  const QWidget* w = toolWindows_.text;
  return w && w->isVisible();
}

void MainWindow::CloseTextWindow() {
  if (QWidget* w = toolWindows_.text; w && w->isVisible()) w->close();
}

void MainWindow::CloseManualBrush() {
  if (QWidget* w = toolWindows_.brush; w && w->isVisible()) w->close();
}

// --- Crop ---------------------------------------------------------------------------------

bool MainWindow::AskCrop() {
  const bool paramsShown = params_ && params_->isVisible();
  if (paramsShown) params_->hide();
  const bool ok = dialogs_->Confirm(this, QMessageBox::Question, "?", Tr(167));
  if (paramsShown) params_->show();
  return ok;
}

void MainWindow::CropPicture(bool source, Rect r) {
  // Never under a running image loop (a render pumping messages still reads the pictures).
  if (host_.PumpDepth() > 0) return;
  Raster& picture = source ? ws_.source : ws_.drawing;
  // An empty rectangle (a click on the last row or column) leaves the picture as it is.
  if (r.Width() <= 0 || r.Height() <= 0 || picture.Empty()) return;
  const int savedZoom = Zoom();
  NaturalSizeDisplay();
  Raster cropped(r.Width(), r.Height());
  for (int y = 0; y < cropped.Height(); ++y)
    std::copy_n(picture.Row(r.top + y) + r.left, cropped.Width(), cropped.Row(y));
  picture = std::move(cropped);
  UpdateNaturalSizes(ws_, host_);
  if (source) SetStatus(currentFileName_);
  ShowPictures();
  SetZoom(savedZoom);
  views_->StretchedDisplay();
  CenterImages();
  SaveToHistory(source ? HistoryKind::Source : HistoryKind::Drawing);
  if (source && params_ && params_->isVisible()) ResetParametersPreview();
}

// --- Quarter turns ------------------------------------------------------------------------

void MainWindow::RotateRight() {
  RotatePictures(90);
}

void MainWindow::RotateLeft() {
  RotatePictures(-90);
}

void MainWindow::RotatePictures(int degrees) {
  // Rotation does not wait for Busy, but a render that pumps messages still holds rows of the
  // pictures: turning them under it would pull the rows away.
  if (TextWindowShown() || host_.PumpDepth() > 0) return;
  CloseManualBrush();
  views_->SetPicturesVisible(false);
  Rotate90(ws_.source, degrees);
  Rotate90(ws_.drawing, degrees);
  UpdateNaturalSizes(ws_, host_);
  ShowPictures();
  views_->StretchedDisplay();
  CenterImages();
  views_->SetPicturesVisible(true);
}

// --- Automatic contrast -------------------------------------------------------------------

void MainWindow::AutomaticContrast() {
  if (Busy()) return;
  {
    const RenderController::Command command(*render_, {.hourglass = true});
    EqualizeHistogram(ws_.source, 0.23f);
    AdaptiveSharpen(ws_.source, ws_.source, 25);
    views_->PicturesChanged();
  }
  SaveToHistory(HistoryKind::Source);
  if (params_ && params_->isVisible()) params_->SchedulePreview(100);
}

// --- Swap ---------------------------------------------------------------------------------

void MainWindow::SwapPictures() {
  if (Busy()) return;
  NaturalSizeDisplay();
  Raster drawing = ws_.drawing;
  ws_.drawing = std::move(ws_.source);
  ws_.source = std::move(drawing);
  UpdateNaturalSizes(ws_, host_);
  SetStatus(currentFileName_);  // the status line gives the new source's size
  ShowPictures();
  views_->StretchedDisplay();
  CenterImages();
  SaveToHistory(HistoryKind::Source);
  SaveToHistory(HistoryKind::Drawing);
  ResetParametersPreview();
}

// --- Resize -------------------------------------------------------------------------------

void MainWindow::ResizeSource(int w, int h) {
  QWidget* textWindow = toolWindows_.text;
  const bool textWasOpen = textWindow && textWindow->isVisible();
  if (textWasOpen) textWindow->close();
  if (w > 1 && h > 1) {
    host_.ProcessMessages();
    Raster resized(w, h);
    SmoothResize(ws_.source, resized);
    ws_.source = resized;
    ws_.drawing = std::move(resized);
    UpdateNaturalSizes(ws_, host_);
    if (params_) params_->Model().CentrePreviewOrigin(w, h, false);
    drawingUnfinished_ = false;
    // The status line names the file as everywhere else: its name, without the folder.
    if (!openDialogFile_.isEmpty()) SetStatus(currentFileName_);
    ShowPictures();
    CenterImages();
    if (params_ && params_->isVisible()) params_->SchedulePreview(500);
  }
  if (textWasOpen) textWindow->show();
}

}  // namespace qy
