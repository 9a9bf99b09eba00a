#include "app/help_menu.h"

#include "app/about_window.h"
#include "app/credits_window.h"
#include "app/donation_window.h"
#include "app/help.h"
#include "app/update_check.h"
#include "app/version.h"
#include "workspace/actions.h"
#include "workspace/main_window.h"

namespace qy {

HelpWindows InstallHelpCommands(MainWindow& main) {
  HelpWindows w;
  w.about = new AboutWindow(&main);
  w.credits = new CreditsWindow(&main);
  w.donation = new DonationWindow(&main);
  ActionTable& actions = main.Actions();
  actions.Bind(Command::OnlineHelp, [&main] {
    if (main.Busy()) return;
    const WebAddresses& web = main.Settings().web;
    Aideenligne1Click(&main, main.Dialogs(), {web.helpPage, web.offlineHelp});
  });
  actions.Bind(Command::CheckForUpdate, [&main] {
    if (main.Busy()) return;
    const WebAddresses& web = main.Settings().web;
    Check4Update(&main, main.Dialogs(), web.versionFile, web.downloadPage, ProgramVersion());
  });
  actions.Bind(Command::Credits, [&main, credits = w.credits] {
    if (!main.Busy()) credits->exec();
  });
  actions.Bind(Command::About, [&main, about = w.about] {
    if (main.Busy()) return;
    about->SetSiteAddress(main.Settings().web.site);
    about->exec();
  });
  actions.Bind(Command::Donation, [&main, donation = w.donation] {
    if (main.Busy()) return;
    DonationSettings settings;
    settings.account = main.Settings().web.donationAccount;
    donation->SetSettings(settings);
    donation->exec();
  });
  return w;
}

}  // namespace qy
