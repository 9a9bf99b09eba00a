/*
 * Builds the one table of command-line options that the headless commands share, and derives
 * lookup, value parsing, error texts, --help text and man page text from it. Each CliOption holds
 * its names, a bitmask of the command forms that take it, a value form with its ranges or words,
 * and an apply function that writes the read value into RenderArguments. The argument parser calls
 * FindOption, then ReadOptionValue, then apply. The help and manual writers fill the {range},
 * {rangeN} and {words} placeholders from the same ranges and words that validation uses, so the
 * texts follow the checks.
 */
#include "app/cli_options.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>

#include "app/cli_arguments.h"
#include "pipeline/batch/batch.h"
#include "pipeline/model/finishing_settings.h"
#include "pipeline/model/source_tools.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// Command forms are bits; FindOption tests an option's mask with `commands & form`.
constexpr unsigned kAllCommands =
    kRenderCommand | kBatchCommand | kScriptOnePicture | kScriptManyFiles;
// The commands that write one drawing to a file, and those that fill a folder.
constexpr unsigned kOneOutput = kRenderCommand | kScriptOnePicture;
constexpr unsigned kManyOutputs = kBatchCommand | kScriptManyFiles;
// The options that choose the style: a script's lines choose them instead.
constexpr unsigned kStyleChoosing = kRenderCommand | kBatchCommand;

// Style numbers here count from 0, while the STYLE of -silent counts from 1 to kUsedStyles.
constexpr ValueRange kStyleNumbers{0, kUsedStyles - 1};
constexpr ValueRange kTextureNumbers{0, 9};  // the tiles of the texture set
constexpr ValueRange kChannel{0, 255};
constexpr ValueRange kAnyNumber{INT_MIN, INT_MAX};
constexpr ValueRange kJobs{1, 256};
// The free text position: the scroll bars' values, kept within the drawing when it is drawn.
constexpr ValueRange kTextPlace{0, 2 * kMaxRowPixels};

// "a, b or c"
std::string Listed(const std::vector<std::string>& items, const char* last = " or ") {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
  return out;
}

std::vector<std::string> ListedWords(const CliOption& o) {
  std::vector<std::string> words;
  // Aliases such as "colored" are accepted but left out of help and error texts.
  for (const OptionWord& w : o.words)
    if (!w.alias) words.push_back(w.word);
  return words;
}

std::string Colour(TColor c) {
  return std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," +
         std::to_string(BlueOf(c));
}

// The styles whose slider has a MAX setting, as "15, 22 and 25".
std::string StylesWithMax() {
  std::vector<std::string> styles;
  for (const StyleEntry& s : StyleCatalogue())
    for (int n = 1; n <= 5; ++n)
      if (s.Param(n).maxOnDoubleClick) {
        styles.push_back(std::to_string(s.style));
        // The break lists a style once even when several of its sliders have a MAX setting.
        break;
      }
  return Listed(styles, " and ");
}

using Apply = std::optional<std::string> (*)(const OptionValue&, RenderArguments&);

// The builders layer on each other: Flag sets names, help, command mask and apply; Valued adds the
// value placeholder and form; Numbers adds ranges and count.
CliOption Flag(std::string name, std::string help, unsigned commands, Apply apply) {
  CliOption o;
  o.name = std::move(name);
  o.help = std::move(help);
  o.commands = commands;
  o.apply = apply;
  return o;
}

CliOption Valued(std::string name, std::string value, ValueForm form, std::string help,
                 unsigned commands, Apply apply) {
  CliOption o = Flag(std::move(name), std::move(help), commands, apply);
  o.value = std::move(value);
  o.form = form;
  return o;
}

CliOption Numbers(std::string name, std::string value, std::vector<ValueRange> ranges,
                  std::string help, unsigned commands, Apply apply, int count = 1) {
  CliOption o = Valued(std::move(name), std::move(value), ValueForm::Numbers, std::move(help),
                       commands, apply);
  o.ranges = std::move(ranges);
  o.count = count;
  return o;
}

// WithDefault and InSection take and return a copy, so they can wrap a builder call inline.
CliOption WithDefault(CliOption o, std::string defaultText) {
  o.defaultText = std::move(defaultText);
  return o;
}

CliOption InSection(CliOption o, OptionSection section) {
  o.section = section;
  return o;
}

