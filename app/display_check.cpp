/*
 * Tells whether a window system can be reached by reading four environment variables and trying to
 * connect to local Unix sockets. When no Qt platform is named, DisplayReachable checks X and
 * Wayland directly. Otherwise it walks the semicolon list and stops at the first entry that
 * PlatformReachable accepts.
 */
#include "app/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace qy {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Connects to a Unix socket; `abstract` names one in the abstract namespace (Linux), where X
// servers also listen.
bool SocketAccepts(const std::string& path, bool abstract = false) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // An abstract name starts after a zero first byte, which the zeroed address leaves in place; a
  // name that does not fit with that byte or with a final zero is refused.
  const std::size_t offset = abstract ? 1 : 0;
  if (path.empty() || path.size() + offset >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path + offset, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const socklen_t length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0;
  ::close(fd);
  return ok;
}

bool XServerReachable(const std::string& display) {
  // Example: ":1.0" gives an empty host and number 1, probed at /tmp/.X11-unix/X1; "remote:10" is
  // accepted without a probe.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  std::string number;
  for (std::size_t i = colon + 1; i < display.size() && display[i] >= '0' && display[i] <= '9'; ++i)
    number += display[i];
  if (number.empty()) return false;
  if (!host.empty() && host != "unix") return true;
  const std::string socket = "/tmp/.X11-unix/X" + number;
  return SocketAccepts(socket, true) || SocketAccepts(socket);
}

bool WaylandReachable(const DisplayEnvironment& env) {
  // Without WAYLAND_DISPLAY the name wayland-0 is tried; a relative name also needs
  // XDG_RUNTIME_DIR.
  const std::string name = env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
  if (name.front() == '/') return SocketAccepts(name);
  return !env.runtimeDir.empty() && SocketAccepts(env.runtimeDir + "/" + name);
}

bool PlatformReachable(const std::string& platform, const DisplayEnvironment& env) {
  const std::string name = platform.substr(0, platform.find(':'));
  if (name == "xcb") return !env.display.empty() && XServerReachable(env.display);
  if (name.rfind("wayland", 0) == 0) return WaylandReachable(env);
  // Any other named platform is taken without a probe; an empty entry, such as the one after a
  // trailing ';', is refused.
  return !name.empty();
}

}  // namespace

DisplayEnvironment DisplayEnvironmentOfProcess() {
  return {Env("QT_QPA_PLATFORM"), Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("XDG_RUNTIME_DIR")};
}

bool DisplayReachable(const DisplayEnvironment& env) {
  if (env.platform.empty())
    return (!env.display.empty() && XServerReachable(env.display)) ||
           (!env.waylandDisplay.empty() && WaylandReachable(env));
  std::size_t start = 0;
  // The <= keeps the entry after the last ';': for "wayland;xcb" the second pass reads "xcb", with
  // end clamped to the size.
  while (start <= env.platform.size()) {
    const std::size_t end = std::min(env.platform.find(';', start), env.platform.size());
    if (PlatformReachable(env.platform.substr(start, end - start), env)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace qy
