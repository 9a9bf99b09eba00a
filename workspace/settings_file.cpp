#include "workspace/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qy {

namespace {

struct BadValue {};

// Window positions and sizes beyond any desktop; sums of two stay far inside int.
constexpr int kMaxWindowExtent = 1 << 20;

class LineReader {
 public:
  explicit LineReader(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines_.emplace_back(line);
      start = end + 1;
    }
  }
  // The next line; an empty line past the end of the file.
  std::string Next() { return pos_ < lines_.size() ? lines_[pos_++] : std::string(); }
  // Reads the marker line when it is the next line; otherwise reads nothing.
  bool OptionalMarker(std::string_view marker) {
    if (pos_ >= lines_.size() || lines_[pos_] != marker) return false;
    ++pos_;
    return true;
  }
  // An address line; one that is no web address keeps `value`.
  void Address(std::string& value) {
    const std::string s = Next();
    if (IsWebSetting(s)) value = s;
  }
  bool Marker(std::string_view marker) { return Next() == marker; }
  int Int() {
    const std::string s = Next();
    int v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (!s.empty() && s[0] == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (s.empty() || ec != std::errc() || ptr != last) throw BadValue{};
    return v;
  }
  // A number brought into lo..hi: the file is the user's to edit, and nothing read from it may
  // take the program outside the ranges its controls and sums are made for.
  int Int(int lo, int hi) { return std::clamp(Int(), lo, hi); }
  // A window extent: -1 (maximised) or 1..kMaxWindowExtent.
  int Extent() {
    const int v = Int();
    return v == -1 ? -1 : std::clamp(v, 1, kMaxWindowExtent);
  }
  TColor Colour() { return static_cast<TColor>(static_cast<std::uint32_t>(Int())) & 0xFFFFFF; }

 private:
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
};

}  // namespace

SettingsRead ParseSettings(std::string_view text, SettingsValues& v) {
  LineReader in(text);
  try {
    if (!in.Marker("[Skin number]")) return SettingsRead::MarkerMismatch;
    v.skin = in.Next() == "2" ? 2 : 1;
    if (!in.Marker("[Main window size and position]")) return SettingsRead::MarkerMismatch;
    v.left = in.Int(-kMaxWindowExtent, kMaxWindowExtent);
    v.top = in.Int(-kMaxWindowExtent, kMaxWindowExtent);
    v.width = in.Extent();
    v.height = in.Extent();
    if (!in.Marker("[Language]")) return SettingsRead::MarkerMismatch;
    v.language = in.Next();
    if (!in.Marker("[Directories]")) return SettingsRead::MarkerMismatch;
    v.openDirectory = in.Next();
    v.customBrushFolder = in.Next();
    if (!in.Marker("[Frames]")) return SettingsRead::MarkerMismatch;
    v.frameStyle = in.Int(0, 4);
    v.frameCounters[0] = in.Int(1, 12);
    v.frameCounters[1] = in.Int(1, 5);
    v.frameCounters[2] = in.Int(1, 5);
    for (int& s : v.frameSliders) s = in.Int(-255, 255);
    v.frameFillColour = in.Colour();
    v.frameLineColour = in.Colour();
    v.frameMargin = in.Next();
    v.framePanelDistance = in.Next();
    in.Next();  // "Add a frame" is written but not restored
    if (!in.Marker("[Text]")) return SettingsRead::MarkerMismatch;
    v.text = in.Next();
    v.textPosition = in.Int(0, 9);
    // Scroll positions run from minus one and a half text extents to the drawing's size.
    v.textScrollX = in.Int(-3 * kMaxRowPixels, 3 * kMaxRowPixels);
    v.textScrollY = in.Int(-3 * kMaxRowPixels, 3 * kMaxRowPixels);
    v.fontName = in.Next();
    v.fontSize = in.Int(1, 1000);
    const std::string styles = in.Next();
    v.bold = styles.find("Bold") != std::string::npos;
    v.italic = styles.find("Italic") != std::string::npos;
    v.underline = styles.find("Underline") != std::string::npos;
    v.strikeout = styles.find("Strikeout") != std::string::npos;
    v.textColour = in.Colour();
    if (!in.Marker("[Texture]")) return SettingsRead::MarkerMismatch;
    v.textureNumber = in.Int(-1, 9);
    v.textureStrength = in.Int(-1, 2);
    if (in.OptionalMarker("[Photos]")) v.autoRotate = in.Int(0, 1) == 1;
    if (in.OptionalMarker("[Web]")) {
      in.Address(v.web.site);
      in.Address(v.web.helpPage);
      in.Address(v.web.versionFile);
      in.Address(v.web.downloadPage);
      const std::string account = in.Next();
      if (!account.empty() && account.find_first_of(" \t&?#/") == std::string::npos)
        v.web.donationAccount = account;
      v.web.offlineHelp = in.Int(0, 1) == 1;
    }
    if (in.OptionalMarker("[Recent pictures]")) {
      const int count = in.Int(0, static_cast<int>(kMaxRecentPictures));
      v.recentPictures.clear();
      for (int i = 0; i < count; ++i)
        if (std::string path = in.Next(); !path.empty())
          RememberRecentPicture(v.recentPictures, path);
      std::reverse(v.recentPictures.begin(), v.recentPictures.end());
    }
  } catch (const BadValue&) {
    return SettingsRead::Error;
  }
  return SettingsRead::Complete;
}