// `count` comma-separated whole numbers, number k within ranges[k] (the last range for the
// numbers past the list); an empty item, as after a trailing comma, is an error.
bool ReadNumbers(const std::string& text, int count, const std::vector<ValueRange>& ranges,
                 std::array<int, 5>& out) {
  // For count 3, "1,2,3" fills out[0..2] and succeeds. "1,2," fails at the empty third item.
  // "1,2,3,4" fails on the fourth number, and "1,2" fails at the final n == count test.
  int n = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const auto number =
        ParseWholeNumber(text.substr(start, comma == std::string::npos ? comma : comma - start));
    // The n >= count test comes before the write, so no more than count entries of `out` are
    // filled.
    if (!number || n >= count) return false;
    // Past the end of `ranges` the last range repeats. For example, --params gives one range for
    // all five numbers, and --retouch gives one range per number.
    const ValueRange& range = ranges[std::min<std::size_t>(n, ranges.size() - 1)];
    if (!range.Holds(*number)) return false;
    out[static_cast<std::size_t>(n++)] = *number;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return n == count;
}

std::optional<std::string> ApplySeed(const OptionValue& v, RenderArguments& o) {
  // The seed is parsed as uint32 directly, since ParseWholeNumber reads int. "-1" fails because
  // unsigned from_chars takes no sign, and 4294967296 fails as out of range.
  std::uint32_t seed = 0;
  const char* end = v.text.data() + v.text.size();
  const auto parsed = std::from_chars(v.text.data(), end, seed);
  if (v.text.empty() || parsed.ec != std::errc() || parsed.ptr != end)
    return "--seed needs a number 0.." + std::to_string(UINT32_MAX);
  o.seed = seed;
  return std::nullopt;
}

// The anchor names of --text-position, in the order of the position list (from 1).
const std::vector<OptionWord>& AnchorWords() {
  // Values 1..9 follow the position list; 0 is kept for the free X,Y position. The vector is
  // static, so the references returned stay valid for the table's copies.
  static const std::vector<OptionWord> words{
      {"top-left", 1},    {"top-middle", 2},    {"top-right", 3},
      {"middle-left", 4}, {"center", 5},        {"middle-right", 6},
      {"bottom-left", 7}, {"bottom-middle", 8}, {"bottom-right", 9}};
  return words;
}

std::optional<std::string> ApplyTextPosition(const OptionValue& v, RenderArguments& o) {
  // Both fields are cleared so that a later --text-position fully replaces an earlier one; an
  // anchor after X,Y leaves no stale textPlace.
  o.textPosition.reset();
  o.textPlace.reset();
  for (const OptionWord& w : AnchorWords())
    if (v.text == w.word) o.textPosition = w.value;
  if (!o.textPosition) {
    std::array<int, 5> place{};
    // "100,250" gives place[0]=100 and place[1]=250, each checked against kTextPlace. A single
    // number or a third number fails.
    if (ReadNumbers(v.text, 2, {kTextPlace}, place)) {
      o.textPlace = std::array<int, 2>{place[0], place[1]};
      // Position 0 marks the free position, which no anchor word uses.
      o.textPosition = 0;
    }
  }
  if (!o.textPosition) {
    std::vector<std::string> words;
    for (const OptionWord& w : AnchorWords()) words.push_back(w.word);
    words.push_back("X,Y");
    return "--text-position is " + Listed(words);
  }
  return std::nullopt;
}

std::optional<std::string> ApplyResize(const OptionValue& v, RenderArguments& o) {
  SourceEdits& e = o.sourceEdits;
  // Both forms are cleared so that only the last --resize counts.
  e.resizePixels.reset();
  e.resizePercent.reset();
  const std::string& s = v.text;
  if (!s.empty() && s.back() == '%') {
    e.resizePercent = ParseWholeNumber(s.substr(0, s.size() - 1));
    // A bare "%" leaves an empty number, which ParseWholeNumber rejects.
    if (!e.resizePercent || *e.resizePercent < 1 || *e.resizePercent > kMaxResizePercent)
      return "--resize N% needs a percentage 1.." + std::to_string(kMaxResizePercent);
    return std::nullopt;
  }
  // "640x480" splits at the first 'x' into 640 and 480. An uppercase 'X' or a missing side such as
  // "x480" fails.
  const std::size_t x = s.find('x');
  const auto w = x != std::string::npos ? ParseWholeNumber(s.substr(0, x)) : std::nullopt;
  const auto h = x != std::string::npos ? ParseWholeNumber(s.substr(x + 1)) : std::nullopt;
  // Height is bounded here, but width gets its own check and message below.
  if (!w || !h || *w < 2 || *h < 2 || *h > 3 * kMaxRowPixels)
    return std::string("--resize needs WxH (at least 2x2) or N%");
  if (*w > kMaxRowPixels)
    return "--resize: a picture is at most " + std::to_string(kMaxRowPixels) + " pixels wide";
  e.resizePixels = std::array<int, 2>{*w, *h};
  return std::nullopt;
}

