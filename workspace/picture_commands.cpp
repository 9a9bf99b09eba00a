#include "workspace/picture_commands.h"

#include <algorithm>

#include "graphics/filters/autocontrast.h"
#include "graphics/filters/resample.h"
#include "i18n/tr.h"
#include "pipeline/model/workspace.h"
#include "pipeline/render/render_command.h"
#include "pipeline/text/ui_lines.h"
#include "workspace/command_window.h"
#include "workspace/desktop_host.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"

namespace qy {

PictureCommands::PictureCommands(const Parts& parts, QObject* parent)
    : QObject(parent), p_(parts) {}

// --- Crop ---------------------------------------------------------------------------------

bool PictureCommands::AskCrop() {
  ParametersWindow* params = p_.window->Parameters();
  const bool paramsShown = params && params->isVisible();
  if (paramsShown) params->hide();
  const bool ok = p_.window->Dialogs().Confirm(p_.window->DialogParent(), QMessageBox::Question,
                                               "?", Tr(ui::kCropQuestion));
  if (paramsShown) params->show();
  return ok;
}

void PictureCommands::CropPicture(bool source, Rect r) {
  // Never under a running image loop (a render pumping messages still reads the pictures).
  if (p_.host->PumpDepth() > 0) return;
  Workspace& ws = *p_.pictures;
  Raster& picture = source ? ws.source : ws.drawing;
  // An empty rectangle (a click on the last row or column) leaves the picture as it is.
  if (r.Width() <= 0 || r.Height() <= 0 || picture.Empty()) return;
  ViewController& views = *p_.views;
  const int savedZoom = views.Zoom();
  views.NaturalSizeDisplay();
  Raster cropped(r.Width(), r.Height());
  for (int y = 0; y < cropped.Height(); ++y)
    std::copy_n(picture.Row(r.top + y) + r.left, cropped.Width(), cropped.Row(y));
  picture = std::move(cropped);
  UpdateNaturalSizes(ws, *p_.host);
  if (source) p_.window->SetStatus(p_.file->name);
  views.ShowPictures(ws.source, ws.drawing);
  views.SetZoom(savedZoom);
  views.StretchedDisplay();
  views.CenterImages();
  p_.window->SaveToHistory(source ? HistoryKind::Source : HistoryKind::Drawing);
  ParametersWindow* params = p_.window->Parameters();
  if (source && params && params->isVisible()) params->ResetPreviewCrop();
}

// --- Quarter turns ------------------------------------------------------------------------

void PictureCommands::RotateRight() {
  RotatePictures(90);
}

void PictureCommands::RotateLeft() {
  RotatePictures(-90);
}

void PictureCommands::RotatePictures(int degrees) {
  // Rotation does not wait for Busy, but a render that pumps messages still holds rows of the
  // pictures: turning them under it would pull the rows away.
  if (p_.toolWindows->TextShown() || p_.host->PumpDepth() > 0) return;
  p_.toolWindows->CloseBrush();
  Workspace& ws = *p_.pictures;
  ViewController& views = *p_.views;
  views.SetPicturesVisible(false);
  Rotate90(ws.source, degrees);
  Rotate90(ws.drawing, degrees);
  UpdateNaturalSizes(ws, *p_.host);
  views.ShowPictures(ws.source, ws.drawing);
  views.StretchedDisplay();
  views.CenterImages();
  views.SetPicturesVisible(true);
  // Both turned pictures are recorded, as a swap records them: a later command's undo must bring
  // back the turned source, not the one before the turn (the drawing would stay turned).
  p_.window->SaveToHistory(HistoryKind::Source);
  p_.window->SaveToHistory(HistoryKind::Drawing);
}

// --- Automatic contrast -------------------------------------------------------------------

void PictureCommands::AutomaticContrast() {
  if (p_.render->IsBusy()) return;
  Workspace& ws = *p_.pictures;
  {
    const RenderController::Command command(*p_.render, {.hourglass = true});
    EqualizeHistogram(ws.source, 0.23f);
    AdaptiveSharpen(ws.source, ws.source, 25);
    p_.views->PicturesChanged();
  }
  p_.window->SaveToHistory(HistoryKind::Source);
  ParametersWindow* params = p_.window->Parameters();
  if (params && params->isVisible()) params->SchedulePreview(100);
}

// --- Swap ---------------------------------------------------------------------------------

void PictureCommands::SwapPictures() {
  if (p_.render->IsBusy()) return;
  Workspace& ws = *p_.pictures;
  ViewController& views = *p_.views;
  views.NaturalSizeDisplay();
  Raster drawing = ws.drawing;
  ws.drawing = std::move(ws.source);
  ws.source = std::move(drawing);
  UpdateNaturalSizes(ws, *p_.host);
  p_.window->SetStatus(p_.file->name);  // the status line gives the new source's size
  views.ShowPictures(ws.source, ws.drawing);
  views.StretchedDisplay();
  views.CenterImages();
  p_.window->SaveToHistory(HistoryKind::Source);
  p_.window->SaveToHistory(HistoryKind::Drawing);
  if (ParametersWindow* params = p_.window->Parameters()) params->ResetPreviewCrop();
}

// --- Resize -------------------------------------------------------------------------------

void PictureCommands::ResizeSource(int w, int h) {
  QWidget* textWindow = p_.toolWindows->text;
  const bool textWasOpen = textWindow && textWindow->isVisible();
  if (textWasOpen) textWindow->close();
  if (w > 1 && h > 1) {
    Workspace& ws = *p_.pictures;
    p_.host->ProcessMessages();
    Raster resized(w, h);
    SmoothResize(ws.source, resized);
    ws.source = resized;
    ws.drawing = std::move(resized);
    UpdateNaturalSizes(ws, *p_.host);
    ParametersWindow* params = p_.window->Parameters();
    if (params) params->Model().CentrePreviewOrigin(w, h, false);
    p_.window->ClearStoppedNote();
    // The status line names the file as everywhere else: its name, without the folder.
    if (!p_.file->path.isEmpty()) p_.window->SetStatus(p_.file->name);
    p_.views->ShowPictures(ws.source, ws.drawing);
    p_.views->CenterImages();
    if (params && params->isVisible()) params->SchedulePreview(500);
  }
  if (textWasOpen) textWindow->show();
}

}  // namespace qy
