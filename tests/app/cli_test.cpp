// The headless command lines, run as a user runs them: the built program in a child process,
// with no display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "graphics/filters/resample.h"
#include "graphics/io/imagefile.h"
#include "pipeline/batch/script.h"
#include "pipeline/model/history.h"
#include "pipeline/model/source_tools.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "test_paths.h"

namespace qy {
namespace {

namespace fs = std::filesystem;

// status is the child's exit code, or -1 when it did not exit normally (for example when a signal
// ended it); err is everything it wrote to stderr.
struct Result {
  int status = -1;
  std::string err;
};

// Runs the program with these arguments (no shell) and no display, capturing stderr; `env`
// sets more variables for it.
Result RunProgram(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& env = {}) {
  // The file name holds only the test process's id, so every call reuses the same file; the calls
  // run one at a time and each removes the file after reading it.
  const fs::path errFile = fs::temp_directory_path() / ("quillory-cli-" + std::to_string(getpid()));
  const pid_t pid = fork();
  // In the child: build argv, redirect stderr, clear the display variables and replace the process
  // with the program.
  if (pid == 0) {
    std::vector<char*> argv;
    std::string program = QUILLORY_BINARY;
    argv.push_back(program.data());
    // execv takes mutable char pointers, so the arguments are copied into strings whose data()
    // stays valid until execv runs.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Exit status 126 marks a stderr file that could not be opened and 127 an execv that failed,
    // so neither is mistaken for an error status of the program.
    if (!freopen(errFile.c_str(), "w", stderr)) _exit(126);
    // The three display variables are cleared so the program starts as on a machine with no
    // display; `env` is applied afterwards, so a test can set them again.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    // execv searches no PATH; it returns only on failure.
    execv(argv[0], argv.data());
    _exit(127);
  }
  Result r;
  int status = 0;
  // Blocks until the child ends, so the stderr file is complete when it is read.
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  // Reads the whole captured stderr into err.
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(errFile);
  return r;
}

// Each test gets its own temporary folder, named by process id and test name, holding a 120 x 90
// PNG photo; TearDown deletes the folder with all outputs.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillory-cli-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    photo_ = (dir_ / "photo.png").string();
    WritePngFile(photo_, test::PhotoFixture(120, 90));
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Reads a file byte for byte; a file that does not exist gives an empty string.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
  std::string photo_;
};

// The output with no --style must match --style 0 byte for byte, so 0 is the default style; the
// drawing keeps the photo's 120 x 90 size and differs from the photo.
TEST_F(CommandLine, RenderWritesAnIdenticalDrawingOfTheSourceSizeEveryTime) {
  ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("a.png")}).status, 0);
  ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("b.png"), "--style", "0"}).status, 0);
  EXPECT_EQ(Slurp(Path("a.png")), Slurp(Path("b.png")));
  const Raster drawing = ReadImageFile(Path("a.png")).raster;
  EXPECT_EQ(drawing.Width(), 120);
  EXPECT_EQ(drawing.Height(), 90);
  EXPECT_NE(drawing, test::PhotoFixture(120, 90));
  // Out-of-range sliders are clamped like the sliders: 999 acts as the maximum.
  ASSERT_EQ(
      RunProgram({"render", photo_, "-o", Path("c.bmp"), "--params", "25,100,999,160,25"}).status,
      0);
  // The third slider at 999 gives the same bytes as 100, which holds only if 100 is that slider's
  // maximum and larger values are clamped to it.
  ASSERT_EQ(
      RunProgram({"render", photo_, "-o", Path("d.bmp"), "--params", "25,100,100,160,25"}).status,
      0);
  EXPECT_EQ(Slurp(Path("c.bmp")), Slurp(Path("d.bmp")));
}

// 26 styles exist here (0..25, as the parameter file below lists), so 26 is a usage error with
// status 2.
TEST_F(CommandLine, StylesWithoutTheirAlgorithmAndUnknownStylesAreRefused) {
  // Style numbers past the registry are usage errors.
  EXPECT_EQ(RunProgram({"render", photo_, "-o", Path("none.png"), "--style", "26"}).status, 2);
  // A registered style without its algorithm yet is refused by name, and nothing is written
  // (it used to write the unchanged photo as if it were a drawing).
  for (const StyleEntry& s : StyleCatalogue()) {
    // Only the styles the catalogue marks as not built are tried; each must end with status 1 and
    // a message holding the style's English row text.
    if (s.Built()) continue;
    const std::string number = std::to_string(s.style);
    const Result r = RunProgram({"render", photo_, "-o", Path("none.png"), "--style", number});
    EXPECT_EQ(r.status, 1) << "style " << number;
    EXPECT_NE(r.err.find(EnglishRowText(s.row)), std::string::npos) << r.err;
    // The -silent form counts styles from 1, so catalogue style s is number s + 1 there; 0 and 27
    // are usage errors further down.
    EXPECT_EQ(RunProgram({"-silent", photo_, Path("none"), std::to_string(s.style + 1)}).status, 1);
  }
  // No attempt may leave a file, neither from render nor from the JPEG that -silent would write.
  EXPECT_FALSE(fs::exists(Path("none.png")));
  EXPECT_FALSE(fs::exists(Path("none.jpg")));
}

