#include "graphics/io/imagefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "graphics/io/exif_orientation.h"
#include "graphics/io/imagefile_internal.h"

namespace qy {
namespace detail {

void CheckImageSize(long long width, long long height) {
  CheckPictureSize(width, height);
}

ByteSink AppendingTo(std::vector<std::uint8_t>& out) {
  return [&out](std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  };
}

}  // namespace detail

void CheckPictureSize(long long width, long long height) {
  if (width <= 0 || height <= 0)
    throw ImageFileError("the picture declares no pixels (" + std::to_string(width) + " x " +
                         std::to_string(height) + ")");
  if (width > kMaxRowPixels)
    throw ImageFileError("the picture is " + std::to_string(width) + " pixels wide (at most " +
                         std::to_string(kMaxRowPixels) + " are supported)");
  if (width * height > kMaxImagePixels)
    throw ImageFileError("the picture is too large (" + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels, at most " +
                         std::to_string(kMaxImagePixels / 1'000'000) + " megapixels)");
}

namespace {

ExternalDecoder externalDecoder = nullptr;
bool defaultAutoRotate = true;

}  // namespace

void SetExternalDecoder(ExternalDecoder decoder) {
  externalDecoder = decoder;
}

bool DecodeOptions::DefaultAutoRotate() {
  return defaultAutoRotate;
}

void DecodeOptions::SetDefaultAutoRotate(bool on) {
  defaultAutoRotate = on;
}

namespace {

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// Reads a picture file; throws ImageFileError("reason") without the path. The first bytes are
// checked before the rest is read, and a file larger than any picture could need is refused
// without reading it.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ImageFileError("cannot be opened (" + ErrnoText(errno) + ")");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw ImageFileError("cannot be read (" + ErrnoText(errno) + ")");
  if (S_ISDIR(st.st_mode)) throw ImageFileError("is a folder, not a picture file");
  // A pipe or device (/dev/stdin, say) has no size to check first: it is read up to a smaller
  // limit, so that an endless stream costs a quarter gigabyte, not two.
  const bool stream = !S_ISREG(st.st_mode);
  const std::uint64_t limit = stream ? kMaxStreamBytes : kMaxImageFileBytes;
  const auto tooLarge = [stream, limit](std::uint64_t size) {
    return ImageFileError(
        std::string(stream ? "the stream is too long (" : "the file is too large (") +
        std::to_string(size) + " bytes; a picture " + (stream ? "read from a stream" : "file") +
        " has at most " + std::to_string(limit) + ")");
  };
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  const auto readSome = [&](std::size_t want) -> std::size_t {
    for (;;) {
      const ssize_t n = ::read(fd, chunk, want);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) throw ImageFileError("cannot be read (" + ErrnoText(errno) + ")");
    }
  };
  // The signature: the first kSignatureBytes bytes decide the kind.
  while (bytes.size() < kSignatureBytes) {
    const std::size_t n = readSome(kSignatureBytes - bytes.size());
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (bytes.empty()) throw ImageFileError("the file is empty");
  if (DetectImageKind(bytes) == ImageKind::Unknown)
    throw ImageFileError("Unrecognized file format!");
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxImageFileBytes)
    throw tooLarge(static_cast<std::uint64_t>(st.st_size));
  if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<std::size_t>(st.st_size));
  for (;;) {
    const std::size_t n = readSome(sizeof chunk);
    if (n == 0) break;
    if (bytes.size() + n > limit) throw tooLarge(bytes.size() + n);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace

ImageKind DetectImageKind(std::span<const std::uint8_t> h) {
  if (h.size() >= 2 && h[0] == 'B' && h[1] == 'M') return ImageKind::Bmp;
  if (h.size() >= 3 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F') return ImageKind::Gif;
  if (h.size() >= 4 && h[1] == 'P' && h[2] == 'N' && h[3] == 'G') return ImageKind::Png;
  if (h.size() >= 2 && h[0] == 0xFF && h[1] == 0xD8) return ImageKind::Jpeg;
  if (h.size() >= 12 && std::memcmp(h.data(), "RIFF", 4) == 0 &&
      std::memcmp(h.data() + 8, "WEBP", 4) == 0)
    return ImageKind::WebP;
  if (h.size() >= 4 &&
      (std::memcmp(h.data(), "II*\0", 4) == 0 || std::memcmp(h.data(), "MM\0*", 4) == 0))
    return ImageKind::Tiff;
  return ImageKind::Unknown;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  if (bytes.empty()) throw ImageFileError("the file is empty");
  DecodedImage out;
  const ImageKind kind = DetectImageKind(bytes);
  switch (kind) {
    case ImageKind::Bmp:
      out.raster = detail::DecodeBmp(bytes);
      break;
    case ImageKind::Gif:
      out.raster = detail::DecodeGif(bytes);
      break;
    case ImageKind::Png:
      out.raster = detail::DecodePng(bytes);
      break;
    case ImageKind::Jpeg:
      out.raster = detail::DecodeJpeg(bytes);
      out.dpi = JfifDpi(bytes);
      if (options.autoRotate) {
        out.orientation = ExifOrientation(FindExifSegment(bytes));
        try {
          ApplyOrientation(out.raster, out.orientation);
        } catch (const RasterSizeError& e) {
          throw ImageFileError(std::string(e.what()) + " (at most " +
                               std::to_string(kMaxRowPixels) + "; open it without auto-rotation)");
        }
      }
      break;
    case ImageKind::WebP:
    case ImageKind::Tiff:
      if (!externalDecoder)
        throw ImageFileError(std::string(kind == ImageKind::WebP ? "WebP" : "TIFF") +
                             " pictures cannot be opened here (no decoder)");
      out.raster = externalDecoder(bytes, kind);
      break;
    case ImageKind::Unknown:
      throw ImageFileError("Unrecognized file format!");
  }
  return out;
}

DecodedImage ReadImageFile(const std::string& path, const DecodeOptions& options) {
  try {
    return DecodeImage(ReadWholeFile(path), options);
  } catch (const ImageFileError& e) {
    throw ImageFileError(path + ": " + e.what());
  } catch (const std::bad_alloc&) {
    throw ImageFileError(path + ": not enough memory to open the picture");
  }
}

int FindJfifDensity(std::span<const std::uint8_t> head) {
  static constexpr std::uint8_t kMarker[5] = {'J', 'F', 'I', 'F', 0};
  const std::size_t searched = std::min<std::size_t>(head.size(), 50);
  for (std::size_t p = 0; p + 5 <= searched; ++p) {
    if (std::memcmp(head.data() + p, kMarker, 5) == 0)
      return p + 12 <= head.size() ? static_cast<int>(p) : -1;
  }
  return -1;
}

int JfifDpi(std::span<const std::uint8_t> head) {
  const int p = FindJfifDensity(head);
  if (p < 0) return 72;
  const int density = head[p + 8] << 8 | head[p + 9];
  return std::clamp(density, 72, 2400);
}

int ReadJpegDpi(const std::string& path) {
  std::uint8_t head[64];
  std::size_t n = 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
  }
  return JfifDpi({head, n});
}

bool PatchJfifDensity(std::span<std::uint8_t> bytes, int dpi) {
  const int p = FindJfifDensity(bytes);
  if (p < 0) return false;
  const auto hi = static_cast<std::uint8_t>((dpi >> 8) & 0xFF);
  const auto lo = static_cast<std::uint8_t>(dpi & 0xFF);
  bytes[p + 7] = 1;
  bytes[p + 8] = hi;
  bytes[p + 9] = lo;
  bytes[p + 10] = hi;
  bytes[p + 11] = lo;
  return true;
}

namespace {

// Where a write to `path` goes: a symbolic link is followed to the file it names (also one
// that does not exist yet), so that the link stays a link. Empty when the chain of links is
// too long or broken beyond repair.
std::string ResolvedWriteTarget(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path target = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target.string();
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return {};
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return {};
}

}  // namespace

void ReplaceFileContents(const std::string& given, std::span<const std::uint8_t> bytes) {
  ReplaceFileWith(given, [&](const ByteSink& sink) { sink(bytes); });
}

namespace {

// Writes what it is given to a file in pieces of a megabyte; remembers the first error.
class FileSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferBytes); }
  bool Take(std::span<const std::uint8_t> bytes) {
    if (error_ != 0) return false;
    if (buffer_.size() + bytes.size() > kBufferBytes && !Flush()) return false;
    if (bytes.size() >= kBufferBytes) return WriteAll(bytes);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
  }
  bool Flush() {
    const bool ok = WriteAll(buffer_);
    buffer_.clear();
    return ok;
  }
  int Error() const { return error_; }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
  bool WriteAll(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && error_ == 0) {
      const ssize_t n = ::write(fd_, p, left);
      if (n < 0) {
        if (errno != EINTR) error_ = errno;
        continue;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    return error_ == 0;
  }
  int fd_;
  int error_ = 0;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace

void ReplaceFileWith(const std::string& given, const std::function<void(const ByteSink&)>& write) {
  const auto fail = [&](const std::string& reason) {
    throw ImageFileError(given + ": cannot be written (" + reason + ")");
  };
  const std::string path = ResolvedWriteTarget(given);
  if (path.empty()) fail("its symbolic links lead nowhere");
  // Permission bits: those of the file replaced, else what a newly created file would get.
  mode_t mode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) fail("it is a folder");
    // A device, pipe or socket is not a picture file to replace (and renaming over it would
    // give the new file the device's permissions).
    if (!S_ISREG(st.st_mode)) fail("it is not a regular file");
    // The rename below would replace a file the user may not write to; a write-protected file
    // (no write permission at all) stays protected also for the superuser.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
      fail("the file is write-protected");
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail(ErrnoText(errno));
  const auto failRemoving = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    fail(ErrnoText(err));
  };
  FileSink file(fd);
  std::string encodeError;
  try {
    write([&file](std::span<const std::uint8_t> bytes) { return file.Take(bytes); });
  } catch (const ImageFileError& e) {
    encodeError = e.what();
  } catch (const std::bad_alloc&) {
    encodeError = "not enough memory to encode the picture";
  }
  // A write that failed is the reason, also when the encoder stopped with its own message.
  if (file.Error() == 0 && encodeError.empty()) file.Flush();
  if (file.Error() != 0) failRemoving(file.Error());
  if (!encodeError.empty()) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw ImageFileError(given + ": " + encodeError);
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) failRemoving(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    fail(ErrnoText(err));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    fail(ErrnoText(err));
  }
}

namespace {

// The encoded picture goes straight into the file. An empty picture is refused before the file
// is touched.
void WriteEncoded(const std::string& path, const Raster& raster,
                  const std::function<void(const ByteSink&)>& encode) {
  if (raster.Empty()) throw ImageFileError(path + ": the picture is empty");
  ReplaceFileWith(path, encode);
}

}  // namespace

void WriteJpegFile(const std::string& path, const Raster& raster, int quality, int dpi) {
  WriteEncoded(path, raster, [&](const ByteSink& sink) { EncodeJpeg(raster, quality, dpi, sink); });
}

void WritePngFile(const std::string& path, const Raster& raster, PngAlpha alpha) {
  WriteEncoded(path, raster, [&](const ByteSink& sink) { EncodePng(raster, alpha, sink); });
}

void WriteBmpFile(const std::string& path, const Raster& raster) {
  WriteEncoded(path, raster, [&](const ByteSink& sink) { EncodeBmp(raster, sink); });
}

}  // namespace qy
