/*
 * Shows a fixed-size dialog with one label per entry of CreditLines, each the current language's
 * text of that table line followed by kCredit, and an OK button that accepts it. The constructor
 * makes the labels in list order and RetranslateUi fills them, again on every language change.
 */
#include "app/credits_window.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"

namespace qy {

namespace {

// Who made the translations; every table comes from the program's own team.
constexpr const char* kCredit = " the Quillory team";

}  // namespace

const std::vector<ui::Line>& CreditLines() {
  // The languages the program has besides English and French.
  static const std::vector<ui::Line> lines = {
      ui::kGermanTranslation,    ui::kItalianTranslation, ui::kCzechTranslation,
      ui::kPolishTranslation,    ui::kRussianTranslation, ui::kChineseTranslation,
      ui::kDutchTranslation,     ui::kFinnishTranslation, ui::kRomanianTranslation,
      ui::kArabicTranslation,    ui::kSwedishTranslation, ui::kSpanishTranslation,
      ui::kAfrikaansTranslation, ui::kLatvianTranslation, ui::kGreekTranslation,
      ui::kHungarianTranslation, ui::kTurkishTranslation};
  return lines;
}

CreditsWindow::CreditsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm12"));
  setFixedSize(500, 460);
  int y = 16;
  // Labels step 22 pixels down from y 16: the 17 lines put the last one at 368, ending at 388,
  // above the button at 416.
  for (std::size_t i = 0; i < CreditLines().size(); ++i) {
    auto* label = new QLabel(this);
    // Object names count from 1, so the labels are Label1 to Label17.
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setGeometry(24, y, 452, 20);
    labels_.push_back(label);
    y += 22;
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setGeometry(210, 416, 80, 28);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  RetranslateUi();
}

void CreditsWindow::RetranslateUi() {
  setWindowTitle(QString::fromStdString(UiText(ui::kCreditsCaption)));
  for (std::size_t i = 0; i < labels_.size(); ++i)
    labels_[i]->setText(QString::fromStdString(UiText(CreditLines()[i])) +
                        QString::fromUtf8(kCredit));
}

void CreditsWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  // The base class still gets every event, the language change included.
  QDialog::changeEvent(event);
}

}  // namespace qy