TEST_F(CommandLine, SilentConversionWritesJpegAndAppendsTheExtension) {
  // "result" has no extension, so ".jpg" is appended.
  ASSERT_EQ(RunProgram({"-silent", photo_, Path("result"), "1"}).status, 0);
  EXPECT_TRUE(fs::exists(Path("result.jpg")));
  // Only a lower-case ".jpg" counts as the extension.
  ASSERT_EQ(RunProgram({"-silent", photo_, Path("upper.JPG"), "1", "", "", "", "", "", "y"}).status,
            0);
  // ".JPG" is not taken as the extension, so ".jpg" is still appended.
  EXPECT_TRUE(fs::exists(Path("upper.JPG.jpg")));
  // A name already ending in ".jpg" is kept as it is.
  ASSERT_EQ(RunProgram({"-silent", photo_, Path("kept.jpg"), "1"}).status, 0);
  EXPECT_TRUE(fs::exists(Path("kept.jpg")));
}

// Malformed arguments are usage errors (status 2) found before any work, and nothing is written.
TEST_F(CommandLine, MalformedArgumentsAreUsageErrors) {
  // The cases are a seed that is not a number, empty or 2^32 (one past the largest 32-bit unsigned
  // value), a slider list with an empty field, styles outside 0..25, -silent with missing or empty
  // paths, styles 0 and 27 outside 1..26, numbers with trailing letters, "yes" where a one-letter
  // answer is expected, 11 out of range, one argument too many and an output that names a folder.
  const std::string out = Path("out.png");
  const std::vector<std::vector<std::string>> cases = {
      {"render", photo_, "-o", out, "--seed", "12abc"},
      {"render", photo_, "-o", out, "--seed", ""},
      {"render", photo_, "-o", out, "--seed", "4294967296"},
      {"render", photo_, "-o", out, "--params", "1,2,3,4,5,"},
      {"render", photo_, "-o", out, "--params", ",1,2,3,4,5"},
      {"render", photo_, "-o", out, "--params", "1,2,,4,5"},
      {"render", photo_, "-o", out, "--style", "26"},
      {"render", photo_, "-o", out, "--style", "-1"},
      {"-silent"},
      {"-silent", photo_},
      {"-silent", photo_, ""},
      {"-silent", "", Path("out")},
      {"-silent", photo_, Path("out"), "27"},
      {"-silent", photo_, Path("out"), "0"},
      {"-silent", photo_, Path("out"), "1x"},
      {"-silent", photo_, Path("out"), "1", "", "", "", "", "5a"},
      {"-silent", photo_, Path("out"), "1", "", "", "", "", "", "yes"},
      {"-silent", photo_, Path("out"), "1", "", "", "", "", "", "", "", "", "11"},
      {"-silent", photo_, Path("out"), "1", "", "", "", "", "", "", "", "", "1", "extra"},
      {"-silent", photo_, Path("folder") + "/"},
  };
  for (const auto& args : cases) {
    const Result r = RunProgram(args);
    std::string shown;
    for (const std::string& a : args) shown += "'" + a + "' ";
    EXPECT_EQ(r.status, 2) << shown << r.err;
    // Every usage error has to point the user to the help command.
    EXPECT_NE(r.err.find("quillory --help"), std::string::npos) << shown << r.err;
  }
  // None of the malformed lines may write either output name.
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(Path("out.jpg")));
  // Well-formed: an unsigned seed and "n" for the options.
  EXPECT_EQ(RunProgram({"render", photo_, "-o", out, "--seed", "4294967295"}).status, 0);
  EXPECT_EQ(
      RunProgram({"-silent", photo_, Path("out"), "1", "", "", "", "", "", "n", "n", "n", "3"})
          .status,
      0);
}

TEST_F(CommandLine, BadPicturesAreRefusedWithTheFileNamedAndNothingWritten) {
  // An empty file, text under a JPEG name, and below a PNG cut in half.
  std::ofstream(Path("empty.png"));
  std::ofstream(Path("text.jpg")) << "not a picture at all";
  {
    std::string png = Slurp(photo_);
    std::ofstream(Path("truncated.png"), std::ios::binary) << png.substr(0, png.size() / 2);
  }
  {
    // A BMP header that declares 40000 x 10 pixels.
    std::string bmp(54, '\0');
    // A bare BMP header with nothing after it: "BM", pixel data at offset 54, a 40-byte info
    // header, little-endian width and height at offsets 18 and 22, one plane and 24 bits per
    // pixel.
    bmp[0] = 'B', bmp[1] = 'M';
    bmp[10] = 54, bmp[14] = 40;
    const int w = 40000, h = 10;
    for (int i = 0; i < 4; ++i)
      bmp[18 + i] = static_cast<char>(w >> (8 * i)), bmp[22 + i] = static_cast<char>(h >> (8 * i));
    bmp[26] = 1, bmp[28] = 24;
    std::ofstream(Path("wide.bmp"), std::ios::binary) << bmp;
  }
  // Each bad file, and one that does not exist, must fail both commands with the file's name in
  // the message and no output written.
  for (const char* name : {"empty.png", "text.jpg", "truncated.png", "wide.bmp", "missing.png"}) {
    const Result r = RunProgram({"render", Path(name), "-o", Path("out.png")});
    EXPECT_NE(r.status, 0) << name;
    EXPECT_NE(r.err.find(name), std::string::npos) << name << ": " << r.err;
    EXPECT_FALSE(fs::exists(Path("out.png"))) << name;
    // The -silent form must fail as well and leave no JPEG.
    EXPECT_NE(RunProgram({"-silent", Path(name), Path("silent")}).status, 0) << name;
    EXPECT_FALSE(fs::exists(Path("silent.jpg"))) << name;
  }
}

