#pragma once
// The update check: fetches the version file "currentversion.txt" from the product web site
// and compares the version it starts with against the running program's.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace qy {

class UserDialogs;

// The version a version file starts with: digits and dots from its first byte ("2.46", "0.2.0"),
// ending at the first other character; nullopt when the file does not start with a digit or the
// run ends in a dot (an HTML error page, an empty answer).
std::optional<std::string> LeadingVersion(std::string_view body);

// Whether two versions name the same release, comparing their numbers field by field with
// missing fields as 0 ("0.1" and "0.1.0" are the same, "2.45" and "2.450" are not).
bool SameVersion(std::string_view a, std::string_view b);

// The addresses on the site; `site` is its root with or without the closing slash.
std::string VersionFileAddress(std::string_view site);
std::string DownloadPageAddress(std::string_view site);

struct UpdateCheckResult {
  enum class Outcome {
    UpToDate,   // the server names the running version
    Different,  // it names another one (newer or older): offer the download page
    Failed,     // no answer, a server error, a time-out, a cancel, or no version in the file
  };
  Outcome outcome = Outcome::Failed;
  std::string serverVersion;  // Different and UpToDate
  std::string error;          // Failed: a readable reason
};

// Fetches the version file at `versionFile` over http or https (the platform's proxy
// variables apply) and compares. `timeoutSeconds` bounds the whole transfer; setting `*cancel` ends
// it within about a tenth of a second. Safe to call from a worker thread.
UpdateCheckResult CheckForUpdate(const std::string& versionFile, std::string_view runningVersion,
                                 long timeoutSeconds = 10,
                                 const std::atomic<bool>* cancel = nullptr);

// The menu command: runs the check on a worker thread behind a modal progress window with
// Cancel, then tells the result through `dialogs` (the up-to-date message, the download
// question, which opens `downloadPage` in the browser on OK, or the failure).
void Check4Update(QWidget* parent, UserDialogs& dialogs, const std::string& versionFile,
                  const std::string& downloadPage, std::string_view runningVersion,
                  long timeoutSeconds = 10);

}  // namespace qy
