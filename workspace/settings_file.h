#pragma once
// The settings file: plain text, one value per line in a fixed order after bracketed marker
// lines, lines ended by CR LF, UTF-8. It is not a key=value file: a value is known by its
// position after its marker. Reading stops quietly at the first marker that does not match or
// at the first value that is not a number; the values read so far stay.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "graphics/core/raster.h"

namespace qy {

// The product's web site and the pages the Help menu opens on it: settings, so that a mirror
// (or a test server) can stand in for them.
struct WebAddresses {
  std::string site = "https://quillory.org/";
  std::string helpPage = "https://quillory.org/quillory-help/";
  std::string versionFile = "https://quillory.org/currentversion.txt";
  std::string downloadPage = "https://quillory.org/download-quillory/";
  // Where the coffee window's payment page sends the donation.
  std::string donationAccount = "team@quillory.org";
  // Online help opens the help page the program writes itself, without asking the site.
  bool offlineHelp = false;
};

// An address the settings may hold: http or https, no spaces or control characters.
bool IsWebSetting(std::string_view address);

struct SettingsValues {
  int skin = 1;  // 1 "Charcoal Dark Slate", 2 "Slate Classico"
  // Main window geometry; width -1 means maximised.
  int left = 0, top = 0, width = 1100, height = 680;
  std::string language = "void";
  std::string openDirectory;
  std::string customBrushFolder;
  // Frame window (its own module gives them meaning).
  int frameStyle = 1;
  int frameCounters[3] = {1, 1, 1};
  int frameSliders[3] = {0, 0, 0};
  TColor frameFillColour = kBlack;
  TColor frameLineColour = kWhite;
  std::string frameMargin = "150";
  std::string framePanelDistance = "75";
  bool addFrame = false;  // written, never restored
  // Add-text window.
  std::string text = "Quillory";
  int textPosition = 0;
  int textScrollX = -1, textScrollY = -1;
  std::string fontName = "DejaVu Sans";
  int fontSize = 24;
  bool bold = false, italic = false, underline = false, strikeout = false;
  TColor textColour = kBlack;
  // Parameters window; -1 = not set.
  int textureNumber = -1;
  int textureStrength = -1;
  // Photos are turned upright by their EXIF orientation when opened. Its own section after the
  // texture; a file without it keeps the default.
  bool autoRotate = true;
  // [Web], after the photo section; a file without it keeps the defaults.
  WebAddresses web;
  // [Recent pictures], after the web section: the pictures opened last, newest first.
  std::vector<std::string> recentPictures;
};

constexpr std::size_t kMaxRecentPictures = 10;
// Puts `path` first in the list of recent pictures (once), keeping at most kMaxRecentPictures.
void RememberRecentPicture(std::vector<std::string>& recent, const std::string& path);

enum class SettingsRead {
  Complete,        // read up to the texture values (the photo and web sections are optional)
  MarkerMismatch,  // stopped at a marker that did not match (also a file that ends early)
  Error,           // stopped at a value that is not a number
};

// Reads `text` into `values` in the order of the file; values after the stopping point keep
// what they had.
SettingsRead ParseSettings(std::string_view text, SettingsValues& values);
// The file's text, CR LF line ends.
std::string FormatSettings(const SettingsValues& values);

// The settings file on disk. Reading keeps the values the file does not reach; writing goes to
// a file beside the old one that is renamed over it, so a failed write keeps the old settings.
class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}
  // Quillory.ini in the user's configuration folder.
  static std::string DefaultPath();
  const std::string& Path() const { return path_; }

  struct ReadOutcome {
    bool found = false;  // false: no such file (or unreadable); the values are untouched
    SettingsRead result = SettingsRead::Complete;
  };
  ReadOutcome Read(SettingsValues& values) const;
  // Makes the folder when missing; false when the file could not be written.
  bool Write(const SettingsValues& values) const;

 private:
  std::string path_;
};

// The saved geometry fitted to a desktop of dw x dh pixels whose top left corner is (dx, dy):
// a window starting left of (above) the desktop starts at its edge; a window sticking out to
// the right moves to the left edge and takes the desktop width; likewise downwards. Whatever a
// settings file holds, the window then lies on the desktop.
void ClampWindowToDesktop(SettingsValues& values, int dw, int dh, int dx = 0, int dy = 0);

}  // namespace qy
