// The libFuzzer entry of one harness, chosen at build time (QUILLORY_HARNESS).
#include <cstdio>
#include <cstdlib>

#include "fuzz/harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qy::fuzz::Harness* harness = [] {
    const qy::fuzz::Harness* h = qy::fuzz::FindHarness(QUILLORY_HARNESS);
    if (!h) {
      std::fprintf(stderr, "no harness named %s\n", QUILLORY_HARNESS);
      std::abort();
    }
    return h;
  }();
  harness->run({data, size});
  return 0;
}
