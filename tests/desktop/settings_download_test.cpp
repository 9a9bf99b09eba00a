// The settings file (round trip, maximised, off-screen, truncated and damaged files) and the
// picture download against a small HTTP server on 127.0.0.1.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <atomic>
#include <string>
#include <thread>
#include <tuple>

#include "desktop/desktop_support.h"
#include "graphics/io/imagefile.h"
#include "i18n/apply_language.h"
#include "i18n/languages.h"
#include "support/fixtures.h"
#include "support/qt_app.h"
#include "workspace/actions.h"
#include "workspace/appearance.h"
#include "workspace/download.h"
#include "workspace/download_dialog.h"
#include "workspace/file_commands.h"
#include "workspace/settings_file.h"

namespace qy::test {
namespace {

TEST(SettingsFile, RoundTripAndLineFormat) {
  SettingsValues v;
  v.skin = 2;
  v.left = 12;
  v.top = -3;
  v.width = 900;
  v.height = 700;
  v.language = "English";
  v.openDirectory = "/pictures/été";
  v.frameFillColour = 0x00FF8000;
  v.text = "Hello";
  v.bold = true;
  v.strikeout = true;
  v.textureNumber = 4;
  v.textureStrength = 2;
  v.web.site = "http://mirror.example.net/";
  v.web.offlineHelp = true;
  const std::string text = FormatSettings(v);
  EXPECT_EQ(text.substr(0, 19), "[Skin number]\r\n2\r\n[");
  EXPECT_NE(text.find("\r\nBold Strikeout \r\n"), std::string::npos);
  SettingsValues back;
  EXPECT_EQ(ParseSettings(text, back), SettingsRead::Complete);
  EXPECT_EQ(FormatSettings(back), text);
}

TEST(SettingsFile, EdgeCases) {
  SettingsValues v;
  v.textureNumber = 3;
  std::string text = FormatSettings(v);
  // A file that ends after the text section keeps the texture values unset.
  const std::string truncated = text.substr(0, text.find("[Texture]"));
  SettingsValues t;
  EXPECT_EQ(ParseSettings(truncated, t), SettingsRead::MarkerMismatch);
  EXPECT_EQ(t.textureNumber, -1);
  EXPECT_EQ(t.text, "Quillory");
  // A file written before the photo section existed is complete; the setting keeps its value.
  const std::string withoutPhotos = text.substr(0, text.find("[Photos]"));
  SettingsValues p;
  p.autoRotate = false;
  EXPECT_EQ(ParseSettings(withoutPhotos, p), SettingsRead::Complete);
  EXPECT_FALSE(p.autoRotate);
  p.autoRotate = true;
  EXPECT_EQ(ParseSettings(withoutPhotos + "[Photos]\r\n0\r\n", p), SettingsRead::Complete);
  EXPECT_FALSE(p.autoRotate);
  // The web block: the defaults are the product's site; a line that is no web address (or no
  // account) keeps the default, and a file without the block keeps every default.
  EXPECT_EQ(p.web.site, "https://quillory.org/");
  EXPECT_EQ(p.web.versionFile, "https://quillory.org/currentversion.txt");
  const std::string withoutWeb = text.substr(0, text.find("[Web]"));
  SettingsValues w;
  EXPECT_EQ(ParseSettings(withoutWeb + "[Web]\r\nhttps://other.example/\r\nfile:///etc/passwd\r\n"
                                       "javascript:alert(1)\r\nhttp://\r\nsomeone else\r\n1\r\n",
                          w),
            SettingsRead::Complete);
  EXPECT_EQ(w.web.site, "https://other.example/");
  EXPECT_EQ(w.web.helpPage, SettingsValues().web.helpPage);
  EXPECT_EQ(w.web.versionFile, SettingsValues().web.versionFile);
  EXPECT_EQ(w.web.downloadPage, SettingsValues().web.downloadPage);
  EXPECT_EQ(w.web.donationAccount, "team@quillory.org");
  EXPECT_TRUE(w.web.offlineHelp);
  // A non-number stops reading there; style words are case-sensitive.
  SettingsValues e;
  EXPECT_EQ(
      ParseSettings("[Skin number]\r\n2\r\n[Main window size and position]\r\n10\r\nx\r\n", e),
      SettingsRead::Error);
  EXPECT_EQ(e.skin, 2);
  EXPECT_EQ(e.left, 10);
  const std::string lower = text;
  SettingsValues bi;
  const std::size_t at = lower.find("\r\n\r\n0\r\n[Texture]");  // the empty style line
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(
      ParseSettings(lower.substr(0, at) + "\r\nbold italic\r\n0\r\n[Texture]\r\n1\r\n1\r\n", bi),
      SettingsRead::Complete);
  EXPECT_FALSE(bi.bold);
  // Garbage is no settings file at all, and never a crash.
  SettingsValues g;
  EXPECT_EQ(ParseSettings(std::string("\0\xFF garbage", 10), g), SettingsRead::MarkerMismatch);
  // A window partly off the desktop moves to the left edge and takes the desktop width.
  SettingsValues off;
  off.left = 1800;
  off.width = 968;
  off.top = 100;
  off.height = 500;
  ClampWindowToDesktop(off, 1920, 1080);
  EXPECT_EQ(off.left, 0);
  EXPECT_EQ(off.width, 1920);
  EXPECT_EQ(off.top, 100);
  // Every value of a hostile file inside the parser's ranges still gives a window on the
  // desktop (the second screen of two here), also when it starts left of or above it.
  const int extent = 1 << 20;
  for (auto [left, top] :
       {std::pair{-extent, extent}, {-extent, -extent}, {extent, extent}, std::pair{1500, -40}}) {
    SettingsValues v;
    v.left = left, v.top = top, v.width = extent, v.height = extent;
    ClampWindowToDesktop(v, 1920, 1050, 1920, 30);
    EXPECT_EQ(v.left, 1920) << left << ", " << top;
    EXPECT_EQ(v.width, 1920);
    EXPECT_EQ(v.top, 30);
    EXPECT_EQ(v.height, 1050);
  }
  SettingsValues inside;
  inside.left = 2000, inside.top = 100, inside.width = 800, inside.height = 600;
  ClampWindowToDesktop(inside, 1920, 1050, 1920, 30);
  EXPECT_EQ(std::tuple(inside.left, inside.top, inside.width, inside.height),
            std::tuple(2000, 100, 800, 600));
}

// Every number of the file is brought into its range as it is read: extreme values must not
// overflow the window fitting or pick a texture cell far outside the texture set.
TEST(SettingsFile, ValuesAreClampedToTheirRangesWhenRead) {
  SettingsValues v;
  std::string text = FormatSettings(v);
  const auto replaceLine = [&text](int line, const std::string& value) {
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) at = text.find("\r\n", at) + 2;
    text.replace(at, text.find("\r\n", at) - at, value);
  };
  const std::string big = "2147483647", small = "-2147483648";
  replaceLine(4, big), replaceLine(5, small), replaceLine(6, big), replaceLine(7, small);
  replaceLine(14, big), replaceLine(15, small), replaceLine(16, big), replaceLine(17, big);
  replaceLine(18, big), replaceLine(19, small), replaceLine(20, big);
  replaceLine(21, "-1"), replaceLine(28, big), replaceLine(29, small), replaceLine(30, big);
  replaceLine(32, small), replaceLine(34, small), replaceLine(36, big), replaceLine(37, small);
  SettingsValues r;
  ASSERT_EQ(ParseSettings(text, r), SettingsRead::Complete);
  EXPECT_EQ(r.left, 1 << 20);
  EXPECT_EQ(r.top, -(1 << 20));
  EXPECT_EQ(r.width, 1 << 20);
  EXPECT_EQ(r.height, 1);
  EXPECT_EQ(r.frameStyle, 4);
  EXPECT_EQ(r.frameCounters[0], 1);
  EXPECT_EQ(r.frameCounters[1], 5);
  EXPECT_EQ(r.frameCounters[2], 5);
  EXPECT_EQ(r.frameSliders[0], 255);
  EXPECT_EQ(r.frameSliders[1], -255);
  EXPECT_EQ(r.frameFillColour, 0xFFFFFFu);
  EXPECT_EQ(r.textPosition, 9);
  EXPECT_LE(r.textScrollX, 0);
  EXPECT_GE(r.textScrollY, 0);
  EXPECT_EQ(r.fontSize, 1);
  EXPECT_EQ(r.textColour, 0u);
  EXPECT_EQ(r.textureNumber, 9);
  EXPECT_EQ(r.textureStrength, -1);
  ClampWindowToDesktop(r, 1920, 1080);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.width, 1920);
  // A maximised window keeps its -1.
  SettingsValues m;
  m.width = m.height = -1;
  SettingsValues back;
  ASSERT_EQ(ParseSettings(FormatSettings(m), back), SettingsRead::Complete);
  EXPECT_EQ(back.width, -1);
  EXPECT_EQ(back.height, -1);
}

