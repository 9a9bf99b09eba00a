// The undo/redo history: the examples of stepping back over a source and a drawing, the limit
// of 510 entries, and what a record after an undo does.

#include <gtest/gtest.h>

#include "pipeline/model/history.h"
#include "support/fixtures.h"

namespace qy::test {
namespace {

struct Pictures {
  Raster source, drawing;
  std::string name;
  History::Pictures Refs() { return {&source, &drawing, &name}; }
};

// Mean absolute difference per channel value: a JPEG round trip stays close.
double MeanDifference(const Raster& a, const Raster& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width() * 3; ++x) sum += std::abs(a.ScanLine(y)[x] - b.ScanLine(y)[x]);
  return sum / (a.Width() * 3.0 * a.Height());
}

TEST(History, UndoAndRedoStepThroughSourceAndDrawing) {
  const Raster sample = PhotoFixture(64, 48);
  const Raster b = Uniform(40, 30, RGB(200, 40, 40));
  History h;
  h.Record(HistoryKind::Source, sample, "Quillory image");
  h.Record(HistoryKind::Drawing, sample);
  EXPECT_FALSE(h.CanUndo());  // the start-up entries are never undone
  h.Record(HistoryKind::Source, b, "b.png");
  h.Record(HistoryKind::Drawing, b);
  EXPECT_TRUE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());

  Pictures p{b, b, "b.png"};
  EXPECT_EQ(h.Undo(p.Refs()), HistoryKind::Drawing);  // the sample drawing; source still b
  EXPECT_EQ(p.drawing.Width(), 64);
  EXPECT_EQ(p.source.Width(), 40);
  EXPECT_LT(MeanDifference(p.drawing, sample), 10.0);
  EXPECT_NE(p.drawing, sample);  // recompressed, not pixel for pixel
  EXPECT_EQ(h.Undo(p.Refs()), HistoryKind::Source);
  EXPECT_EQ(p.source.Width(), 64);
  EXPECT_EQ(p.name, "Quillory image");
  EXPECT_FALSE(h.CanUndo());
  EXPECT_TRUE(h.CanRedo());

  EXPECT_EQ(h.Redo(p.Refs()), HistoryKind::Source);
  EXPECT_EQ(p.source.Width(), 40);
  EXPECT_EQ(p.name, "b.png");
  EXPECT_TRUE(h.CanRedo());
  EXPECT_EQ(h.Redo(p.Refs()), HistoryKind::Drawing);
  EXPECT_EQ(p.drawing.Width(), 40);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_TRUE(h.CanUndo());
}

// Entries are encoded on a worker thread: the picture may change right after its record.
TEST(History, AnEntryHoldsThePictureAsItWasWhenRecorded) {
  const Raster sample = PhotoFixture(64, 48);
  Raster live = sample;
  History h;
  h.Record(HistoryKind::Source, sample, "a.png");
  h.Record(HistoryKind::Drawing, live);
  h.Record(HistoryKind::Drawing, live);
  live.Fill(kBlack);
  h.Record(HistoryKind::Drawing, live);
  Pictures p{sample, live, "a.png"};
  EXPECT_EQ(h.Undo(p.Refs()), HistoryKind::Drawing);
  EXPECT_LT(MeanDifference(p.drawing, sample), 10.0);
  EXPECT_EQ(h.Redo(p.Refs()), HistoryKind::Drawing);
  EXPECT_EQ(p.drawing, Uniform(64, 48, kBlack));
}

// An entry that cannot be brought back (here an empty picture, which cannot be encoded) makes
// the step throw and changes nothing.
TEST(History, AStepThatCannotDecodeItsEntryChangesNothing) {
  const Raster sample = PhotoFixture(32, 24);
  History h;
  h.Record(HistoryKind::Source, sample, "a.png");
  h.Record(HistoryKind::Drawing, sample);
  h.Record(HistoryKind::Drawing, Raster());
  h.Record(HistoryKind::Drawing, sample);
  Pictures p{sample, sample, "a.png"};
  EXPECT_ANY_THROW(h.Undo(p.Refs()));
  EXPECT_EQ(h.CurrentEntry(), 4);
  EXPECT_EQ(p.drawing, sample);
  EXPECT_TRUE(h.CanUndo());
}

TEST(History, UndoStopsAtTheFirstPictureOfAKind) {
  History h;
  h.Record(HistoryKind::Source, Uniform(8, 8, kWhite), "a");
  Pictures p{Uniform(9, 9, kBlack), {}, "x"};
  EXPECT_EQ(h.Undo(p.Refs()), HistoryKind::Source);  // reloads the first source
  EXPECT_EQ(h.CurrentEntry(), 1);
  EXPECT_EQ(p.source.Width(), 8);
  EXPECT_EQ(p.name, "a");
}

TEST(History, RecordAfterUndoDiscardsTheUndoneEntries) {
  History h;
  for (int i = 0; i < 4; ++i) h.Record(HistoryKind::Drawing, Uniform(4 + i, 4, kWhite));
  Pictures p;
  h.Undo(p.Refs());
  h.Undo(p.Refs());
  ASSERT_EQ(h.CurrentEntry(), 2);
  h.Record(HistoryKind::Source, Uniform(20, 20, kBlack), "new");
  EXPECT_EQ(h.EntryCount(), 3);
  EXPECT_FALSE(h.CanRedo());
  h.Undo(p.Refs());  // back over the new source: the first source is all there is
  EXPECT_EQ(p.source.Width(), 20);
  h.Record(HistoryKind::Drawing, Uniform(30, 30, kBlack));
  h.Undo(p.Refs());
  EXPECT_EQ(p.drawing.Width(), 5);  // the drawing before the undone ones
}

TEST(History, HoldsAtMost510Entries) {
  History h;
  const Raster tiny = Uniform(2, 2, kWhite);
  h.Record(HistoryKind::Source, Uniform(3, 3, kBlack), "first");
  for (int i = 1; i < History::kMaxEntries; ++i) h.Record(HistoryKind::Drawing, tiny);
  ASSERT_EQ(h.CurrentEntry(), 510);
  h.Record(HistoryKind::Drawing, tiny);
  EXPECT_EQ(h.CurrentEntry(), 510);
  EXPECT_EQ(h.EntryCount(), 510);
  EXPECT_EQ(h.KindOf(1), HistoryKind::Drawing);  // the oldest (the source) was dropped
  EXPECT_EQ(h.CurrentSource(), -1);
}

TEST(History, SourceMeanColour) {
  Raster r = Uniform(2, 1, RGB(10, 20, 30));
  r.SetPixel(1, 0, RGB(21, 40, 255));
  EXPECT_EQ(SourceMeanColour(r), (std::array<std::int64_t, 3>{15, 30, 142}));
  EXPECT_EQ(SourceMeanColour(Raster()), (std::array<std::int64_t, 3>{116, 149, 69}));
}

}  // namespace
}  // namespace qy::test
