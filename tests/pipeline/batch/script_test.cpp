// Scripts without windows: the .qls file in both directions, damaged files refused whole, the
// line commands, and runs that chain styles, finish once and restore the source.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/core/random.h"
#include "pipeline/batch/script.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy {
namespace {

namespace fs = std::filesystem;

// Splits on CR LF only; "7\r\n50\r\n" gives "7" and "50", while text after the last CR LF is
// dropped and fails the check below.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t crlf; (crlf = text.find("\r\n", start)) != std::string::npos; start = crlf + 2)
    lines.push_back(text.substr(start, crlf - start));
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

Script SampleScript() {
  Script s = Script::Empty();
  // Columns 1 to 5 hold values and column 6 the action code; row 4 is left without a code.
  s.rows[1] = {"Pencil sketch 1", "10", "", "200", "", "-3", "0"};
  s.rows[2] = {"Swap left and right images", "", "", "", "", "", "110"};
  s.rows[3] = {"Resize left image", "640", "480", "", "", "", "101"};
  // The label holds non-ASCII letters, which the file round trip must bring back unchanged.
  s.rows[5] = {"Öl – ünïcode label", "", "", "", "", "", "21"};
  return s;
}

TEST(ScriptFile, AnUntouchedScriptIs352LinesColumnByColumn) {
  const std::vector<std::string> lines = Lines(FormatScriptFile(Script::Empty()));
  // 352 lines are the column count, the row count, then 7 columns of 50 cells each, column by
  // column; row 0 holds the titles, and the last column's title is empty.
  ASSERT_EQ(lines.size(), 352u);
  EXPECT_EQ(lines[0], "7");
  EXPECT_EQ(lines[1], "50");
  const char* titles[] = {"Action", "1", "2", "3", "4", "5", ""};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(lines[2 + c * 50], titles[c]);
    for (int r = 1; r < 50; ++r) EXPECT_EQ(lines[2 + c * 50 + r], "") << c << "," << r;
  }
}

TEST(ScriptFile, RoundTripsThroughTheFileWithInsertedLines) {
  Script s = SampleScript();
  InsertScriptLine(s, 2);
  s.rows[2] = {"Rotate left", "", "", "", "", "", "103"};
  // The inserted line grows the script past the default 50 rows, so the saved row count has to
  // follow the script's size.
  ASSERT_EQ(s.rows.size(), 51u);
  const fs::path path = fs::temp_directory_path() / "quillory-script-roundtrip.qls";
  SaveScriptFile(path.string(), s);
  EXPECT_EQ(ReadScriptFile(path.string()), s);
  // A file with LF alone and a trailing empty line reads the same.
  std::string text;
  // Dropping every CR leaves LF-only text; the appended "\n" then adds a trailing empty line.
  for (const char c : FormatScriptFile(s))
    if (c != '\r') text.push_back(c);
  EXPECT_EQ(ParseScriptFile(text + "\n", "x.qls"), s);
  fs::remove(path);
}

TEST(ScriptFile, DamagedFilesAreRefusedNamingFileAndLine) {
  const std::string good = FormatScriptFile(SampleScript());
  // The cell of column c, row r of a 50-row file is on line 3 + 50 c + r.
  const auto withCell = [&](int c, int r, const std::string& value) {
    std::vector<std::string> lines = Lines(good);
    lines[static_cast<std::size_t>(2 + 50 * c + r)] = value;
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
  };
  struct Case {
    std::string text;
    std::string expected;  // a part of the message
  };
  const Case cases[] = {
      {"", "bad.qls, line 1: the file ends early"},
      {"seven\r\n50\r\n", "line 1: \"seven\" is not a whole number"},
      {"8\r\n50\r\n", "line 1: the column count 8 is outside 7"},
      {"7\r\n1\r\n", "line 2: the row count 1 is outside 2..10000"},
      {"7\r\n2000000000\r\n", "line 2: the row count 2000000000 is outside"},
      {"7\r\n99999999999999999999\r\n", "line 2: \"9999999999"},
      {good.substr(0, good.size() / 2), "the file ends early"},
      {good + "junk\r\n", "line 353: the file goes on"},
      {withCell(6, 1, "26"), "line 304: the action code 26 of script line 1 is unknown"},
      {withCell(6, 4, "-1"), "line 307: the action code -1"},
      {withCell(6, 4, "112"), "the action code 112"},
      {withCell(6, 4, "abc"), "line 307: \"abc\" is not an action code"},
      {withCell(1, 1, "1e3"), "line 54: \"1e3\" is not a whole number (script line 1, column 1)"},
      {withCell(3, 1, "99999999999"), "line 154: \"99999999999\" is not a whole number"},
      {withCell(1, 3, "0"), "line 56: the resize width 0 is outside 1..32768"},
      {withCell(2, 3, "40000"), "line 106: the resize height 40000 is outside"},
      {withCell(2, 3, ""), "the resize has no height"},
      {withCell(0, 7, std::string(5000, 'x')), "line 10: the line is longer than 1000"},
      {withCell(0, 7, std::string("a\0b", 3)), "line 10: the line holds control characters"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 1: \"\x89PNG\" is not a whole"},
  };
  // Every case must throw ScriptFileError whose message contains the expected part and begins with
  // the file name and line.
  for (const Case& c : cases) {
    try {
      ParseScriptFile(c.text, "bad.qls");
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const ScriptFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << e.what() << "\nexpected: " << c.expected;
      EXPECT_EQ(std::string(e.what()).rfind("bad.qls, line ", 0), 0u) << e.what();
    }
  }
  // A cell nobody runs (a line without code) may hold anything printable.
  EXPECT_NO_THROW(ParseScriptFile(withCell(1, 9, "note"), "ok.qls"));
}

