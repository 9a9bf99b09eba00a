#pragma once
// Fetching a picture from an http:// or https:// address into memory, with a time-out and a
// size limit, so a slow or hostile server cannot hang the program or fill its memory.

#include <atomic>
#include <cstdint>
#include <functional>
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

// The same, stoppable: `cancel` is looked at several times a second (also while the server
// says nothing) and true ends the transfer with DownloadError "the download was cancelled";
// `progress(received, total)` reports the bytes so far (total 0 while unknown). Both are used
// from the thread that downloads.
std::vector<std::uint8_t> Download(
    const std::string& address, const DownloadLimits& limits, const std::atomic<bool>& cancel,
    const std::function<void(std::uint64_t received, std::uint64_t total)>& progress = {});

}  // namespace qy
