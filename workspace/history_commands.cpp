/*
 * Joins the history store to the pictures and the window. Record stores the source, with its file
 * name, or the drawing after a change. Undo and Redo pass a step to Step, which gives the history
 * pointers to both pictures and the file name to change in place. ShowStep then refreshes the
 * sizes, status line, zoom and views. Record and a completed step both end in UpdateActions, so
 * the Undo and Redo commands follow the history.
 */
#include "workspace/history_commands.h"

#include <QString>
#include <exception>

#include "pipeline/model/workspace.h"
#include "pipeline/render/render_command.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/desktop_host.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"

namespace qy {

HistoryCommands::HistoryCommands(const Parts& parts, QObject* parent)
    : QObject(parent), p_(parts) {}

void HistoryCommands::Record(HistoryKind kind) {
  if (kind == HistoryKind::Source) {
    p_.history->Record(HistoryKind::Source, p_.pictures->source, p_.file->name);
    // The shared mean colour must describe the current source, so it is recomputed whenever a
    // source is recorded, and again in ShowStep when a step brings one back.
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
  // Nothing happens while the render is busy or at the end of the history; otherwise the render is
  // told to stop before the pictures change under it.
  if (p_.render->IsBusy() || !p_.history->CanUndo()) return;
  p_.render->RequestStop();
  Step([this](const History::Pictures& pictures) { return p_.history->Undo(pictures); });
}

void HistoryCommands::Redo() {
  if (p_.render->IsBusy() || !p_.history->CanRedo()) return;
  p_.render->RequestStop();
  Step([this](const History::Pictures& pictures) { return p_.history->Redo(pictures); });
}

void HistoryCommands::Step(const std::function<HistoryKind(const History::Pictures&)>& step) {
  HistoryKind changed = HistoryKind::None;
  try {
    // The step writes the restored pictures and name through these pointers and returns the kind
    // it changed, which ShowStep uses to decide whether the mean colour needs recomputing.
    changed = step({&p_.pictures->source, &p_.pictures->drawing, &p_.file->name});
  } catch (const std::exception& e) {
    // An entry that cannot be brought back (no memory to decode it): the pictures and the
    // history stay as they were.
    p_.window->Dialogs().Error(p_.window->DialogParent(), QString::fromStdString(e.what()));
    return;
  }
  ShowStep(changed);
}

void HistoryCommands::ShowStep(HistoryKind changed) {
  if (changed == HistoryKind::Source)
    p_.host->shared.sourceMean = SourceMeanColour(p_.pictures->source);
  UpdateNaturalSizes(*p_.pictures, *p_.host);
  p_.window->SetStatus(p_.file->name);
  // A step always shows the pictures at 100 %, whatever zoom was set before.
  p_.views->SetZoom(100);
  p_.window->ShowPictures();
  UpdateActions();
  // The preview's crop belongs to the picture that was there before.
  if (ParametersWindow* params = p_.window->Parameters()) params->ResetPreviewCrop();
}

}  // namespace qy
