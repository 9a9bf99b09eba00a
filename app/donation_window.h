#pragma once
// The donation window (TForm8): the amount list, a message, and the payment button of the
// language's currency (euros for French, dollars otherwise), which opens the payment page.

#include <QDialog>
#include <string>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qy {

struct DonationSettings {
  std::string paymentPage = "https://www.paypal.com/cgi-bin/webscr";
  std::string account = "team@quillory.org";
};

// The address a payment button opens for amount row `row` (-1: none selected).
std::string DonationAddress(const DonationSettings& settings, bool euro, int row);

class DonationWindow : public QDialog {
  Q_OBJECT

 public:
  explicit DonationWindow(QWidget* parent = nullptr);
  void SetSettings(const DonationSettings& settings) { settings_ = settings; }
  QListWidget* Amounts() const { return list_; }

  void Image1Click();  // pay in US dollars
  void Image2Click();  // pay in euros

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RetranslateUi();

  DonationSettings settings_;
  QLabel* label_;
  QListWidget* list_;
  QPlainTextEdit* memo_;
  QPushButton* image1_;
  QPushButton* image2_;
  QPushButton* cancel_;
};

}  // namespace qy