std::optional<std::string> ApplyShard(const OptionValue& v, RenderArguments& o) {
  // The result is stored before the check, so a failed K/N leaves `shard` empty.
  o.shard = ParseShard(v.text);
  if (!o.shard) return std::string("--shard needs K/N with 1 <= K <= N");
  return std::nullopt;
}

std::vector<CliOption> MakeOptions() {
  using V = const OptionValue&;
  using A = RenderArguments&;
  using R = std::optional<std::string>;
  // Default-constructed settings supply the defaults printed in help, so the help follows the
  // settings' starting values.
  const FrameSettings frame;
  const TextSettings text;
  std::vector<CliOption> options;
  // The order of add calls is the order of the options within each help and manual section.
  auto add = [&](CliOption o) { options.push_back(std::move(o)); };

  CliOption output =
      Valued("--output", "FILE", ValueForm::Text,
             "the drawing's file: .png or .bmp (lossless) or .jpg/.jpeg (quality 92)", kOneOutput,
             [](V v, A o) -> R {
               o.output = v.text;
               return {};
             });
  // FindOption matches either the name or this alias.
  output.alias = "-o";
  add(output);
  add(Flag("--sample", "draw the built-in sample picture instead of INPUT", kRenderCommand,
           [](V, A o) -> R {
             o.sample = true;
             return {};
           }));
  add(WithDefault(Numbers("--style", "N", {kStyleNumbers},
                          "the style number, {range}, as --help lists them", kStyleChoosing,
                          [](V v, A o) -> R {
                            o.style = v.numbers[0];
                            return {};
                          }),
                  "0, \"" + EnglishRowText(StyleCatalogue().front().row) + "\""));
  // The single kAnyNumber range admits any five ints; the clamping the help mentions does not
  // happen in this parser.
  add(Numbers(
      "--params", "P1,P2,P3,P4,P5", {kAnyNumber},
      "the five sliders of the style, clamped to their ranges; without it the style's defaults",
      kStyleChoosing,
      [](V v, A o) -> R {
        o.params = std::array<int, 5>{v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3],
                                      v.numbers[4]};
        return {};
      },
      5));
  add(Flag("--max",
           "the MAX setting of styles " + StylesWithMax() +
               " as a double-click on the slider's value gives it in the window: more strokes "
               "or trials; other styles refuse it",
           kStyleChoosing, [](V, A o) -> R {
             o.max = true;
             return {};
           }));
  add(Flag("--soften", "tick \"Soften edges\"", kAllCommands, [](V, A o) -> R {
    o.soften = true;
    return {};
  }));
  add(Numbers("--texture", "N", {kTextureNumbers}, "lay paper texture N ({range}) on the drawing",
              kAllCommands, [](V v, A o) -> R {
                o.texture = v.numbers[0];
                return {};
              }));
  CliOption strength =
      Valued("--texture-strength", "S", ValueForm::Word, "the strength of the texture: {words}",
             kAllCommands, [](V v, A o) -> R {
               // For Word options, ReadOptionValue has put the matched word's value into
               // numbers[0].
               o.strength = static_cast<TextureStrength>(v.numbers[0]);
               return {};
             });
  strength.words = {{"light", static_cast<int>(TextureStrength::Light)},
                    {"normal", static_cast<int>(TextureStrength::Normal)},
                    {"strong", static_cast<int>(TextureStrength::Strong)}};
  add(WithDefault(strength, "light"));
  // Custom forms get no check in ReadOptionValue; ApplySeed parses the text itself.
  add(Valued("--seed", "N", ValueForm::Custom,
             "start the random generator at N (a whole number from 0 to " +
                 std::to_string(UINT32_MAX) +
                 "), so that styles which draw random numbers repeat exactly",
             kAllCommands, ApplySeed));
  add(Valued("--params-file", "FILE.qly", ValueForm::Text,
             "the style and sliders of a saved parameter file", kStyleChoosing, [](V v, A o) -> R {
               o.paramsFile = v.text;
               return {};
             }));
  CliOption frameStyle = Valued("--frame", "STYLE", ValueForm::Word, "add a frame: {words}",
                                kAllCommands, [](V v, A o) -> R {
                                  o.frameStyle = v.numbers[0];
                                  return {};
                                });
  // The trailing true marks "colored" as an alias: it is read like "coloured" but not listed.
  frameStyle.words = {{"simple", kSimpleFrame},         {"lined", kLinedFrame},
                      {"realistic", kRealisticFrame},   {"coloured", kColoredFrame},
                      {"colored", kColoredFrame, true}, {"triptych", kTriptychFrame}};
  add(frameStyle);
  // The two ranges fill {range} and {range2} in the help; ParseCommandArguments checks the
  // coloured range once the frame style is known.
  add(Numbers("--frame-picture", "N", {kRealisticFrameNumbers, kColoredFrameNumbers},
              "the frame picture: {range} (realistic) or {range2} (coloured)", kAllCommands,
              [](V v, A o) -> R {
                o.framePicture = v.numbers[0];
                return {};
              }));
  add(WithDefault(Numbers("--margin", "N", {kMarginRange},
                          "the margin around the drawing in pixels, {range}", kAllCommands,
                          [](V v, A o) -> R {
                            o.margin = v.numbers[0];
                            return {};
                          }),
                  std::to_string(frame.margin)));
  add(WithDefault(
      Numbers("--panel-distance", "N", {kPanelDistanceRange},
              "the triptych's distance between its panels in pixels, {range}", kAllCommands,
              [](V v, A o) -> R {
                o.panelDistance = v.numbers[0];
                return {};
              }),
      std::to_string(frame.panelDistance)));
  add(WithDefault(
      Numbers(
          "--fill-color", "R,G,B", {kChannel}, "the margin's colour, each {range}", kAllCommands,
          [](V v, A o) -> R {
            // Each channel has already been checked against 0..255.
            o.fillColour = RGB(v.numbers[0], v.numbers[1], v.numbers[2]);
            return {};
          },
          3),
      Colour(frame.fillColour)));
  add(WithDefault(Numbers(
                      "--line-color", "R,G,B", {kChannel},
                      "the lined frame's line colour, each {range}", kAllCommands,
                      [](V v, A o) -> R {
                        o.lineColour = RGB(v.numbers[0], v.numbers[1], v.numbers[2]);
                        return {};
                      },
                      3),
                  Colour(frame.lineColour)));
  add(WithDefault(Numbers(
                      "--tint", "R,G,B", {kTintRange},
                      "the tint added to the coloured frame's picture, each {range}", kAllCommands,
                      [](V v, A o) -> R {
                        o.tint = std::array<int, 3>{v.numbers[0], v.numbers[1], v.numbers[2]};
                        return {};
                      },
                      3),
                  std::to_string(frame.tintRed) + "," + std::to_string(frame.tintGreen) + "," +
                      std::to_string(frame.tintBlue)));
  add(Valued("--text", "TEXT", ValueForm::AnyText,
             "write TEXT on the drawing (at the bottom right, white with a shadow; fonts come "
             "through Qt's offscreen platform, no display is needed)",
             kAllCommands, [](V v, A o) -> R {
               o.text = v.text;
               return {};
             }));
  CliOption position = Valued("--text-position", "P", ValueForm::Custom,
                              "where the text goes: {words}, or X,Y for a free position (kept "
                              "within the drawing)",
                              kAllCommands, ApplyTextPosition);
  // The words serve only the {words} help text; as a Custom option, ApplyTextPosition matches them
  // itself.
  position.words = AnchorWords();
  // text.position counts from 1, like AnchorWords' values, hence the -1 to index the vector.
  position.defaultText = AnchorWords()[static_cast<std::size_t>(text.position - 1)].word;
  add(position);
  add(Valued("--font", "FAMILY", ValueForm::Text, "the text's font family", kAllCommands,
             [](V v, A o) -> R {
               o.font = v.text;
               return {};
             }));
  add(WithDefault(Numbers("--font-size", "N", {kFontSizeRange},
                          "the text's size in points, {range}", kAllCommands,
                          [](V v, A o) -> R {
                            o.fontSize = v.numbers[0];
                            return {};
                          }),
                  std::to_string(text.font.size)));
  add(Flag("--bold", "bold text", kAllCommands, [](V, A o) -> R {
    o.bold = true;
    return {};
  }));
  add(Flag("--italic", "italic text", kAllCommands, [](V, A o) -> R {
    o.italic = true;
    return {};
  }));
  add(WithDefault(
      Numbers(
          "--text-color", "R,G,B", {kChannel}, "the text's colour, each {range}", kAllCommands,
          [](V v, A o) -> R {
            o.textColour = RGB(v.numbers[0], v.numbers[1], v.numbers[2]);
            return {};
          },
          3),
      Colour(text.colour)));
  add(Flag("--no-shadow", "no shadow under the text", kAllCommands, [](V, A o) -> R {
    o.noShadow = true;
    return {};
  }));
  CliOption resize = Valued("--resize", "WxH|N%", ValueForm::Custom,
                            "resize the picture first: to W x H pixels (at least 2, at most "
                            "three times its size), or to N percent ({range}) of its width with "
                            "the ratio kept, rounded as the resize window rounds",
                            kAllCommands, ApplyResize);
  // These ranges only fill the help's {range}; ApplyResize checks the percentage itself.
  resize.ranges = {{1, kMaxResizePercent}};
  add(resize);
  // One range per number; the help refers to the fourth and fifth as {range4} and {range5}.
  add(Numbers(
      "--retouch", "B,C,S,BLUR,SIMPLIFY",
      {kToneRange, kToneRange, kToneRange, kBlurSharpenRange, kSimplificationRange},
      "retouch the picture before the style (after --resize) as the retouch window does: "
      "brightness, contrast and saturation {range}, blur (below 0) or sharpen (above 0) "
      "{range4}, simplification by a median filter {range5}",
      kAllCommands,
      [](V v, A o) -> R {
        o.sourceEdits.retouch =
            RetouchSettings{v.numbers[0], v.numbers[1], v.numbers[2], v.numbers[3], v.numbers[4]};
        return {};
      },
      5));
  add(Flag("--no-auto-rotate",
           "open a JPEG as stored, not turned upright by the orientation its camera recorded "
           "(EXIF)",
           kAllCommands, [](V, A o) -> R {
             o.autoRotate = false;
             return {};
           }));
  add(Flag("--overwrite",
           "let OUTPUT be the input picture itself (refused otherwise, so that a typing slip "
           "never replaces the photo)",
           kOneOutput, [](V, A o) -> R {
             o.overwrite = true;
             return {};
           }));

  // This entry shares its name with the file --output but has a disjoint command mask. FindOption
  // returns the entry whose mask holds the form, and the same apply is reused.
  CliOption folder = Valued("--output", "OUTDIR", ValueForm::Text,
                            "the folder of the outputs (made when missing), each named "
                            "\"Quillory - \" + the input's file name: JPEG for .jpg/.jpeg, PNG "
                            "for .png, else BMP; of two inputs with the same file name only the "
                            "first is converted",
                            kManyOutputs, output.apply);
  folder.alias = "-o";
  add(InSection(folder, OptionSection::Batch));
  // The same name with a different meaning for folder outputs; both entries set `overwrite`.
  add(InSection(
      Flag("--overwrite", "replace outputs that exist (they are kept otherwise)", kManyOutputs,
           [](V, A o) -> R {
             o.overwrite = true;
             return {};
           }),
      OptionSection::Batch));
  add(InSection(Numbers("--jobs", "N", {kJobs},
                        "convert N files at a time, {range}; without it one per core", kManyOutputs,
                        [](V v, A o) -> R {
                          o.jobs = v.numbers[0];
                          return {};
                        }),
                OptionSection::Batch));
  add(InSection(Valued("--shard", "K/N", ValueForm::Custom,
                       "take every N-th file from the K-th, so that N machines given K = 1 to N "
                       "convert a collection together, each file once",
                       kManyOutputs, ApplyShard),
                OptionSection::Batch));
  return options;
}

