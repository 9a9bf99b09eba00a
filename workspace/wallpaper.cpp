/*
 * Sets the desktop wallpaper by naming the running desktop from XDG_CURRENT_DESKTOP, building that
 * desktop's settings-tool calls and running each one as a child process. DesktopFromName and
 * WallpaperCalls only compute. SetDesktopWallpaper joins them. For Xfce it first lists the
 * backdrop properties, and it turns any failure into a message for the user.
 */
#include "workspace/wallpaper.h"

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace qy {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string FileUri(const std::string& path) {
  return "file://" + path;
}

// Runs a program with arguments; returns its standard output, or nothing when it failed.
bool Run(const ToolCall& call, QString* output = nullptr) {
  QStringList args;
  for (const auto& a : call.args) args << QString::fromStdString(a);
  QProcess process;
  process.start(QString::fromStdString(call.program), args);
  // Waits up to 15 seconds. On timeout the process is killed and given one more second, the call
  // counts as failed and `output` is left untouched.
  if (!process.waitForFinished(15000)) {
    process.kill();
    process.waitForFinished(1000);
    return false;
  }
  if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
  // `output` is filled even when the tool failed; success needs a normal exit with code 0.
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

DesktopKind DesktopFromName(const std::string& xdgCurrentDesktop) {
  // Lowercasing lets "ubuntu:GNOME" match. Entries are tried in order and the first recognised one
  // wins: "ubuntu" matches nothing, then "gnome" gives Gnome.
  std::stringstream names(Lower(xdgCurrentDesktop));
  std::string name;
  while (std::getline(names, name, ':')) {
    if (name == "kde") return DesktopKind::Kde;
    if (name == "x-cinnamon" || name == "cinnamon") return DesktopKind::Cinnamon;
    if (name == "mate") return DesktopKind::Mate;
    if (name == "xfce") return DesktopKind::Xfce;
    if (name == "gnome" || name == "unity" || name == "budgie" || name == "pantheon") {
      return DesktopKind::Gnome;
    }
  }
  return DesktopKind::Unknown;
}

std::vector<ToolCall> WallpaperCalls(DesktopKind desktop, const std::string& path,
                                     const std::vector<std::string>& xfceProperties) {
  switch (desktop) {
    case DesktopKind::Gnome:
      return {
          {"gsettings", {"set", "org.gnome.desktop.background", "picture-uri", FileUri(path)}},
          {"gsettings",
           {"set", "org.gnome.desktop.background", "picture-uri-dark", FileUri(path)},
           true},
          {"gsettings", {"set", "org.gnome.desktop.background", "picture-options", "stretched"}}};
    case DesktopKind::Cinnamon:
      return {
          {"gsettings", {"set", "org.cinnamon.desktop.background", "picture-uri", FileUri(path)}},
          {"gsettings",
           {"set", "org.cinnamon.desktop.background", "picture-options", "stretched"}}};
    case DesktopKind::Mate:
      return {{"gsettings", {"set", "org.mate.background", "picture-filename", path}},
              {"gsettings", {"set", "org.mate.background", "picture-options", "stretched"}}};
    case DesktopKind::Kde:
      return {{"plasma-apply-wallpaperimage", {path}}};
    case DesktopKind::Xfce: {
      std::vector<ToolCall> calls;
      for (const auto& prop : xfceProperties) {
        const std::string suffix = "last-image";
        // Only whole-suffix matches count, so a property such as ".../workspace0/last-image" is
        // set while one merely containing "last-image" elsewhere is not.
        if (prop.size() >= suffix.size() &&
            prop.compare(prop.size() - suffix.size(), suffix.size(), suffix) == 0) {
          calls.push_back({"xfconf-query", {"-c", "xfce4-desktop", "-p", prop, "-s", path}});
        }
      }
      return calls;
    }
    case DesktopKind::Unknown:
      break;
  }
  return {};
}

std::string SetDesktopWallpaper(const std::string& path) {
  const char* env = std::getenv("XDG_CURRENT_DESKTOP");
  const DesktopKind desktop = DesktopFromName(env ? env : "");
  if (desktop == DesktopKind::Unknown) {
    return "No supported desktop was found (GNOME, Cinnamon, MATE, KDE Plasma or Xfce). The "
           "picture was saved as " +
           path + "; set it as the wallpaper in the desktop settings.";
  }
  std::vector<std::string> props;
  if (desktop == DesktopKind::Xfce) {
    QString out;
    // If the listing fails, `props` stays empty, so no calls are built and the failure message is
    // returned.
    if (Run({"xfconf-query", {"-c", "xfce4-desktop", "-l"}}, &out)) {
      for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        props.push_back(line.trimmed().toStdString());
    }
  }
  const auto calls = WallpaperCalls(desktop, path, props);
  bool ok = !calls.empty();
  // Run comes before `&& ok`, so every call still runs after an earlier failure; an optional
  // call's failure leaves `ok` unchanged.
  for (const auto& call : calls) ok = (Run(call) || call.optional) && ok;
  if (!ok) {
    return "The desktop did not accept the wallpaper. The picture was saved as " + path + ".";
  }
  return {};
}

}  // namespace qy
