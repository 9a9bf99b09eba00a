#include "graphics/io/builtin.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "graphics/io/embedded_data.h"
#include "graphics/io/imagefile.h"

namespace qy {

const Raster& BuiltinPicture(std::string_view fileName) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<Raster>, std::less<>> cache;
  std::lock_guard lock(mutex);
  if (auto it = cache.find(fileName); it != cache.end()) return *it->second;
  const auto bytes = EmbeddedFileBytes(fileName);
  if (bytes.empty()) throw std::out_of_range("no built-in picture " + std::string(fileName));
  auto raster = std::make_unique<Raster>(DecodeImage(bytes).raster);
  return *cache.emplace(std::string(fileName), std::move(raster)).first->second;
}

}  // namespace qy
