#pragma once
// The command lines that run without windows: `quillory render ...` for people who script, and
// the `-silent` conversion. Both render through the same path as the desktop program.

#include <string>
#include <vector>

namespace qy {

// Runs the command line `args` (args[0] is the first argument after the program name) when it
// is a headless command and returns the exit status; returns -1 when it is not one (the
// desktop program then starts).
int RunHeadlessCommand(const std::vector<std::string>& args);

// The usage text of `quillory --help`.
std::string UsageText();

}  // namespace qy
