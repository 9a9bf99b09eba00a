#pragma once
// The render lifecycle, in one place: Draw! arms the one-shot render timer (Timer1); the idle
// handler clears a finished stop request and brings the parameters window back; the tick runs
// the render command on the pictures, clears Busy and records the drawing in the history; the
// stop question (Escape, "Interrupt process") asks and requests the stop; the parameters
// window's preview runs here with the same error boundary as a render.
//
// The controller owns the render state (the flags of the algorithm interface): windows do not
// write it and do not call each other for it. They ask the controller by intent (RequestRender,
// RequestStop, RequestPreview, BeginBatch, a Command scope) and follow its signals. The
// controller reaches the windows only through the hooks below, which the main window sets, and
// through the parameter hooks the parameters window connects.

#include <QObject>
#include <functional>

#include "pipeline/model/history.h"
#include "pipeline/model/workspace.h"
#include "workspace/desktop_host.h"
#include "workspace/user_dialogs.h"

class QEventLoop;
class QTimer;
class QWidget;

namespace qy {

struct RenderControllerTestAccess;

class RenderController : public QObject {
  Q_OBJECT

 public:
  RenderController(Workspace& pictures, DesktopHost& host, History& history, QObject* parent);

  Workspace& Pictures() { return pictures_; }
  History& HistoryRef() { return history_; }
  UserDialogs& Dialogs() { return *dialogs_; }
  void SetDialogs(UserDialogs* dialogs) { dialogs_ = dialogs; }

  // --- What the windows read ------------------------------------------------------------
  // A render or another long command on the pictures runs: commands wait.
  bool IsBusy() const { return host_.flags.busy; }
  // The running render or preview has been asked to stop and has not yet come back to idle.
  bool StopRequested() const { return host_.flags.stopRequested; }
  // The batch under way stops after the current file.
  bool BatchStopRequested() const { return host_.flags.batchStopRequested; }
  // A slow style (or a brush stroke) holds back previews and renders until the next idle.
  bool SlowStyleRunning() const { return host_.flags.previewBusyStyle != 0; }
  bool ManualBrushOn() const { return host_.flags.manualBrushMode; }
  bool BatchShown() const { return host_.flags.batchShown; }
  // The program is inside a message pump of a running image loop (the loop still holds rows
  // of the pictures, so nothing may replace them).
  bool InsideMessagePump() const { return host_.PumpDepth() > 0; }
  // The values the styles read besides the sliders: the source's mean colour, the natural
  // sizes, the paper texture and the custom brush.
  SharedValues& Shared() { return host_.shared; }
  FinishingOptions Options() const { return host_.Options(); }
  // Lets pending input and repaints through, as the algorithms' message pump does.
  void ProcessMessages() { host_.ProcessMessages(); }

  // --- Render requests ------------------------------------------------------------------
  // Draw!: arms Timer1 with `ms` milliseconds; it ticks until the render can start.
  void RequestRender(int ms);
  bool RenderPending() const;
  // Disarms the render timer (a render armed but not started does not start).
  void CancelRender();
  // Renders the current style for a batch or a script run: Busy from now on, the render armed
  // with `ms` milliseconds, and back when it has ended (renderFinished). Returns false when a
  // stop cancelled it before it started (nothing ran).
  bool RenderAndWait(int ms);
  // Stops the running render or preview without asking (a new picture, a new style, a slider
  // moved by the user, a tool window that needs the pictures).
  void RequestStop();
  // A slow preview under way stops (the parameters window closes).
  void StopSlowPreview();
  // Escape / "Interrupt process (ESC)": during a render, asks and on OK requests the stop
  // (with `alsoBatch`, also the batch's). Returns whether the stop was requested.
  bool AskToStop(bool alsoBatch);

  // --- The batch ------------------------------------------------------------------------
  // The batch window shows: no stop left over, renders are the batch's.
  void BeginBatch();
  // The batch window closes: Busy, the stop and the batch's state are cleared.
  void EndBatch();
  // A run of the batch starts: no stop left over from before.
  void StartBatchRun();
  // Cancel: the render under way stops and the batch ends after it.
  void RequestBatchStop();
  void ClearBatchStop();

  // --- The parameters window and its preview --------------------------------------------
  // The parameters window answers the algorithms' questions (sliders, options, the preview
  // picture) through these hooks; an empty set disconnects it. `window` is where the
  // preview's messages appear.
  void ConnectParameters(ParameterHooks hooks, QWidget* window);
  // The parameters window was shown or hidden: while it is shown, renders are previews.
  void SetParametersShown(bool shown);
  // The preview of `style` on the 200 x 200 crop of the source at `origin`, into the
  // parameters window's preview picture: the crop shows at once, pending input goes through,
  // then the style's preview runs unless a stop came meanwhile (the merge style blends the
  // drawing's same square, or shows the crop while the pictures differ in size). Nothing runs
  // while a render or a slow style runs or a stop is pending. An error ends the preview with
  // a message, the crop shown and no flag left set.
  void RequestPreview(int style, Point origin);

  // --- The manual brush -----------------------------------------------------------------
  void BeginManualBrush();
  // The mode ends and a stroke still rendering stops.
  void EndManualBrush();
  // No preview, render or stroke starts before the application is idle again (a brush
  // stroke of `style` is under way or has just ended); ReleaseRenderHold lifts it at once.
  void HoldRendersUntilIdle(int style);
  void ReleaseRenderHold();

  // A command that works on the pictures outside a render (automatic contrast, retouch, a
  // brush stroke, the crop selection): Busy for the scope's lifetime, so that no render,
  // preview or other command starts meanwhile, and cleared on every way out, an exception
  // included.
  class Command {
   public:
    struct Setup {
      // A stop requested before the command (opening a tool window stops the preview) is
      // not meant for it: cleared first.
      bool dropEarlierStop = false;
      // The hourglass cursor shows for as long.
      bool hourglass = false;
    };
    explicit Command(RenderController& render) : Command(render, Setup{}) {}
    Command(RenderController& render, Setup setup);
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    // The algorithm interface the command's own algorithms receive.
    Host& Algorithms() { return render_.host_; }

   private:
    RenderController& render_;
    bool hourglass_;
  };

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
  friend struct RenderControllerTestAccess;
  // A render armed by RenderAndWait that has not started is dropped, and the wait ends.
  void CancelWaitingRender();
  void ShowPreviewFailure(const Raster& crop, const QString& why);

  Workspace& pictures_;
  DesktopHost& host_;
  History& history_;
  UserDialogs* dialogs_ = nullptr;
  QWidget* parametersWindow_ = nullptr;
  QTimer* timer1_ = nullptr;
  QEventLoop* waitingForRender_ = nullptr;
  bool idleRunning_ = false;
};

}  // namespace qy
