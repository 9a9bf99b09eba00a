#pragma once
// The undo/redo history of the two pictures: one linear list of entries, each a source picture
// (kind 1) or a drawing (kind 2), held as JPEG data of quality 92, so a picture brought back
// is slightly recompressed. Entries are numbered from 1; at most 510 are held, the oldest is
// dropped first.
//
// A picture is encoded on a worker thread, so that recording it costs the caller a copy of its
// pixels rather than the encoding (a 12 MP picture takes about a tenth of a second); undo and
// redo wait for an entry whose encoding has not ended yet. At most one encoding runs at a
// time: a record waits for the one before it, so that no more than one copy is held.
//
// Undo steps back over the current entry and shows the previous picture of that entry's kind;
// Redo steps forward again. Recording a picture after an undo discards the entries that were
// undone (the usual editor behaviour: the redo branch is gone and Redo is disabled).

#include <array>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "graphics/core/raster.h"

namespace qy {

enum class HistoryKind { None = 0, Source = 1, Drawing = 2 };

// The mean of each channel over a picture (red, green, blue): sum div pixel count. An empty
// picture gives (116, 149, 69), the value before any picture is loaded.
std::array<std::int64_t, 3> SourceMeanColour(const Raster& picture);

class History {
 public:
  static constexpr int kMaxEntries = 510;

  // What undo and redo bring back.
  struct Pictures {
    Raster* source;
    Raster* drawing;
    std::string* fileName;  // the current file name, recorded with each source picture
  };

  // SaveToHistory: records `picture` as a source (with the current file name) or a drawing.
  // The caller recomputes the source mean colour when it records a source.
  void Record(HistoryKind kind, const Raster& picture, const std::string& fileName = {});
  // Undo / redo: replace the picture of the stepped entry's kind in `p` (a source also brings
  // back its file name). They return the kind that was replaced, None when nothing was.
  HistoryKind Undo(const Pictures& p);
  HistoryKind Redo(const Pictures& p);
  // Drops the oldest entry.
  void CleanHistory();
  void Clear();

  bool CanUndo() const { return undoEnabled_; }
  bool CanRedo() const { return redoEnabled_; }
  int CurrentEntry() const { return currentEntry_; }
  int EntryCount() const { return static_cast<int>(kinds_.size()) - 1; }
  HistoryKind KindOf(int entry) const;
  int CurrentSource() const { return currentSource_; }
  int CurrentDrawing() const { return currentDrawing_; }

 private:
  // A picture's JPEG data, once its encoding has ended.
  using Encoded = std::shared_future<std::vector<std::uint8_t>>;

  // kinds_[0] is never used; entry n is kinds_[n].
  std::vector<HistoryKind> kinds_{HistoryKind::None};
  int currentEntry_ = 0;
  std::vector<Encoded> sources_;
  std::vector<std::string> sourceNames_;
  int currentSource_ = -1;
  std::vector<Encoded> drawings_;
  int currentDrawing_ = -1;
  bool undoEnabled_ = false;
  bool redoEnabled_ = false;
  Encoded lastRecorded_;  // the latest encoding started
};

}  // namespace qy
