#include "bench/photo.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "graphics/imagefile.h"

namespace qy::bench {
namespace {

Raster Synthetic(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y) {
    Bgr* row = r.Row(y);
    for (int x = 0; x < w; ++x)
      row[x] = Bgr{static_cast<std::uint8_t>((x * 7 + y) % 256),
                   static_cast<std::uint8_t>((x ^ y) % 256),
                   static_cast<std::uint8_t>((x + y * 3) / 40 % 256)};
  }
  return r;
}

std::string FindPhoto() {
  std::vector<std::string> candidates;
  if (const char* env = std::getenv("QUILLORY_BENCH_PHOTO")) candidates.emplace_back(env);
  candidates.emplace_back("../shared/photos/bird_12mp_4000x3000.jpg");
  candidates.emplace_back("../../shared/photos/bird_12mp_4000x3000.jpg");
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
  std::cerr << "bench: no photograph found, using a synthetic 4000 x 3000 picture\n";
  return Synthetic(4000, 3000);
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