// The drawing never replaces the photo it came from unless asked to, whatever the path says.
TEST_F(CommandLine, TheOutputIsNotTheInputUnlessOverwriteIsGiven) {
  const std::string before = Slurp(photo_);
  // The same file reached through a "." part must also be seen as the input, so paths are compared
  // as files, not as strings.
  for (const std::string& out : {photo_, (dir_ / "." / "photo.png").string()}) {
    const Result r = RunProgram({"render", photo_, "-o", out});
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_NE(r.err.find("--overwrite"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(photo_), before);
  }
  // With --overwrite the photo itself is replaced by the drawing.
  ASSERT_EQ(RunProgram({"render", photo_, "-o", photo_, "--overwrite"}).status, 0);
  EXPECT_NE(Slurp(photo_), before);
}

// The window needs a display; where none answers, a sentence and status 1, not Qt's abort.
TEST_F(CommandLine, TheWindowWithoutAReachableDisplaySaysSo) {
  // No variables at all, an X display :97 that nothing serves, the same with xcb named, and
  // Wayland with a socket that does not exist.
  const std::vector<std::pair<std::string, std::string>> unreachable[] = {
      {},
      {{"DISPLAY", ":97"}},
      {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}},
      {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "no-such-socket"}}};
  for (const auto& env : unreachable) {
    // Only a photo on the command line opens the window, which needs a display.
    const Result r = RunProgram({photo_}, env);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("no display can be reached"), std::string::npos) << r.err;
  }
}

TEST_F(CommandLine, FrameTextAndParameterFileFinishTheDrawing) {
  ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("plain.png")}).status, 0);
  ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("framed.png"), "--frame", "simple", "--margin",
                        "100"})
                .status,
            0);
  const Raster framed = ReadImageFile(Path("framed.png")).raster;
  // The simple frame with margin 100 adds 100 to each side length: 120 + 100 and 90 + 100.
  EXPECT_EQ(framed.Width(), 220);
  EXPECT_EQ(framed.Height(), 190);
  // Text needs fonts but no display.
  ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("text.png"), "--text", "Summer 2026"}).status,
            0);
  // Text rendering works without a display; the labelled file must differ from the plain one.
  EXPECT_NE(Slurp(Path("text.png")), Slurp(Path("plain.png")));
  // Also where the environment names a display platform and no display answers (an ssh
  // session that inherited a desktop's variables): the command needs none.
  for (const char* platform : {"xcb", "wayland"}) {
    ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("text2.png"), "--text", "Summer 2026"},
                         {{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ":97"}})
                  .status,
              0)
        << platform;
    // The bytes must be the same as those written with no platform named.
    EXPECT_EQ(Slurp(Path("text2.png")), Slurp(Path("text.png")));
  }
  // A parameter file picks the style and sliders; a broken one is refused with its line.
  std::string qly;
  // A file of 26 sections, one for each style 0..25, each with five slider values of 100 and CRLF
  // line ends, followed by a final line "1".
  for (int style = 0; style < 26; ++style) {
    // Appended piece by piece: GCC 12 warns (-Wrestrict) about the inlined operator+ here.
    qly += "[";
    qly += std::to_string(style);
    qly += "]\r\n";
    for (int n = 0; n < 5; ++n) qly += "100\r\n";
  }
  std::ofstream(Path("good.qly"), std::ios::binary) << qly << "1\r\n";
  ASSERT_EQ(
      RunProgram({"render", photo_, "-o", Path("file.png"), "--params-file", Path("good.qly")})
          .status,
      0);
  ASSERT_EQ(
      RunProgram({"render", photo_, "-o", Path("direct.png"), "--params", "100,100,100,100,100"})
          .status,
      0);
  // The file must give the same bytes as the same sliders given by --params.
  EXPECT_EQ(Slurp(Path("file.png")), Slurp(Path("direct.png")));
  std::ofstream(Path("bad.qly"), std::ios::binary) << "[0]\r\n25\r\nfour\r\n";
  const Result bad =
      RunProgram({"render", photo_, "-o", Path("bad.png"), "--params-file", Path("bad.qly")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(Path("bad.png")));
}

TEST_F(CommandLine, DrawingsWiderThanTheModelEndWithAMessageNotAnAbort) {
  // 32619 plus the default margin of 150 (see the framed size further down) is 32769 pixels wide;
  // the 1 x 40000 picture becomes 40000 wide in the rotated copy.
  WritePngFile(Path("wide.png"), test::PhotoFixture(32619, 2));
  WritePngFile(Path("tall.png"), test::PhotoFixture(1, 40000));
  const std::vector<std::vector<std::string>> cases = {
      {"render", Path("wide.png"), "--style", "1", "--frame", "simple"},  // the frame's margin
      {"render", Path("tall.png"), "--style", "0"},                       // the rotated copy
  };
  for (std::vector<std::string> args : cases) {
    args.insert(args.end(), {"-o", Path("out.png")});
    const Result r = RunProgram(args);
    // Both must end with status 1 and a "too large" message and leave no output.
    EXPECT_EQ(r.status, 1) << args[1] << " " << args[3] << ": " << r.err;
    EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.png")));
  }
  // A text far longer than the drawing is wide is cut at the drawing's edge, as any text that
  // reaches past it (it once asked for a working picture wider than the model allows).
  const Result text = RunProgram({"render", photo_, "--style", "14", "--text",
                                  std::string(1100, 'W'), "-o", Path("text.png")});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(ReadImageFile(Path("text.png")).raster.Width(), 120);
}

