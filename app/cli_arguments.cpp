/*
 * Turns the argument lists of the headless commands into a RenderArguments record or a usage
 * error, before any rendering starts. ParseCommandArguments makes a single pass over the
 * arguments. It hands each option name to the option table in this order: FindOption, then
 * ReadOptionValue, then the option's apply function. Everything else it collects as input
 * pictures. After the pass it checks the rules that span options and the required inputs and
 * outputs of each command form. CheckSilentArguments only validates the positional `-silent` form
 * and fills nothing.
 */
#include "app/cli_arguments.h"

#include <charconv>
#include <climits>

#include "app/cli_options.h"
#include "pipeline/model/finishing_settings.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

// std::from_chars rejects a leading '+' or space, and reports out-of-range values such as
// "2147483648" through ec. The p != end test rejects trailing text, so "12a" gives nothing.
std::optional<int> ParseWholeNumber(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::optional<std::string> ParseCommandArguments(const std::vector<std::string>& args,
                                                 RenderArguments& o, CommandForm form) {
  using Error = std::optional<std::string>;
  // Batch and many-file scripts gather every plain argument into `inputs`; the other forms take
  // exactly one `input`.
  const bool manyFiles = form == kBatchCommand || form == kScriptManyFiles;
  // Starts at 1 because args[0] is the command word.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Any argument starting with '-' is treated as an option, so a lone "-" ends in "unknown
    // option -".
    if (!a.empty() && a[0] == '-') {
      bool known = false;
      const CliOption* option = FindOption(a, form, &known);
      // `known` tells an option that exists only for other forms apart from a name no form takes.
      if (!option && known) return Error(a + " is not an option of " + CommandFormName(form));
      if (!option) return Error("unknown option " + a);
      OptionValue value;
      if (option->form != ValueForm::Flag) {
        if (i + 1 >= args.size()) return Error(a + " needs " + ValueNeeded(*option));
        // The ++i consumes the value even when it starts with '-', so "--params -1,0,0,0,0" reads
        // -1 as a number and not as an option.
        if (auto bad = ReadOptionValue(*option, args[++i], value)) return bad;
      }
      // Flags reach apply too, with an empty OptionValue.
      if (auto bad = option->apply(value, o)) return bad;
    } else if (a.empty()) {
      return Error("an empty argument is no picture");
    } else if (manyFiles) {
      o.inputs.push_back(a);
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return Error("more than one input picture");
    }
  }
  // Checked after the loop because --frame and --frame-picture may come in either order.
  if (o.framePicture && o.frameStyle == kColoredFrame &&
      !kColoredFrameNumbers.Holds(*o.framePicture))
    return Error("--frame-picture needs a number " + std::to_string(kColoredFrameNumbers.min) +
                 ".." + std::to_string(kColoredFrameNumbers.max) + " for coloured frames");
  const std::string command = form == kBatchCommand    ? "batch"
                              : form == kRenderCommand ? "render"
                                                       : "script";
  if (manyFiles) {
    if (o.inputs.empty()) return Error(command + " needs at least one input picture");
    if (o.output.empty()) return Error(command + " needs an output folder (-o)");
    return std::nullopt;
  }
  // Exactly one of INPUT and --sample is required. No input and no sample gives true == true, and
  // an input plus --sample gives false == false; both are errors.
  if (o.input.empty() == !o.sample) {
    return Error(form == kRenderCommand ? "render needs one input picture (or --sample)"
                                        : "script needs one input picture");
  }
  if (o.output.empty()) return Error(command + " needs an output file (-o)");
  return std::nullopt;
}

std::optional<std::string> CheckSilentArguments(const std::vector<std::string>& args) {
  using Error = std::optional<std::string>;
  // Positions are 1-based, with arg(1) being "-silent". A position past the end reads as an empty
  // string, so missing trailing arguments count as empty.
  auto arg = [&](std::size_t n) -> std::string {
    return n - 1 < args.size() ? args[n - 1] : std::string();
  };
  const auto numberIn = [&](std::size_t n, int lo, int hi) {
    const auto v = ParseWholeNumber(arg(n));
    // An empty argument passes, because every argument after OUTPUT may be left out.
    return arg(n).empty() || (v && *v >= lo && *v <= hi);
  };
  // Thirteen entries are "-silent" plus the twelve positional arguments.
  if (args.size() > 13) return Error("-silent takes at most 12 arguments");
  if (arg(2).empty() || arg(3).empty())
    return Error("-silent needs an input picture and an output file");
  // A trailing '/' marks OUTPUT as a folder.
  if (arg(3).back() == '/') return Error("-silent: OUTPUT names a folder, not a file");
  if (!numberIn(4, 1, kUsedStyles))
    return Error("-silent: STYLE is a number 1.." + std::to_string(kUsedStyles));
  // P1..P5 only need to be whole ints; their ranges are not checked here.
  for (std::size_t n = 5; n <= 9; ++n)
    if (!numberIn(n, INT_MIN, INT_MAX)) return Error("-silent: P1..P5 are whole numbers");
  for (std::size_t n = 10; n <= 12; ++n)
    if (arg(n) != "" && arg(n) != "y" && arg(n) != "n")
      return Error("-silent: SOFTEN, FRAME and TEXTURE are y or n");
  if (!numberIn(13, 1, 10)) return Error("-silent: TEXNUM is a number 1..10");
  return std::nullopt;
}

}  // namespace qy
