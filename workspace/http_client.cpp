/*
 * Runs one HTTP request through libcurl on the calling thread. HttpGet sets the protocol,
 * redirect, time-out and size options, then lets curl_easy_perform call OnBody and OnProgress. The
 * two callbacks share a Transfer record with HttpGet: OnBody collects the body up to maxBytes, and
 * OnProgress reports progress and watches the cancel flag. Both abort the transfer by their return
 * value, store any exception, and leave flags. After the transfer HttpGet throws the stored
 * exception again or turns the flags and libcurl's code into one outcome.
 */
#include "workspace/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace qy {

namespace {

// curl_global_init once for the process, before the first handle (not thread-safe itself).
bool LibraryStarted() {
  // A function-local static, so curl_global_init runs only on the first call and every later call
  // returns that first result; a failed start is not retried.
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started;
}

// A deleter for unique_ptr, so the easy handle is freed on every way out of HttpGet, including an
// exception thrown again after the transfer.
struct HandleCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Handle = std::unique_ptr<CURL, HandleCleanup>;

// Lives on HttpGet's stack for the whole of curl_easy_perform and reaches the callbacks through
// their user pointer.
struct Transfer {
  const HttpRequest* request;
  std::vector<std::uint8_t> body;
  bool reachedLimit = false;
  bool cancelled = false;
  std::exception_ptr error;  // thrown by a callback, to be thrown again after the transfer
};

// Callbacks run inside libcurl's C frames: they catch everything and return the value that
// aborts the transfer instead.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  try {
    // The bytes still allowed, never below zero. With maxBytes 1000 and 900 held, a 256-byte chunk
    // gives room 100 and take 100. Since take < n, the transfer stops with reachedLimit set.
    const std::uint64_t room =
        t->request->maxBytes - std::min<std::uint64_t>(t->request->maxBytes, t->body.size());
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, room));
    t->body.insert(t->body.end(), data, data + take);
    // Returning less than n makes libcurl end the transfer. A body that lands exactly on the limit
    // stops here only with enoughAtLimit. Without it the transfer goes on, and the next chunk,
    // finding no room, marks it too large.
    if (take < n || t->body.size() >= t->request->maxBytes) {
      t->reachedLimit = take < n || t->request->enoughAtLimit;
      if (t->reachedLimit) return 0;
    }
    return n;
  } catch (...) {
    t->error = std::current_exception();
    // Returning 0 ends the transfer; HttpGet throws the stored exception after curl_easy_perform
    // returns.
    return 0;
  }
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) noexcept {
  auto* t = static_cast<Transfer*>(user);
  try {
    if (t->request->progress)
      t->request->progress(static_cast<std::uint64_t>(std::max<curl_off_t>(received, 0)),
                           static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)));
  } catch (...) {
    t->error = std::current_exception();
    // A non-zero return ends the transfer; the error or cancelled field tells HttpGet the reason
    // afterwards.
    return 1;
  }
  if (t->request->cancel && t->request->cancel->load()) {
    t->cancelled = true;
    return 1;
  }
  return 0;
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request) {
  HttpResponse response;
  // Both a failed global start and a failed curl_easy_init leave curl null and end as Failed with
  // this message.
  const Handle curl(LibraryStarted() ? curl_easy_init() : nullptr);
  if (!curl) {
    response.error = "the network library could not start";
    return response;
  }
  Transfer transfer{&request, {}, false, false, nullptr};
  // Zeroed, so an empty buffer means libcurl wrote no detail, and curl_easy_strerror's text is
  // used instead.
  char error[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.address.c_str());
  // Only http and https, for the first address and for every redirect, and at most 5 redirects.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // HTTP error statuses such as 404 end the transfer as a failure instead of being returned as a
  // body.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // libcurl uses no signals for its time-outs, which lets HttpGet run on a thread other than the
  // main one.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, request.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Quillory");
  if (request.headOnly) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  // libcurl's own size check applies only when a body over the limit is a failure. With
  // enoughAtLimit the start of the body is wanted, so OnBody alone stops it.
  if (request.maxBytes != UINT64_MAX && !request.enoughAtLimit)
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // Turns on the transfer-info callback, which also carries the cancel check.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  const CURLcode rc = curl_easy_perform(c);
  // Thrown before any outcome is chosen; the Handle's destructor frees the handle as the exception
  // leaves.
  if (transfer.error) std::rethrow_exception(transfer.error);
  // Cancel wins over every other result. A body stopped at the limit with enoughAtLimit counts as
  // Ok, although libcurl reports a write error. Otherwise a limit reached in OnBody, or libcurl's
  // size check, is TooLarge. Everything else that is not CURLE_OK stays Failed with the error
  // text.
  if (transfer.cancelled) {
    response.outcome = HttpResponse::Outcome::Cancelled;
  } else if (transfer.reachedLimit && request.enoughAtLimit) {
    response.outcome = HttpResponse::Outcome::Ok;
  } else if (transfer.reachedLimit || rc == CURLE_FILESIZE_EXCEEDED) {
    response.outcome = HttpResponse::Outcome::TooLarge;
  } else if (rc == CURLE_OK) {
    response.outcome = HttpResponse::Outcome::Ok;
  } else {
    response.error = error[0] ? std::string(error) : curl_easy_strerror(rc);
  }
  // The body collected so far is returned with every outcome, also a cancelled or failed one.
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace qy