// The inner catch checks the message, then rethrows so that EXPECT_THROW still sees the
// exception's type.
TEST(ScriptFile, AMissingFileIsNamed) {
  EXPECT_THROW(
      {
        try {
          ReadScriptFile("/nonexistent/folder/s.qls");
        } catch (const ScriptFileError& e) {
          EXPECT_STREQ(e.what(), "File not found: /nonexistent/folder/s.qls");
          throw;
        }
      },
      ScriptFileError);
  // The extension is added only when the name lacks it.
  EXPECT_EQ(WithScriptExtension("a"), "a.qls");
  EXPECT_EQ(WithScriptExtension("a.qls"), "a.qls");
}

TEST(ScriptLines, DeleteMovesLinesUpAndInsertMovesThemDown) {
  Script s = SampleScript();
  // Removing row 1 moves every later row up by one: the swap of row 2 lands on row 1 and code 21
  // on row 4, while an empty row fills the end, so the size stays 50.
  DeleteScriptLine(s, 1);
  EXPECT_EQ(s.rows[1][6], "110");
  EXPECT_EQ(s.rows[4][6], "21");
  EXPECT_EQ(s.rows[49], ScriptRow{});
  EXPECT_EQ(s.rows.size(), 50u);
  // Inserting adds an empty row and grows the script to 51 rows.
  InsertScriptLine(s, 1);
  EXPECT_EQ(s.rows.size(), 51u);
  EXPECT_EQ(s.rows[1], ScriptRow{});
  EXPECT_EQ(s.rows[2][6], "110");
  // The title row is never moved.
  DeleteScriptLine(s, 0);
  InsertScriptLine(s, 0);
  EXPECT_EQ(s.rows[0][0], "Action");
  EXPECT_EQ(s.rows.size(), 51u);
}

TEST(ScriptLines, StepsSkipLinesWithoutCodeAndKeepEmptyValues) {
  // Only rows with a code become steps: rows 1, 2, 3 and 5 give four.
  const std::vector<ScriptStep> steps = ScriptSteps(SampleScript(), "s.qls");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].row, 1);
  // Values are columns 1 to 5, so "-3" in column 5 becomes values[4], and an empty cell becomes
  // nullopt rather than 0.
  EXPECT_EQ(steps[0].values[0], 10);
  EXPECT_EQ(steps[0].values[1], std::nullopt);
  EXPECT_EQ(steps[0].values[4], -3);
  EXPECT_EQ(steps[2].code, kResizeSource);
  EXPECT_EQ(steps[3].row, 5);
}

// A workspace holding the fixture, as a run on the desktop or the command line starts.
struct Bench {
  explicit Bench(const Raster& picture) {
    ws.source = picture;
    ws.drawing = picture;
    // Natural sizes and the source mean follow the source; the hand-made runs below refresh both
    // after every swap.
    UpdateNaturalSizes(ws, host);
    host.shared.sourceMean = SourceMeanColour(ws.source);
  }
  std::string Render(int style, std::array<int, 5> params) {
    host.params = params;
    // The stop flag is cleared before every render, so each call starts without a pending stop.
    host.flags.stopRequested = false;
    return RenderStyleOrExplain(style, ws, host);
  }
  Workspace ws;
  PlainHost host;
};

