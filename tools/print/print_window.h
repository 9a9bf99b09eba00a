#pragma once
// The print preview window: a small page with the drawing placed on it, the printer, the
// orientation, the scale and the position; "OK" prints the drawing on one page through the
// system's print service, "Print to PDF file…" writes the same page into a PDF file. It opens
// non-modally from "Print…" (Ctrl+P) and the toolbar, never while a render runs, and stays on
// top while shown.

#include <QDialog>
#include <memory>

#include "tools/print/print_layout.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace qy {

class CommandWindow;
class RenderController;
struct PictureFile;
struct WindowParts;
struct Workspace;

class PrintWindow : public QDialog {
  Q_OBJECT

 public:
  // What the window works with: the main window (the parent, and its dialogs), the drawing it
  // prints, the picture's file name (the PDF file's proposed name) and the render (Busy).
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    const Workspace* pictures;
    const PictureFile* file;
    const RenderController* render;
  };
  explicit PrintWindow(const Parts& parts);
  ~PrintWindow() override;

  // Opens the window unless a render runs; returns whether it opened.
  bool Open();
  // Redraws the page preview (the timer does it every 500 ms).
  void DrawPreview();
  // "OK": prints on the chosen printer and closes; false when the printer refused.
  bool PrintOnPrinter();
  // Prints the page into a PDF file; false (with a message naming the file) when it failed.
  bool PrintToPdf(const QString& path);

  bool PrinterMissing() const { return printerMissing_; }
  // The printer the window prints on (a PDF printer when the system has none); tests set its
  // page and resolution.
  QPrinter& Printer() { return *printer_; }
  PrintPlacement Placement() const;
  // The page of `printer` as the placement sees it (printable area and dots per screen pixel).
  PrintPage PageOf(const QPrinter& printer) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RetranslateUi();
  void ChoosePrinter();
  void AskPdfFile();
  void SetOrientation(bool landscape);
  bool Landscape() const;
  void FullPage();
  void CentreImage();
  void UserPosition();
  // Prints the drawing on one page of `printer`.
  bool PrintOnePage(QPrinter& printer);

  CommandWindow& window_;
  const Workspace& pictures_;
  const PictureFile& file_;
  const RenderController& render_;
  std::unique_ptr<QPrinter> printer_;
  bool printerMissing_ = false;
  bool updating_ = false;

  QLabel* printerCaption_ = nullptr;
  QLineEdit* printerName_ = nullptr;   // Memo1
  QPushButton* setup_ = nullptr;       // BitBtn1
  QRadioButton* portrait_ = nullptr;   // RadioButton4
  QRadioButton* landscape_ = nullptr;  // RadioButton5
  QLabel* scaleCaption_ = nullptr;
  QSpinBox* scale_ = nullptr;             // UpDown1 (its box: Edit1)
  QRadioButton* fullPage_ = nullptr;      // RadioButton1
  QRadioButton* centre_ = nullptr;        // RadioButton2
  QRadioButton* userPosition_ = nullptr;  // RadioButton3
  QSpinBox* offsetX_ = nullptr;           // UpDown2
  QSpinBox* offsetY_ = nullptr;           // UpDown3
  QWidget* pageArea_ = nullptr;
  QLabel* page_ = nullptr;         // Image1
  QWidget* shadow_ = nullptr;      // Shape1
  QPushButton* ok_ = nullptr;      // Button2
  QPushButton* cancel_ = nullptr;  // Button3
  QPushButton* pdf_ = nullptr;     // PdfButton
  QTimer* timer_ = nullptr;        // Timer1
  QWidget* orientationBox_ = nullptr;
  QWidget* positionBox_ = nullptr;
};

// Creates the window and binds "Print…" to it.
PrintWindow* InstallPrintWindow(const WindowParts& parts);

}  // namespace qy