std::string RangeText(ValueRange r, bool manual) {
  // The manual reads "1 to 256", while --help and error texts read "1..256".
  return std::to_string(r.min) + (manual ? " to " : "..") + std::to_string(r.max);
}

// The help line with its placeholders filled in and its default after it.
std::string ExpandedHelp(const CliOption& o, bool manual) {
  std::string help = o.help;
  const auto replace = [&](const std::string& key, const std::string& by) {
    // The search resumes after the inserted text, so a replacement is never rescanned.
    for (std::size_t at = help.find(key); at != std::string::npos; at = help.find(key, at))
      help.replace(at, key.size(), by), at += by.size();
  };
  // Range k fills "{range}" when k is 0 and "{range<k+1>}" otherwise, so --retouch's ranges[3]
  // goes into "{range4}".
  for (std::size_t k = o.ranges.size(); k-- > 0;)
    replace(k == 0 ? "{range}" : "{range" + std::to_string(k + 1) + "}",
            RangeText(o.ranges[k], manual));
  // With a word list, the default is marked inside it, as in "light (default), normal or strong";
  // otherwise it is appended at the end.
  if (help.find("{words}") != std::string::npos) {
    std::vector<std::string> words = ListedWords(o);
    for (std::string& w : words)
      if (w == o.defaultText) w += " (default)";
    replace("{words}", Listed(words));
  } else if (!o.defaultText.empty()) {
    help += " (default " + o.defaultText + ")";
  }
  return help;
}