TEST_F(CommandLine, UsageErrorsHelpAndVersion) {
  // The help and version commands succeed; a missing -o, style 40 and a two-value slider list are
  // usage errors.
  EXPECT_EQ(RunProgram({"--help"}).status, 0);
  EXPECT_EQ(RunProgram({"--version"}).status, 0);
  EXPECT_EQ(RunProgram({"render", photo_}).status, 2);  // no output
  EXPECT_EQ(RunProgram({"render", photo_, "-o", Path("x.png"), "--style", "40"}).status, 2);
  EXPECT_EQ(RunProgram({"render", photo_, "-o", Path("x.png"), "--params", "1,2"}).status, 2);
  // An output name whose extension selects no writer is refused at run time with status 1, not as
  // a usage error.
  EXPECT_EQ(RunProgram({"render", photo_, "-o", Path("x.tiff")}).status, 1);  // unknown format
  EXPECT_FALSE(fs::exists(Path("x.png")));
}

// The styles of these families, in increasing order.
std::vector<int> StylesOf(std::initializer_list<StyleFamily> families) {
  // Collects the style numbers of every family named and sorts them into one list.
  std::vector<int> styles;
  for (StyleFamily family : families)
    for (int style : StylesOfFamily(family)) styles.push_back(style);
  std::sort(styles.begin(), styles.end());
  return styles;
}

TEST_F(CommandLine, PencilAndPenStylesRenderAndRepeatFromTheSameSeed) {
  // A style that draws its hatching from the generator's current state repeats its drawing from
  // the same seed and changes it with another; the others give one drawing for every seed.
  for (const int number : StylesOf({StyleFamily::Pencil, StyleFamily::Pen})) {
    const std::string style = std::to_string(number);
    const std::string a = Path("s" + style + "a.png");
    const std::string b = Path("s" + style + "b.png");
    const std::string c = Path("s" + style + "c.png");
    ASSERT_EQ(RunProgram({"render", photo_, "-o", a, "--style", style, "--seed", "5"}).status, 0);
    ASSERT_EQ(RunProgram({"render", photo_, "-o", b, "--style", style, "--seed", "5"}).status, 0);
    ASSERT_EQ(RunProgram({"render", photo_, "-o", c, "--style", style, "--seed", "6"}).status, 0);
    EXPECT_EQ(Slurp(a), Slurp(b)) << style;
    EXPECT_EQ(Slurp(a) == Slurp(c), !FindStyle(number)->drawsRandom) << style;
    const Raster drawing = ReadImageFile(a).raster;
    EXPECT_EQ(drawing.Width(), 120) << style;
    EXPECT_NE(drawing, test::PhotoFixture(120, 90)) << style;
  }
}

// Style 14 leaves the photo as it is, so the framed output shows the photo inside the frame and
// only the frame's pixels are new.
TEST_F(CommandLine, NoEffectFramesAndLabelsThePhotoUnchanged) {
  // Style 14 with a frame and text is the way to frame a photograph as it is.
  ASSERT_EQ(
      RunProgram({"render", photo_, "-o", Path("framed.png"), "--style", "14", "--frame", "simple"})
          .status,
      0);
  ASSERT_EQ(RunProgram({"render", photo_, "-o", Path("labelled.png"), "--style", "14", "--frame",
                        "simple", "--text", "Summer 2026"})
                .status,
            0);
  const Raster photo = test::PhotoFixture(120, 90);
  const Raster framed = ReadImageFile(Path("framed.png")).raster;
  const Raster labelled = ReadImageFile(Path("labelled.png")).raster;
  // The default margin adds 150 to each side length, and the photo sits 75 pixels in from the left
  // and the top.
  ASSERT_EQ(framed.Width(), 120 + 150);
  ASSERT_EQ(framed.Height(), 90 + 150);
  ASSERT_EQ(labelled.Width(), framed.Width());
  ASSERT_EQ(labelled.Height(), framed.Height());
  // Inside the frame's two pixel rings the photograph is unchanged; the text changes only the
  // lower part of the picture.
  for (int y = 2; y < 88; ++y)
    for (int x = 2; x < 118; ++x) ASSERT_EQ(framed.Pixel(75 + x, 75 + y), photo.Pixel(x, y));
  // 75 + 45 is the photo's middle row inside the framed picture; above it the labelled output must
  // match the framed one.
  for (int y = 0; y < 75 + 45; ++y)
    for (int x = 0; x < framed.Width(); ++x)
      ASSERT_EQ(labelled.Pixel(x, y), framed.Pixel(x, y)) << x << "," << y;
  EXPECT_NE(labelled, framed);
}

TEST_F(CommandLine, RegionGrowingPaintingsRepeatFromTheSameSeed) {
  // The paintings that seed their regions from the generator's current state.
  const std::string photo = photo_;
  // Every render writes region.png, and its bytes are read before the next render writes the file
  // again.
  auto render = [&](const std::string& style, const std::string& seed) {
    const std::string out = Path("region.png");
    EXPECT_EQ(RunProgram({"render", photo, "-o", out, "--style", style, "--seed", seed}).status, 0);
    return Slurp(out);
  };
  int seeded = 0;
  // Only paintings marked drawsRandom are checked, and for them another seed must change the
  // drawing; `seeded` makes sure at least one such painting exists.
  for (const int number : StylesOfFamily(StyleFamily::Painting)) {
    if (!FindStyle(number)->drawsRandom) continue;
    ++seeded;
    const std::string style = std::to_string(number);
    const std::string a = render(style, "5");
    EXPECT_EQ(render(style, "5"), a) << style;
    EXPECT_NE(render(style, "6"), a) << style;
    EXPECT_EQ(ReadImageFile(Path("region.png")).raster.Width(), 120) << style;
  }
  EXPECT_GT(seeded, 0);
}

