#include "app/version.h"

namespace qy {

const char* ProgramVersion() {
  return "0.1.0";
}

}  // namespace qy
