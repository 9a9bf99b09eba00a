// The information windows (about with its drum and legal notice, credits, donation) and the
// help commands.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/about_window.h"
#include "app/credits_window.h"
#include "app/donation_window.h"
#include "app/help.h"
#include "app/web_pages.h"
#include "i18n/apply_language.h"
#include "pipeline/styles/catalogue.h"
#include "pipeline/text/ui_lines.h"
#include "support/http_server.h"
#include "support/qt_app.h"
#include "workspace/actions.h"
#include "workspace/user_dialogs.h"

namespace qy {
namespace {

// Runs the event loop for at least ms milliseconds, giving each pass at most 5 ms so that timers
// falling due inside the wait get their turn; the timed checks below rely on these totals.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(AboutWindow, DrumDarkensItsEdgesBy56AndLeavesTheMiddle) {
  test::EnsureQtApplication();
  // A strip of one colour gives every drum column the same source colour, so any difference in the
  // frame comes from the shading alone.
  QImage strip(1225, 110, QImage::Format_RGB888);
  strip.fill(QColor(200, 150, 100));
  const QImage frame = DrumFrame(strip, 0);
  ASSERT_EQ(frame.size(), QSize(235, 110));
  // Column 117 is the middle of the 235-wide frame and keeps the strip colour unchanged.
  EXPECT_EQ(frame.pixelColor(117, 50), QColor(200, 150, 100));  // the middle: not darkened
  // Each channel loses 56 near the edges: 200 - 56 = 144, 150 - 56 = 94, 100 - 56 = 44.
  EXPECT_EQ(frame.pixelColor(5, 50), QColor(144, 94, 44));      // the edges: 56 darker
  EXPECT_EQ(frame.pixelColor(229, 50), QColor(144, 94, 44));
  // Columns 2 and 232 lie beyond the darkened columns 5 and 229, and there the frame is white
  // instead of taking the strip colour.
  EXPECT_EQ(frame.pixelColor(2, 50), QColor(Qt::white));  // outside the drum
  EXPECT_EQ(frame.pixelColor(232, 50), QColor(Qt::white));

  // The drum's middle column shows strip column k + 181 (half-degrees 179 and 180 both land
  // on it; the later write stays), counted round the strip's end.
  QImage marked(1225, 110, QImage::Format_RGB888);
  marked.fill(Qt::white);
  // With offset 1224 the middle column should show strip column (1224 + 181) % 1225 = 1405 - 1225
  // = 180, so only that column is painted blue.
  for (int y = 0; y < 110; ++y) marked.setPixelColor((1224 + 181) % 1225, y, QColor(0, 0, 200));
  const QImage turned = DrumFrame(marked, 1224);
  EXPECT_EQ(turned.pixelColor(117, 0), QColor(0, 0, 200));
  // Both neighbours stay white, which shows the blue strip column maps to the middle column alone.
  EXPECT_EQ(turned.pixelColor(116, 0), QColor(Qt::white));
  EXPECT_EQ(turned.pixelColor(118, 0), QColor(Qt::white));
}

TEST(AboutWindow, FirstCloseRequestEndsTheAnimationAndTheWindowGoesLater) {
  test::EnsureQtApplication();
  ApplyLanguage(EnglishLanguage());
  AboutWindow about;
  EXPECT_EQ(about.objectName(), "TForm3");
  EXPECT_EQ(about.windowTitle().toStdString(), UiText(ui::kAboutCaption));
  about.show();
  // 100 ms of events lets the animation timer move the drum past column 0.
  Pump(100);
  EXPECT_GT(about.FrameColumn(), 0) << "the drum turns";
  // The first close request only starts the closing phase: the window stays visible and Closing
  // reports true.
  about.close();
  EXPECT_TRUE(about.isVisible());
  EXPECT_TRUE(about.Closing());
  // At 120 ms the window is still shown, since the earliest hide is at 300 ms; 120 + 400 = 520 ms
  // is past that, so by then the dialog has hidden itself with the Accepted result.
  Pump(120);
  EXPECT_TRUE(about.isVisible()) << "not before 300 ms";
  Pump(400);
  EXPECT_FALSE(about.isVisible());
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutWindow, NoticeLabelFollowsFrenchAndTheAddressOpensTheSite) {
  test::EnsureQtApplication();
  QStringList opened;
  // Web pages go to this recorder instead of being opened, so the address can be checked; it is
  // reset to nullptr at the end.
  SetWebPageOpener([&](const QString& a) { opened << a; });
  AboutWindow about;
  about.SetSiteAddress("https://quillory.example/");
  // Applying a language to a window that is already built must switch its labels: French shows
  // Label3 and hides Label2, and German does the reverse.
  ApplyLanguage(*FindLanguage("French"));
  EXPECT_TRUE(about.findChild<QLabel*>("Label3")->isVisibleTo(&about));
  EXPECT_FALSE(about.findChild<QLabel*>("Label2")->isVisibleTo(&about));
  EXPECT_EQ(about.windowTitle(), "À propos de Quillory");
  ApplyLanguage(*FindLanguage("German"));
  EXPECT_FALSE(about.findChild<QLabel*>("Label3")->isVisibleTo(&about));
  EXPECT_TRUE(about.findChild<QLabel*>("Label2")->isVisibleTo(&about));
  about.show();
  // Clicking Label1 sends the address given to SetSiteAddress to the opener exactly once and also
  // starts the window's closing phase.
  about.Label1Click();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], "https://quillory.example/");
  EXPECT_TRUE(about.Closing());
  // English and the default opener are restored so that later tests start from the same state.
  ApplyLanguage(EnglishLanguage());
  SetWebPageOpener(nullptr);

  // The legal notice window shows Memo2, keeps Memo1 hidden, and Memo2 never takes keyboard focus.
  LegalNoticeWindow notice;
  notice.show();
  EXPECT_TRUE(notice.findChild<QPlainTextEdit*>("Memo2")->isVisible());
  EXPECT_FALSE(notice.findChild<QPlainTextEdit*>("Memo1")->isVisible());
  EXPECT_EQ(notice.findChild<QPlainTextEdit*>("Memo2")->focusPolicy(), Qt::NoFocus);
}