Script ScriptOf(std::initializer_list<ScriptRow> rows) {
  Script s = Script::Empty();
  int r = 1;
  // Rows are filled from 1 upward, so the title row 0 is left as it is.
  for (const ScriptRow& row : rows) s.rows[r++] = row;
  return s;
}

TEST(ScriptRun, TwoStylesChainedBySwapEqualRunningThemByHand) {
  const Raster photo = test::PhotoFixture(48, 36);
  const Script script = ScriptOf({{"", "", "40", "", "", "", "3"},
                                  {"", "", "", "", "", "", "110"},
                                  {"", "500", "", "", "", "", "0"}});

  // Both runs start from the same seed, so a style drawing random numbers gives the same result in
  // each.
  RandSeed = 77;
  Bench byHand(photo);
  std::array<int, 5> first = FindStyle(3)->Defaults();
  // Column 2 of the script's first line ("40") is parameter index 1.
  first[1] = 40;
  ASSERT_EQ(byHand.Render(3, first), "");
  Raster drawing = byHand.ws.drawing;
  // By hand: render style 3, swap source and drawing, refresh the sizes and mean, then render
  // style 0 on the former drawing.
  byHand.ws.drawing = byHand.ws.source;
  byHand.ws.source = drawing;
  UpdateNaturalSizes(byHand.ws, byHand.host);
  byHand.host.shared.sourceMean = SourceMeanColour(byHand.ws.source);
  std::array<int, 5> second = FindStyle(0)->Defaults();
  second[0] = FindStyle(0)->Param(1).max;  // 500 is clamped as the slider clamps it
  ASSERT_EQ(byHand.Render(0, second), "");

  RandSeed = 77;
  Bench scripted(photo);
  ScriptOnWorkspace run(scripted.ws, scripted.host);
  EXPECT_EQ(RunScript(ScriptSteps(script, "s"), run), ScriptOutcome::Finished);
  EXPECT_EQ(test::Checksum(scripted.ws.drawing), test::Checksum(byHand.ws.drawing));
  // The source comes back as it was before the run.
  EXPECT_EQ(test::Checksum(scripted.ws.source), test::Checksum(photo));
  EXPECT_EQ(scripted.host.shared.sourceWidth, 48);
}

TEST(ScriptRun, TheFrameIsAddedOnceToTheFinalDrawing) {
  const Raster photo = test::PhotoFixture(40, 30);
  const Script script = ScriptOf({{"", "", "", "", "", "", "1"}, {"", "", "", "", "", "", "2"}});
  FinishingOptions framed;
  framed.addFrame = true;
  framed.softenEdges = true;

  RandSeed = 5;
  Bench byHand(photo);
  byHand.ws.finishing.frame.margin = 7;
  byHand.host.options = framed;
  // By hand, both styles render with the frame unticked and only the finish-only render adds it,
  // which the script run must match.
  byHand.host.options.addFrame = false;
  ASSERT_EQ(byHand.Render(1, FindStyle(1)->Defaults()), "");
  ASSERT_EQ(byHand.Render(2, FindStyle(2)->Defaults()), "");
  std::swap(byHand.ws.source, byHand.ws.drawing);
  UpdateNaturalSizes(byHand.ws, byHand.host);
  byHand.host.shared.sourceMean = SourceMeanColour(byHand.ws.source);
  byHand.host.options = framed;
  // Before this render the drawing is swapped into the source, so the finish is applied to the
  // chained drawing.
  ASSERT_EQ(byHand.Render(kFinishOnlyStyle, FindStyle(kFinishOnlyStyle)->Defaults()), "");
  EXPECT_GT(byHand.ws.drawing.Width(), 40) << "the frame widens the drawing";

  RandSeed = 5;
  Bench scripted(photo);
  scripted.ws.finishing.frame.margin = 7;
  scripted.host.options = framed;
  ScriptOnWorkspace run(scripted.ws, scripted.host);
  EXPECT_EQ(RunScript(ScriptSteps(script, "s"), run), ScriptOutcome::Finished);
  EXPECT_EQ(test::Checksum(scripted.ws.drawing), test::Checksum(byHand.ws.drawing));
  EXPECT_EQ(test::Checksum(scripted.ws.source), test::Checksum(photo));
  // Softened edges stay on throughout; only the frame option is unticked during the run.
  EXPECT_TRUE(scripted.host.options.addFrame) << "the option is ticked again after the run";
}

