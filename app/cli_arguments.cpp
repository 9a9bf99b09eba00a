#include "app/cli_arguments.h"

#include <charconv>
#include <climits>

#include "pipeline/model/finishing_settings.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// Frame style names of --frame.
std::optional<int> FrameStyleNamed(const std::string& name) {
  if (name == "simple") return kSimpleFrame;
  if (name == "lined") return kLinedFrame;
  if (name == "realistic") return kRealisticFrame;
  if (name == "coloured" || name == "colored") return kColoredFrame;
  if (name == "triptych") return kTriptychFrame;
  return std::nullopt;
}

}  // namespace

std::optional<int> ParseWholeNumber(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::optional<std::string> ParseRenderArguments(const std::vector<std::string>& args,
                                                RenderArguments& o) {
  using Error = std::optional<std::string>;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "-o" || a == "--output") {
      auto v = value();
      if (!v || v->empty()) return Error("-o needs a file name");
      o.output = *v;
    } else if (a == "--sample") {
      o.sample = true;
    } else if (a == "--no-auto-rotate") {
      o.autoRotate = false;
    } else if (a == "--style") {
      auto v = value();
      auto n = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!n || *n < 0 || *n >= kUsedStyles)
        return Error("--style needs a number 0.." + std::to_string(kUsedStyles - 1));
      o.style = *n;
    } else if (a == "--params") {
      auto v = value();
      if (!v) return Error("--params needs five numbers");
      // Exactly five numbers: an empty item (as after a trailing comma) is an error too.
      std::array<int, 5> p{};
      std::size_t count = 0, start = 0;
      for (;;) {
        const std::size_t comma = v->find(',', start);
        auto n =
            ParseWholeNumber(v->substr(start, comma == std::string::npos ? comma : comma - start));
        if (!n || count >= 5) return Error("--params needs five comma-separated numbers");
        p[count++] = *n;
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      if (count != 5) return Error("--params needs five comma-separated numbers");
      o.params = p;
    } else if (a == "--soften") {
      o.soften = true;
    } else if (a == "--texture") {
      auto v = value();
      auto n = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!n || *n < 0 || *n > 9) return Error("--texture needs a number 0..9");
      o.texture = *n;
    } else if (a == "--texture-strength") {
      auto v = value();
      if (v == "light")
        o.strength = TextureStrength::Light;
      else if (v == "normal")
        o.strength = TextureStrength::Normal;
      else if (v == "strong")
        o.strength = TextureStrength::Strong;
      else
        return Error("--texture-strength is light, normal or strong");
    } else if (a == "--seed") {
      auto v = value();
      std::uint32_t seed = 0;
      const char* end = v ? v->data() + v->size() : nullptr;
      const auto parsed = v ? std::from_chars(v->data(), end, seed) : std::from_chars_result{};
      if (!v || v->empty() || parsed.ec != std::errc() || parsed.ptr != end)
        return Error("--seed needs a number 0..4294967295");
      o.seed = seed;
    } else if (a == "--params-file") {
      auto v = value();
      if (!v || v->empty()) return Error("--params-file needs a .qly file");
      o.paramsFile = *v;
    } else if (a == "--frame") {
      auto v = value();
      o.frameStyle = v ? FrameStyleNamed(*v) : std::nullopt;
      if (!o.frameStyle) return Error("--frame is simple, lined, realistic, coloured or triptych");
    } else if (a == "--frame-picture") {
      auto v = value();
      o.framePicture = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!o.framePicture || *o.framePicture < 1 || *o.framePicture > 12)
        return Error("--frame-picture needs a number 1..12 (1..5 for coloured frames)");
    } else if (a == "--margin") {
      auto v = value();
      o.margin = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!o.margin || *o.margin < 0 || *o.margin > 1000)
        return Error("--margin needs a number 0..1000");
    } else if (a == "--text") {
      auto v = value();
      if (!v) return Error("--text needs the text");
      o.text = *v;
    } else if (!a.empty() && a[0] == '-') {
      return Error("unknown option " + a);
    } else if (a.empty()) {
      return Error("an empty argument is no picture");
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return Error("more than one input picture");
    }
  }
  if (o.input.empty() == !o.sample) return Error("render needs one input picture (or --sample)");
  if (o.output.empty()) return Error("render needs an output file (-o)");
  return std::nullopt;
}

std::optional<std::string> CheckSilentArguments(const std::vector<std::string>& args) {
  using Error = std::optional<std::string>;
  auto arg = [&](std::size_t n) -> std::string {
    return n - 1 < args.size() ? args[n - 1] : std::string();
  };
  const auto numberIn = [&](std::size_t n, int lo, int hi) {
    const auto v = ParseWholeNumber(arg(n));
    return arg(n).empty() || (v && *v >= lo && *v <= hi);
  };
  if (args.size() > 13) return Error("-silent takes at most 12 arguments");
  if (arg(2).empty() || arg(3).empty())
    return Error("-silent needs an input picture and an output file");
  if (!numberIn(4, 1, kUsedStyles))
    return Error("-silent: STYLE is a number 1.." + std::to_string(kUsedStyles));
  for (std::size_t n = 5; n <= 9; ++n)
    if (!numberIn(n, INT_MIN, INT_MAX)) return Error("-silent: P1..P5 are whole numbers");
  for (std::size_t n = 10; n <= 12; ++n)
    if (arg(n) != "" && arg(n) != "y" && arg(n) != "n")
      return Error("-silent: SOFTEN, FRAME and TEXTURE are y or n");
  if (!numberIn(13, 1, 10)) return Error("-silent: TEXNUM is a number 1..10");
  return std::nullopt;
}

}  // namespace qy