TEST_F(CommandLine, GeometricStylesRenderAndAnEmergenceThatEndsItselfIsWritten) {
  // Squares and dots draw from the generator's current state; the emergence styles reseed it.
  for (const int number : StylesOfFamily(StyleFamily::Geometric)) {
    const std::string style = std::to_string(number);
    const std::string a = Path("g" + style + "a.png");
    const std::string b = Path("g" + style + "b.png");
    const std::string c = Path("g" + style + "c.png");
    // The same style and sliders on every run, so only the seed differs between a, b and c.
    const std::vector<std::string> common = {"--style", style, "--params", "65,10,50,25,130"};
    auto run = [&](const std::string& out, const char* seed) {
      std::vector<std::string> args = {"render", photo_, "-o", out, "--seed", seed};
      args.insert(args.end(), common.begin(), common.end());
      return RunProgram(args).status;
    };
    ASSERT_EQ(run(a, "1"), 0) << style;
    ASSERT_EQ(run(b, "1"), 0) << style;
    ASSERT_EQ(run(c, "2"), 0) << style;
    EXPECT_EQ(Slurp(a), Slurp(b)) << style;
    // As with the pencil styles, seeds 1 and 2 differ exactly when the style is marked
    // drawsRandom.
    EXPECT_EQ(Slurp(a) == Slurp(c), !FindStyle(number)->drawsRandom) << style;
    EXPECT_EQ(ReadImageFile(a).raster.Width(), 120) << style;
  }
  // On a uniform picture nothing improves after a while and the style ends itself: the file is
  // written with its frame, and the exit status is 0.
  const std::string uniform = Path("uniform.png");
  // A single-coloured 60 x 40 picture; styles 22 and 25 must end by themselves and still write a
  // file with status 0.
  WritePngFile(uniform, test::Uniform(60, 40, RGB(90, 120, 150)));
  for (const char* style : {"22", "25"}) {
    const std::string out = Path(std::string("u") + style + ".png");
    const Result r = RunProgram({"render", uniform, "-o", out, "--style", style, "--params",
                                 "0,80,30,25,130", "--frame", "simple", "--margin", "20"});
    ASSERT_EQ(r.status, 0) << style << r.err;
    const Raster drawing = ReadImageFile(out).raster;
    // Margin 20 adds 20 to each side length: 60 + 20 by 40 + 20.
    EXPECT_EQ(drawing.Width(), 80) << style;
    EXPECT_EQ(drawing.Height(), 60) << style;
  }
}

TEST_F(CommandLine, FrameOptionsReachTheFrame) {
  // Style 14 changes nothing, so the frame's pixels are the frame's own.
  const auto render = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args{"render", photo_, "-o", Path(name), "--style", "14"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return ReadImageFile(Path(name)).raster;
  };
  // The simple frame's corner pixels carry the fill colour.
  const Raster filled = render("fill.png", {"--frame", "simple", "--fill-color", "10,20,30"});
  EXPECT_EQ(filled.Pixel(0, 0), RGB(10, 20, 30));
  EXPECT_EQ(filled.Pixel(filled.Width() - 1, filled.Height() - 1), RGB(10, 20, 30));

  // The lined frame's line lies (margin - 5) / 2 pixels in.
  const Raster lined = render("lined.png", {"--frame", "lined", "--margin", "40", "--fill-color",
                                            "0,0,255", "--line-color", "0,255,0"});
  EXPECT_EQ(lined.Pixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(lined.Pixel(17, 17), RGB(0, 255, 0));
  EXPECT_EQ(lined.Pixel(17, 60), RGB(0, 255, 0));

  // The triptych is w + 2 x distance + margin - 1 wide.
  const Raster triptych =
      render("triptych.png", {"--frame", "triptych", "--margin", "20", "--panel-distance", "40"});
  // 120 + 2 x 40 + 20 - 1 = 219 pixels; the height only gains the margin.
  EXPECT_EQ(triptych.Width(), 120 + 2 * 40 + 20 - 1);
  EXPECT_EQ(triptych.Height(), 90 + 20);

  // A full red tint saturates the red of every frame pixel.
  const Raster plain = render("coloured.png", {"--frame", "coloured"});
  // Red goes to 255 whatever it was, green stays the same, and blue drops by 40 but not below 0.
  const Raster tinted = render("tinted.png", {"--frame", "coloured", "--tint", "255,0,-40"});
  ASSERT_EQ(tinted.Width(), plain.Width());
  EXPECT_EQ(RedOf(tinted.Pixel(0, 0)), 255);
  EXPECT_EQ(GreenOf(tinted.Pixel(0, 0)), GreenOf(plain.Pixel(0, 0)));
  EXPECT_EQ(BlueOf(tinted.Pixel(0, 0)), std::max(BlueOf(plain.Pixel(0, 0)) - 40, 0));
}

TEST_F(CommandLine, TextOptionsPlaceAndStyleTheText) {
  const auto render = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args{"render", photo_, "-o", Path(name), "--style", "14"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return ReadImageFile(Path(name)).raster;
  };
  // The unchanged rendering is the reference that every text rendering is compared against.
  const Raster photo = render("unchanged.png", {});
  // The box of pixels a text changed.
  struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  };
  // The smallest box holding every pixel that differs from the reference; when none differs, right
  // and bottom stay -1.
  const auto changed = [&](const Raster& r) {
    Box b;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        if (r.Pixel(x, y) != photo.Pixel(x, y)) {
          b.left = std::min(b.left, x), b.top = std::min(b.top, y);
          b.right = std::max(b.right, x), b.bottom = std::max(b.bottom, y);
        }
    return b;
  };
  const Box bottomRight = changed(render("default.png", {"--text", "Ab"}));
  const Box topLeft = changed(render("tl.png", {"--text", "Ab", "--text-position", "top-left"}));
  const Box center = changed(render("c.png", {"--text", "Ab", "--text-position", "center"}));
  const Box free = changed(render("xy.png", {"--text", "Ab", "--text-position", "30,40"}));
  // 60 and 45 are half the photo's width and height, so the boxes show in which quarter or across
  // which middle the text lies.
  ASSERT_GE(bottomRight.right, 0);
  EXPECT_GT(bottomRight.left, 60);
  EXPECT_GT(bottomRight.top, 45);
  EXPECT_LT(topLeft.right, 60);
  EXPECT_LT(topLeft.bottom, 45);
  EXPECT_LT(center.left, 60);
  EXPECT_GT(center.right, 60);
  // The free position is the scroll bars' value; the text origin is one pixel left and five up.
  EXPECT_GE(free.left, 29);
  EXPECT_LE(free.left, 34);
  EXPECT_GE(free.top, 35);
  EXPECT_LE(free.top, 45);

  // Each font choice changes the stamp; a red text without shadow leaves red pixels and no
  // darkened ones.
  const Raster base = render("base.png", {"--text", "Ab", "--no-shadow"});
  for (const std::vector<std::string>& extra : {std::vector<std::string>{"--font-size", "20"},
                                                {"--bold"},
                                                {"--italic"},
                                                {"--font", "DejaVu Serif"},
                                                {"--text-color", "255,0,0"}}) {
    std::vector<std::string> args{"--text", "Ab", "--no-shadow"};
    args.insert(args.end(), extra.begin(), extra.end());
    EXPECT_NE(render("variant.png", args), base) << extra[0];
  }
  const Raster shadowed = render("shadow.png", {"--text", "Ab"});
  EXPECT_NE(shadowed, base);
  // A red text with no shadow must leave at least one pixel of pure red.
  const Raster red = render("red.png", {"--text", "Ab", "--no-shadow", "--text-color", "255,0,0"});
  bool redPixel = false;
  for (int y = 0; y < red.Height(); ++y)
    for (int x = 0; x < red.Width(); ++x) redPixel = redPixel || red.Pixel(x, y) == RGB(255, 0, 0);
  EXPECT_TRUE(redPixel);
}

