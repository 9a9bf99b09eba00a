// The Help menu and its toolbar buttons in the running program: every item reaches its window
// or page, the addresses come from the settings' [Web] block, and nothing opens during a render.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/about_window.h"
#include "app/help_menu.h"
#include "app/version.h"
#include "app/web_pages.h"
#include "desktop/desktop_support.h"
#include "i18n/apply_language.h"
#include "pipeline/text/ui_lines.h"
#include "support/http_server.h"
#include "workspace/actions.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

// Runs `command` and reports the modal window it opened (closed again at once).
QString ModalOpenedBy(const std::function<void()>& command) {
  auto opened = std::make_shared<QString>();
  QTimer::singleShot(0, [opened] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    *opened = modal->objectName();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  command();
  // A command that opened nothing leaves the timer to fire here.
  QCoreApplication::processEvents();
  return *opened;
}

TEST(HelpMenu, ItemsAndToolbarButtonsOpenTheInformationWindows) {
  ApplyLanguage(EnglishLanguage());
  Desktop d;
  Toolbar& toolbar = *d.main->Views().ToolbarPanel();
  for (int b : {12, 13, 14}) EXPECT_FALSE(toolbar.ButtonEnabled(b)) << "nothing to do yet: " << b;
  InstallHelpCommands(d.main->Parts());
  for (int b : {12, 13, 14}) EXPECT_TRUE(toolbar.ButtonEnabled(b)) << b;
  ActionTable& a = d.main->Actions();
  for (Command c : {Command::OnlineHelp, Command::CheckForUpdate, Command::Credits, Command::About,
                    Command::Donation})
    EXPECT_TRUE(a.Action(c)->isEnabled());
  EXPECT_EQ(ModalOpenedBy([&] { a.Action(Command::Credits)->trigger(); }), "TForm12");
  EXPECT_EQ(ModalOpenedBy([&] { a.Action(Command::About)->trigger(); }), "TForm3");
  EXPECT_EQ(ModalOpenedBy([&] { a.Action(Command::Donation)->trigger(); }), "TForm8");
  // Toolbar buttons 12, 14: about and coffee.
  EXPECT_EQ(ModalOpenedBy([&] { d.main->Views().ToolbarPanel()->Button(12)->click(); }), "TForm3");
  EXPECT_EQ(ModalOpenedBy([&] { d.main->Views().ToolbarPanel()->Button(14)->click(); }), "TForm8");
  // Nothing while a render runs.
  HostOf(*d.main).flags.busy = true;
  EXPECT_EQ(ModalOpenedBy([&] { a.Action(Command::About)->trigger(); }), "");
  HostOf(*d.main).flags.busy = false;
}

TEST(HelpMenu, OnlineHelpAndTheUpdateCheckUseTheAddressesOfTheSettings) {
  ApplyLanguage(EnglishLanguage());
  Desktop d;
  InstallHelpCommands(d.main->Parts());
  QStringList opened;
  SetWebPageOpener([&](const QString& address) { opened << address; });

  test::HttpServer site(200, ProgramVersion());
  WebAddresses& web = d.main->Parts().settings->web;
  web.helpPage = site.Address() + "help/";
  web.versionFile = site.Address() + "version.txt";
  // Online help, from the menu and from toolbar button 13.
  d.dialogs->confirmAnswers = {true, true};
  d.main->Actions().Action(Command::OnlineHelp)->trigger();
  d.main->Views().ToolbarPanel()->Button(13)->click();
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0].toStdString(), web.helpPage);
  EXPECT_EQ(opened[1].toStdString(), web.helpPage);
  EXPECT_EQ(d.dialogs->lastConfirmText.toStdString(), UiText(ui::kOnlineHelpQuestion));
  // The server names the running version.
  d.main->Actions().Action(Command::CheckForUpdate)->trigger();
  EXPECT_EQ(d.dialogs->lastInfo.toStdString(), UiText(ui::kUpToDate));
  // The about window's address label opens the site of the settings.
  web.site = site.Address() + "home/";
  QTimer::singleShot(0, [] {
    if (auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget()))
      about->Label1Click();
  });
  d.main->Actions().Action(Command::About)->trigger();
  ASSERT_EQ(opened.size(), 3);
  EXPECT_EQ(opened[2].toStdString(), web.site);
  SetWebPageOpener(nullptr);
}

}  // namespace
}  // namespace qy::test
