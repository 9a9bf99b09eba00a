#include "workspace/history_commands.h"

#include "pipeline/model/workspace.h"
#include "pipeline/render/render_command.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/desktop_host.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/view_controller.h"

namespace qy {

HistoryCommands::HistoryCommands(const Parts& parts, QObject* parent)
    : QObject(parent), p_(parts) {}

void HistoryCommands::Record(HistoryKind kind) {
  if (kind == HistoryKind::Source) {
    p_.history->Record(HistoryKind::Source, p_.pictures->source, p_.file->name);
    p_.host->shared.sourceMean = SourceMeanColour(p_.pictures->source);
  } else {
    p_.history->Record(HistoryKind::Drawing, p_.pictures->drawing);
  }
  UpdateActions();
}

void HistoryCommands::UpdateActions() {
  p_.actions->UpdateEnabled(p_.history->CanUndo(), p_.history->CanRedo());
}

void HistoryCommands::Undo() {
  if (p_.render->IsBusy() || !p_.history->CanUndo()) return;
  p_.render->RequestStop();
  ShowStep(p_.history->Undo({&p_.pictures->source, &p_.pictures->drawing, &p_.file->name}));
}

void HistoryCommands::Redo() {
  if (p_.render->IsBusy() || !p_.history->CanRedo()) return;
  p_.render->RequestStop();
  ShowStep(p_.history->Redo({&p_.pictures->source, &p_.pictures->drawing, &p_.file->name}));
}

void HistoryCommands::ShowStep(HistoryKind changed) {
  if (changed == HistoryKind::Source)
    p_.host->shared.sourceMean = SourceMeanColour(p_.pictures->source);
  UpdateNaturalSizes(*p_.pictures, *p_.host);
  p_.window->SetStatus(p_.file->name);
  p_.views->SetZoom(100);
  p_.window->ShowPictures();
  UpdateActions();
  // The preview's crop belongs to the picture that was there before.
  if (ParametersWindow* params = p_.window->Parameters()) params->ResetPreviewCrop();
}

}  // namespace qy
