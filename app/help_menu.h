#pragma once
// The Help menu's commands and the information windows they open: Online help, Check for
// update, Credits, About (with the legal notice) and the coffee window. Toolbar buttons 12
// (About), 13 (Help) and 14 (coffee) reach the same commands through the action table. The
// addresses come from the settings' [Web] block at the moment a command runs.

namespace qy {

class AboutWindow;
class CreditsWindow;
class DonationWindow;
struct WindowParts;

struct HelpWindows {
  AboutWindow* about = nullptr;
  CreditsWindow* credits = nullptr;
  DonationWindow* donation = nullptr;
};

// Creates the three information windows (owned by the main window, hidden) and binds the Help
// menu's commands. None of them does anything while a render runs.
HelpWindows InstallHelpCommands(const WindowParts& parts);

}  // namespace qy
