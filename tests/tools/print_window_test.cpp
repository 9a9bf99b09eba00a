// The print preview window: the placement arithmetic, and real pages printed into PDF files
// and rasterised with poppler's pdftoppm, so what is checked is where the drawing lands on the
// paper.

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

#include "tools/print/print_window.h"
#include "tools/tool_support.h"
#include "workspace/actions.h"

namespace qy::test {
namespace {

// --- The arithmetic --------------------------------------------------------------------------

TEST(PrintLayout, PlacesTheDrawingAsThePrinterExampleSays) {
  // 600-dpi printer, 96-dpi screen, a landscape page of 6600 x 4800 dots.
  const PrintPage page = MakePrintPage(6600, 4800, 600, 600, 96, 96);
  EXPECT_EQ(page.dotsPerPixelX, 6);
  EXPECT_EQ(FullPageScale(page, 3000, 2000), 31);
  const PreviewSize preview = PagePreviewSize(page, true);
  EXPECT_EQ(preview.height, 130);
  EXPECT_EQ(preview.width, 130 * 100 / (4800 * 100 / 6600));
  const PixelRect full = PrintedPlacement(page, preview, 3000, 2000, {31, 0, 0});
  EXPECT_EQ(full.width, 5245);
  EXPECT_EQ(full.left, (6600 - 5245) / 2);
  // At 100 % a 1000-pixel-wide drawing prints 94 % of six dots per pixel.
  EXPECT_EQ(PrintedPlacement(page, preview, 1000, 500, {100, 0, 0}).width, 5640);
  // Ten preview pixels move the print by ten times the page's dots per preview pixel.
  const PixelRect moved = PrintedPlacement(page, preview, 1000, 500, {100, 10, -10});
  const PixelRect centred = PrintedPlacement(page, preview, 1000, 500, {100, 0, 0});
  EXPECT_EQ(moved.left - centred.left, 10 * 6600 / preview.width);
  EXPECT_EQ(centred.top - moved.top, 10 * 4800 / preview.height);
}

TEST(PrintLayout, ExtremesStayFinite) {
  // A printer coarser than the screen, a 1 x 1 and a 32768-wide drawing, the scale's limits.
  const PrintPage coarse = MakePrintPage(595, 842, 72, 72, 96, 96);
  EXPECT_EQ(coarse.dotsPerPixelX, 1);
  EXPECT_EQ(FullPageScale(coarse, 1, 1), kMaxPrintScale);
  EXPECT_EQ(FullPageScale(coarse, 32768, 10), kMinPrintScale);
  const PreviewSize preview = PagePreviewSize(coarse, false);
  EXPECT_EQ(preview.width, 130);
  EXPECT_EQ(preview.height, 130 * (842 * 100 / 595) / 100);
  const PixelRect tiny = PreviewPlacement(coarse, preview, 32768, 1, {5, 200, -200});
  EXPECT_GE(tiny.width, 0);
  EXPECT_EQ(PrintedPlacement(coarse, preview, 32768, 1, {1000, 0, 0}).width,
            32768LL * 1000 / 100 * 94 / 100);
}

// --- The window ------------------------------------------------------------------------------

struct PrintDesktop : ToolDesktop {
  PrintWindow* window = nullptr;
  PrintDesktop(int w, int h) {
    Raster drawing(w, h);
    drawing.Fill(RGB(30, 60, 150));
    UseSource(drawing);
    window = InstallPrintWindow(main->Parts());
    // A4 without margins: the printable area is the whole sheet.
    window->Printer().setPageSize(QPageSize(QPageSize::A4));
    window->Printer().setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  template <class T>
  T* Find(const char* name) {
    return window->findChild<T*>(name);
  }
  // "Print…" through the action table; whether the window shows.
  bool Open() {
    main->Actions().Trigger("print");
    return window->isVisible();
  }
};

// The page of a PDF at 50 dots per inch.
QImage Rasterise(const QString& pdf) {
  const QString base = pdf + "-page";
  QFile::remove(base + ".png");
  QProcess p;
  p.start("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, base});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QImage(base + ".png");
}

// The box of the pixels that are clearly not paper.
QRect InkBox(const QImage& page) {
  QRect box;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 180) box |= QRect(x, y, 1, 1);
  return box;
}

struct PlacementCase {
  const char* name;
  int width, height;            // the drawing
  const char* position;         // the radio button ticked
  int scale, offsetX, offsetY;  // for the user-defined position
  bool landscape;               // the orientation the page has
};

class PrintedPage : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PrintedPage, DrawingLandsWhereThePreviewShowsIt) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const PlacementCase& c = GetParam();
  PrintDesktop d(c.width, c.height);
  ASSERT_TRUE(d.Open());
  // The orientation follows the drawing at showing; it can be changed afterwards.
  EXPECT_EQ(d.Find<QRadioButton>("RadioButton5")->isChecked(), c.height < c.width);
  d.Find<QRadioButton>(c.landscape ? "RadioButton5" : "RadioButton4")->click();
  d.Find<QRadioButton>(c.position)->click();
  if (std::string(c.position) == "RadioButton3") {
    d.Find<QSpinBox>("UpDown1")->setValue(c.scale);
    d.Find<QSpinBox>("UpDown2")->setValue(c.offsetX);
    d.Find<QSpinBox>("UpDown3")->setValue(c.offsetY);
  }
  EXPECT_TRUE(d.Find<QRadioButton>(c.position)->isChecked());

