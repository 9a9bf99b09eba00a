#pragma once

namespace qy {

// The program's version as "major.minor.patch".
const char* ProgramVersion();

}  // namespace qy
