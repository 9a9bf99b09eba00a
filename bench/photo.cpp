/*
 * Finds and decodes the benchmark photograph once per process. PhotoPath caches the first
 * candidate path that exists, and Photo caches the decoded raster. Load falls back to a synthetic
 * 4000 x 3000 fixture when no path was found or reading the file throws.
 */
#include "bench/photo.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "graphics/io/imagefile.h"
#include "support/fixtures.h"

namespace qy::bench {
namespace {

std::string FindPhoto() {
  std::vector<std::string> candidates;
  // The environment variable is tried first, so it wins over the repository copies whenever the
  // file it names exists.
  if (const char* env = std::getenv("QUILLORY_BENCH_PHOTO")) candidates.emplace_back(env);
  for (const std::string& base :
       {std::string(QUILLORY_SOURCE_DIR) + "/..", std::string(".."), std::string("../..")})
    candidates.emplace_back(base + "/shared/photos/bird_12mp_4000x3000.jpg");
  for (const std::string& path : candidates)
    if (std::filesystem::exists(path)) return path;
  return {};
}

Raster Load() {
  if (!PhotoPath().empty()) {
    try {
      return ReadImageFile(PhotoPath()).raster;
    } catch (const std::exception& e) {
      std::cerr << "bench: " << e.what() << "\n";
    }
  }
  // This line is reached both when no path was found and when reading failed; in the second case
  // the error has already been printed.
  std::cerr << "bench: no photograph found, using a synthetic 4000 x 3000 picture\n";
  return test::PhotoFixture(4000, 3000);
}

}  // namespace

const std::string& PhotoPath() {
  static const std::string path = FindPhoto();
  return path;
}

const Raster& Photo() {
  static const Raster photo = Load();
  return photo;
}

}  // namespace qy::bench
