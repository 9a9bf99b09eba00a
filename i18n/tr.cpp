#include "i18n/tr.h"

#include <QEvent>
#include <QWidget>

#include "pipeline/text/ui_text.h"

namespace qy {

namespace {

// Lives as a child of the widget it watches, so it goes with it.
class CaptionBinding : public QObject {
 public:
  CaptionBinding(QWidget* widget, std::function<void()> retranslate)
      : QObject(widget), retranslate_(std::move(retranslate)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A tool window hears the change twice (as a window and as its owner's child); the texts
    // come out the same either time.
    if (event->type() == QEvent::LanguageChange && watched == parent()) retranslate_();
    return false;
  }

 private:
  std::function<void()> retranslate_;
};

}  // namespace

QString Tr(int line) {
  return QString::fromStdString(UiText(line));
}

void BindCaptions(QWidget* widget, std::function<void()> retranslate) {
  retranslate();
  new CaptionBinding(widget, std::move(retranslate));
}

}  // namespace qy
