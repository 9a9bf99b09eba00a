#include "app/cli_arguments.h"

#include "pipeline/batch/batch.h"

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

// Exactly N comma-separated whole numbers, each within its range; an empty item (as after a
// trailing comma) is an error.
template <std::size_t N>
std::optional<std::array<int, N>> ParseNumbers(const std::string& text,
                                               const std::array<int, N>& lo,
                                               const std::array<int, N>& hi) {
  std::array<int, N> values{};
  std::size_t count = 0, start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    auto n =
        ParseWholeNumber(text.substr(start, comma == std::string::npos ? comma : comma - start));
    if (!n || count >= N || *n < lo[count] || *n > hi[count]) return std::nullopt;
    values[count++] = *n;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (count != N) return std::nullopt;
  return values;
}

std::optional<TColor> ParseColour(const std::string& text) {
  auto c = ParseNumbers<3>(text, {0, 0, 0}, {255, 255, 255});
  if (!c) return std::nullopt;
  return RGB((*c)[0], (*c)[1], (*c)[2]);
}

// The largest font size offered, in points.
constexpr int kMaxFontSize = 200;

// The anchor names of --text-position, in the order of the position list (from 1).
constexpr std::array<const char*, 9> kAnchorNames{"top-left",    "top-middle",    "top-right",
                                                  "middle-left", "center",        "middle-right",
                                                  "bottom-left", "bottom-middle", "bottom-right"};

std::optional<std::string> ParseRenderArguments(const std::vector<std::string>& args,
                                                RenderArguments& o, bool batch) {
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
    } else if (a == "--max") {
      o.max = true;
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
    } else if (a == "--panel-distance") {
      auto v = value();
      o.panelDistance = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!o.panelDistance || *o.panelDistance < 0 || *o.panelDistance > 500)
        return Error("--panel-distance needs a number 0..500");
    } else if (a == "--fill-color" || a == "--line-color" || a == "--text-color") {
      auto v = value();
      auto c = v ? ParseColour(*v) : std::nullopt;
      if (!c) return Error(a + " needs R,G,B with each 0..255");
      (a == "--fill-color" ? o.fillColour : a == "--line-color" ? o.lineColour : o.textColour) = c;
    } else if (a == "--tint") {
      auto v = value();
      o.tint = v ? ParseNumbers<3>(*v, {-255, -255, -255}, {255, 255, 255}) : std::nullopt;
      if (!o.tint) return Error("--tint needs R,G,B with each -255..255");
    } else if (a == "--text-position") {
      auto v = value();
      o.textPosition.reset();
      o.textPlace.reset();
      for (std::size_t k = 0; v && k < kAnchorNames.size(); ++k)
        if (*v == kAnchorNames[k]) o.textPosition = static_cast<int>(k) + 1;
      if (v && !o.textPosition) {
        // The free position: the scroll bars' values, kept within the drawing when drawn.
        o.textPlace = ParseNumbers<2>(*v, {0, 0}, {2 * kMaxRowPixels, 2 * kMaxRowPixels});
        if (o.textPlace) o.textPosition = 0;
      }
      if (!o.textPosition)
        return Error(
            "--text-position is top-left, top-middle, top-right, middle-left, center, "
            "middle-right, bottom-left, bottom-middle, bottom-right or X,Y");
    } else if (a == "--font") {
      auto v = value();
      if (!v || v->empty()) return Error("--font needs a font family");
      o.font = *v;
    } else if (a == "--font-size") {
      auto v = value();
      o.fontSize = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!o.fontSize || *o.fontSize < 1 || *o.fontSize > kMaxFontSize)
        return Error("--font-size needs a number 1.." + std::to_string(kMaxFontSize));
    } else if (a == "--bold") {
      o.bold = true;
    } else if (a == "--italic") {
      o.italic = true;
    } else if (a == "--no-shadow") {
      o.noShadow = true;
    } else if (a == "--resize") {
      auto v = value();
      SourceEdits& e = o.sourceEdits;
      e.resizePixels.reset();
      e.resizePercent.reset();
      if (v && !v->empty() && v->back() == '%') {
        e.resizePercent = ParseWholeNumber(v->substr(0, v->size() - 1));
        if (!e.resizePercent || *e.resizePercent < 1 || *e.resizePercent > kMaxResizePercent)
          return Error("--resize N% needs a percentage 1..300");
      } else {
        const std::size_t x = v ? v->find('x') : std::string::npos;
        auto w = x != std::string::npos ? ParseWholeNumber(v->substr(0, x)) : std::nullopt;
        auto h = x != std::string::npos ? ParseWholeNumber(v->substr(x + 1)) : std::nullopt;
        if (!w || !h || *w < 2 || *h < 2 || *h > 3 * kMaxRowPixels)
          return Error("--resize needs WxH (at least 2x2) or N%");
        if (*w > kMaxRowPixels)
          return Error("--resize: a picture is at most " + std::to_string(kMaxRowPixels) +
                       " pixels wide");
        e.resizePixels = std::array<int, 2>{*w, *h};
      }
    } else if (a == "--retouch") {
      auto v = value();
      auto r =
          v ? ParseNumbers<5>(*v, {-100, -100, -100, -5, 0}, {100, 100, 100, 5, 9}) : std::nullopt;
      if (!r)
        return Error(
            "--retouch needs B,C,S,BLUR,SIMPLIFY: three numbers -100..100, -5..5 and 0..9");
      o.sourceEdits.retouch = RetouchSettings{(*r)[0], (*r)[1], (*r)[2], (*r)[3], (*r)[4]};
    } else if (a == "--overwrite") {
      o.overwrite = true;
    } else if (batch && a == "--jobs") {
      auto v = value();
      auto n = v ? ParseWholeNumber(*v) : std::nullopt;
      if (!n || *n < 1 || *n > 256) return Error("--jobs needs a number 1..256");
      o.jobs = *n;
    } else if (batch && a == "--shard") {
      auto v = value();
      o.shard = v ? ParseShard(*v) : std::nullopt;
      if (!o.shard) return Error("--shard needs K/N with 1 <= K <= N");
    } else if (!a.empty() && a[0] == '-') {
      return Error("unknown option " + a);
    } else if (a.empty()) {
      return Error("an empty argument is no picture");
    } else if (batch) {
      o.inputs.push_back(a);
    } else if (o.input.empty()) {
      o.input = a;
    } else {
      return Error("more than one input picture");
    }
  }
  if (o.framePicture && o.frameStyle == kColoredFrame && *o.framePicture > 5)
    return Error("--frame-picture needs a number 1..5 for coloured frames");
  if (batch) {
    if (o.sample) return Error("batch takes picture files, not --sample");
    if (o.inputs.empty()) return Error("batch needs at least one input picture");
    if (o.output.empty()) return Error("batch needs an output folder (-o)");
    return std::nullopt;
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
  if (arg(3).back() == '/') return Error("-silent: OUTPUT names a folder, not a file");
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
