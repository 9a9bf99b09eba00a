/*
 * Creates the About, Credits and Donation windows as children of the main window and binds five
 * Help commands to the action table. Each handler first checks the render controller and does
 * nothing while it is busy. The handlers hold a reference to the settings' web block, not copies
 * of it, so the addresses they pass are the ones current when a command runs; that block must
 * outlive the action table.
 */
#include "app/help_menu.h"

#include "app/about_window.h"
#include "app/credits_window.h"
#include "app/donation_window.h"
#include "app/help.h"
#include "app/update_check.h"
#include "app/version.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/render_controller.h"
#include "workspace/settings_file.h"
#include "workspace/window_parts.h"

namespace qy {

HelpWindows InstallHelpCommands(const WindowParts& parts) {
  HelpWindows w;
  QWidget* owner = parts.owner;
  // Parented to `owner`, so Qt deletes them with the main window; HelpWindows only hands out the
  // pointers.
  w.about = new AboutWindow(owner);
  w.credits = new CreditsWindow(owner);
  w.donation = new DonationWindow(owner);
  // The addresses are read when a command runs: a settings file read later changes them.
  const WebAddresses& web = parts.settings->web;
  const RenderController* render = parts.render;
  CommandWindow* window = parts.window;
  ActionTable& actions = *parts.actions;
  actions.Bind(Command::OnlineHelp, [owner, window, render, &web] {
    if (render->IsBusy()) return;
    // HelpSettings is built in member order: the help page, then the offline preference.
    Aideenligne1Click(owner, window->Dialogs(), {web.helpPage, web.offlineHelp});
  });
  actions.Bind(Command::CheckForUpdate, [owner, window, render, &web] {
    if (render->IsBusy()) return;
    Check4Update(owner, window->Dialogs(), web.versionFile, web.downloadPage, ProgramVersion());
  });
  actions.Bind(Command::Credits, [render, credits = w.credits] {
    if (!render->IsBusy()) credits->exec();
  });
  actions.Bind(Command::About, [render, &web, about = w.about] {
    if (render->IsBusy()) return;
    about->SetSiteAddress(web.site);
    about->exec();
  });
  actions.Bind(Command::Donation, [render, &web, donation = w.donation] {
    if (render->IsBusy()) return;
    // A fresh DonationSettings keeps its default payment page and takes only the account from the
    // settings.
    DonationSettings settings;
    settings.account = web.donationAccount;
    donation->SetSettings(settings);
    donation->exec();
  });
  return w;
}

}  // namespace qy
