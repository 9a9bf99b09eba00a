/*
 * Runs the print dialog. The constructor takes the default printer, else the first available one,
 * else none; with none, output is PDF only and OK stays disabled. The orientation, scale and
 * position controls feed DrawPreview, which sizes the page preview with the print_layout functions
 * and fills it through StretchInto. A repeating 500 ms timer redraws it while shown. OK prints one
 * page on the chosen printer; the PDF button prints the same page to a file with the chosen page
 * layout. updating_ keeps the window's own spin-box changes from selecting "User-defined
 * position".
 */
#include "tools/print/print_window.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/model/workspace.h"
#include "pipeline/text/ui_lines.h"
#include "qt/qt_raster.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/render_controller.h"
#include "workspace/user_dialogs.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

constexpr int kPageArea = 200;    // the square the page preview is centred in
constexpr int kShadowOffset = 7;  // the page's shadow lies this far right and down

// Offsets run from -200 to 200 preview pixels and start at 0.
QSpinBox* OffsetBox(const char* name) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  box->setRange(-200, 200);
  box->setValue(0);
  return box;
}

// The drawing stretched into `rect` of `page`, each page pixel taking the drawing pixel at
// the centre of its share; only the pixels inside the page are computed, so a 24-megapixel
// drawing costs no more than a small one.
void StretchInto(QImage& page, const Raster& drawing, const PixelRect& rect) {
  // An empty drawing or rectangle draws nothing. The loops cover only the part of rect inside
  // page, clipping a negative left or top and any overhang.
  if (drawing.Empty() || rect.width <= 0 || rect.height <= 0) return;
  const int x0 = std::max(0, rect.left);
  const int y0 = std::max(0, rect.top);
  const int x1 = std::min(page.width(), rect.left + rect.width);
  const int y1 = std::min(page.height(), rect.top + rect.height);
  const std::int64_t w = drawing.Width(), h = drawing.Height();
  for (int y = y0; y < y1; ++y) {
    const std::int64_t i = y - rect.top;
    // The row under the centre of page row i's share: with 50 rect rows over a 200-row drawing, i
    // = 0 gives 200 / 100 = 2 and i = 49 gives 99 * 200 / 100 = 198, always below h.
    const int sy = static_cast<int>((2 * i + 1) * h / (2 * std::int64_t{rect.height}));
    const Bgr* row = drawing.Row(sy);
    // Each scanline is read as QRgb values, so the page image must be 32 bits per pixel;
    // DrawPreview creates it as RGB32.
    auto* out = reinterpret_cast<QRgb*>(page.scanLine(y));
    for (int x = x0; x < x1; ++x) {
      const std::int64_t j = x - rect.left;
      const Bgr& p = row[(2 * j + 1) * w / (2 * std::int64_t{rect.width})];
      out[x] = qRgb(p.r, p.g, p.b);
    }
  }
}

}  // namespace

