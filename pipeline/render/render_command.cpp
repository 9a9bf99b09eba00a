#include "pipeline/render/render_command.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "graphics/core/parallel.h"
#include "pipeline/render/memory_limit.h"

namespace qy {

void RenderStyle(int style, Workspace& ws, Host& host) {
  const StyleEntry* entry = FindStyle(style);
  if (!entry || !entry->recipe) {
    host.ProcessMessages();
    host.flags.busy = false;
    return;
  }
  // Busy for the whole recipe (the algorithms read it: a render, not a preview, runs), clear
  // afterwards on every way out.
  const BusyScope busy(host.flags);
  // A slow style holds back previews and other renders while its recipe pumps messages.
  const SlowStyleMark mark(*entry, host);
  entry->recipe(ws, host);
}

namespace {

std::uint64_t memoryLimit = 0;  // 0: what the process may use
std::atomic<int> concurrentRenders = 1;

std::string Megabytes(std::uint64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

}  // namespace

RenderNeeds EstimateRenderNeeds(int style, int w, int h) {
  const StyleEntry* entry = FindStyle(style);
  if (entry && entry->needs) return entry->needs(w, h);
  const std::uint64_t picture = std::uint64_t(w) * std::uint64_t(h) * 3;
  const int pictures = entry ? entry->workingPictures : 4;
  return RenderNeeds{.bytes = std::uint64_t(pictures) * picture, .widestRow = w};
}

std::uint64_t RenderMemoryLimit() {
  std::uint64_t limit = memoryLimit;
  if (limit == 0) {
    // Three quarters of what the process may use: the program, its windows, the history and
    // the decoders' buffers need the rest. Read once: the limits do not change while we run.
    static const std::uint64_t processLimit = MemoryLimitOf(MemoryFactsOfProcess());
    limit = processLimit == UINT64_MAX ? UINT64_MAX : processLimit / 4 * 3;
  }
  return limit == UINT64_MAX ? limit : limit / static_cast<std::uint64_t>(concurrentRenders);
}

void SetRenderMemoryLimit(std::uint64_t bytes) {
  memoryLimit = bytes;
}

void SetConcurrentRenders(int renders) {
  concurrentRenders = std::max(renders, 1);
  // The cores are shared the same way, so that jobs do not each start a thread per core.
  ShareThreadsAmong(renders);
}

std::string CheckRenderFits(int style, int w, int h) {
  const RenderNeeds needs = EstimateRenderNeeds(style, w, h);
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  if (needs.widestRow > kMaxRowPixels)
    return "The drawing would be too large: for a " + size + " picture this style works on " +
           std::to_string(needs.widestRow) + " pixels per row (at most " +
           std::to_string(kMaxRowPixels) + ").";
  const std::uint64_t limit = RenderMemoryLimit();
  if (needs.bytes > limit)
    return "Not enough memory: for a " + size + " picture this style needs about " +
           Megabytes(needs.bytes) + " of working memory, and " + Megabytes(limit) +
           " are available.";
  return {};
}

std::string CheckFinishedDrawingFits(const Workspace& ws, const Host& host) {
  const FinishingOptions options = host.Options();
  const FinishedSize size =
      FinishedSizeOf(ws.finishing.frame, options.addFrame, ws.source.Width(), ws.source.Height());
  if (size.width <= kMaxRowPixels) return {};
  return "The drawing would be too large: with the frame's margin it would be " +
         std::to_string(size.width) + " pixels wide (at most " + std::to_string(kMaxRowPixels) +
         "); choose a smaller margin or panel distance.";
}

std::string CheckRenderCanRun(int style, const Workspace& ws, const Host& host) {
  const StyleEntry* entry = FindStyle(style);
  if (!entry || !entry->recipe) return {};
  std::string refusal = CheckRenderFits(style, ws.source.Width(), ws.source.Height());
  if (refusal.empty()) refusal = CheckFinishedDrawingFits(ws, host);
  return refusal;
}

std::string RenderStyleOrExplain(int style, Workspace& ws, Host& host, DrawingAfterFailure after) {
  // The caller may hold Busy from its request on; it is clear on every way out, a refusal and a
  // failure to keep the old drawing included, not only the ways out of the recipe.
  const BusyScope busy(host.flags);
  // Refused before the style runs, not after minutes of work.
  if (std::string refusal = CheckRenderCanRun(style, ws, host); !refusal.empty()) return refusal;
  const int sizes[4] = {host.shared.sourceWidth, host.shared.sourceHeight, host.shared.drawingWidth,
                        host.shared.drawingHeight};
  std::string message;
  try {
    // Recipes replace the drawing piece by piece; a failure must not leave half of a result.
    Raster before;
    if (after == DrawingAfterFailure::Kept) before = ws.drawing;
    try {
      RenderStyle(style, ws, host);
      return {};
    } catch (const RasterSizeError& e) {
      message = std::string("The drawing would be too large (") + e.what() + "; at most " +
                std::to_string(kMaxRowPixels) + " pixels per row).";
    } catch (const std::bad_alloc&) {
      message = "There is not enough memory for this drawing.";
    } catch (const std::exception& e) {
      message = std::string("The drawing failed: ") + e.what();
    }
    if (after == DrawingAfterFailure::Kept) ws.drawing = std::move(before);
  } catch (const std::bad_alloc&) {
    message = "There is not enough memory for this drawing.";
  }
  host.shared.sourceWidth = sizes[0];
  host.shared.sourceHeight = sizes[1];
  host.shared.drawingWidth = sizes[2];
  host.shared.drawingHeight = sizes[3];
  host.OnProgress(ProgressEvent::Close, 0);
  return message;
}

void SetUpDrawingToRender(int style, Workspace& ws, Host& host) {
  const StyleEntry* entry = FindStyle(style);
  if (!entry || !entry->Built() || entry->readsDrawing)
    ws.drawing = ws.source;
  else
    ws.drawing = Raster();
  UpdateNaturalSizes(ws, host);
  host.shared.drawingWidth = ws.source.Width();
  host.shared.drawingHeight = ws.source.Height();
}

void UpdateNaturalSizes(const Workspace& ws, SharedValues& shared) {
  shared.sourceWidth = ws.source.Width();
  shared.sourceHeight = ws.source.Height();
  shared.drawingWidth = ws.drawing.Width();
  shared.drawingHeight = ws.drawing.Height();
}

void UpdateNaturalSizes(const Workspace& ws, Host& host) {
  UpdateNaturalSizes(ws, host.shared);
}

}  // namespace qy
