/*
 * Builds the about window's turning-drum picture and its legal notice window. A wide strip is
 * painted once from the logo, version and tagline, and each frame bends a window of it onto a
 * cosine drum. AboutWindow keeps the strip and advances the starting column k_ every 10 ms.
 * Closing stops the animation and waits 300 ms before the dialog ends. Clicks on its labels open
 * the site page or the modal LegalNoticeWindow, which shows the French or English notice for the
 * current language.
 */
#include "app/about_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <array>
#include <cmath>
#include <cstdlib>

#include "app/version.h"
#include "app/web_pages.h"
#include "graphics/io/builtin.h"
#include "i18n/apply_language.h"
#include "pipeline/text/ui_lines.h"
#include "qt/qt_raster.h"

namespace qy {

namespace {

// The strip's size sets how far the drum turns before repeating; DrumFrame also caps its rows at
// kStripHeight.
constexpr int kStripWidth = 1225;
constexpr int kStripHeight = 110;
constexpr int kFrameWidth = 235;

// The drum's column for each half-degree 0..360: 112 at the left edge ... -112 at the right.
const std::array<int, 361>& DrumTable() {
  // Filled once on first use; the argument is i times roughly pi/360, so i = 0 gives cos 1 and i =
  // 360 gives cos -1.
  static const std::array<int, 361> t = [] {
    std::array<int, 361> a{};
    for (int i = 0; i <= 360; ++i)
      a[static_cast<std::size_t>(i)] =
          static_cast<int>(std::floor(std::cos(i * 0.008726646) * 112));
    return a;
  }();
  return t;
}

const char* const kNoticeEnglish =
    "COPYRIGHT NOTICE AND DISCLAIMER\n\n"
    "Quillory, copyright 2026 The Quillory developers <team@quillory.org>.\n\n"
    "Quillory is free software: you can redistribute it and/or modify it under the terms of "
    "the GNU General Public License as published by the Free Software Foundation, either "
    "version 3 of the License, or (at your option) any later version. The pictures you make "
    "with Quillory are yours.\n\n"
    "Quillory is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
    "without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. "
    "See the GNU General Public License (the file COPYING, or "
    "https://www.gnu.org/licenses/) for more details.";
const char* const kNoticeFrench =
    "NOTE LÉGALE ET COPYRIGHT\n\n"
    "Quillory, copyright 2026 les développeurs de Quillory <team@quillory.org>.\n\n"
    "Quillory est un logiciel libre : vous pouvez le redistribuer et le modifier selon les "
    "termes de la Licence publique générale GNU (GNU GPL) publiée par la Free Software "
    "Foundation, soit la version 3 de la licence, soit (à votre choix) toute version "
    "ultérieure. Les images que vous créez avec Quillory vous appartiennent.\n\n"
    "Quillory est distribué dans l'espoir qu'il sera utile, mais SANS AUCUNE GARANTIE, sans "
    "même la garantie implicite de QUALITÉ MARCHANDE ou d'ADÉQUATION À UN USAGE PARTICULIER. "
    "Consultez la Licence publique générale GNU (le fichier COPYING, ou "
    "https://www.gnu.org/licenses/) pour plus de détails.";

// Every French/English switch in this file hangs on this exact code; any other language gets the
// English texts.
bool French() {
  return CurrentLanguage().code == "fr";
}

}  // namespace

QImage AboutStrip() {
  QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB888);
  strip.fill(Qt::white);
  QPainter p(&strip);
  // The strip is white outside what is drawn here, so drum columns that read blank parts of it
  // stay white.
  p.drawImage(250, 0, ToQImage(BuiltinPicture(builtin::kLogo)));
  QFont version(QStringLiteral("DejaVu Sans"));
  version.setPointSize(11);
  p.setFont(version);
  p.setPen(Qt::red);
  p.drawText(535, 82, QStringLiteral("Version ") + QString::fromLatin1(ProgramVersion()));
  QFont notice(QStringLiteral("DejaVu Sans"));
  notice.setPointSize(15);
  p.setFont(notice);
  p.setPen(QColor(128, 128, 128));
  p.drawText(640, 40, QStringLiteral("Photographs into drawings"));
  return strip;
}

// Expects a 3-byte-per-pixel strip like AboutStrip's: src is indexed as c * 3 with no format
// check.
QImage DrumFrame(const QImage& strip, int k) {
  QImage frame(kFrameWidth, kStripHeight, QImage::Format_RGB888);
  frame.fill(Qt::white);
  const std::array<int, 361>& t = DrumTable();
  const int w = strip.width();
  // An empty strip would make the modulo below divide by zero, so an all-white frame is returned.
  if (w <= 0) return frame;
  const int rows = std::min(strip.height(), kStripHeight);
  for (int y = 0; y < rows; ++y) {
    const uchar* src = strip.constScanLine(y);
    uchar* dst = frame.scanLine(y);
    // Folds any k, negative included, into 0..w-1: with w = 1225, k = -1 gives 1224 and k = 1226
    // gives 1.
    int c = ((k % w) + w) % w;
    // Counting i down makes c = k land at x = -112 + 117 = 5 and c = k + 360 at x = 229. Near the
    // edges several angles floor to the same x, and the last write wins.
    for (int i = 360; i >= 0; --i) {
      const int ti = t[static_cast<std::size_t>(i)];
      const int x = ti + 117;
      // At the edges d = 112 / 2 = 56, so a white 255 shows as 199; the middle column keeps the
      // strip's colour.
      const int d = std::abs(ti) / 2;
      for (int ch = 0; ch < 3; ++ch)
        dst[x * 3 + ch] = static_cast<uchar>(std::max(0, src[c * 3 + ch] - d));
      // Wraps so a window that runs past the strip's end continues from column 0, letting the drum
      // turn endlessly.
      if (++c == w) c = 0;
    }
  }
  return frame;
}