TEST_F(CommandLine, ResizeAndRetouchChangeTheSourceBeforeTheStyle) {
  const auto render = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args{"render", photo_, "-o", Path(name), "--style", "14"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return ReadImageFile(Path(name)).raster;
  };
  const Raster photo = test::PhotoFixture(120, 90);
  // 7 % of 120 is 8 pixels; the height follows through the ratio taken to three decimals:
  // (8000 div 120) x 90 div 1000 = 5 (not 7 % of 90 = 6).
  const Raster small = render("small.png", {"--resize", "7%"});
  EXPECT_EQ(small.Width(), 8);
  EXPECT_EQ(small.Height(), 5);
  // The resized output must equal SmoothResize of the same photo to 200 x 60 pixel for pixel.
  Raster expected(200, 60);
  SmoothResize(photo, expected);
  EXPECT_EQ(render("pixels.png", {"--resize", "200x60"}), expected);
  // Three times the source on both sides is accepted.
  EXPECT_EQ(render("largest.png", {"--resize", "360x270"}).Width(), 360);

  // The retouch is the chain run on the picture, with the picture's own mean colour.
  test::CountingHost host;
  host.shared.sourceMean = SourceMeanColour(photo);
  Raster retouched = photo;
  // The five settings are in the order of the --retouch values.
  const RetouchSettings settings{20, 30, -40, -4, 2};
  ApplyRetouch(retouched, settings, host);
  EXPECT_EQ(render("retouched.png", {"--retouch", "20,30,-40,-4,2"}), retouched);
  // All zeros must leave the photo exactly as it is.
  EXPECT_EQ(render("unchanged.png", {"--retouch", "0,0,0,0,0"}), photo);
}

TEST_F(CommandLine, OutOfRangeFinishingAndSourceOptionsAreRefusedNamingTheOption) {
  const std::string out = Path("out.png");
  // Values past each option's range, too few or too many numbers, words where numbers belong, a
  // sign where none is allowed, resize sizes outside the range, and a frame picture number past 5.
  const std::vector<std::vector<std::string>> cases = {
      {"--panel-distance", "501"},   {"--panel-distance", "-1"},
      {"--fill-color", "0,0,256"},   {"--fill-color", "0,0"},
      {"--line-color", "1,2,3,4"},   {"--line-color", "-1,0,0"},
      {"--tint", "0,-256,0"},        {"--tint", "red"},
      {"--text-position", "left"},   {"--text-position", "10,"},
      {"--text-position", "-1,5"},   {"--font", ""},
      {"--font-size", "0"},          {"--font-size", "201"},
      {"--text-color", "255,255,x"}, {"--resize", "0%"},
      {"--resize", "301%"},          {"--resize", "1x50"},
      {"--resize", "361x90"},        {"--resize", "100"},
      {"--resize", "100x"},          {"--retouch", "0,0,0,0"},
      {"--retouch", "101,0,0,0,0"},  {"--retouch", "0,0,0,-6,0"},
      {"--retouch", "0,0,0,0,10"},   {"--retouch", "0,0,0,0,-1"},
      {"--resize", "40000x6"},       {"--frame", "coloured", "--frame-picture", "6"},
  };
  for (const auto& extra : cases) {
    std::vector<std::string> args{"render", photo_, "-o", out, "--text", "x"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunProgram(args);
    // Each case must be a usage error whose message names the option, and nothing may be written.
    EXPECT_EQ(r.status, 2) << extra[0] << " " << extra[1] << ": " << r.err;
    EXPECT_NE(r.err.find(extra[0]), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out)) << extra[0] << " " << extra[1];
  }
}

}  // namespace
}  // namespace qy

