/*
 * Shows the donation dialog: a read-only message in the current language, seven amount rows, a
 * cancel button, and two payment buttons placed on top of each other with only one of them
 * visible. RetranslateUi sets every text and picks the euro button for French and the dollar one
 * otherwise; it runs on construction, on each show and on each language change. A payment button
 * builds an address with DonationAddress from settings_, its currency and the selected row, then
 * opens it.
 */
#include "app/donation_window.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

#include "app/web_pages.h"
#include "i18n/apply_language.h"
#include "pipeline/text/ui_lines.h"

namespace qy {

namespace {

// The amounts each row sends, as the payment page expects them (the dot written as %2e).
constexpr std::array<const char*, 7> kDollars = {"1%2e50", "2%2e00",  "3%2e00", "5%2e00",
                                                 "7%2e00", "10%2e00", "15%2e00"};
// kDollars, kEuros and kAmountLines are read with the same row index, so all three must keep seven
// entries in the same order.
constexpr std::array<const char*, 7> kEuros = {"1%2e00", "1%2e50",  "2%2e00", "3%2e00",
                                               "5%2e00", "10%2e00", "15%2e00"};
// The rows' texts, which name the dollar amounts.
constexpr std::array<ui::Line, 7> kAmountLines = {
    ui::kDonation150, ui::kDonation200,  ui::kDonation300, ui::kDonation500,
    ui::kDonation700, ui::kDonation1000, ui::kDonation1500};

// The message of the window; languages without their own read the English one.
const char* DonationText(std::string_view code) {
  // Codes are compared whole; any code not listed here gets the English text.
  if (code == "fr")
    return "Quillory est gratuit. Si vous l'appréciez et souhaitez soutenir son "
           "développement, vous pouvez m'offrir un petit café : choisissez un montant puis "
           "cliquez sur le bouton de paiement. Merci !";
  if (code == "pl")
    return "Quillory jest darmowy. Jeśli Ci się podoba i chcesz wesprzeć jego rozwój, możesz "
           "postawić mi kawę: wybierz kwotę i kliknij przycisk płatności. Dziękuję!";
  if (code == "it")
    return "Quillory è gratuito. Se ti piace e vuoi sostenerne lo sviluppo, puoi offrirmi un "
           "caffè: scegli l'importo e fai clic sul pulsante di pagamento. Grazie!";
  if (code == "es")
    return "Quillory es gratuito. Si te gusta y quieres apoyar su desarrollo, puedes invitarme "
           "a un café: elige un importe y haz clic en el botón de pago. ¡Gracias!";
  if (code == "hu")
    return "A Quillory ingyenes. Ha tetszik, és szeretné támogatni a fejlesztését, meghívhat "
           "egy kávéra: válasszon összeget, majd kattintson a fizetés gombra. Köszönöm!";
  return "Quillory is free. If you enjoy it and would like to support its development, you can "
         "buy me a coffee: choose an amount and click the payment button. Thank you!";
}

}  // namespace

std::string DonationAddress(const DonationSettings& s, bool euro, int row) {
  // No row selected counts as the second row, the one selected when the window is made.
  const std::size_t r = row >= 0 && row < 7 ? static_cast<std::size_t>(row) : 1;
  // paymentPage and account are put in as given, with no escaping here.
  std::string a = s.paymentPage + "?cmd=_donations&business=" + s.account;
  a += "&item_name=";
  // The euro flag picks the item name, the amount table and the currency and locale fields
  // together.
  a += euro ? "Offrez%2dmoi%20un%20petit%20caf%c3%a9" : "Offer%20me%20a%20coffee";
  a += "&amount=";
  a += euro ? kEuros[r] : kDollars[r];
  a += euro ? "&no_shipping=1&no_note=1&tax=0&currency_code=EUR&lc=FR&bn=PP%2dDonationsBF"
              "&charset=UTF%2d8"
            : "&no_shipping=1&no_note=1&tax=0&currency_code=USD&lc=US&bn=PP%2dDonationsBF"
              "&charset=UTF%2d8";
  return a;
}

DonationWindow::DonationWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm8"));
  setFixedSize(491, 386);
  setWindowFlag(Qt::WindowStaysOnTopHint);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("Memo1"));
  memo_->setReadOnly(true);
  memo_->setFocusPolicy(Qt::NoFocus);
  memo_->setTextInteractionFlags(Qt::NoTextInteraction);
  memo_->setGeometry(16, 16, 459, 120);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter sits on the viewport, which is what receives the mouse presses on the text.
  memo_->viewport()->installEventFilter(this);

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("Label1"));
  label_->setGeometry(16, 146, 459, 20);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("ListBox1"));
  list_->setGeometry(16, 170, 459, 150);
  // The rows start empty; RetranslateUi gives them their texts by index, so there must be one row
  // per amount line.
  for (std::size_t i = 0; i < kAmountLines.size(); ++i) list_->addItem(QString());
  // Row 1 is also the row DonationAddress falls back to.
  list_->setCurrentRow(1);

  image1_ = new QPushButton(QStringLiteral("PayPal  $"), this);
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setGeometry(16, 336, 150, 34);
  image2_ = new QPushButton(QStringLiteral("PayPal  €"), this);
  image2_->setObjectName(QStringLiteral("Image2"));
  // This has the same geometry as Image1; RetranslateUi hides one of the two, so they share one
  // place.
  image2_->setGeometry(16, 336, 150, 34);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("Button1"));
  cancel_->setGeometry(375, 336, 100, 34);
  connect(image1_, &QPushButton::clicked, this, &DonationWindow::Image1Click);
  connect(image2_, &QPushButton::clicked, this, &DonationWindow::Image2Click);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  RetranslateUi();
}

void DonationWindow::RetranslateUi() {
  setWindowTitle(QString::fromStdString(UiText(ui::kDonationCaption)));
  label_->setText(QString::fromStdString(UiText(ui::kDonationAmount)));
  cancel_->setText(QString::fromStdString(UiText(ui::kCancel)));
  for (std::size_t i = 0; i < kAmountLines.size(); ++i)
    list_->item(static_cast<int>(i))->setText(QString::fromStdString(UiText(kAmountLines[i])));
  // The currency follows the language alone: French shows the euro button, and every other
  // language shows the dollar one.
  const bool french = CurrentLanguage().code == "fr";
  memo_->setPlainText(QString::fromUtf8(DonationText(CurrentLanguage().code)));
  image1_->setVisible(!french);
  image2_->setVisible(french);
}

void DonationWindow::showEvent(QShowEvent* event) {
  // The texts and the visible button are refreshed each time the window shows, not only on
  // language change events.
  RetranslateUi();
  QDialog::showEvent(event);
}

void DonationWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

bool DonationWindow::eventFilter(QObject* watched, QEvent* event) {
  // The message is read, not edited: a click leaves no caret in it.
  if (event->type() == QEvent::MouseButtonPress) list_->setFocus();
  // The press itself is handed on to the base filter rather than swallowed here.
  return QDialog::eventFilter(watched, event);
}

void DonationWindow::Image1Click() {
  // Image1 pays in dollars and Image2 in euros; DonationAddress handles a currentRow of -1.
  OpenWebPage(QString::fromStdString(DonationAddress(settings_, false, list_->currentRow())));
}

void DonationWindow::Image2Click() {
  OpenWebPage(QString::fromStdString(DonationAddress(settings_, true, list_->currentRow())));
}

}  // namespace qy
