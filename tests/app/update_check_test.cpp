// The update check against a local HTTP server: newer, same, older, garbage, server error,
// unreachable, time-out and cancel; then the menu command's messages.
#include "app/update_check.h"
#include "pipeline/text/ui_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/web_pages.h"
#include "pipeline/text/ui_text.h"
#include "support/http_server.h"
#include "support/qt_app.h"
#include "workspace/user_dialogs.h"

namespace qy {
namespace {

using Outcome = UpdateCheckResult::Outcome;

TEST(UpdateCheck, LeadingVersionTakesTheDigitsAndDotsAtTheStart) {
  // Digits and dots are taken from the start up to the first other character, so "2.451\r\nnotes"
  // gives "2.451".
  EXPECT_EQ(LeadingVersion("2.46"), "2.46");
  EXPECT_EQ(LeadingVersion("2.451\r\nnotes"), "2.451");
  EXPECT_EQ(LeadingVersion("0.2.0\n"), "0.2.0");
  EXPECT_EQ(LeadingVersion("10"), "10");
  // There is no version when the text is empty, starts with anything but a digit (a space, a tag
  // or a dot), ends its digits with a dot, or holds an empty field as in "2..4".
  EXPECT_EQ(LeadingVersion(""), std::nullopt);
  EXPECT_EQ(LeadingVersion("<html>"), std::nullopt);
  EXPECT_EQ(LeadingVersion(" 2.46"), std::nullopt);
  EXPECT_EQ(LeadingVersion(".5"), std::nullopt);
  EXPECT_EQ(LeadingVersion("2."), std::nullopt);
  EXPECT_EQ(LeadingVersion("2..4"), std::nullopt);
}

TEST(UpdateCheck, VersionsCompareFieldByField) {
  // Fields compare as numbers, with a missing field read as zero: "0.1.0" equals "0.1" and "02.45"
  // equals "2.45", but "2.45" and "2.451" differ because 45 is not 451.
  EXPECT_TRUE(SameVersion("0.1.0", "0.1"));
  EXPECT_TRUE(SameVersion("2.45", "2.45.0"));
  EXPECT_TRUE(SameVersion("02.45", "2.45"));
  EXPECT_FALSE(SameVersion("2.45", "2.451"));
  EXPECT_FALSE(SameVersion("2.45", "2.4.5"));
  EXPECT_FALSE(SameVersion("0.1.0", "0.1.1"));
  // The version file name is added after a slash when the base has none; the download path is
  // added to a base that already ends in a slash.
  EXPECT_EQ(VersionFileAddress("https://quillory.example"),
            "https://quillory.example/currentversion.txt");
  EXPECT_EQ(DownloadPageAddress("https://quillory.example/"),
            "https://quillory.example/download-quillory/");
}

TEST(UpdateCheck, AnswersOfTheServer) {
  // Each case gives the status and body the server returns, the outcome expected against the
  // running version 0.1.0, and the version the result should report.
  struct Case {
    int status;
    std::string body;
    Outcome outcome;
    std::string version;
  } cases[] = {
      {200, "0.2.0\r\n", Outcome::Different, "0.2.0"},
      {200, "0.1.0", Outcome::UpToDate, "0.1.0"},
      {200, "0.1\n", Outcome::UpToDate, "0.1"},
      {200, "0.0.9", Outcome::Different, "0.0.9"},  // older versions are offered as well
      {200, std::string(5000, '7'), Outcome::Different, std::string(32, '7')},  // read no further
      {200, "<!DOCTYPE html><html>moved</html>", Outcome::Failed, ""},
      {200, "", Outcome::Failed, ""},
      {404, "0.2.0", Outcome::Failed, ""},  // an error page never counts as a version
      {500, "", Outcome::Failed, ""},
  };
  // Each case gets a fresh server; every case must request /currentversion.txt.
  for (const Case& c : cases) {
    test::HttpServer server(c.status, c.body);
    const UpdateCheckResult r = CheckForUpdate(VersionFileAddress(server.Address()), "0.1.0", 5);
    EXPECT_EQ(r.outcome, c.outcome) << c.status << " " << c.body.substr(0, 40) << ": " << r.error;
    // A 5000-digit body is reported cut to its first 32 characters, and failures report an empty
    // version; an empty error goes with every outcome except Failed.
    EXPECT_EQ(r.serverVersion, c.version);
    EXPECT_EQ(r.error.empty(), c.outcome != Outcome::Failed) << r.error;
    EXPECT_EQ(server.LastPath(), "/currentversion.txt");
  }
}

TEST(UpdateCheck, UnreachableSlowAndCancelledChecksFail) {
  // A refused connection fails, and its error says the file could not be read.
  const UpdateCheckResult refused =
      CheckForUpdate(VersionFileAddress(test::HttpServer::Unreachable()), "0.1.0", 5);
  EXPECT_EQ(refused.outcome, Outcome::Failed);
  EXPECT_NE(refused.error.find("could not read"), std::string::npos) << refused.error;

  // Status 0 gives a server that never answers; with a limit of 1 the check must give up within 4
  // seconds.
  test::HttpServer silent(0, "");
  auto start = std::chrono::steady_clock::now();
  const UpdateCheckResult slow = CheckForUpdate(silent.Address(), "0.1.0", 1);
  EXPECT_EQ(slow.outcome, Outcome::Failed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));