TEST(ScriptRun, OperationsOnThePicturesAndTheStoredSlot) {
  const Raster photo = test::PhotoFixture(30, 20);
  Bench b(photo);
  b.ws.drawing = test::Uniform(10, 8, 0x112233);
  std::optional<Raster> stored;
  std::vector<HistoryKind> recorded;
  // The callback records each history entry, so the test can check which operations recorded one.
  ScriptPictures p{b.ws, b.host.shared, stored, [&](HistoryKind k) { recorded.push_back(k); }};
  const auto op = [&](int code, std::optional<int> w = {}, std::optional<int> h = {}) {
    // The step uses row 1 and only the first two values; the others stay nullopt.
    ApplyScriptOperation(ScriptStep{1, code, {w, h}}, photo, p);
  };
  op(kRetrieveToSource);  // nothing stored: nothing happens
  EXPECT_TRUE(recorded.empty());
  op(kStoreDrawing);
  // The 10x8 drawing is stored first; retrieving it below brings the same picture back as the
  // source.
  op(kResizeSource, 15, 12);
  EXPECT_EQ(b.host.shared.sourceWidth, 15);
  EXPECT_EQ(b.host.shared.sourceHeight, 12);
  op(kResizeDrawing, 1, 50);  // a side of 1: nothing
  EXPECT_EQ(b.ws.drawing.Width(), 10);
  // Rotating swaps the sides of both pictures: the source goes from 15x12 to 12x15 and the drawing
  // from 10x8 to 8x10.
  op(kRotateRight);
  EXPECT_EQ(b.ws.source.Width(), 12);
  EXPECT_EQ(b.ws.drawing.Width(), 8);
  op(kRetrieveToSource);
  EXPECT_EQ(test::Checksum(b.ws.source), test::Checksum(test::Uniform(10, 8, 0x112233)));
  // The swap makes the rotated 8x10 drawing the source.
  op(kSwap);
  EXPECT_EQ(b.ws.source.Width(), 8);
  // Restoring takes the picture passed to ApplyScriptOperation, and its 30x20 sizes come back with
  // it.
  op(kRestoreSource);
  EXPECT_EQ(test::Checksum(b.ws.source), test::Checksum(photo));
  EXPECT_EQ(b.host.shared.sourceWidth, 30);
  // Five entries are expected for eight operations, since the empty retrieval and the one-pixel
  // resize record nothing.
  const std::vector<HistoryKind> expected = {HistoryKind::Source, HistoryKind::Source,
                                             HistoryKind::Source, HistoryKind::Drawing,
                                             HistoryKind::Source};
  EXPECT_EQ(recorded, expected);
}

TEST(ScriptRun, AHeadlessRunRepeatsFromTheJobsSeedAndWorksOnTinyPictures) {
  const Script script = ScriptOf({{"", "", "", "", "", "", "22"},
                                  {"", "", "", "", "", "", "102"},
                                  {"", "", "", "", "", "", "110"},
                                  {"", "", "", "", "", "", "7"}});
  RenderJob job;
  job.seed = 1234;
  // Sizes of 1x1 and 1x9 run the same four steps on pictures with a side of one pixel.
  for (const auto& [w, h] : {std::pair{40, 30}, std::pair{1, 1}, std::pair{1, 9}}) {
    Raster first, second;
    // An empty string means the run finished; two runs per size with the same job seed must give
    // equal drawings.
    ASSERT_EQ(RunScriptWithJob(ScriptSteps(script, "s"), job, test::PhotoFixture(w, h), first), "");
    ASSERT_EQ(RunScriptWithJob(ScriptSteps(script, "s"), job, test::PhotoFixture(w, h), second),
              "");
    EXPECT_EQ(test::Checksum(first), test::Checksum(second)) << w << "x" << h;
  }
}

TEST(ScriptRun, TheMergeStyleOnPicturesOfTwoSizesFramesOnlyAsTheStyleListDoes) {
  const int merge = StyleOfRow(kMergeRow);
  Bench scripted(test::PhotoFixture(30, 20));
  scripted.ws.drawing = test::PhotoFixture(20, 30);
  Bench byHand(test::PhotoFixture(30, 20));
  byHand.ws.drawing = test::PhotoFixture(20, 30);
  // Pictures of 30x20 and 20x30 differ in size, so the expected drawing is the frame-only row
  // rendered on them.
  ASSERT_EQ(byHand.Render(StyleOfRow(kFrameOnlyRow), FindStyle(kFinishOnlyStyle)->Defaults()), "");
  ScriptOnWorkspace run(scripted.ws, scripted.host);
  // The merge step gets no values and must report success.
  EXPECT_TRUE(run.RenderStep(merge, {}));
  EXPECT_EQ(test::Checksum(scripted.ws.drawing), test::Checksum(byHand.ws.drawing));
}

}  // namespace
}  // namespace qy
