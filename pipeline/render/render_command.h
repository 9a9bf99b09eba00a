#pragma once
// The render command: dispatch on the style number to the style's recipe, which runs the style
// on the source image, puts the result into the drawing and finishes it. Every caller (window,
// batch, scripts, command line) goes through RenderStyle.

#include <cstdint>
#include <string>

#include "graphics/core/host.h"
#include "pipeline/finish/finalize.h"
#include "pipeline/model/workspace.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

// Runs the registered recipe of `style`. A style without recipe pumps messages once, clears Busy
// and leaves the drawing unchanged. Afterwards Busy is clear; a stopped render leaves a valid,
// possibly unfinished drawing.
void RenderStyle(int style, Workspace& ws, Host& host);

// RenderStyle for the commands that must never end the program: an error or a lack of memory
// during the render (a result that would grow past the model's row width, say) leaves the
// drawing and the natural sizes as they were, clears Busy and returns a message for the user.
// An empty message means the render ran. A caller that drops the drawing after a failure (the
// command line, batch) passes DrawingAfterFailure::Dropped: the render then keeps no copy of the
// old drawing, which at its peak is a whole picture of memory, and after a failure the drawing
// is unspecified (the message and the natural sizes are as above).
enum class DrawingAfterFailure { Kept, Dropped };
std::string RenderStyleOrExplain(int style, Workspace& ws, Host& host,
                                 DrawingAfterFailure after = DrawingAfterFailure::Kept);

// What a render of `style` on a w x h source needs at its peak, as its registry entry says.
RenderNeeds EstimateRenderNeeds(int style, int w, int h);

// The memory a render may plan to use: three quarters of what the process may use (the
// smallest of the physical memory, its control group's limit and its address-space limit), or
// the limit set, shared among the renders that run at once (a batch of several jobs).
// SetRenderMemoryLimit(0) returns to what the process may use.
std::uint64_t RenderMemoryLimit();
void SetRenderMemoryLimit(std::uint64_t bytes);
// Also shares the cores among the renders (see ShareThreadsAmong).
void SetConcurrentRenders(int renders);

// Empty when the render fits; otherwise the message that refuses it, naming the size.
std::string CheckRenderFits(int style, int w, int h);

// Empty when the finished drawing (the source's size with the frame's margin or the
// triptych's panels) fits the model's row width; otherwise the message that refuses it.
std::string CheckFinishedDrawingFits(const Workspace& ws, const Host& host);

// Both checks above for a render of `style` on the workspace's source, as every render makes
// them before it starts: empty when it can run. Styles without a recipe always can.
std::string CheckRenderCanRun(int style, const Workspace& ws, const Host& host);

// Gives the workspace, whose source was just opened, the drawing a render of `style` starts
// from, and sets the natural sizes: a copy of the source, as opening a picture gives. A style
// that replaces the drawing without reading it (see StyleEntry::readsDrawing) gets no pixels,
// only the copy's natural size, so that a render from the command line or in a batch holds one
// picture less.
void SetUpDrawingToRender(int style, Workspace& ws, Host& host);

// Sets the natural sizes from the pictures (after opening or replacing them).
void UpdateNaturalSizes(const Workspace& ws, Host& host);
void UpdateNaturalSizes(const Workspace& ws, SharedValues& shared);

}  // namespace qy
