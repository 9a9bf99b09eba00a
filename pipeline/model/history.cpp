#include "pipeline/model/history.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <utility>

#include "graphics/core/parallel.h"

#include "graphics/io/imagefile.h"

namespace qy {

namespace {

constexpr int kHistoryJpegQuality = 92;

}  // namespace

std::array<std::int64_t, 3> SourceMeanColour(const Raster& picture) {
  if (picture.Empty()) return {116, 149, 69};
  // Whole numbers: the blocks' sums add up the same in any order.
  std::atomic<std::int64_t> r = 0, g = 0, b = 0;
  ForEachRowBlock(
      picture.Height(),
      [&](int y0, int y1) {
        std::int64_t sr = 0, sg = 0, sb = 0;
        for (int y = y0; y < y1; ++y) {
          const Bgr* row = picture.Row(y);
          std::uint32_t rr = 0, rg = 0, rb = 0;  // a row of at most 32768 bytes fits
          for (int x = 0; x < picture.Width(); ++x) {
            rr += row[x].r;
            rg += row[x].g;
            rb += row[x].b;
          }
          sr += rr, sg += rg, sb += rb;
        }
        r += sr, g += sg, b += sb;
      },
      0, picture.Width());
  const std::int64_t n = static_cast<std::int64_t>(picture.Width()) * picture.Height();
  return {r / n, g / n, b / n};
}

HistoryKind History::KindOf(int entry) const {
  if (entry < 1 || entry >= static_cast<int>(kinds_.size())) return HistoryKind::None;
  return kinds_[static_cast<std::size_t>(entry)];
}

void History::Clear() {
  *this = History();
}

void History::Record(HistoryKind kind, const Raster& picture, const std::string& fileName) {
  if (kind == HistoryKind::None) return;
  // The encoding starts first: when there is no memory for the copy, nothing has changed.
  if (lastRecorded_.valid()) lastRecorded_.wait();
  auto encode = [copy = picture] { return EncodeJpeg(copy, kHistoryJpegQuality); };
  Encoded jpeg;
  try {
    jpeg = std::async(std::launch::async, std::move(encode)).share();
  } catch (const std::system_error&) {  // no thread to spare: encoded when first asked for
    jpeg = std::async(std::launch::deferred, [copy = picture] {
             return EncodeJpeg(copy, kHistoryJpegQuality);
           }).share();
  }
  lastRecorded_ = jpeg;

  // A record after an undo drops the undone entries; the pictures of each kind up to the
  // current one belong exactly to the entries up to the current one.
  kinds_.resize(static_cast<std::size_t>(currentEntry_) + 1);
  sources_.resize(static_cast<std::size_t>(currentSource_ + 1));
  sourceNames_.resize(static_cast<std::size_t>(currentSource_ + 1));
  drawings_.resize(static_cast<std::size_t>(currentDrawing_ + 1));
  redoEnabled_ = false;

  if (currentEntry_ >= kMaxEntries) CleanHistory();
  ++currentEntry_;
  kinds_.push_back(kind);
  if (kind == HistoryKind::Source) {
    ++currentSource_;
    sources_.push_back(std::move(jpeg));
    sourceNames_.push_back(fileName);
  } else {
    ++currentDrawing_;
    drawings_.push_back(std::move(jpeg));
  }
  // The two entries recorded at start-up are never undone.
  if (currentEntry_ >= 3) undoEnabled_ = true;
}

void History::CleanHistory() {
  if (kinds_.size() < 2) return;
  const HistoryKind oldest = kinds_[1];
  kinds_.erase(kinds_.begin() + 1);
  --currentEntry_;
  if (oldest == HistoryKind::Source && !sources_.empty()) {
    sources_.erase(sources_.begin());
    sourceNames_.erase(sourceNames_.begin());
    --currentSource_;
  } else if (oldest == HistoryKind::Drawing && !drawings_.empty()) {
    drawings_.erase(drawings_.begin());
    --currentDrawing_;
  }
}

// The pictures are decoded before anything changes: an entry that cannot be brought back (its
// encoding or its decoding failed) throws and leaves the history and the pictures as they were.

HistoryKind History::Undo(const Pictures& p) {
  HistoryKind changed = HistoryKind::None;
  const HistoryKind kind = KindOf(currentEntry_);
  if (kind == HistoryKind::Source && currentSource_ >= 0) {
    // At the first source the entry stays and the first source is simply reloaded.
    const int step = currentSource_ > 0 ? 1 : 0;
    const auto at = static_cast<std::size_t>(currentSource_ - step);
    Raster picture = DecodeImage(sources_[at].get()).raster;
    currentEntry_ -= step;
    currentSource_ -= step;
    *p.source = std::move(picture);
    *p.fileName = sourceNames_[at];
    changed = HistoryKind::Source;
  } else if (kind == HistoryKind::Drawing && currentDrawing_ >= 0) {
    const int step = currentDrawing_ > 0 ? 1 : 0;
    Raster picture =
        DecodeImage(drawings_[static_cast<std::size_t>(currentDrawing_ - step)].get()).raster;
    currentEntry_ -= step;
    currentDrawing_ -= step;
    *p.drawing = std::move(picture);
    changed = HistoryKind::Drawing;
  }
  if (currentEntry_ <= 2) undoEnabled_ = false;
  if (KindOf(currentEntry_) != HistoryKind::None) redoEnabled_ = true;
  return changed;
}

HistoryKind History::Redo(const Pictures& p) {
  const HistoryKind kind = KindOf(currentEntry_ + 1);
  HistoryKind changed = HistoryKind::None;
  if (kind == HistoryKind::Source && currentSource_ + 1 < static_cast<int>(sources_.size())) {
    const auto at = static_cast<std::size_t>(currentSource_ + 1);
    Raster picture = DecodeImage(sources_[at].get()).raster;
    ++currentEntry_;
    ++currentSource_;
    *p.source = std::move(picture);
    *p.fileName = sourceNames_[at];
    changed = HistoryKind::Source;
  } else if (kind == HistoryKind::Drawing &&
             currentDrawing_ + 1 < static_cast<int>(drawings_.size())) {
    Raster picture =
        DecodeImage(drawings_[static_cast<std::size_t>(currentDrawing_ + 1)].get()).raster;
    ++currentEntry_;
    ++currentDrawing_;
    *p.drawing = std::move(picture);
    changed = HistoryKind::Drawing;
  }
  if (currentEntry_ > 1) undoEnabled_ = true;
  if (KindOf(currentEntry_ + 1) == HistoryKind::None) redoEnabled_ = false;
  return changed;
}

}  // namespace qy