// The command window, workspace, file and render are held as references and must outlive the
// window; the printer is owned through printer_.
PrintWindow::PrintWindow(const Parts& parts)
    : QDialog(parts.owner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      window_(*parts.window),
      pictures_(*parts.pictures),
      file_(*parts.file),
      render_(*parts.render) {
  setObjectName("TForm6");

  // The default printer of the print service; with none the page is a PDF page.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QPrinterInfo chosen = QPrinterInfo::defaultPrinter().isNull()
                                  ? (QPrinterInfo::availablePrinters().isEmpty()
                                         ? QPrinterInfo()
                                         : QPrinterInfo::availablePrinters().first())
                                  : QPrinterInfo::defaultPrinter();
  if (chosen.isNull()) {
    printerMissing_ = true;
    // Without a printer, the printer object becomes a PDF printer, so the page size, the preview
    // and the page setup still work.
    printer_->setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer_->setPrinterName(chosen.printerName());
  }

  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(10);

  auto* printerRow = new QHBoxLayout;
  printerCaption_ = new QLabel;
  printerName_ = new QLineEdit;
  printerName_->setObjectName("Memo1");
  printerName_->setReadOnly(true);
  printerName_->setMinimumWidth(220);
  setup_ = new QPushButton("...");
  setup_->setObjectName("BitBtn1");
  setup_->setFixedWidth(32);
  // A click or a key on the printer's name chooses the printer as "..." does.
  printerName_->installEventFilter(this);
  printerRow->addWidget(printerCaption_);
  printerRow->addWidget(printerName_, 1);
  printerRow->addWidget(setup_);
  grid->addLayout(printerRow, 0, 0, 1, 2);

  auto* left = new QVBoxLayout;
  auto* orientation = new QGroupBox;
  orientationBox_ = orientation;
  auto* orientationRows = new QVBoxLayout(orientation);
  portrait_ = new QRadioButton;
  portrait_->setObjectName("RadioButton4");
  landscape_ = new QRadioButton;
  landscape_->setObjectName("RadioButton5");
  orientationRows->addWidget(portrait_);
  orientationRows->addWidget(landscape_);
  left->addWidget(orientation);

  auto* scaleRow = new QHBoxLayout;
  scaleCaption_ = new QLabel;
  scale_ = new QSpinBox;
  scale_->setObjectName("UpDown1");
  scale_->setRange(kMinPrintScale, kMaxPrintScale);
  scale_->setSuffix("%");
  scale_->setValue(100);
  if (auto* box = scale_->findChild<QLineEdit*>()) box->setObjectName("Edit1");
  scaleRow->addWidget(scaleCaption_);
  scaleRow->addWidget(scale_);
  left->addLayout(scaleRow);

  auto* position = new QGroupBox;
  positionBox_ = position;
  auto* positionRows = new QGridLayout(position);
  fullPage_ = new QRadioButton;
  fullPage_->setObjectName("RadioButton1");
  centre_ = new QRadioButton;
  centre_->setObjectName("RadioButton2");
  // "Center image" is the starting position choice.
  centre_->setChecked(true);
  userPosition_ = new QRadioButton;
  userPosition_->setObjectName("RadioButton3");
  offsetX_ = OffsetBox("UpDown2");
  offsetY_ = OffsetBox("UpDown3");
  positionRows->addWidget(fullPage_, 0, 0, 1, 4);
  positionRows->addWidget(centre_, 1, 0, 1, 4);
  positionRows->addWidget(userPosition_, 2, 0, 1, 4);
  positionRows->addWidget(new QLabel("X :"), 3, 0);
  positionRows->addWidget(offsetX_, 3, 1);
  positionRows->addWidget(new QLabel("Y :"), 3, 2);
  positionRows->addWidget(offsetY_, 3, 3);
  left->addWidget(position);
  left->addStretch(1);
  grid->addLayout(left, 1, 0);

  pageArea_ = new QWidget;
  pageArea_->setFixedSize(kPageArea, kPageArea);
  shadow_ = new QWidget(pageArea_);
  shadow_->setObjectName("Shape1");
  shadow_->setAutoFillBackground(true);
  QPalette shade = shadow_->palette();
  shade.setColor(QPalette::Window, QColor(100, 100, 100));
  shadow_->setPalette(shade);
  page_ = new QLabel(pageArea_);
  page_->setObjectName("Image1");
  grid->addWidget(pageArea_, 1, 1, Qt::AlignCenter);

  auto* buttons = new QHBoxLayout;
  pdf_ = new QPushButton;
  pdf_->setObjectName("PdfButton");
  ok_ = new QPushButton("OK");
  ok_->setObjectName("Button2");
  ok_->setDefault(true);
  // OK prints only to a real printer; without one, only the PDF button produces output.
  ok_->setEnabled(!printerMissing_);
  cancel_ = new QPushButton;
  cancel_->setObjectName("Button3");
  buttons->addWidget(pdf_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  grid->addLayout(buttons, 2, 0, 1, 2);

  BindCaptions(this, [this] { RetranslateUi(); });

  connect(setup_, &QPushButton::clicked, this, &PrintWindow::ChoosePrinter);
  connect(portrait_, &QRadioButton::clicked, this, [this] { SetOrientation(false); });
  connect(landscape_, &QRadioButton::clicked, this, [this] { SetOrientation(true); });
  connect(fullPage_, &QRadioButton::clicked, this, &PrintWindow::FullPage);
  connect(centre_, &QRadioButton::clicked, this, &PrintWindow::CentreImage);
  // Choosing "User-defined" keeps the current scale and offsets and just redraws.
  connect(userPosition_, &QRadioButton::clicked, this, &PrintWindow::DrawPreview);
  // The scale and the offsets set by the user tick "User-defined position"; those the window
  // sets itself ("Full page", "Center image") do not.
  for (QSpinBox* box : {scale_, offsetX_, offsetY_})
    connect(box, &QSpinBox::valueChanged, this, &PrintWindow::UserPosition);
  // The window closes only after a successful print; on failure PrintOnPrinter has already
  // reported an error.
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (PrintOnPrinter()) close();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::close);
  connect(pdf_, &QPushButton::clicked, this, &PrintWindow::AskPdfFile);

  // The page follows the drawing and the printer's settings while the window is shown.
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(500);
  // Each tick while shown recomputes "Full page" against the current page, whose settings may have
  // changed, then redraws; ticks while hidden do nothing.
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!isVisible()) return;
    if (fullPage_->isChecked()) FullPage();
    DrawPreview();
  });
  timer_->start();
}

