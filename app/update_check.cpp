/*
 * Checks for a newer release by reading at most kVersionBytes of a version file with HttpGet,
 * taking the version it starts with and comparing it field by field with the running version.
 * CheckForUpdate does the network part and reports through UpdateCheckResult; Check4Update runs it
 * on a worker behind a progress window and then tells the user the outcome through UserDialogs.
 */
#include "app/update_check.h"

#include <cctype>
#include <vector>

#include "app/web_pages.h"
#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"
#include "workspace/background_task.h"
#include "workspace/http_client.h"
#include "workspace/user_dialogs.h"

namespace qy {

namespace {

// The version sits in the first bytes; a few more leave room for a line end and catch a
// version longer than the running one's. Anything after them is never read.
constexpr std::size_t kVersionBytes = 32;

// Splits a version of digits and dots into numbers; characters other than digits and dots are not
// expected here. Trailing zero fields are dropped so that "0.1.0" gives [0, 1] like "0.1", while
// "2.45" gives [2, 45] and "2.450" gives [2, 450].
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

// Adds the separating slash only when the site lacks one.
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
  // Besides an empty run and a leading or trailing dot, a doubled dot such as "2..3" is rejected.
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
  const std::string& address = versionFile;
  HttpRequest request;
  request.address = address;
  request.timeoutSeconds = request.connectTimeoutSeconds = timeoutSeconds;
  // The version sits at the start: the transfer ends once enough of it has arrived.
  request.maxBytes = kVersionBytes;
  request.enoughAtLimit = true;
  request.cancel = cancel;
  const HttpResponse response = HttpGet(request);
  // A cancel gets its own message; the outcome keeps its default, Failed.
  if (response.outcome == HttpResponse::Outcome::Cancelled) {
    result.error = "the check was cancelled";
    return result;
  }
  if (response.outcome != HttpResponse::Outcome::Ok) {
    result.error = "could not read " + address + ": " + response.error;
    return result;
  }
  // Only the leading digits and dots are used; whatever follows the version in the received bytes
  // is ignored.
  const std::string body(response.body.begin(), response.body.end());
  const std::optional<std::string> version = LeadingVersion(body);
  if (!version) {
    result.error = address + " does not start with a version number";
    return result;
  }
  result.serverVersion = *version;
  // Any difference counts as Different, also a server version older than the running one.
  result.outcome = SameVersion(*version, runningVersion) ? UpdateCheckResult::Outcome::UpToDate
                                                         : UpdateCheckResult::Outcome::Different;
  return result;
}

void Check4Update(QWidget* parent, UserDialogs& dialogs, const std::string& versionFile,
                  const std::string& downloadPage, std::string_view runningVersion,
                  long timeoutSeconds) {
  UpdateCheckResult result;
  // The worker reads this owned copy of the running version.
  const std::string running(runningVersion);
  const bool finished =
      RunWithProgress(parent, QString::fromStdString(UiText(ui::kCheckForUpdate)),
                      [&](const std::atomic<bool>& cancel) {
                        result = CheckForUpdate(versionFile, running, timeoutSeconds, &cancel);
                      });
  // A false return skips every message.
  if (!finished) return;  // the user gave up: nothing to tell
  switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
      dialogs.Inform(parent, QString::fromStdString(UiText(ui::kUpToDate)));
      break;
    case UpdateCheckResult::Outcome::Different: {
      // The question is the translated new-version text followed by the server's version and " ?".
      const QString question =
          QString::fromStdString(UiText(ui::kNewVersion) + " " + result.serverVersion + " ?");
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
