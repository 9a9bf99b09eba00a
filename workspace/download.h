#pragma once
// Fetching a picture from an http:// or https:// address into memory, with a time-out and a
// size limit, so a slow or hostile server cannot hang the program or fill its memory.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qy {

class DownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DownloadLimits {
  long timeoutSeconds = 60;  // the whole transfer
  long connectTimeoutSeconds = 15;
  std::size_t maxBytes = 200u * 1024u * 1024u;  // larger answers are refused
};

// True when `text` starts with "http://" or "https://" (any case).
bool IsWebAddress(const std::string& text);

// The body of a successful GET. Throws DownloadError with a readable reason (no connection,
// HTTP status, time-out, too large).
std::vector<std::uint8_t> Download(const std::string& address, const DownloadLimits& limits = {});

}  // namespace qy
