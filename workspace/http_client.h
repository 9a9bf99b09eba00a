#pragma once
// The program's one HTTP client (libcurl): picture downloads, the update check and the help
// page's reachability check all go through HttpGet. Only http and https, redirects among them,
// time-outs, a size limit and a cancel flag, so that a slow or hostile server can neither hang
// the program nor fill its memory.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qy {

struct HttpRequest {
  std::string address;
  long timeoutSeconds = 60;  // the whole transfer
  long connectTimeoutSeconds = 15;
  // The most body bytes taken. Past it the transfer ends: as TooLarge, or, with enoughAtLimit,
  // as Ok with the first maxBytes bytes (a caller that needs only the start of the body).
  std::uint64_t maxBytes = UINT64_MAX;
  bool enoughAtLimit = false;
  bool headOnly = false;  // only whether the address answers: no body
  // Looked at several times a second, also while the server says nothing; true ends the
  // transfer as Cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // The bytes so far and the total (0 while unknown), from the thread that runs HttpGet.
  std::function<void(std::uint64_t received, std::uint64_t total)> progress;
};

struct HttpResponse {
  enum class Outcome { Ok, Cancelled, TooLarge, Failed };
  Outcome outcome = Outcome::Failed;
  std::vector<std::uint8_t> body;
  std::string error;  // why it failed (no connection, HTTP status, time-out), when Failed
};

// Runs the request on the calling thread. What the progress function throws, or a lack of
// memory for the body, ends the transfer and is thrown again here, after the handle is freed:
// nothing is thrown through the library's C code.
HttpResponse HttpGet(const HttpRequest& request);

}  // namespace qy
