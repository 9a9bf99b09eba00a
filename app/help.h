#pragma once
// Help: the online help page on the product web site, and the offline help page the program
// writes from its own knowledge (every style with its sliders and an example picture, every
// window, every command with its key), used when the site cannot be reached or the user
// prefers it.

#include <QString>
#include <atomic>
#include <string>

class QWidget;

namespace qy {

class UserDialogs;

struct HelpSettings {
  std::string page = "https://quillory.org/quillory-help/";  // the site's help page
  bool preferOffline = false;
};

// The help page under the site's root `site`.
std::string OnlineHelpAddress(const std::string& site);

// Whether `address` answers a request within `timeoutSeconds` (any non-error status).
bool AddressReachable(const std::string& address, long timeoutSeconds,
                      const std::atomic<bool>* cancel = nullptr);

// The folder of example pictures shipped with the program (docs/examples beside the build,
// share/quillory/examples beside an installed program); empty when none is found.
QString ExamplesFolder();

// The offline help page in the current language's names for styles, sliders and commands;
// pictures come from `examplesFolder` (style-NN-*.png) when it holds them.
QString OfflineHelpHtml(const QString& examplesFolder);

// Writes the offline help page into the user's cache folder; returns its path (empty when it
// could not be written).
QString WriteOfflineHelp();

// The Online help command (F1): asks whether to go to the web site; on OK opens the help page,
// or the offline page when the site does not answer. With `preferOffline` it opens the offline
// page at once.
void Aideenligne1Click(QWidget* parent, UserDialogs& dialogs, const HelpSettings& settings);

}  // namespace qy
