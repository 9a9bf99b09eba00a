// The option table of the headless commands: every ranged option takes the ends of its range
// and refuses a value past them with a message naming the option and the range; each command
// takes exactly the options the table gives it; the help shows each option's range.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/cli_arguments.h"
#include "app/cli_options.h"
#include "pipeline/model/finishing_settings.h"

namespace qy {
namespace {

// A well-formed command line of `form` with `extra` among its options.
std::vector<std::string> CommandLine(CommandForm form, const std::vector<std::string>& extra) {
  std::vector<std::string> args;
  switch (form) {
    case kRenderCommand:
      args = {"render", "in.png", "-o", "out.png"};
      break;
    case kBatchCommand:
      args = {"batch", "-o", "folder", "in.png"};
      break;
    case kScriptOnePicture:
      args = {"s.qls", "in.png", "-o", "out.png"};
      break;
    case kScriptManyFiles:
      args = {"s.qls", "-o", "folder", "in.png"};
      break;
  }
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// A form that takes the option.
CommandForm FormTaking(const CliOption& o) {
  for (CommandForm form : {kRenderCommand, kBatchCommand, kScriptOnePicture, kScriptManyFiles})
    if (o.commands & form) return form;
  return kRenderCommand;
}

// The option's numbers all at one value, as "v,v,v".
std::string Repeated(int value, int count) {
  std::string s = std::to_string(value);
  for (int k = 1; k < count; ++k) {
    s += ',';
    s += std::to_string(value);
  }
  return s;
}

bool Ranged(const CliOption& o) {
  return o.form == ValueForm::Numbers &&
         !(o.ranges[0].min == INT_MIN && o.ranges[0].max == INT_MAX);
}

TEST(OptionTable, EveryRangedOptionTakesItsEndsAndRefusesValuesPastThemNamingTheRange) {
  int ranged = 0;
  for (const CliOption& o : CliOptions()) {
    if (!Ranged(o)) continue;
    ++ranged;
    SCOPED_TRACE(o.name);
    const CommandForm form = FormTaking(o);
    // Each number at its own range's ends.
    for (bool atMax : {false, true}) {
      std::string value;
      for (int k = 0; k < o.count; ++k) {
        const ValueRange& r = o.ranges[std::min<std::size_t>(k, o.ranges.size() - 1)];
        if (k > 0) value += ',';
        value += std::to_string(atMax ? r.max : r.min);
      }
      RenderArguments parsed;
      EXPECT_EQ(ParseCommandArguments(CommandLine(form, {o.name, value}), parsed, form),
                std::nullopt)
          << value;
    }
    const ValueRange& first = o.ranges[0];
    for (int outside : {first.min - 1, first.max + 1}) {
      RenderArguments parsed;
      const auto error = ParseCommandArguments(
          CommandLine(form, {o.name, Repeated(outside, o.count)}), parsed, form);
      ASSERT_TRUE(error.has_value()) << outside;
      EXPECT_NE(error->find(o.name), std::string::npos) << *error;
      const std::string range = std::to_string(first.min) + ".." + std::to_string(first.max);
      EXPECT_NE(error->find(range), std::string::npos) << *error;
    }
    // A missing value names the option too.
    RenderArguments parsed;
    std::vector<std::string> args = CommandLine(form, {});
    args.push_back(o.name);
    const auto missing = ParseCommandArguments(args, parsed, form);
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find(o.name), std::string::npos) << *missing;
  }
  EXPECT_GE(ranged, 10) << "the table lost its ranged options";
}

TEST(OptionTable, TheMarginRangeIsTheFrameModelsRange) {
  // The frame window, the clamp and the command line share one range.
  RenderArguments parsed;
  EXPECT_EQ(ParseCommandArguments(
                CommandLine(kRenderCommand, {"--margin", std::to_string(kMarginRange.max)}), parsed,
                kRenderCommand),
            std::nullopt);
  EXPECT_EQ(parsed.margin, kMarginRange.max);
  FrameSettings frame;
  frame.margin = kMarginRange.max + 1;
  frame.Clamp();
  EXPECT_EQ(frame.margin, kMarginRange.max);
}

TEST(OptionTable, EachCommandTakesTheOptionsTheTableGivesIt) {
  struct Case {
    CommandForm form;
    std::vector<std::string> extra;
    const char* error;  // a part of the usage error, or nullptr when it is taken
  };
  const Case cases[] = {
      {kRenderCommand, {"--style", "3", "--params", "1,2,3,4,5", "--max"}, nullptr},
      {kBatchCommand, {"--style", "3", "--jobs", "2", "--shard", "1/2"}, nullptr},
      {kScriptManyFiles, {"--jobs", "2", "--frame", "lined", "--soften"}, nullptr},
      {kScriptOnePicture, {"--text", "", "--retouch", "0,0,0,0,0"}, nullptr},
      {kRenderCommand, {"--jobs", "2"}, "--jobs is not an option of render"},
      {kRenderCommand, {"--shard", "1/2"}, "--shard is not an option of render"},
      {kBatchCommand, {"--sample"}, "--sample is not an option of batch"},
      {kScriptOnePicture, {"--style", "3"}, "--style is not an option of script"},
      {kScriptOnePicture, {"--jobs", "2"}, "--jobs is not an option of script"},
      {kScriptManyFiles, {"--params-file", "a.qly"}, "--params-file is not an option of script"},
      {kScriptManyFiles, {"--max"}, "--max is not an option of script"},
      {kRenderCommand, {"--no-such-option"}, "unknown option --no-such-option"},
      {kRenderCommand, {"--frame", "round"}, "--frame is simple, lined"},
      {kRenderCommand, {"--params", "1,2,3,4"}, "--params needs P1,P2,P3,P4,P5"},
      {kRenderCommand, {"--retouch", "0,0,0,6,0"}, "BLUR -5..5"},
      {kRenderCommand, {"--frame", "coloured", "--frame-picture", "6"}, "1..5"},
      {kRenderCommand, {"--font", ""}, "--font needs FAMILY"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> args = CommandLine(c.form, c.extra);
    SCOPED_TRACE(CommandFormName(c.form) + ": " + c.extra[0]);
    RenderArguments parsed;
    const auto error = ParseCommandArguments(args, parsed, c.form);
    if (!c.error) {
      EXPECT_EQ(error, std::nullopt);
      continue;
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(c.error), std::string::npos) << *error;
  }
  // -o names the output file of a render and the output folder of a batch.
  RenderArguments render, batch;
  ASSERT_EQ(ParseCommandArguments(CommandLine(kRenderCommand, {}), render, kRenderCommand),
            std::nullopt);
  ASSERT_EQ(ParseCommandArguments(CommandLine(kBatchCommand, {"b.png"}), batch, kBatchCommand),
            std::nullopt);
  EXPECT_EQ(render.output, "out.png");
  EXPECT_EQ(batch.output, "folder");
  EXPECT_EQ(batch.inputs, (std::vector<std::string>{"in.png", "b.png"}));
}

// The lines of the help that belong to one option: its own line and the indented ones after it.
std::string HelpOf(const CliOption& o) {
  const std::string help = OptionsHelp(o.section);
  // Appended piece by piece: GCC 12 warns (-Wrestrict) about the inlined operator+ here.
  std::string line = "  ";
  if (!o.alias.empty()) line += o.alias + ", ";
  line += o.name;
  if (!o.value.empty()) line += " " + o.value;
  const std::size_t start = help.find(line);
  if (start == std::string::npos) return {};
  std::size_t end = help.find("\n  -", start);
  return help.substr(start, end == std::string::npos ? end : end - start);
}

TEST(OptionTable, TheHelpShowsEveryOptionWithItsRangesAndDefault) {
  for (const CliOption& o : CliOptions()) {
    SCOPED_TRACE(o.name);
    const std::string help = HelpOf(o);
    ASSERT_FALSE(help.empty()) << "not in the help";
    // The help as one line: each line break and the indentation after it read as one space.
    std::string flat;
    for (std::size_t i = 0; i < help.size(); ++i) {
      if (help[i] != '\n') {
        flat += help[i];
        continue;
      }
      flat += ' ';
      while (i + 1 < help.size() && help[i + 1] == ' ') ++i;
    }
    EXPECT_EQ(flat.find('{'), std::string::npos) << flat;  // every placeholder filled in
    if (Ranged(o)) {
      for (const ValueRange& r : o.ranges) {
        EXPECT_NE(flat.find(std::to_string(r.min) + ".." + std::to_string(r.max)),
                  std::string::npos)
            << flat;
      }
    }
    if (!o.defaultText.empty()) {
      EXPECT_NE(flat.find(o.defaultText), std::string::npos) << flat;
    }
    for (std::size_t at = 0, next; at < help.size(); at = next + 1) {
      next = help.find('\n', at);
      if (next == std::string::npos) next = help.size();
      EXPECT_LE(next - at, 96u) << help.substr(at, next - at);
    }
  }
  // The manual page's entries name the same options.
  const std::string manual =
      OptionsManual(OptionSection::Render) + OptionsManual(OptionSection::Batch);
  EXPECT_NE(manual.find(".BI \"\\-\\-margin\" \" N\"\nThe margin around the drawing in pixels, "
                        "0 to 1000 (default 150).\n"),
            std::string::npos)
      << manual;
}

TEST(OptionTable, WrappedTextKeepsQuotedTextsWhole) {
  EXPECT_EQ(WrapText("one two three four", 9), "one two\nthree\nfour\n");
  EXPECT_EQ(WrapText("named \"Quillory - \" + name", 12, 2),
            "named\n  \"Quillory - \"\n  + name\n");
  EXPECT_EQ(WrapText("a b", 10, 4, 4), "    a b\n");
}

}  // namespace
}  // namespace qy
