#pragma once
// The about window: a drum that turns the logo strip, the site address and the legal notice
// label; and the legal notice window it opens.

#include <QDialog>
#include <QImage>
#include <string>

class QLabel;
class QPlainTextEdit;
class QTimer;

namespace qy {

// The strip the drum carries: 1225 x 110, white, with the logo at (250, 0), the version at
// (535, 82) in red and the maker's notice at (640, 40) in grey.
QImage AboutStrip();

// One frame of the drum, 235 x 110: strip column k sits at the drum's left edge (x = 5) and
// column k + 360 at its right edge (x = 229); column x shows the strip's column under angle i
// with x = floor(cos(i half-degrees) x 112) + 117, darkened by |x - 117| div 2 levels (up to 56
// at the edges, none in the middle). Columns 0..4 and 230..234 stay white.
QImage DrumFrame(const QImage& strip, int k);

// The legal notice (TCopyright): one text in English and one in French, the one of the current
// language shown; no caret anywhere.
class LegalNoticeWindow : public QDialog {
  Q_OBJECT

 public:
  explicit LegalNoticeWindow(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* memo1_;  // French
  QPlainTextEdit* memo2_;  // English
};

// The about window (TForm3).
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);
  // The home page the address label opens.
  void SetSiteAddress(const std::string& address) { site_ = address; }

  bool Closing() const { return closing_; }
  int FrameColumn() const { return k_; }
  // The label click handlers (also reached from tests).
  void Label1Click();
  void Label3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RetranslateUi();
  void NextFrame();
  void BeginClose();
  void Timer1Timer();

  QImage strip_;
  QLabel* picture_;
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  QTimer* animation_;
  QTimer* timer1_;
  std::string site_;
  bool closing_ = false;
  int k_ = 0;
};

}  // namespace qy
