// Quillory: turns photographs into drawings and paintings.
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/desktop.h"
#include "graphics/core/random.h"
#include "qt/qt_image_plugins.h"

int main(int argc, char** argv) {
  qy::RandomizeFromClock();
  qy::InstallQtImageDecoders();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = qy::RunHeadlessCommand(args);
  if (status >= 0) return status;
  // Everything else (no argument, a picture, a parameter file, a web address) opens the
  // windows.
  return qy::RunDesktop(argc, argv, args);
}