LegalNoticeWindow::LegalNoticeWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TCopyright"));
  // Taller than the notice of old: the licence's wording takes a few more lines.
  setFixedSize(650, 250);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Quillory"));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  // Both memos get the same geometry and overlap; showEvent makes exactly one of them visible.
  const auto memo = [&](const char* name, const char* text) {
    auto* m = new QPlainTextEdit(QString::fromUtf8(text), this);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    m->setFocusPolicy(Qt::NoFocus);
    m->setTextInteractionFlags(Qt::NoTextInteraction);
    m->setFont(font);
    m->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    m->setGeometry(8, 8, 634, 234);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Filters the viewport rather than the edit, since the viewport is the widget that receives
    // the mouse presses.
    m->viewport()->installEventFilter(this);
    return m;
  };
  memo1_ = memo("Memo1", kNoticeFrench);
  memo2_ = memo("Memo2", kNoticeEnglish);
}

void LegalNoticeWindow::showEvent(QShowEvent* event) {
  // Chosen on each show, so a language change between openings is respected.
  memo1_->setVisible(French());
  memo2_->setVisible(!French());
  QDialog::showEvent(event);
}

bool LegalNoticeWindow::eventFilter(QObject* watched, QEvent* event) {
  // Clicks on either text leave no caret and no selection: the window is read, not edited.
  if (event->type() == QEvent::MouseButtonPress) setFocus();
  // The press is not consumed; the base filter still decides.
  return QDialog::eventFilter(watched, event);
}

// strip_ is built in the initializer list because the first frame at construction reads it.
AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent), strip_(AboutStrip()) {
  setObjectName(QStringLiteral("TForm3"));
  setFixedSize(219, 193);
  setWindowFlag(Qt::WindowStaysOnTopHint);

  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setGeometry(0, 0, 230, 110);
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);
  picture_ = new QLabel(panel);
  picture_->setObjectName(QStringLiteral("Image1"));
  // Placed at x = -5 so the frame's drawn column 5 sits at the panel's left edge.
  picture_->setGeometry(-5, 0, kFrameWidth, kStripHeight);
  picture_->setPixmap(QPixmap::fromImage(DrumFrame(strip_, 0)));

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  QFont italic(QStringLiteral("DejaVu Sans"));
  italic.setPixelSize(15);
  italic.setItalic(true);
  label1_->setFont(italic);
  label1_->setCursor(Qt::PointingHandCursor);
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setGeometry(0, 122, 219, 24);
  label1_->installEventFilter(this);

  const auto notice = [&](const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    small.setUnderline(true);
    l->setFont(small);
    l->setCursor(Qt::PointingHandCursor);
    l->setAlignment(Qt::AlignCenter);
    // Label2 and Label3 share this geometry; RetranslateUi shows one of the two.
    l->setGeometry(0, 160, 219, 20);
    l->installEventFilter(this);
    return l;
  };
  label2_ = notice("Label2", "COPYRIGHT NOTICE AND DISCLAIMER");
  label3_ = notice("Label3", "NOTE LEGALE ET COPYRIGHT");

  animation_ = new QTimer(this);
  animation_->setInterval(10);
  connect(animation_, &QTimer::timeout, this, &AboutWindow::NextFrame);
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &AboutWindow::Timer1Timer);
  // Called last, because it touches label1_ to label3_, which must exist by then.
  RetranslateUi();
}

void AboutWindow::RetranslateUi() {
  setWindowTitle(QString::fromStdString(UiText(ui::kAboutCaption)));
  label1_->setText(QString::fromStdString(UiText(ui::kSiteName)));
  label1_->setToolTip(QString::fromStdString(UiText(ui::kSiteHint)));
  label2_->setVisible(!French());
  label3_->setVisible(French());
}

void AboutWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void AboutWindow::showEvent(QShowEvent* event) {
  // Resets both, so a reopened window restarts from column 0 and BeginClose can run again.
  closing_ = false;
  k_ = 0;
  RetranslateUi();
  animation_->start();
  QDialog::showEvent(event);
}

void AboutWindow::NextFrame() {
  picture_->setPixmap(QPixmap::fromImage(DrumFrame(strip_, k_)));
  // One strip column per frame; the drum turns round and round.
  if (++k_ >= strip_.width()) k_ = 0;
}

void AboutWindow::BeginClose() {
  // Repeated requests during the 300 ms wait would otherwise restart timer1_ and push the end
  // back.
  if (closing_) return;
  // The first request ends the animation; the window goes 300 ms later.
  closing_ = true;
  animation_->stop();
  timer1_->start(300);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
  BeginClose();
  // Ignored so the window stays up until Timer1Timer ends it.
  event->ignore();
}

void AboutWindow::reject() {
  // Escape and other rejects take the same delayed path instead of closing at once.
  BeginClose();
}

void AboutWindow::Timer1Timer() {
  done(QDialog::Accepted);
}

void AboutWindow::Label1Click() {
  OpenWebPage(QString::fromStdString(site_));
  // close() goes through closeEvent, so this close is delayed by the same 300 ms.
  close();
}

void AboutWindow::Label3Click() {
  // The about window turns invisible while the modal notice runs, then reappears after exec
  // returns.
  setWindowOpacity(0.0);
  LegalNoticeWindow notice(this);
  notice.exec();
  setWindowOpacity(1.0);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
  // Acts on release, not press; the event is still passed on to the base filter.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == label1_) Label1Click();
    if (watched == label2_ || watched == label3_) Label3Click();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qy
