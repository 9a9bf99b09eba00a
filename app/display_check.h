#pragma once
// Whether the window system that Qt's platform plugin will talk to can be reached, checked
// before the application object is made: Qt ends the process with an abort when it cannot
// connect, and a user (say, in an ssh session that inherited a desktop's environment) should
// get a sentence instead.

#include <string>

namespace qy {

// The environment that decides where windows go.
struct DisplayEnvironment {
  std::string platform;        // QT_QPA_PLATFORM: "xcb", "wayland", "offscreen", a list "a;b"
  std::string display;         // DISPLAY: "[host]:number[.screen]"
  std::string waylandDisplay;  // WAYLAND_DISPLAY: a socket name or an absolute path
  std::string runtimeDir;      // XDG_RUNTIME_DIR: where Wayland sockets are
};

DisplayEnvironment DisplayEnvironmentOfProcess();

// True when some platform the environment asks for can be used: a platform that needs no
// server (offscreen, minimal, vnc ...), an X server whose local socket accepts a connection
// (a display on another host is taken as reachable: it is not probed over the network), or a
// Wayland socket that accepts one.
bool DisplayReachable(const DisplayEnvironment& env);

}  // namespace qy
