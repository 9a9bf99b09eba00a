/*
 * Routes every browser request through one replaceable opener: a function-local static holds an
 * optional replacement, and OpenWebPage calls it when set, else hands the address, parsed in
 * strict mode, to QDesktopServices.
 */
#include "app/web_pages.h"

#include <QDesktopServices>
#include <QUrl>

namespace qy {

namespace {

std::function<void(const QString&)>& Opener() {
  static std::function<void(const QString&)> opener;
  return opener;
}

}  // namespace

void OpenWebPage(const QString& address) {
  if (Opener()) {
    Opener()(address);
    return;
  }
  QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void SetWebPageOpener(std::function<void(const QString&)> opener) {
  Opener() = std::move(opener);
}

}  // namespace qy