PrintWindow::~PrintWindow() = default;

void PrintWindow::RetranslateUi() {
  setWindowTitle(Tr(ui::kPrintCaption).trimmed());
  printerCaption_->setText(Tr(ui::kPrinter));
  if (printerMissing_)
    printerName_->setText(Tr(ExtraText::NoPrinter));
  else
    printerName_->setText(printer_->printerName());
  static_cast<QGroupBox*>(orientationBox_)->setTitle(Tr(ui::kOrientation));
  portrait_->setText(Tr(ui::kVertical));
  landscape_->setText(Tr(ui::kHorizontal));
  scaleCaption_->setText(Tr(ui::kImageScale));
  static_cast<QGroupBox*>(positionBox_)->setTitle(Tr(ui::kPositionAndSize));
  fullPage_->setText(Tr(ui::kFullPage));
  centre_->setText(Tr(ui::kCentreImage));
  userPosition_->setText(Tr(ui::kUserPosition));
  cancel_->setText(Tr(ui::kCancel));
  pdf_->setText(Tr(ExtraText::PrintToPdf));
}

bool PrintWindow::Open() {
  // While the render is busy the window does not open, and the false return tells the caller so.
  if (render_.IsBusy()) return false;
  show();
  raise();
  activateWindow();
  return true;
}

void PrintWindow::showEvent(QShowEvent* event) {
  // The orientation follows the drawing at every showing: landscape for a wide drawing.
  const Raster& drawing = pictures_.drawing;
  // Only a strictly wider drawing prints landscape, so a square one prints portrait. This runs
  // before the base showEvent, so the first frame already shows the right orientation.
  SetOrientation(drawing.Height() < drawing.Width());
  if (fullPage_->isChecked()) FullPage();
  QDialog::showEvent(event);
  DrawPreview();
}

PrintPage PrintWindow::PageOf(const QPrinter& printer) const {
  return MakePrintPage(printer.width(), printer.height(), printer.logicalDpiX(),
                       printer.logicalDpiY(), logicalDpiX(), logicalDpiY());
}

PrintPlacement PrintWindow::Placement() const {
  return {scale_->value(), offsetX_->value(), offsetY_->value()};
}

bool PrintWindow::Landscape() const {
  return printer_->pageLayout().orientation() == QPageLayout::Landscape;
}

void PrintWindow::SetOrientation(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The printer may refuse; the buttons show what it took.
  (Landscape() ? landscape_ : portrait_)->setChecked(true);
  DrawPreview();
}

void PrintWindow::FullPage() {
  const Raster& drawing = pictures_.drawing;
  // updating_ is raised around the setValue calls so UserPosition ignores their signals and "Full
  // page" stays checked.
  updating_ = true;
  offsetX_->setValue(0);
  offsetY_->setValue(0);
  scale_->setValue(FullPageScale(PageOf(*printer_), drawing.Width(), drawing.Height()));
  fullPage_->setChecked(true);
  updating_ = false;
  DrawPreview();
}

void PrintWindow::CentreImage() {
  updating_ = true;
  offsetX_->setValue(0);
  offsetY_->setValue(0);
  centre_->setChecked(true);
  updating_ = false;
  DrawPreview();
}

// Any value change made by the user switches the choice to "User-defined position": after "Full
// page" sets 77 %, typing 80 checks it.
void PrintWindow::UserPosition() {
  if (updating_) return;
  userPosition_->setChecked(true);
  DrawPreview();
}

