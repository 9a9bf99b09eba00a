#pragma once
// The options of the headless commands, each declared once: its names, the form of its value,
// its ranges and default, its help line, the commands that take it and how it sets the parsed
// arguments. The parser, `--help` and the manual page's option sections are all written from
// this table, so an option is added, or its range changed, in one place. Qt-free.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/model/value_range.h"

namespace qy {

struct RenderArguments;

// The forms of command line that take options; an option names the forms that take it.
enum CommandForm : unsigned {
  kRenderCommand = 1,     // render INPUT -o OUTPUT
  kBatchCommand = 2,      // batch -o OUTDIR FILE...
  kScriptOnePicture = 4,  // script SCRIPT.qls INPUT -o OUTPUT
  kScriptManyFiles = 8,   // script SCRIPT.qls -o OUTDIR FILE...
};

// The sections of the help and of the manual page.
enum class OptionSection { Render, Batch };

// How an option's value is read before it is applied.
enum class ValueForm {
  Flag,     // no value
  Numbers,  // `count` comma-separated whole numbers, number k within ranges[k]
  Word,     // one of `words`
  Text,     // any text but the empty one
  AnyText,  // any text, the empty one too
  Custom,   // read by `apply` itself
};

// A word an option takes, and the number it stands for.
struct OptionWord {
  std::string word;
  int value = 0;
  bool alias = false;  // accepted, but not listed in the help
};

// A value as the parser read it for `apply`.
struct OptionValue {
  std::string text;
  std::array<int, 5> numbers{};  // ValueForm::Numbers, or the word's number
};

struct CliOption {
  std::string name;   // "--margin"
  std::string alias;  // "-o", or empty
  // The value as the help shows it ("N", "R,G,B"); empty for a flag.
  std::string value;
  ValueForm form = ValueForm::Flag;
  int count = 1;  // of ValueForm::Numbers
  // The ranges of the numbers; `{range}` in the help stands for the first, `{range2}` to
  // `{range5}` for the others (a range may be listed for the help only, as the coloured
  // frames' pictures are).
  std::vector<ValueRange> ranges;
  std::vector<OptionWord> words;
  // Shown as "(default ...)" after the help, or where the help says `{default}`; may be empty.
  std::string defaultText;
  // One line, lower case, without a full stop: the manual page makes it a sentence.
  std::string help;
  unsigned commands = 0;  // CommandForm bits
  OptionSection section = OptionSection::Render;
  // Sets the parsed arguments; returns the usage error of a value it reads itself
  // (ValueForm::Custom), otherwise nothing.
  std::optional<std::string> (*apply)(const OptionValue& value, RenderArguments& out) = nullptr;
};

// Every option, in the order of the help.
const std::vector<CliOption>& CliOptions();

// The option of this name (or alias) that `form` takes; nullptr when there is none, and then
// `*known` tells whether another form takes one of that name.
const CliOption* FindOption(std::string_view name, CommandForm form, bool* known = nullptr);

// The command as a usage error names it ("render", "script on one picture").
std::string CommandFormName(CommandForm form);

// Reads `text` as the value of `option`; the usage error, naming the option and what it takes,
// or nothing.
std::optional<std::string> ReadOptionValue(const CliOption& option, const std::string& text,
                                           OptionValue& value);

// What the option's value must be, as a usage error says it ("a number 0..1000").
std::string ValueNeeded(const CliOption& option);

// `text` wrapped at `width` columns, its first line starting at column `firstColumn` and the
// others indented by `indent`; a quoted text is never broken. Each line ends in a newline.
std::string WrapText(const std::string& text, std::size_t width, std::size_t indent = 0,
                     std::size_t firstColumn = 0);

// The options of a section as `--help` lists them: names and value in a column, the help
// beside it, wrapped.
std::string OptionsHelp(OptionSection section);

// The options of a section as the paragraphs of a manual page (roff: .TP entries).
std::string OptionsManual(OptionSection section);

// The options that the render command takes and `form` does not, as a list for prose
// ("--sample, --style and --max").
std::string OptionsNotTaken(CommandForm form);

}  // namespace qy