std::string NamesAndValue(const CliOption& o) {
  // For example "-o, --output FILE"; a flag shows only its names.
  std::string names = o.alias.empty() ? o.name : o.alias + ", " + o.name;
  return o.value.empty() ? names : names + " " + o.value;
}

// Text in a man page: a backslash, the minus of an option or a number, and a line that would
// start with a control character are escaped.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Every '-' is escaped, including hyphens inside words, so roff prints a plain minus sign.
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // A leading '.' or '\'' would be read as a roff request, so \& is put before it.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

const std::vector<CliOption>& CliOptions() {
  // Built on the first call only. The vector lives to program end, so references and FindOption's
  // pointers into it stay valid.
  static const std::vector<CliOption> options = MakeOptions();
  return options;
}

// `known` turns true on any name match, even for another form. The loop goes on past such a match
// because the same name may appear in a later entry for this form, as --output and --overwrite do.
const CliOption* FindOption(std::string_view name, CommandForm form, bool* known) {
  if (known) *known = false;
  for (const CliOption& o : CliOptions()) {
    if (name != o.name && (o.alias.empty() || name != o.alias)) continue;
    if (known) *known = true;
    if (o.commands & form) return &o;
  }
  return nullptr;
}

std::string CommandFormName(CommandForm form) {
  switch (form) {
    case kRenderCommand:
      return "render";
    case kBatchCommand:
      return "batch";
    case kScriptOnePicture:
      return "script on one picture";
    case kScriptManyFiles:
      return "script on many files";
  }
  // Reached only by a value outside the enumerators.
  return "this command";
}