  const QString pdf = OutputPath(QString("print-%1.pdf").arg(c.name));
  QFile::remove(pdf);
  d.tools->pdfAnswers.push_back(pdf);
  d.Find<QPushButton>("PdfButton")->click();
  EXPECT_FALSE(d.window->isVisible()) << "the window closes after printing";
  const QImage page = Rasterise(pdf);
  ASSERT_FALSE(page.isNull()) << "pdftoppm could not read " << pdf.toStdString();
  EXPECT_EQ(page.width() > page.height(), c.landscape);

  // Where the drawing should be, in dots of the PDF printer and then in pixels of the raster.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(d.window->Printer().pageLayout());
  const PrintPage dots = d.window->PageOf(printer);
  const PixelRect r = PrintedPlacement(dots, PagePreviewSize(dots, c.landscape), c.width, c.height,
                                       d.window->Placement());
  const double k = 50.0 / printer.logicalDpiX();
  const QRect expected =
      QRect(QPoint(qRound(r.left * k), qRound(r.top * k)),
            QPoint(qRound((r.left + r.width) * k) - 1, qRound((r.top + r.height) * k) - 1)) &
      page.rect();
  const QRect ink = InkBox(page);
  ASSERT_FALSE(ink.isEmpty()) << "nothing printed";
  EXPECT_NEAR(ink.left(), expected.left(), 1);
  EXPECT_NEAR(ink.top(), expected.top(), 1);
  EXPECT_NEAR(ink.right(), expected.right(), 1);
  EXPECT_NEAR(ink.bottom(), expected.bottom(), 1);
  // And the picture's colour fills it.
  const QRgb middle = page.pixel(ink.center());
  EXPECT_NEAR(qBlue(middle), 150, 12);
  EXPECT_NEAR(qRed(middle), 30, 12);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PrintedPage,
    ::testing::Values(
        // Full page: 201 % on a portrait A4 for a 400 x 300 drawing at 12 dots per pixel.
        PlacementCase{"FullPagePortrait", 400, 300, "RadioButton1", 0, 0, 0, false},
        PlacementCase{"FullPageLandscape", 400, 300, "RadioButton1", 0, 0, 0, true},
        PlacementCase{"CentredPortrait", 120, 200, "RadioButton2", 0, 0, 0, false},
        PlacementCase{"CentredLandscape", 300, 120, "RadioButton2", 0, 0, 0, true},
        PlacementCase{"UserPortrait", 200, 150, "RadioButton3", 150, 25, -40, false},
        PlacementCase{"UserLandscape", 200, 150, "RadioButton3", 60, -50, 30, true},
        // Pushed past the sheet's edge: only the part on the page prints.
        PlacementCase{"UserOffTheEdge", 300, 300, "RadioButton3", 200, 60, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintWindow, FullPageFillsTheSheetForAHandComputedDrawing) {
  // Independent of the layout code: 400 x 300 on portrait A4 at 1200 dpi from a 96-dpi screen
  // gives 12 dots per pixel and 9921 dots across, so "Full page" is 9921 x 100 div 4800 - 5.
  PrintDesktop d(400, 300);
  ASSERT_EQ(d.window->logicalDpiX(), 96);
  d.Open();
  d.Find<QRadioButton>("RadioButton4")->click();
  d.Find<QRadioButton>("RadioButton1")->click();
  EXPECT_EQ(d.Find<QSpinBox>("UpDown1")->value(), 201);
  EXPECT_EQ(d.Find<QLineEdit>("Edit1")->text(), "201%");
  // Moving an offset ticks the user-defined position; "Center image" puts it back to 0.
  d.Find<QSpinBox>("UpDown2")->setValue(12);
  EXPECT_TRUE(d.Find<QRadioButton>("RadioButton3")->isChecked());
  d.Find<QRadioButton>("RadioButton2")->click();
  EXPECT_EQ(d.Find<QSpinBox>("UpDown2")->value(), 0);
  EXPECT_EQ(d.Find<QSpinBox>("UpDown1")->value(), 201) << "the scale stays";
}

TEST(PrintWindow, PreviewShowsTheDrawingOnTheSmallPage) {
  PrintDesktop d(300, 300);
  d.Open();
  d.Find<QRadioButton>("RadioButton4")->click();
  d.Find<QRadioButton>("RadioButton1")->click();
  const QImage sheet = d.Find<QLabel>("Image1")->pixmap().toImage();
  ASSERT_EQ(sheet.width(), 130);
  EXPECT_EQ(sheet.height(), 130 * (14031 * 100 / 9921) / 100);
  EXPECT_EQ(QColor(sheet.pixel(65, sheet.height() / 2)), QColor(30, 60, 150));
  EXPECT_EQ(QColor(sheet.pixel(1, 1)), QColor(Qt::white));
  const QWidget* shadow = d.Find<QWidget>("Shape1");
  EXPECT_EQ(shadow->geometry().topLeft(),
            d.Find<QLabel>("Image1")->geometry().topLeft() + QPoint(7, 7));
}

TEST(PrintWindow, WithoutAPrinterOffersThePdfFile) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "this machine has a printer";
  PrintDesktop d(100, 80);
  EXPECT_TRUE(d.window->PrinterMissing());
  EXPECT_EQ(d.Find<QLineEdit>("Memo1")->text(), "No printer is installed");
  EXPECT_FALSE(d.Find<QPushButton>("Button2")->isEnabled());
  EXPECT_TRUE(d.Find<QPushButton>("PdfButton")->isEnabled());
  EXPECT_FALSE(d.window->PrintOnPrinter());
  // Print… stays available, for the PDF file.
  EXPECT_TRUE(d.main->Actions().Action(Command::Print)->isEnabled());
}

TEST(PrintWindow, AClickOnThePrinterNameOpensTheSetup) {
  // The print service's printer dialog, or without a printer the PDF page's setup.
  PrintDesktop d(100, 80);
  d.Open();
  QString opened;
  QTimer::singleShot(200, d.window, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      opened = dialog->metaObject()->className();
      dialog->close();
    }
  });
  QLineEdit* name = d.Find<QLineEdit>("Memo1");
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(name, &click);
  EXPECT_EQ(opened, d.window->PrinterMissing() ? "QPageSetupDialog" : "QPrintDialog");
  EXPECT_TRUE(d.window->isVisible());
}