void PrintWindow::DrawPreview() {
  const Raster& drawing = pictures_.drawing;
  const PrintPage page = PageOf(*printer_);
  const PreviewSize size = PagePreviewSize(page, Landscape());
  // Centres the page together with its shadow in the area: a 130 x 183 page gets left = (200 - 130
  // - 7) / 2 = 31 and top = (200 - 183 - 7) / 2 = 5.
  const int left = (kPageArea - size.width - kShadowOffset) / 2;
  const int top = (kPageArea - size.height - kShadowOffset) / 2;
  page_->setGeometry(left, top, size.width, size.height);
  shadow_->setGeometry(left + kShadowOffset, top + kShadowOffset, size.width, size.height);
  // A fresh white sheet every time; the drawing fills only the part of its rectangle that lies
  // inside the sheet.
  QImage sheet(size.width, size.height, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  StretchInto(sheet, drawing,
              PreviewPlacement(page, size, drawing.Width(), drawing.Height(), Placement()));
  page_->setPixmap(QPixmap::fromImage(sheet));
}

bool PrintWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == printerName_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // Tab and Escape keep their usual meaning.
    if (!key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab &&
                 key->key() != Qt::Key_Escape)) {
      // Returning true swallows the click or key, so the read-only field never handles it itself.
      ChoosePrinter();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PrintWindow::ChoosePrinter() {
  // Page setup for the PDF page; any accepted change lands in printer_, and the code below picks
  // it up.
  if (printerMissing_) {
    // Without a printer the page is the PDF file's: its paper and margins.
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.exec();
  } else {
    // The print service's own dialog: printer, paper, and its options.
    QPrintDialog dialog(printer_.get(), this);
    // Printing to a file belongs to the PDF button, so the dialog's option for it is turned off.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() == QDialog::Accepted) printerName_->setText(printer_->printerName());
  }
  (Landscape() ? landscape_ : portrait_)->setChecked(true);
  DrawPreview();
}

// The offsets are converted through the preview size of the printer passed in. Landscape() reads
// printer_, whose layout the PDF printer copies, so both outputs place the drawing alike.
bool PrintWindow::PrintOnePage(QPrinter& printer) {
  const Raster& drawing = pictures_.drawing;
  const PrintPage page = PageOf(printer);
  const PixelRect r = PrintedPlacement(page, PagePreviewSize(page, Landscape()), drawing.Width(),
                                       drawing.Height(), Placement());
  QPainter painter;
  // A failure here returns false, and the caller turns it into an error message.
  if (!painter.begin(&printer)) return false;
  painter.fillRect(QRect(0, 0, page.width, page.height), Qt::white);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(r.left, r.top, r.width, r.height), ToQImage(drawing));
  // end's result reports whether the page was finished.
  return painter.end();
}

bool PrintWindow::PrintOnPrinter() {
  if (printerMissing_) return false;
  if (!PrintOnePage(*printer_)) {
    window_.Dialogs().Error(
        this,
        QString("The printer \"%1\" could not print the drawing.").arg(printer_->printerName()));
    return false;
  }
  return true;
}

bool PrintWindow::PrintToPdf(const QString& path) {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  // The PDF takes the chosen printer's page layout: paper, orientation and margins.
  pdf.setPageLayout(printer_->pageLayout());
  pdf.setOutputFileName(path);
  pdf.setDocName(QFileInfo(path).completeBaseName());
  if (!PrintOnePage(pdf)) {
    window_.Dialogs().Error(this, QString("The PDF file \"%1\" could not be written.").arg(path));
    return false;
  }
  return true;
}

void PrintWindow::AskPdfFile() {
  // The suggested file name is the picture's name with its last suffix replaced by .pdf; an empty
  // path means the dialog was cancelled, and nothing happens.
  const QFileInfo picture(QString::fromStdString(file_.name));
  const QString path = window_.Dialogs().SavePdf(this, picture.completeBaseName() + ".pdf");
  if (path.isEmpty()) return;
  if (PrintToPdf(path)) close();
}

PrintWindow* InstallPrintWindow(const WindowParts& parts) {
  auto* window =
      new PrintWindow({parts.owner, parts.window, parts.pictures, parts.file, parts.render});
  // The Print command opens the window; Open's false while the render is busy is discarded here.
  parts.actions->Bind(Command::Print, [window] { window->Open(); });
  return window;
}

}  // namespace qy