std::string ValueNeeded(const CliOption& o) {
  switch (o.form) {
    case ValueForm::Flag:
      return "no value";
    case ValueForm::Word:
      return Listed(ListedWords(o));
    case ValueForm::Text:
    case ValueForm::AnyText:
    case ValueForm::Custom:
      return o.value;
    case ValueForm::Numbers:
      break;
  }
  // For example, --margin gives "a number " plus its range.
  if (o.count == 1) return "a number " + RangeText(o.ranges[0], false);
  bool same = true;
  for (int k = 1; k < o.count; ++k) {
    // Ranges are clamped as ReadNumbers clamps them, so a single range counts as the same for
    // every number.
    const ValueRange& r = o.ranges[std::min<std::size_t>(k, o.ranges.size() - 1)];
    same = same && r.min == o.ranges[0].min && r.max == o.ranges[0].max;
  }
  // --params yields "P1,P2,P3,P4,P5: 5 comma-separated whole numbers".
  if (same && o.ranges[0].min == INT_MIN && o.ranges[0].max == INT_MAX)
    return o.value + ": " + std::to_string(o.count) + " comma-separated whole numbers";
  // For example, "R,G,B with each 0..255".
  if (same) return o.value + " with each " + RangeText(o.ranges[0], false);
  // Each number named by its place in the value: "B -100..100, C -100..100, ...".
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (int k = 0; k < o.count; ++k) {
    // For the last number the comma is npos, so substr takes the rest of the placeholder.
    const std::size_t comma = o.value.find(',', start);
    const ValueRange& r = o.ranges[std::min<std::size_t>(k, o.ranges.size() - 1)];
    parts.push_back(o.value.substr(start, comma - start) + " " + RangeText(r, false));
    start = comma + 1;
  }
  return o.value + " with " + Listed(parts, " and ");
}