std::string FormatSettings(const SettingsValues& v) {
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\r\n"; };
  auto num = [&line](long long n) { line(std::to_string(n)); };
  auto colour = [&num](TColor c) { num(static_cast<std::int32_t>(c)); };
  line("[Skin number]");
  num(v.skin == 2 ? 2 : 1);
  line("[Main window size and position]");
  num(v.left);
  num(v.top);
  num(v.width);
  num(v.height);
  line("[Language]");
  line(v.language);
  line("[Directories]");
  line(v.openDirectory);
  line(v.customBrushFolder);
  line("[Frames]");
  num(v.frameStyle);
  for (int c : v.frameCounters) num(c);
  for (int s : v.frameSliders) num(s);
  colour(v.frameFillColour);
  colour(v.frameLineColour);
  line(v.frameMargin);
  line(v.framePanelDistance);
  line(v.addFrame ? "Checked" : "Unchecked");
  line("[Text]");
  line(v.text);
  num(v.textPosition);
  num(v.textScrollX);
  num(v.textScrollY);
  line(v.fontName);
  num(v.fontSize);
  std::string styles;
  if (v.bold) styles += "Bold ";
  if (v.italic) styles += "Italic ";
  if (v.underline) styles += "Underline ";
  if (v.strikeout) styles += "Strikeout ";
  line(styles);
  colour(v.textColour);
  line("[Texture]");
  num(v.textureNumber);
  num(v.textureStrength);
  line("[Photos]");
  num(v.autoRotate ? 1 : 0);
  line("[Web]");
  line(v.web.site);
  line(v.web.helpPage);
  line(v.web.versionFile);
  line(v.web.downloadPage);
  line(v.web.donationAccount);
  num(v.web.offlineHelp ? 1 : 0);
  line("[Recent pictures]");
  const std::size_t recent = std::min(v.recentPictures.size(), kMaxRecentPictures);
  num(static_cast<long long>(recent));
  for (std::size_t i = 0; i < recent; ++i) line(v.recentPictures[i]);
  return out;
}

void RememberRecentPicture(std::vector<std::string>& recent, const std::string& path) {
  // One line of the file each: a name with a line break cannot be kept.
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return;
  std::erase(recent, path);
  recent.insert(recent.begin(), path);
  if (recent.size() > kMaxRecentPictures) recent.resize(kMaxRecentPictures);
}

bool IsWebSetting(std::string_view address) {
  if (!address.starts_with("https://") && !address.starts_with("http://")) return false;
  const std::string_view rest = address.substr(address.find("//") + 2);
  if (rest.empty() || rest.front() == '/') return false;  // no host
  for (const char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

void ClampWindowToDesktop(SettingsValues& v, int dw, int dh, int dx, int dy) {
  if (v.width == -1) return;
  // A window starting left of or above the desktop starts at its edge; one that then sticks
  // out to the right (or downwards) moves to the edge and takes the desktop's width (height).
  v.left = std::max(v.left, dx);
  if (std::int64_t{v.left} + v.width > std::int64_t{dx} + dw) {
    v.left = dx;
    v.width = dw;
  }
  if (v.height == -1) return;
  v.top = std::max(v.top, dy);
  if (std::int64_t{v.top} + v.height > std::int64_t{dy} + dh) {
    v.top = dy;
    v.height = dh;
  }
}

}  // namespace qy
