#include "workspace/download.h"

#include <algorithm>
#include <cctype>

#include "workspace/http_client.h"

namespace qy {

namespace {

std::string Lower(std::string s) {
  // Each byte goes through unsigned char because std::tolower needs a non-negative value.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool IsWebAddress(const std::string& text) {
  const std::string head = Lower(text.substr(0, 8));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

std::vector<std::uint8_t> Download(const std::string& address, const DownloadLimits& limits) {
  // This flag is never set, so this overload runs to the end or fails.
  const std::atomic<bool> never{false};
  return Download(address, limits, never);
}

std::vector<std::uint8_t> Download(
    const std::string& address, const DownloadLimits& limits, const std::atomic<bool>& cancel,
    const std::function<void(std::uint64_t received, std::uint64_t total)>& progress) {
  if (!IsWebAddress(address)) throw DownloadError("not a web address: " + address);
  HttpRequest request;
  request.address = address;
  request.timeoutSeconds = limits.timeoutSeconds;
  request.connectTimeoutSeconds = limits.connectTimeoutSeconds;
  request.maxBytes = limits.maxBytes;
  request.cancel = &cancel;
  request.progress = progress;
  HttpResponse response = HttpGet(request);
  switch (response.outcome) {
    case HttpResponse::Outcome::Ok:
      return std::move(response.body);
    case HttpResponse::Outcome::Cancelled:
      throw DownloadError("the download was cancelled");
    case HttpResponse::Outcome::TooLarge:
      // The limit is shown in whole megabytes, so the default 200 MiB reads "200 MB".
      throw DownloadError("the picture at " + address + " is larger than " +
                          std::to_string(limits.maxBytes / (1024 * 1024)) + " MB");
    case HttpResponse::Outcome::Failed:
      // Failed leaves the switch and reaches the throw below, which carries the client's error
      // text.
      break;
  }
  throw DownloadError("could not download " + address + ": " + response.error);
}

}  // namespace qy
