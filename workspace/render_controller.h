#pragma once
// The render lifecycle, in one place: Draw! arms the one-shot render timer (Timer1); the idle
// handler clears a finished stop request and brings the parameters window back; the tick runs
// the render command on the pictures, clears Busy and records the drawing in the history; the
// stop question (Escape, "Interrupt process") asks and requests the stop.
//
// Windows do not call each other for this: they ask the controller (RequestRender,
// RequestStop) and follow its signals. The controller reaches the windows only through the
// hooks below, which the main window sets.

#include <QObject>
#include <functional>

#include "pipeline/model/history.h"
#include "pipeline/model/workspace.h"
#include "workspace/desktop_host.h"
#include "workspace/user_dialogs.h"

class QTimer;

namespace qy {

class RenderController : public QObject {
  Q_OBJECT

 public:
  RenderController(Workspace& pictures, DesktopHost& host, History& history, QObject* parent);

  Workspace& Pictures() { return pictures_; }
  DesktopHost& Host() { return host_; }
  History& HistoryRef() { return history_; }
  bool Busy() const { return host_.flags.busy; }
  UserDialogs& Dialogs() { return *dialogs_; }
  void SetDialogs(UserDialogs* dialogs) { dialogs_ = dialogs; }

  // --- Requests -------------------------------------------------------------------------
  // Draw!: arms Timer1 with `ms` milliseconds; it ticks until the render can start.
  void RequestRender(int ms);
  bool RenderPending() const;
  // Disarms the render timer (a render armed but not started does not start).
  void CancelRender();
  // Escape / "Interrupt process (ESC)": during a render, asks and on OK requests the stop
  // (with `alsoBatch`, also the batch's).
  void RequestStop(bool alsoBatch);

  // --- Handlers (public so that tests can drive them) -----------------------------------
  // Timer1's tick: the render command.
  void Timer1Timer();
  // The application went idle (the event queue is empty and no pump is running).
  void OnIdle();

  // --- Hooks the main window sets -------------------------------------------------------
  // The style the next render runs.
  std::function<int()> styleNumber;
  // Busy is held while the idle handler runs (a crop selection under way).
  std::function<bool()> holdsBusy;
  // The idle handler may act (the main window is shown) and may bring the parameters window
  // back now (the main window is active and the batch window hidden).
  std::function<bool()> idleAllowed;
  std::function<bool()> mayShowParameters;

 signals:
  // A render is about to run: the windows save their view and switch off the context menus.
  void renderStarting();
  // The render ended (finished or stopped) and Busy is clear: the windows show the pictures.
  void renderEnded();
  // The render command is over: the drawing has been recorded in the history, or the render
  // failed (a message was shown, the drawing and the history are unchanged).
  void renderFinished();
  // The parameters window should be shown (after a render, or a confirmed stop).
  void parametersRequested();
  // The history changed (undo and redo may have become possible).
  void historyChanged();

 private:
  Workspace& pictures_;
  DesktopHost& host_;
  History& history_;
  UserDialogs* dialogs_ = nullptr;
  QTimer* timer1_ = nullptr;
  bool idleRunning_ = false;
};

}  // namespace qy
