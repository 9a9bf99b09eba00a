#include "workspace/download.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace qy {

namespace {

struct Sink {
  std::vector<std::uint8_t>* bytes;
  std::size_t limit;
  bool tooLarge = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  if (sink->bytes->size() + n > sink->limit) {
    sink->tooLarge = true;
    return 0;  // aborts the transfer
  }
  sink->bytes->insert(sink->bytes->end(), data, data + n);
  return n;
}

struct Watch {
  const std::atomic<bool>* cancel;
  const std::function<void(std::uint64_t, std::uint64_t)>* progress;
  bool cancelled = false;
};

int OnTransfer(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* watch = static_cast<Watch*>(user);
  if (*watch->progress)
    (*watch->progress)(static_cast<std::uint64_t>(std::max<curl_off_t>(received, 0)),
                       static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)));
  if (watch->cancel->load()) {
    watch->cancelled = true;
    return 1;  // aborts the transfer
  }
  return 0;
}

std::string Lower(std::string s) {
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
  const std::atomic<bool> never{false};
  return Download(address, limits, never);
}

std::vector<std::uint8_t> Download(
    const std::string& address, const DownloadLimits& limits, const std::atomic<bool>& cancel,
    const std::function<void(std::uint64_t received, std::uint64_t total)>& progress) {
  if (!IsWebAddress(address)) throw DownloadError("not a web address: " + address);
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) throw DownloadError("the network library could not start");
  CURL* curl = curl_easy_init();
  if (!curl) throw DownloadError("the network library could not start");
  std::vector<std::uint8_t> bytes;
  Sink sink{&bytes, limits.maxBytes};
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillory");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  Watch watch{&cancel, &progress};
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (watch.cancelled) throw DownloadError("the download was cancelled");
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    throw DownloadError("the picture at " + address + " is larger than " +
                        std::to_string(limits.maxBytes / (1024 * 1024)) + " MB");
  }
  if (rc != CURLE_OK) {
    throw DownloadError("could not download " + address + ": " +
                        (error[0] ? std::string(error) : curl_easy_strerror(rc)));
  }
  return bytes;
}

}  // namespace qy