TEST(CreditsWindow, ListsTheSeventeenTranslationsInTheCurrentLanguage) {
  test::EnsureQtApplication();
  ApplyLanguage(EnglishLanguage());
  CreditsWindow credits;
  EXPECT_EQ(credits.objectName(), "TForm12");
  // CreditLines holds 17 entries, and Label1 begins with the German translation's line.
  EXPECT_EQ(CreditLines().size(), 17u);
  EXPECT_TRUE(credits.findChild<QLabel*>("Label1")->text().startsWith("German translation:"));
  // The open credits window follows a language change at once, both in its title and in its label,
  // and English brings back the English title.
  ApplyLanguage(*FindLanguage("Polish"));
  EXPECT_EQ(credits.windowTitle(), "Podziękowania");
  EXPECT_TRUE(credits.findChild<QLabel*>("Label1")->text().startsWith("Tłumaczenie na niemiecki:"));
  ApplyLanguage(EnglishLanguage());
  EXPECT_EQ(credits.windowTitle(), "Credits");
}

TEST(DonationWindow, CurrencyFollowsTheLanguageAndRowsSendTheirAmounts) {
  test::EnsureQtApplication();
  const DonationSettings s;
  // With the default settings, false as the second argument and row 0, the full address carries
  // USD and amount 1.50, with the dot written as %2e.
  EXPECT_EQ(DonationAddress(s, false, 0),
            "https://www.paypal.com/cgi-bin/webscr?cmd=_donations&business=team@quillory.org"
            "&item_name=Offer%20me%20a%20coffee&amount=1%2e50&no_shipping=1&no_note=1&tax=0"
            "&currency_code=USD&lc=US&bn=PP%2dDonationsBF&charset=UTF%2d8");
  // A true second argument switches the currency and locale fields to EUR and FR and changes the
  // amount for the same row: row 0 is 1.00 instead of 1.50, row -1 is 1.50 instead of 2.00, and
  // row 6 with false is 15.00.
  EXPECT_NE(DonationAddress(s, true, 0).find("&amount=1%2e00&"), std::string::npos);
  EXPECT_NE(DonationAddress(s, true, 0).find("currency_code=EUR&lc=FR"), std::string::npos);
  EXPECT_NE(DonationAddress(s, false, -1).find("&amount=2%2e00&"), std::string::npos);
  EXPECT_NE(DonationAddress(s, true, -1).find("&amount=1%2e50&"), std::string::npos);
  EXPECT_NE(DonationAddress(s, false, 6).find("&amount=15%2e00&"), std::string::npos);

  QStringList opened;
  SetWebPageOpener([&](const QString& a) { opened << a; });
  DonationWindow window;
  // Row 1 is the list's starting selection.
  EXPECT_EQ(window.Amounts()->currentRow(), 1);
  ApplyLanguage(*FindLanguage("French"));
  window.show();
  // Under French, Image2 is the shown button and Image1 is hidden, and the first list item reads
  // the kDonation150 line.
  EXPECT_TRUE(window.findChild<QPushButton*>("Image2")->isVisible());
  EXPECT_FALSE(window.findChild<QPushButton*>("Image1")->isVisible());
  EXPECT_EQ(window.Amounts()->item(0)->text().toStdString(), UiText(ui::kDonation150));
  // Row 0 sent through Image2 gives 1.00; after switching to English, the same row sent through
  // Image1 gives 1.50. This matches DonationAddress with a second argument of true and then false.
  window.Amounts()->setCurrentRow(0);
  window.Image2Click();
  ApplyLanguage(EnglishLanguage());
  EXPECT_TRUE(window.findChild<QPushButton*>("Image1")->isVisible());
  window.Image1Click();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened[0].contains("&amount=1%2e00&"));
  EXPECT_TRUE(opened[1].contains("&amount=1%2e50&"));
  // Sending an amount leaves the donation window open.
  EXPECT_TRUE(window.isVisible()) << "the window stays open";
  SetWebPageOpener(nullptr);
}

