// Quillory: turns photographs into drawings and paintings.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "graphics/random.h"

int main(int argc, char** argv) {
  qy::RandomizeFromClock();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = qy::RunHeadlessCommand(args);
  if (status >= 0) return status;
  std::cerr << qy::UsageText();
  return 2;
}
