// Every seed corpus file of tests/fuzz/corpus/NAME is replayed through harness NAME in the normal
// build, so that a fault the fuzzer once found (its input added to the corpus) stays fixed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/harnesses.h"
#include "test_paths.h"

namespace qy::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpora = fs::path(QUILLORY_TEST_DATA).parent_path() / "fuzz" / "corpus";

TEST(FuzzCorpora, EveryHarnessHasASeedCorpusAndEveryFolderAHarness) {
  for (const Harness& h : Harnesses()) {
    const fs::path dir = kCorpora / h.name;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_GT(std::distance(fs::directory_iterator(dir), {}), 0) << dir;
  }
  for (const auto& entry : fs::directory_iterator(kCorpora))
    EXPECT_NE(FindHarness(entry.path().filename().string()), nullptr) << entry.path();
}

TEST(FuzzCorpora, EverySeedRunsThroughItsHarness) {
  for (const Harness& h : Harnesses()) {
    for (const auto& entry : fs::directory_iterator(kCorpora / h.name)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
      SCOPED_TRACE(entry.path().string());
      EXPECT_NO_THROW(h.run(bytes));
    }
  }
}

}  // namespace
}  // namespace qy::fuzz
