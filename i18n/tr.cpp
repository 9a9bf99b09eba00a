#include "i18n/tr.h"

#include "i18n/ui_text.h"

namespace qy {

QString Tr(int line) {
  return QString::fromStdString(UiText(line));
}

}  // namespace qy