// Counts each Confirm call, keeps the last question text and returns the answer the test chose;
// errors are dropped.
struct AnsweringDialogs : UserDialogs {
  bool answer = true;
  int asked = 0;
  QString question;
  bool Confirm(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
    ++asked;
    question = text;
    return answer;
  }
  void Error(QWidget*, const QString&) override {}
};

TEST(Help, OnlineHelpAsksThenOpensTheSiteOrTheOfflinePage) {
  test::EnsureQtApplication();
  ApplyLanguage(EnglishLanguage());
  QTemporaryDir cache;
  // Points the cache location at a temporary directory for this test; it is unset again at the
  // end.
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
  QStringList opened;
  SetWebPageOpener([&](const QString& a) { opened << a; });

  test::HttpServer site(200, "help");
  AnsweringDialogs d;
  d.answer = false;
  // When the user declines, the question shown is the kOnlineHelpQuestion line and nothing is
  // opened.
  Aideenligne1Click(nullptr, d, {OnlineHelpAddress(site.Address()), false});
  EXPECT_EQ(d.question.toStdString(), UiText(ui::kOnlineHelpQuestion));
  EXPECT_TRUE(opened.isEmpty()) << "declining opens nothing";

  d.answer = true;
  // When the user accepts and the server is reachable, the server address with the help path
  // appended is opened.
  Aideenligne1Click(nullptr, d, {OnlineHelpAddress(site.Address()), false});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].toStdString(), site.Address() + "quillory-help/");

  // When the user has agreed but the site cannot be reached, a local file address is opened
  // instead.
  Aideenligne1Click(nullptr, d, {OnlineHelpAddress(test::HttpServer::Unreachable()), false});
  ASSERT_EQ(opened.size(), 2);
  EXPECT_TRUE(opened[1].startsWith("file://")) << opened[1].toStdString();

  const int asked = d.asked;
  // With the last field true, the question is skipped and the local page is opened directly; that
  // page is then read so its content can be checked.
  Aideenligne1Click(nullptr, d, {OnlineHelpAddress(site.Address()), true});
  EXPECT_EQ(d.asked, asked) << "a user who prefers the offline page is not asked";
  ASSERT_EQ(opened.size(), 3);
  QFile page(QUrl(opened[2]).toLocalFile());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  SetWebPageOpener(nullptr);
  qunsetenv("XDG_CACHE_HOME");

  // Every command of the menus, every window and every style is described.
  for (int line : {1,  2,   4,  5,   12, 13, 14,  15, 217, 3,  16, 9,   10,  11,  17,  20,  21,
                   19, 208, 24, 180, 6,  8,  169, 23, 29,  42, 36, 115, 138, 158, 153, 203, 126})
    EXPECT_TRUE(html.contains(QString::fromStdString(UiText(line)).toHtmlEscaped())) << line;
  // The English row text of each style must appear in the page, HTML-escaped.
  for (const StyleEntry& style : StyleCatalogue())
    EXPECT_TRUE(html.contains(QString::fromStdString(EnglishRowText(style.row)).toHtmlEscaped()))
        << "style " << style.style;
  // The command tables come from the action table: each command of the File, Edit and Help
  // menus with its first key and what it does.
  for (const MenuSpec& menu : MainMenuLayout()) {
    // Commands of the View1 menu are not listed, and only items of kind Action are checked.
    if (menu.objectName == "View1") continue;
    for (const MenuItem& item : menu.items) {
      if (item.kind != MenuItem::Action) continue;
      // Each listed command needs a non-empty help text that appears in the page.
      const CommandSpec& spec = SpecOf(item.command);
      const QString what = QString::fromUtf8(spec.help.data(), qsizetype(spec.help.size()));
      EXPECT_FALSE(what.isEmpty()) << spec.scriptName;
      EXPECT_TRUE(html.contains(what)) << spec.scriptName;
      // Only the part of the shortcut string before the first "; " is shown, wrapped in kbd tags;
      // for example "A; B" gives <kbd>A</kbd>.
      const QString key = QString::fromUtf8(spec.shortcut.data(), qsizetype(spec.shortcut.size()))
                              .section("; ", 0, 0);
      EXPECT_TRUE(html.contains("<kbd>" + key + "</kbd>")) << spec.scriptName;
    }
  }
  // Checks the one-key rule against a concrete key string that must not appear.
  EXPECT_FALSE(html.contains("Ctrl+Shift+Z")) << "one key per command";
}

TEST(Help, OfflinePageShowsTheExamplePicturesThatExist) {
  test::EnsureQtApplication();
  QTemporaryDir dir;
  // A single 4x4 picture is saved under the file name the page looks for.
  QImage(4, 4, QImage::Format_RGB888).save(dir.filePath("style-07-painting-4.png"));
  const QString html = OfflineHelpHtml(dir.path());
  // That one existing file yields exactly one img tag, and an empty directory path yields none.
  EXPECT_EQ(html.count("<img "), 1);
  EXPECT_TRUE(html.contains("style-07-painting-4.png"));
  EXPECT_EQ(OfflineHelpHtml(QString()).count("<img "), 0);
}

}  // namespace
}  // namespace qy
