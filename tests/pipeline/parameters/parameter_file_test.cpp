/*
 * Checks the parameter file format. FormatParameterFile writes a bracketed header and five values
 * for each style, with CR LF line ends, then one list-row line. ParseParameterFile reads that text
 * back and reports a bad line by file name and 1-based line number. SaveParameterFile and
 * LoadParameterFile move a ParametersModel to and from disk. The ParameterFiles fixture gives each
 * disk test its own fresh temporary folder and removes it afterwards; the format-only tests do not
 * use it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pipeline/parameters/parameter_file.h"

namespace qy {
namespace {

namespace fs = std::filesystem;

class ParameterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test name, so each fixture test writes
    // to its own folder.
    dir = fs::temp_directory_path() /
          ("quillory-params-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes anything left behind by an earlier run that stopped before TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    // Binary mode writes CR LF pairs exactly as given, with no newline translation, so the test
    // controls the bytes the parser sees.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // Reads the whole file in binary, so saved bytes can be compared one for one with
    // FormatParameterFile output.
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
};

TEST(ParameterFileFormat, FreshStartFile) {
  const ParametersModel model;
  const std::string text = FormatParameterFile(ParameterSetOf(model));
  EXPECT_EQ(text.rfind("[0]\r\n25\r\n100\r\n80\r\n160\r\n25\r\n[1]\r\n7\r\n127\r\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("[25]\r\n150\r\n128\r\n10\r\n25\r\n170\r\n1\r\n"));
  // 26 sections (styles 0..25), each a header and five values, make 156 lines; the final list-row
  // line makes 157, and every line ends in CR LF.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 157);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 157);
}

TEST(ParameterFileFormat, ExtensionRule) {
  EXPECT_EQ(WithParameterExtension("mine"), "mine.qly");
  EXPECT_EQ(WithParameterExtension("mine.qly"), "mine.qly");
  // The extension check is case sensitive: an upper-case ".QLY" does not count, so ".qly" is still
  // added.
  EXPECT_EQ(WithParameterExtension("mine.QLY"), "mine.QLY.qly");
  EXPECT_EQ(WithParameterExtension("qly"), "qly.qly");
  // Only the end of the whole string is tested, so a folder name containing .qly does not stop the
  // extension being added.
  EXPECT_EQ(WithParameterExtension("a/b.qly/c"), "a/b.qly/c.qly");
}

TEST(ParameterFileFormat, ShortFilesRepeatTheirLastLine) {
  // The file has only one value line, so every missing line repeats "3", header lines included;
  // all 26 x 5 values and the row read 3.
  const ParameterSet set = ParseParameterFile("[0]\r\n3\r\n", "short.qly");
  for (const auto& style : set.params)
    for (int v : style) EXPECT_EQ(v, 3);
  EXPECT_EQ(set.row, 3);
  // An empty file reads as zeros and row 0; LF line ends and blanks around numbers are read.
  const ParameterSet empty = ParseParameterFile("", "empty.qly");
  EXPECT_EQ(empty.params[25][4], 0);
  EXPECT_EQ(empty.row, 0);
  const ParameterSet lf = ParseParameterFile("[0]\n-7\n +12\n9 \n", "lf.qly");
  EXPECT_EQ(lf.params[0][0], -7);
  EXPECT_EQ(lf.params[0][1], 12);
  EXPECT_EQ(lf.params[0][2], 9);
  EXPECT_EQ(lf.params[1][0], 9);  // the header of style 1 read "9 ", its first value too
  EXPECT_EQ(lf.row, 9);
}

TEST(ParameterFileFormat, BadLinesAreNamed) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"[0]\r\n25\r\nabc\r\n", "x.qly, line 3: \"abc\" is not a whole number"},
      {"[0]\r\n25\r\n\r\n4\r\n", "x.qly, line 3: \"\" is not a whole number"},
      {"[0]\r\n2147483648\r\n", "x.qly, line 2: \"2147483648\" is not a whole number"},
      {"[0]\r\n1.5\r\n", "x.qly, line 2: \"1.5\" is not a whole number"},
      {"[0]", "x.qly, line 1: \"[0]\" is not a whole number"},
      {"[0]\r\n32\r\n", "x.qly, line 2: the list row 32 is outside 0..31"},
      {"[0]\r\n-1\r\n", "x.qly, line 2: the list row -1 is outside 0..31"},
      // A long bad line is quoted with its first 80 characters, never cut inside a character.
      {"[0]\r\n" + std::string(100000, '7') + "x\r\n",
       "x.qly, line 2: \"" + std::string(80, '7') + "...\" is not a whole number"},
      {"[0]\r\n" + std::string(79, '1') + "\xC3\xA9\xC3\xA9\r\n",
       "x.qly, line 2: \"" + std::string(79, '1') + "...\" is not a whole number"},
      {"[0]\r\n" + std::string(80, 'a') + "\r\n",
       "x.qly, line 2: \"" + std::string(80, 'a') + "\" is not a whole number"},
  };
  // A parse that does not throw is reported with the message that was expected.
  for (const Case& c : cases) {
    try {
      ParseParameterFile(c.text, "x.qly");
      ADD_FAILURE() << c.message;
    } catch (const ParameterFileError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // The lowest int is accepted, while 2147483648, one above the highest int, is rejected in the
  // cases above.
  EXPECT_EQ(ParseParameterFile("[0]\r\n-2147483648\r\n0\r\n", "x").params[0][0], -2147483648);
}

TEST_F(ParameterFiles, RoundTrip) {
  ParametersModel model;
  model.ChooseRow(13, true);  // Painting 3
  model.MoveSlider(1, 77);
  model.currentParams[20] = {1, 2, 3, 4, 5};
  // SaveParameterFile appends .qly to the name and returns the path it actually wrote.
  const std::string written = SaveParameterFile((dir / "mine").string(), model);
  EXPECT_EQ(written, (dir / "mine.qly").string());
  EXPECT_TRUE(fs::exists(written));

  ParametersModel loaded;
  LoadParameterFile(written, loaded);
  EXPECT_EQ(loaded.currentParams, model.currentParams);
  EXPECT_EQ(loaded.selectedRow, 13);
  // Row 13 maps to style 6, so loading restores both the row and the style it selects.
  EXPECT_EQ(loaded.styleNumber, 6);
  EXPECT_EQ(loaded.Param(1), 77);
  // Saving again gives the same bytes.
  EXPECT_EQ(Read(SaveParameterFile(written, loaded)), FormatParameterFile(ParameterSetOf(model)));
}

TEST_F(ParameterFiles, LoadingSelectsTheRowEvenForTheMergeStyle) {
  std::string text = FormatParameterFile(ParameterSetOf(ParametersModel()));
  // The last three bytes are the fresh row "1" and its CR LF; here they become row 29.
  text.replace(text.size() - 3, 3, "29\r\n");
  ParametersModel model;
  LoadParameterFile(Write("merge.qly", text), model);
  // ChooseRow(29, false) can move the selection to row 31, but loading keeps row 29 and selects
  // style 13.
  EXPECT_EQ(model.selectedRow, 29);
  EXPECT_EQ(model.styleNumber, 13);
}

TEST_F(ParameterFiles, ValuesAreClampedOnlyWhenShown) {
  ParameterSet set;
  // Every style holds values outside the slider ranges; row 1 makes style 0 the one shown.
  for (auto& style : set.params) style = {300, -5, 300, 300, 300};
  set.row = 1;
  ParametersModel model;
  LoadParameterFile(Write("big.qly", FormatParameterFile(set)), model);
  EXPECT_EQ(model.Param(1), 255);
  EXPECT_EQ(model.Param(2), 0);
  EXPECT_EQ(model.Param(3), 100);
  EXPECT_EQ(model.currentParams[0][2], 100);  // the style shown stores the clamped values
  EXPECT_EQ(model.currentParams[5][2], 300);  // the others keep what was read
}

TEST_F(ParameterFiles, ABadFileChangesNothing) {
  ParametersModel model;
  model.ChooseRow(20, true);
  const ParametersModel::ParamTable before = model.currentParams;
  // The fifth line, "four", is not a number, so none of the values read before it may reach the
  // model.
  const std::string path = Write("bad.qly", "[0]\r\n1\r\n2\r\n3\r\nfour\r\n5\r\n");
  try {
    LoadParameterFile(path, model);
    ADD_FAILURE();
  } catch (const ParameterFileError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.qly, line 5"), std::string::npos) << e.what();
  }
  EXPECT_EQ(model.currentParams, before);
  // Row 20 and its style 10 stay as ChooseRow set them before the failed load.
  EXPECT_EQ(model.selectedRow, 20);
  EXPECT_EQ(model.styleNumber, 10);

  try {
    LoadParameterFile((dir / "missing.qly").string(), model);
    ADD_FAILURE();
  } catch (const ParameterFileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("File not found", 0), 0u) << e.what();
  }
}

TEST_F(ParameterFiles, SaveErrorsNameTheFile) {
  const ParametersModel model;
  // The folder does not exist, so the save fails, and the message shows the name with .qly already
  // added.
  const std::string path = (dir / "no-such-folder" / "p").string();
  try {
    SaveParameterFile(path, model);
    ADD_FAILURE();
  } catch (const ParameterFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path + ".qly"), std::string::npos) << e.what();
  }
  // A folder in the way stays a folder.
  fs::create_directory(dir / "taken.qly");
  // A directory at the target name makes the save throw instead of replacing the directory.
  EXPECT_THROW(SaveParameterFile((dir / "taken").string(), model), ParameterFileError);
  EXPECT_TRUE(fs::is_directory(dir / "taken.qly"));
}

}  // namespace
}  // namespace qy