namespace qy {
namespace {

class BatchCommand : public CommandLine {
 protected:
  // Five pictures of different sizes and kinds, and one damaged file.
  std::vector<std::string> MakeInputs() {
    // Five inputs alternating PNG (even i) and JPEG at quality 95 (odd i), sized 60 + i by 40 + i.
    std::vector<std::string> inputs;
    for (int i = 0; i < 5; ++i) {
      const std::string name = Path("in" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"));
      if (i % 2)
        WriteJpegFile(name, test::PhotoFixture(60 + i, 40 + i), 95);
      else
        WritePngFile(name, test::PhotoFixture(60 + i, 40 + i));
      inputs.push_back(name);
    }
    return inputs;
  }
  std::vector<std::string> Args(const std::string& out, const std::vector<std::string>& inputs,
                                std::vector<std::string> extra) {
    // Style 2 and seed 5 on every run; the extra options come before the inputs.
    std::vector<std::string> args = {"batch", "--style", "2", "--seed", "5", "-o", out};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), inputs.begin(), inputs.end());
    return args;
  }
};

TEST_F(BatchCommand, TwoJobsWriteTheSameBytesAsOne) {
  const auto inputs = MakeInputs();
  ASSERT_EQ(RunProgram(Args(Path("one"), inputs, {"--jobs", "1"})).status, 0);
  ASSERT_EQ(RunProgram(Args(Path("two"), inputs, {"--jobs", "2"})).status, 0);
  for (const std::string& input : inputs) {
    // Each output is named by the fixed prefix and the input's file name, and one job or two must
    // give the same bytes.
    const std::string name = "Quillory - " + fs::path(input).filename().string();
    ASSERT_TRUE(fs::exists(Path("one/" + name))) << name;
    EXPECT_EQ(Slurp(Path("one/" + name)), Slurp(Path("two/" + name))) << name;
  }
  // The output formats follow the input names.
  auto kindOf = [&](const std::string& name) {
    const std::string bytes = Slurp(Path(name));
    return DetectImageKind({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  };
  EXPECT_EQ(kindOf("one/Quillory - in1.jpg"), ImageKind::Jpeg);
  EXPECT_EQ(kindOf("one/Quillory - in0.png"), ImageKind::Png);
}

TEST_F(BatchCommand, ADamagedFileIsReportedTheOthersAreWrittenAndExistingOnesKept) {
  auto inputs = MakeInputs();
  std::ofstream(Path("broken.png")) << "no picture";
  // The broken file is second in the list, so the inputs after it must still be converted.
  inputs.insert(inputs.begin() + 1, Path("broken.png"));
  fs::create_directories(Path("out"));
  // An output already present must be kept and counted, not replaced.
  std::ofstream(Path("out/Quillory - in0.png")) << "mine";
  const Result r = RunProgram(Args(Path("out"), inputs, {}));
  // The one failure makes the status 1, and the summary counts it.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("broken.png"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 failed"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(Path("out/Quillory - in0.png")), "mine");
  for (int i = 1; i < 5; ++i)
    EXPECT_TRUE(
        fs::exists(Path("out/Quillory - in" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"))));
  EXPECT_FALSE(fs::exists(Path("out/Quillory - broken.png")));
  // With --overwrite the existing output is replaced.
  EXPECT_EQ(RunProgram(Args(Path("out"), {inputs[0]}, {"--overwrite"})).status, 0);
  EXPECT_NE(Slurp(Path("out/Quillory - in0.png")), "mine");
}

// Two photos of the same name from two folders would write one output name: the first is
// converted, the second reported, with one job or two and with --overwrite (before, two jobs
// both wrote and one result silently replaced the other).
TEST_F(BatchCommand, OfTwoInputsWithTheSameNameTheSecondIsReportedNotWritten) {
  fs::create_directories(Path("a"));
  fs::create_directories(Path("b"));
  WritePngFile(Path("a/same.png"), test::PhotoFixture(30, 20));
  WritePngFile(Path("b/same.png"), test::PhotoFixture(40, 20));
  // Four runs into four folders: one or two jobs, with and without --overwrite.
  for (const char* jobs : {"1", "2"})
    for (bool overwrite : {false, true}) {
      const std::string out = Path(std::string("out") + jobs + (overwrite ? "o" : ""));
      std::vector<std::string> extra = {"--jobs", jobs};
      if (overwrite) extra.push_back("--overwrite");
      const Result r = RunProgram(Args(out, {Path("a/same.png"), Path("b/same.png")}, extra));
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(Path("b/same.png") + ": not converted"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("1 written, 0 kept (already there), 1 failed"), std::string::npos)
          << r.err;
      // The first input is the one converted: the output is 30 pixels wide like a/same.png, not
      // 40.
      EXPECT_EQ(ReadImageFile(out + "/Quillory - same.png").raster.Width(), 30);
    }
}

TEST_F(BatchCommand, ShardsTogetherConvertEveryFileOnce) {
  const auto inputs = MakeInputs();
  // Shards 1/3, 2/3 and 3/3 each convert only their own share of the same list.
  for (int k = 1; k <= 3; ++k)
    ASSERT_EQ(RunProgram(Args(Path("s" + std::to_string(k)), inputs,
                              {"--shard", std::to_string(k) + "/3"}))
                  .status,
              0);
  // A multiset, so a file written by two shards would be counted twice.
  std::multiset<std::string> all;
  for (int k = 1; k <= 3; ++k)
    for (const auto& e : fs::directory_iterator(Path("s" + std::to_string(k))))
      all.insert(e.path().filename().string());
  EXPECT_EQ(all.size(), inputs.size());
  for (const std::string& input : inputs)
    EXPECT_EQ(all.count("Quillory - " + fs::path(input).filename().string()), 1u);
  // Shard 4 of 3 and zero jobs are usage errors, as is a batch with no inputs.
  EXPECT_EQ(RunProgram(Args(Path("x"), inputs, {"--shard", "4/3"})).status, 2);
  EXPECT_EQ(RunProgram(Args(Path("x"), inputs, {"--jobs", "0"})).status, 2);
  EXPECT_EQ(RunProgram({"batch", "-o", Path("x")}).status, 2);
}

// A script: style 2, swap, style 0 with its first slider at 30.
std::string WriteTwoStyleScript(const std::string& path) {
  // Rows 1 to 3 of an otherwise empty script each hold a name, five slider fields and the step
  // number in the last field.
  Script script = Script::Empty();
  script.rows[1] = {"Pencil sketch 3", "", "", "", "", "", "2"};
  script.rows[2] = {"Swap left and right images", "", "", "", "", "", "110"};
  script.rows[3] = {"Pencil sketch 1", "30", "", "", "", "", "0"};
  SaveScriptFile(path, script);
  return path;
}

TEST_F(BatchCommand, AScriptRunsOnOnePictureAsTheModelRunsIt) {
  const std::string qls = WriteTwoStyleScript(Path("two.qls"));
  // The script command on one picture with seed 9.
  ASSERT_EQ(RunProgram({"script", qls, photo_, "-o", Path("out.png"), "--seed", "9"}).status, 0);
  RenderJob job;
  job.seed = 9;
  Raster expected;
  // RunScriptWithJob on the same steps, seed and decoded photo gives the expected picture; an
  // empty string means it reported no error.
  ASSERT_EQ(RunScriptWithJob(ScriptSteps(ReadScriptFile(qls), qls), job,
                             ReadImageFile(photo_).raster, expected),
            "");
  // Checksums of the two pictures are compared, not the file bytes.
  EXPECT_EQ(test::Checksum(ReadImageFile(Path("out.png")).raster), test::Checksum(expected));
}

TEST_F(BatchCommand, AScriptOverManyFilesGivesTheSameBytesWithOneJobOrTwo) {
  const std::string qls = WriteTwoStyleScript(Path("two.qls"));
  auto inputs = MakeInputs();
  std::ofstream(Path("broken.png")) << "no picture";
  // The broken file comes last, so the loop below skips it with i + 1 < size.
  inputs.push_back(Path("broken.png"));
  auto args = [&](const std::string& out, const char* jobs) {
    std::vector<std::string> a = {"script", qls, "--seed", "3", "-o", out, "--jobs", jobs};
    a.insert(a.end(), inputs.begin(), inputs.end());
    return a;
  };
  const Result one = RunProgram(args(Path("one"), "1"));
  const Result two = RunProgram(args(Path("two"), "2"));
  for (const Result& r : {one, two}) {
    // Both runs must fail with status 1, name the broken file and report five written and one
    // failed.
    EXPECT_EQ(r.status, 1) << "the damaged file fails the run";
    EXPECT_NE(r.err.find("broken.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("5 written, 0 kept (already there), 1 failed"), std::string::npos)
        << r.err;
  }
  for (std::size_t i = 0; i + 1 < inputs.size(); ++i) {
    const std::string name = "Quillory - " + fs::path(inputs[i]).filename().string();
    ASSERT_TRUE(fs::exists(Path("one/" + name))) << name;
    EXPECT_EQ(Slurp(Path("one/" + name)), Slurp(Path("two/" + name))) << name;
  }
}

TEST_F(BatchCommand, ADamagedScriptOrAStyleOptionIsRefusedBeforeAnyPicture) {
  // A script whose third line is 300 "x" characters must be refused with the file and a line
  // number named, before any picture is written.
  std::ofstream(Path("bad.qls"), std::ios::binary) << "7\r\n50\r\n" << std::string(300, 'x');
  Result r = RunProgram({"script", Path("bad.qls"), photo_, "-o", Path("out.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(Path("bad.qls") + ", line "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Path("out.png")));
  // A missing script is named, and the output folder is not even created.
  r = RunProgram({"script", Path("missing.qls"), "-o", Path("out"), photo_});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.qls"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(Path("out")));
  const std::string qls = WriteTwoStyleScript(Path("two.qls"));
  // Usage errors: no script at all, -o in the script's place, --style, --params-file, two pictures
  // with one output file, no pictures, and --jobs with a single picture.
  for (const std::vector<std::string>& usage :
       {std::vector<std::string>{"script"},
        {"script", "-o", Path("out"), photo_},
        {"script", qls, photo_, "-o", Path("o.png"), "--style", "3"},
        {"script", qls, "-o", Path("out"), "--params-file", qls, photo_},
        {"script", qls, photo_, photo_, "-o", Path("o.png")},
        {"script", qls, "-o", Path("out")},
        {"script", qls, photo_, "-o", Path("o.png"), "--jobs", "2"}}) {
    r = RunProgram(usage);
    EXPECT_EQ(r.status, 2) << usage.back() << ": " << r.err;
  }
}

}  // namespace
}  // namespace qy
