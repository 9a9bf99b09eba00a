// Which environments let the window start: the check made before Qt would abort.
#include "app/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace qy {
namespace {

namespace fs = std::filesystem;

// A Unix socket that listens, as a Wayland compositor's does.
class ListeningSocket {
 public:
  // Binds and listens on the path so a connect to it succeeds while the object lives; a failed
  // bind or listen fails the test, but construction still completes.
  explicit ListeningSocket(const std::string& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most the buffer size minus one byte, so the zeroed address stays terminated and a
    // longer path is cut short.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 4), 0);
  }
  // Closing alone leaves the socket file behind, so the path is removed too.
  ~ListeningSocket() {
    ::close(fd_);
    fs::remove(path_);
  }

 private:
  std::string path_;
  int fd_ = -1;
};

TEST(DisplayCheck, NeedsAServerThatAnswersForTheDisplayPlatforms) {
  // The process id keeps concurrent runs from sharing one directory.
  const fs::path dir = fs::temp_directory_path() / ("quillory-display-" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    // Cases that name wayland-7 within the runtime directory, or give its full path, reach this
    // socket; wayland-8 names none.
    ListeningSocket wayland((dir / "wayland-7").string());
    const std::string runtime = dir.string();
    struct Case {
      DisplayEnvironment env;
      bool reachable;
    };
    // The cases expect ':97' to have no listening server.
    const Case cases[] = {
        {{}, false},
        {{"offscreen", "", "", ""}, true},
        {{"minimal", "", "", ""}, true},
        {{"xcb", "", "", ""}, false},
        {{"xcb", ":97", "", ""}, false},
        {{"", ":97", "", ""}, false},
        {{"xcb", "otherhost:0", "", ""}, true},  // not probed over the network
        {{"xcb", "garbage", "", ""}, false},
        {{"wayland", "", "wayland-7", runtime}, true},
        {{"wayland", "", (dir / "wayland-7").string(), ""}, true},
        {{"wayland", "", "wayland-8", runtime}, false},
        {{"wayland", "", "wayland-7", ""}, false},
        {{"", "", "wayland-7", runtime}, true},
        {{"", ":97", "wayland-8", runtime}, false},
        {{"xcb;wayland", ":97", "wayland-7", runtime}, true},
        {{"xcb;offscreen", ":97", "", ""}, true},
    };
    for (const Case& c : cases)
      EXPECT_EQ(DisplayReachable(c.env), c.reachable)
          << "platform '" << c.env.platform << "' display '" << c.env.display << "' wayland '"
          << c.env.waylandDisplay << "'";
  }
  // This runs after the inner scope ends, so the socket has already closed and removed its file.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qy