TEST(PrintWindow, CtrlPOpensItButNotDuringARender) {
  PrintDesktop d(100, 80);
  QAction* print = d.main->Actions().Action(Command::Print);
  EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
  HostOf(*d.main).flags.busy = true;
  print->trigger();
  EXPECT_FALSE(d.window->isVisible());
  HostOf(*d.main).flags.busy = false;
  print->trigger();
  EXPECT_TRUE(d.window->isVisible());
  EXPECT_EQ(d.window->windowTitle(), "Print preview");
  d.Find<QPushButton>("Button3")->click();
  EXPECT_FALSE(d.window->isVisible());
}

TEST(PrintWindow, AnUnwritablePdfIsReportedAndNothingIsLeft) {
  PrintDesktop d(100, 80);
  d.Open();
  const QString pdf = OutputPath("no-such-folder/print.pdf");
  d.tools->pdfAnswers.push_back(pdf);
  d.Find<QPushButton>("PdfButton")->click();
  EXPECT_TRUE(d.tools->lastError.contains(pdf)) << d.tools->lastError.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(d.window->isVisible()) << "the window stays for another try";
  // A cancelled file choice prints nothing and says nothing.
  d.tools->lastError.clear();
  d.Find<QPushButton>("PdfButton")->click();
  EXPECT_TRUE(d.tools->lastError.isEmpty());
}

}  // namespace
}  // namespace qy::test