TEST(SettingsFile, OnDisk) {
  QTemporaryDir dir;
  SettingsValues written;
  written.skin = 2;
  written.language = "German";
  written.recentPictures = {"/photos/a.jpg"};
  // A missing folder is made; the file reads back as written.
  const SettingsFile file(dir.filePath("sub/deeper/Quillory.ini").toStdString());
  ASSERT_TRUE(file.Write(written));
  SettingsValues back;
  const SettingsFile::ReadOutcome read = file.Read(back);
  EXPECT_TRUE(read.found);
  EXPECT_EQ(read.result, SettingsRead::Complete);
  EXPECT_EQ(back.skin, 2);
  EXPECT_EQ(back.language, "German");
  EXPECT_EQ(back.recentPictures, written.recentPictures);

  // A missing file leaves the values alone; a folder in the file's place is not written.
  SettingsValues untouched;
  untouched.fontSize = 31;
  EXPECT_FALSE(SettingsFile(dir.filePath("none.ini").toStdString()).Read(untouched).found);
  EXPECT_EQ(untouched.fontSize, 31);
  EXPECT_FALSE(SettingsFile(dir.filePath("sub").toStdString()).Write(written));
  EXPECT_FALSE(SettingsFile(dir.filePath("sub").toStdString()).Read(untouched).found);
}

