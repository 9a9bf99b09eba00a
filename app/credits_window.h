#pragma once
// The credits window (TForm12): one line per translated language, each the table's
// "... translation:" line followed by who made it.

#include <QDialog>
#include <vector>

#include "pipeline/text/ui_lines.h"

class QLabel;

namespace qy {

// The table lines naming a translation, in the order the window lists them.
const std::vector<ui::Line>& CreditLines();

class CreditsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit CreditsWindow(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  std::vector<QLabel*> labels_;
};

}  // namespace qy
