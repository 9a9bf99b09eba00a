// Batch conversion without windows: output names and formats, shards, and one file's
// conversion with damaged inputs and existing outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "graphics/io/imagefile.h"
#include "pipeline/batch/batch.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy {
namespace {

namespace fs = std::filesystem;

TEST(BatchNames, OutputNameAndFormatFollowTheInputName) {
  struct Case {
    const char* input;
    const char* folder;
    const char* output;
    BatchFormat format;
  };
  const Case cases[] = {
      {"/photos/cat.jpg", "/out/", "/out/Quillory - cat.jpg", BatchFormat::Jpeg},
      {"dog.JPEG", "/out/", "/out/Quillory - dog.JPEG", BatchFormat::Jpeg},
      {"/a/b/sea.Png", "", "Quillory - sea.Png", BatchFormat::Png},
      // The folder is a plain prefix; anything else is written as a bitmap under its name.
      {"/a/photo.gif", "/out", "/outQuillory - photo.gif", BatchFormat::Bmp},
      {"/a/noextension", "/o/", "/o/Quillory - noextension", BatchFormat::Bmp},
      {"/a.b/noextension", "/o/", "/o/Quillory - noextension", BatchFormat::Bmp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BatchOutputName(c.folder, c.input), c.output);
    EXPECT_EQ(BatchFormatOf(c.output), c.format) << c.output;
  }
}

TEST(BatchShards, EveryFileIsInExactlyOneShard) {
  std::vector<std::string> files;
  for (int i = 0; i < 11; ++i) {
    std::string name = "f";
    name += std::to_string(i);
    files.push_back(name);
  }
  for (int n : {1, 2, 3, 11, 12}) {
    std::multiset<std::string> all;
    for (int k = 1; k <= n; ++k)
      for (const std::string& f : ShardOf(files, k, n)) all.insert(f);
    EXPECT_EQ(all, std::multiset<std::string>(files.begin(), files.end())) << n;
  }
  EXPECT_EQ(ShardOf(files, 2, 3), (std::vector<std::string>{"f1", "f4", "f7", "f10"}));
  EXPECT_EQ(ParseShard("2/3"), (std::pair{2, 3}));
  for (const char* bad : {"0/3", "4/3", "3", "/3", "1/", "a/b", "1/3x", "-1/3", ""})
    EXPECT_FALSE(ParseShard(bad).has_value()) << bad;
}

TEST(BatchNames, ALaterInputWhoseOutputNameIsTakenNamesTheEarlierOne) {
  const std::vector<std::string> inputs = {"a/same.png", "b/other.png", "c/same.png",
                                           "same.png",   "a/same.png",  "a/Same.png"};
  const std::vector<std::optional<std::size_t>> expected = {std::nullopt, std::nullopt, 0u, 0u,
                                                            0u,           std::nullopt};
  EXPECT_EQ(OutputNameClashes(inputs), expected);
  EXPECT_TRUE(OutputNameClashes({}).empty());
}

class BatchConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / "quillory-batch-test";
    dir_ += std::to_string(::getpid());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    job_.style = 1;
    job_.params = StyleCatalogue()[1].Defaults();
    job_.seed = 7;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  RenderJob job_;
};

TEST_F(BatchConversion, ConvertsGoodFilesReportsADamagedOneAndKeepsExistingOutputs) {
  WritePngFile(Path("a.png"), test::PhotoFixture(40, 30));
  WriteBmpFile(Path("b.bmp"), test::PhotoFixture(31, 17));
  std::ofstream(Path("broken.jpg")) << "not a picture";
  const std::string out = Path("out") + "/";

  const BatchFileOutcome a = ConvertFile(job_, Path("a.png"), out, false);
  EXPECT_EQ(a.result, BatchResult::Written);
  EXPECT_EQ(a.output, out + "Quillory - a.png");
  Raster expected;
  ASSERT_EQ(RenderWithJob(job_, test::PhotoFixture(40, 30), expected), "");
  EXPECT_EQ(ReadImageFile(a.output).raster, expected);

  const BatchFileOutcome b = ConvertFile(job_, Path("b.bmp"), out, false);
  EXPECT_EQ(b.result, BatchResult::Written);
  EXPECT_EQ(ReadImageFile(b.output).raster.Width(), 31);

  const BatchFileOutcome broken = ConvertFile(job_, Path("broken.jpg"), out, false);
  EXPECT_EQ(broken.result, BatchResult::Failed);
  EXPECT_NE(broken.message.find("broken.jpg"), std::string::npos) << broken.message;
  EXPECT_FALSE(fs::exists(out + "Quillory - broken.jpg"));

  // An existing output stays unless overwriting is asked for.
  std::ofstream(out + "Quillory - a.png", std::ios::trunc) << "mine";
  EXPECT_EQ(ConvertFile(job_, Path("a.png"), out, false).result, BatchResult::KeptExisting);
  EXPECT_EQ(fs::file_size(out + "Quillory - a.png"), 4u);
  EXPECT_EQ(ConvertFile(job_, Path("a.png"), out, true).result, BatchResult::Written);
  EXPECT_EQ(ReadImageFile(out + "Quillory - a.png").raster, expected);
}

TEST_F(BatchConversion, AStyleDrawingFromTheGeneratorRepeatsFromTheJobsSeed) {
  ASSERT_TRUE(StyleCatalogue()[1].drawsRandom);
  Raster first, second;
  ASSERT_EQ(RenderWithJob(job_, test::PhotoFixture(50, 40), first), "");
  ASSERT_EQ(RenderWithJob(job_, test::PhotoFixture(50, 40), second), "");
  EXPECT_EQ(first, second);
  job_.seed = 8;
  ASSERT_EQ(RenderWithJob(job_, test::PhotoFixture(50, 40), second), "");
  EXPECT_NE(first, second);
}

// A render that cannot run is refused when the picture is opened, before the drawing is made
// from it: a picture too large for the style is never held twice. A render that can run gets
// the drawing as a copy of the source where its style reads the drawing (style 15 paints into
// it), and only the copy's natural size where it does not (style 1). Without a style (a
// script) the drawing is always the copy.
TEST_F(BatchConversion, APictureTooLargeForTheStyleIsRefusedBeforeItsDrawingIsMade) {
  struct Case {
    std::uint64_t limit;
    std::optional<int> style;
    bool copied;
  };
  for (const Case c :
       {Case{1000, 1, false}, Case{0, 1, false}, Case{0, 15, true}, Case{0, std::nullopt, true}}) {
    SetRenderMemoryLimit(c.limit);
    PlainHost host;
    PrepareJobHost(job_, host);
    Workspace ws;
    const std::string refusal = OpenJobSource(job_, test::PhotoFixture(40, 30), ws, host, c.style);
    SetRenderMemoryLimit(0);
    EXPECT_EQ(ws.source, test::PhotoFixture(40, 30));
    if (c.limit != 0) {
      EXPECT_NE(refusal.find("Not enough memory"), std::string::npos) << refusal;
      EXPECT_TRUE(ws.drawing.Empty());
      continue;
    }
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(ws.drawing == ws.source, c.copied) << c.style.value_or(-1);
    EXPECT_EQ(ws.drawing.Empty(), !c.copied) << c.style.value_or(-1);
    EXPECT_EQ(host.shared.drawingWidth, 40);
    EXPECT_EQ(host.shared.drawingHeight, 30);
  }
}

}  // namespace
}  // namespace qy
