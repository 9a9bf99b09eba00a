#pragma once
// Opening web pages in the user's browser. Every address the program opens goes through here,
// so tests can catch them instead of starting a browser.

#include <QString>
#include <functional>

namespace qy {

// Opens `address` with the desktop's default browser (nothing is reported when there is none).
void OpenWebPage(const QString& address);

// Replaces the browser for the rest of the program (tests); an empty function restores it.
void SetWebPageOpener(std::function<void(const QString&)> opener);

}  // namespace qy
