#include "app/update_check.h"

#include <curl/curl.h>

#include <cctype>
#include <vector>

#include "app/background_task.h"
#include "app/web_pages.h"
#include "i18n/ui_text.h"
#include "workspace/user_dialogs.h"

namespace qy {

namespace {

// The version sits in the first bytes; a few more leave room for a line end and catch a
// version longer than the running one's. Anything after them is never read.
constexpr std::size_t kVersionBytes = 32;

struct Transfer {
  std::string body;
  const std::atomic<bool>* cancel = nullptr;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  t->body.append(data, std::min(n, kVersionBytes - std::min(kVersionBytes, t->body.size())));
  // Returning short ends the transfer once enough has arrived (reported as a write error,
  // which the caller tells from a real failure by the bytes it has).
  return t->body.size() >= kVersionBytes ? 0 : n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;  // non-zero aborts
}

std::vector<long> Fields(std::string_view v) {
  std::vector<long> fields;
  long n = 0;
  for (char c : v) {
    if (c == '.') {
      fields.push_back(n);
      n = 0;
    } else {
      n = n * 10 + (c - '0');
      if (n > 1000000000L) n = 1000000000L;  // absurdly long numbers still compare
    }
  }
  fields.push_back(n);
  while (fields.size() > 1 && fields.back() == 0) fields.pop_back();
  return fields;
}

std::string JoinSite(std::string_view site, std::string_view path) {
  std::string s(site);
  if (s.empty() || s.back() != '/') s += '/';
  return s + std::string(path);
}

}  // namespace

std::optional<std::string> LeadingVersion(std::string_view body) {
  std::size_t n = 0;
  while (n < body.size() && (std::isdigit(static_cast<unsigned char>(body[n])) || body[n] == '.'))
    ++n;
  const std::string_view v = body.substr(0, n);
  if (v.empty() || v.front() == '.' || v.back() == '.' || v.find("..") != std::string_view::npos)
    return std::nullopt;
  return std::string(v);
}

bool SameVersion(std::string_view a, std::string_view b) {
  return Fields(a) == Fields(b);
}

std::string VersionFileAddress(std::string_view site) {
  return JoinSite(site, "currentversion.txt");
}

std::string DownloadPageAddress(std::string_view site) {
  return JoinSite(site, "download-quillory/");
}

UpdateCheckResult CheckForUpdate(const std::string& versionFile, std::string_view runningVersion,
                                 long timeoutSeconds, const std::atomic<bool>* cancel) {
  UpdateCheckResult result;
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURL* curl = initialised ? curl_easy_init() : nullptr;
  if (!curl) {
    result.error = "the network library could not start";
    return result;
  }
  const std::string& address = versionFile;
  Transfer transfer;
  transfer.cancel = cancel;
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "quillory");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);

  const bool enough = rc == CURLE_WRITE_ERROR && transfer.body.size() >= kVersionBytes;
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "the check was cancelled";
    return result;
  }
  if (rc != CURLE_OK && !enough) {
    result.error = "could not read " + address + ": " +
                   (error[0] ? std::string(error) : curl_easy_strerror(rc));
    return result;
  }
  const std::optional<std::string> version = LeadingVersion(transfer.body);
  if (!version) {
    result.error = address + " does not start with a version number";
    return result;
  }
  result.serverVersion = *version;
  result.outcome = SameVersion(*version, runningVersion) ? UpdateCheckResult::Outcome::UpToDate
                                                         : UpdateCheckResult::Outcome::Different;
  return result;
}

void Check4Update(QWidget* parent, UserDialogs& dialogs, const std::string& versionFile,
                  const std::string& downloadPage, std::string_view runningVersion,
                  long timeoutSeconds) {
  UpdateCheckResult result;
  const std::string running(runningVersion);
  const bool finished = RunWithProgress(
      parent, QString::fromStdString(UiText(180)), [&](const std::atomic<bool>& cancel) {
        result = CheckForUpdate(versionFile, running, timeoutSeconds, &cancel);
      });
  if (!finished) return;  // the user gave up: nothing to tell
  switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
      dialogs.Inform(parent, QString::fromStdString(UiText(181)));
      break;
    case UpdateCheckResult::Outcome::Different: {
      const QString question =
          QString::fromStdString(UiText(182) + " " + result.serverVersion + " ?");
      if (dialogs.Confirm(parent, QMessageBox::Question, QString(), question))
        OpenWebPage(QString::fromStdString(downloadPage));
      break;
    }
    case UpdateCheckResult::Outcome::Failed:
      dialogs.Error(parent, QString::fromStdString(result.error));
      break;
  }
}

}  // namespace qy
