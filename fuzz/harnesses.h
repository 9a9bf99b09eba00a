#pragma once
// The fuzzing harnesses: one function per parser of outside data. Each takes arbitrary bytes and
// must return normally whatever they hold: a refusal is the parser's own error, caught here;
// anything else (a crash, a sanitizer report, another exception) is a fault. The libFuzzer
// programs of `make fuzz` call them, and the test suite replays every seed corpus file of
// tests/fuzz/corpus through them in the normal build.

#include <cstdint>
#include <span>
#include <string_view>

namespace qy::fuzz {

struct Harness {
  std::string_view name;  // also the corpus folder's name
  void (*run)(std::span<const std::uint8_t> data);
};

// Every harness, in a fixed order.
std::span<const Harness> Harnesses();
// The harness of that name, or nullptr.
const Harness* FindHarness(std::string_view name);

}  // namespace qy::fuzz