  // A second thread raises the flag after 150 ms while the check waits with a limit of 30; the
  // check must fail, mention cancelled and finish within 3 seconds, so the flag is watched during
  // the wait.
  std::atomic<bool> cancel = false;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    cancel = true;
  });
  start = std::chrono::steady_clock::now();
  const UpdateCheckResult cancelled = CheckForUpdate(silent.Address(), "0.1.0", 30, &cancel);
  canceller.join();
  EXPECT_EQ(cancelled.outcome, Outcome::Failed);
  EXPECT_NE(cancelled.error.find("cancelled"), std::string::npos) << cancelled.error;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// Records the messages and answers questions with `answer`.
struct RecordingDialogs : UserDialogs {
  // Each field keeps the last text of its message kind; Confirm returns answer.
  bool answer = true;
  QString informed, asked, error;
  bool Confirm(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
    asked = text;
    return answer;
  }
  void Error(QWidget*, const QString& text) override { error = text; }
  void Inform(QWidget*, const QString& text) override { informed = text; }
};

TEST(UpdateCheck, TheMenuCommandTellsTheResultAndOpensTheDownloadPageOnOk) {
  test::EnsureQtApplication();
  QStringList opened;
  SetWebPageOpener([&](const QString& a) { opened << a; });
  {
    // A newer version asks kNewVersion followed by " 0.2.0 ?"; OK opens the download page once,
    // and Cancel opens nothing more.
    test::HttpServer server(200, "0.2.0\n");
    RecordingDialogs d;
    Check4Update(nullptr, d, VersionFileAddress(server.Address()),
                 DownloadPageAddress(server.Address()), "0.1.0");
    EXPECT_EQ(d.asked.toStdString(), UiText(ui::kNewVersion) + " 0.2.0 ?");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toStdString(), server.Address() + "download-quillory/");
    d.answer = false;
    Check4Update(nullptr, d, VersionFileAddress(server.Address()),
                 DownloadPageAddress(server.Address()), "0.1.0");
    EXPECT_EQ(opened.size(), 1);  // Cancel opens nothing
  }
  {
    // The same version only tells the user it is up to date and asks nothing.
    test::HttpServer server(200, "0.1.0");
    RecordingDialogs d;
    Check4Update(nullptr, d, VersionFileAddress(server.Address()),
                 DownloadPageAddress(server.Address()), "0.1.0");
    EXPECT_EQ(d.informed.toStdString(), UiText(ui::kUpToDate));
    EXPECT_TRUE(d.asked.isEmpty());
  }
  {
    // An unreachable server shows only an error, with no question and no information.
    RecordingDialogs d;
    Check4Update(nullptr, d, VersionFileAddress(test::HttpServer::Unreachable()),
                 DownloadPageAddress(test::HttpServer::Unreachable()), "0.1.0");
    EXPECT_FALSE(d.error.isEmpty());
    EXPECT_TRUE(d.asked.isEmpty());
    EXPECT_TRUE(d.informed.isEmpty());
  }
  // Restores the default opener for later tests.
  SetWebPageOpener(nullptr);
}

}  // namespace
}  // namespace qy