TEST(SettingsFile, WindowReadsAndWritesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Quillory.ini");
  SettingsValues v;
  v.skin = 2;
  v.width = -1;
  v.height = -1;
  v.textureNumber = 7;
  v.autoRotate = false;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const std::string text = FormatSettings(v);
  f.write(text.data(), static_cast<qint64>(text.size()));
  f.close();
  Desktop d;
  d.main->ReadSettingsFile(path);
  EXPECT_TRUE(d.main->isMaximized());
  EXPECT_EQ(d.main->Looks().CurrentSkin(), Skin::Slate);
  EXPECT_EQ(d.params->Model().textureNumber, 7);
  const QString out = dir.filePath("sub/written.ini");
  ASSERT_TRUE(d.main->WriteSettingsFile(out));
  QFile w(out);
  ASSERT_TRUE(w.open(QIODevice::ReadOnly));
  SettingsValues back;
  const QByteArray written = w.readAll();
  EXPECT_EQ(ParseSettings(written.toStdString(), back), SettingsRead::Complete);
  EXPECT_EQ(back.width, -1);
  EXPECT_EQ(back.skin, 2);
  EXPECT_EQ(back.textureNumber, 7);
  // Turning photos upright is the program's default for opening while the setting holds.
  EXPECT_FALSE(back.autoRotate);
  EXPECT_FALSE(DecodeOptions{}.autoRotate);
  DecodeOptions::SetDefaultAutoRotate(true);
  d.main->Actions().Trigger("window-style-charcoal");
}

// The window styles are commands of the table: a script or the menu chooses one, the menu ticks
// the style shown whichever way it was chosen, and the names read the same in every language.
TEST(WindowStyle, ChosenThroughTheTableAndTickedInTheMenu) {
  Desktop d;
  QAction* charcoal = d.main->findChild<QAction*>("Charcoal1");
  QAction* slate = d.main->findChild<QAction*>("Slate1");
  ASSERT_NE(charcoal, nullptr);
  ASSERT_NE(slate, nullptr);
  EXPECT_TRUE(charcoal->isChecked());
  ASSERT_TRUE(d.main->Actions().Trigger("window-style-slate"));
  EXPECT_EQ(d.main->Looks().CurrentSkin(), Skin::Slate);
  EXPECT_TRUE(slate->isChecked());
  EXPECT_FALSE(charcoal->isChecked());
  // The Insert key switches back; the tick follows.
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  QCoreApplication::sendEvent(d.main.get(), &insert);
  EXPECT_EQ(d.main->Looks().CurrentSkin(), Skin::Charcoal);
  EXPECT_TRUE(charcoal->isChecked());
  // The parameters window's Insert does the same; neither switches while a drawing is made.
  QCoreApplication::sendEvent(d.params, &insert);
  EXPECT_EQ(d.main->Looks().CurrentSkin(), Skin::Slate);
  HostOf(*d.main).flags.busy = true;
  QCoreApplication::sendEvent(d.main.get(), &insert);
  QCoreApplication::sendEvent(d.params, &insert);
  HostOf(*d.main).flags.busy = false;
  EXPECT_EQ(d.main->Looks().CurrentSkin(), Skin::Slate);
  EXPECT_TRUE(slate->isChecked());
  ASSERT_TRUE(d.main->Actions().Trigger("window-style-charcoal"));
  std::string german = "German";
  ApplyLanguage(*LanguageForSettings(german));
  EXPECT_EQ(charcoal->text().remove('&'), "Charcoal");
  EXPECT_EQ(slate->text().remove('&'), "Slate");
  ApplyLanguage(EnglishLanguage());
}

