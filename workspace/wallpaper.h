#pragma once
// Making a picture file the desktop wallpaper by the desktop's own means. Each desktop is asked
// through its settings tool, run with an argument list (never through a shell).

#include <string>
#include <vector>

namespace qy {

struct ToolCall {
  std::string program;
  std::vector<std::string> args;
  bool optional = false;  // its failure does not count (a key older desktops lack)
};

enum class DesktopKind { Unknown, Gnome, Cinnamon, Mate, Kde, Xfce };

// The desktop named by XDG_CURRENT_DESKTOP (a colon-separated list, e.g. "ubuntu:GNOME").
DesktopKind DesktopFromName(const std::string& xdgCurrentDesktop);

// The calls that set `path` as the stretched wallpaper. Xfce needs the list of its backdrop
// properties (`xfconf-query -c xfce4-desktop -l`): every property ending in "last-image" is set.
std::vector<ToolCall> WallpaperCalls(DesktopKind desktop, const std::string& path,
                                     const std::vector<std::string>& xfceProperties = {});

// Runs the calls for the current desktop. Returns an empty string on success, otherwise what
// went wrong, for the user.
std::string SetDesktopWallpaper(const std::string& path);

}  // namespace qy