std::optional<std::string> ReadOptionValue(const CliOption& o, const std::string& text,
                                           OptionValue& value) {
  // The text is always kept, because Text, AnyText and Custom options read value.text in apply.
  value.text = text;
  bool good = true;
  switch (o.form) {
    case ValueForm::Flag:
    // AnyText accepts an empty value (--text ""), while Text does not.
    case ValueForm::AnyText:
    case ValueForm::Custom:
      break;
    case ValueForm::Text:
      good = !text.empty();
      break;
    case ValueForm::Numbers:
      good = ReadNumbers(text, o.count, o.ranges, value.numbers);
      break;
    case ValueForm::Word:
      good = false;
      for (const OptionWord& w : o.words)
        if (text == w.word) good = true, value.numbers[0] = w.value;
      break;
  }
  if (good) return std::nullopt;
  // For example, "--frame is simple, lined, realistic, coloured or triptych", or "--jobs needs a
  // number 1..256".
  return o.name + (o.form == ValueForm::Word ? " is " : " needs ") + ValueNeeded(o);
}

std::string WrapText(const std::string& text, std::size_t width, std::size_t indent,
                     std::size_t firstColumn) {
  // The first line starts with firstColumn spaces, and later lines with indent spaces.
  std::string out, line(firstColumn, ' ');
  bool lineEmpty = true;
  for (std::size_t at = 0; at < text.size();) {
    // A word ends at a space outside double quotes, so that a quoted text stays on one line.
    std::size_t end = at;
    bool quoted = false;
    while (end < text.size() && (quoted || text[end] != ' ')) quoted ^= text[end++] == '"';
    const std::string word = text.substr(at, end - at);
    // A word is placed greedily. The !lineEmpty test puts an overlong word alone on a line instead
    // of breaking before it forever.
    if (!lineEmpty && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.assign(indent, ' ');
      lineEmpty = true;
    }
    line += (lineEmpty ? "" : " ") + word;
    lineEmpty = false;
    // Skips the space that ended the word; consecutive spaces give empty words.
    at = end + 1;
  }
  return out + line + "\n";
}

std::string OptionsHelp(OptionSection section) {
  constexpr std::size_t kColumn = 27, kWidth = 96;
  std::string out;
  for (const CliOption& o : CliOptions()) {
    if (o.section != section) continue;
    std::string names = "  " + NamesAndValue(o);
    // Names too long for the 27-column slot go on their own line, and the help starts on the next
    // line at column 27.
    if (names.size() + 1 > kColumn) {
      out += names + "\n";
      names.clear();
    }
    names.resize(kColumn, ' ');
    // WrapText's first line starts with kColumn spaces; substr drops them because `names` is
    // already padded to that column.
    out += names + WrapText(ExpandedHelp(o, false), kWidth, kColumn, kColumn).substr(kColumn);
  }
  return out;
}

std::string OptionsManual(OptionSection section) {
  std::string out;
  for (const CliOption& o : CliOptions()) {
    if (o.section != section) continue;
    const std::string names = Roff(o.alias.empty() ? o.name : o.alias + ", " + o.name);
    // Each option is a .TP paragraph: .B sets the names in bold, and .BI alternates bold names
    // with an italic value.
    out += ".TP\n";
    out += o.value.empty() ? ".B " + names + "\n"
                           : ".BI \"" + names + "\" \" " + Roff(o.value) + "\"\n";
    std::string sentence = ExpandedHelp(o, true);
    // Every table entry has non-empty help, so sentence[0] exists.
    sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    out += Roff(sentence) + ".\n";
  }
  return out;
}

std::string OptionsNotTaken(CommandForm form) {
  std::vector<std::string> names;
  for (const CliOption& o : CliOptions())
    if ((o.commands & kRenderCommand) && !FindOption(o.name, form)) names.push_back(o.name);
  return Listed(names, " and ");
}

}  // namespace qy