// Serves one canned answer per connection until stopped.
class TinyServer {
 public:
  explicit TinyServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    listen(fd_, 4);
    thread_ = std::thread([this] {
      while (true) {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0 || stop_) {
          if (c >= 0) close(c);
          break;
        }
        char buf[2048];
        [[maybe_unused]] auto got = read(c, buf, sizeof buf);
        [[maybe_unused]] auto sent = write(c, answer_.data(), answer_.size());
        close(c);
      }
    });
  }
  ~TinyServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Url(const char* path = "/picture") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::string answer_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string HttpAnswer(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TEST(Download, PictureFromALocalServer) {
  const auto png = EncodePng(PhotoFixture(40, 30));
  TinyServer server(HttpAnswer("200 OK", std::string(png.begin(), png.end())));
  EXPECT_TRUE(IsWebAddress("HTTP://example"));
  EXPECT_TRUE(IsWebAddress("https://example"));
  EXPECT_FALSE(IsWebAddress("ftp://example"));

  Desktop d;
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  d.main->Parts().files->OpenCommandLine({QString::fromStdString(server.Url())});
  EXPECT_EQ(d.main->Pictures().source, PhotoFixture(40, 30));
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 2);
  EXPECT_TRUE(d.main->Status().StatusLine().startsWith("Quillory image - 40x30 - "));

  // Too large for the limit: refused, nothing changes.
  DownloadLimits small;
  small.maxBytes = 100;
  EXPECT_THROW(Download(server.Url(), small), DownloadError);
}

TEST(Download, FailuresKeepThePictures) {
  TinyServer missing(HttpAnswer("404 Not Found", "gone"));
  TinyServer text(HttpAnswer("200 OK", "<html>not a picture</html>"));
  Desktop d;
  const Raster before = d.main->Pictures().source;
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  for (const auto& url : {missing.Url(), text.Url()}) {
    d.dialogs->lastError.clear();
    EXPECT_FALSE(d.main->Parts().files->OpenAddress(QString::fromStdString(url)));
    EXPECT_FALSE(d.dialogs->lastError.isEmpty());
  }
  EXPECT_TRUE(d.dialogs->lastError.contains("Unrecognized file format!"));
  EXPECT_EQ(d.main->Pictures().source, before);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);
}

// A server that accepts the connection and never answers: the download runs in the background
// with a progress dialog, the event loop goes on (a timer keeps ticking) and Cancel ends it at
// once, long before any time-out.
TEST(Download, AServerThatNeverAnswersCanBeCancelledWhileTheWindowStaysResponsive) {
  EnsureQtApplication();
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ASSERT_EQ(listen(fd, 4), 0);  // the kernel accepts; nobody ever answers
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/slow";

  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);
  bool dialogSeen = false;
  const auto window = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible())
        return dialog;
    return static_cast<QProgressDialog*>(nullptr);
  };
  // Cancelled once the dialog shows and the loop has gone on a while under the download.
  WhenReady([&] { return window() != nullptr && ticks > 20; },
            [&] {
              dialogSeen = true;
              window()->cancel();
            });
  QElapsedTimer clock;
  clock.start();
  std::string error;
  try {
    DownloadWithProgress(nullptr, url);
  } catch (const DownloadError& e) {
    error = e.what();
  }
  close(fd);
  EXPECT_TRUE(dialogSeen);
  EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_GT(ticks, 20);  // the event loop ran throughout
}

}  // namespace
}  // namespace qy::test
