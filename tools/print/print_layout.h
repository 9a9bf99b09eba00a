#pragma once
// Where the drawing lands on the printed page and in the window's small page preview. All
// quantities are integers: printer dots for the page, preview pixels for the preview; every
// division drops its remainder, so the preview and the print agree with the numbers the
// window shows.

namespace qy {

// The page of the chosen printer, in printer dots, and the printer's dots per screen pixel.
struct PrintPage {
  int width = 1;   // printable width
  int height = 1;  // printable height
  int dotsPerPixelX = 1;
  int dotsPerPixelY = 1;
};

// A page for a printer of `printerDpiX` x `printerDpiY` dots per inch seen from a screen of
// `screenDpiX` x `screenDpiY` pixels per inch. A printer coarser than the screen counts one
// dot per pixel.
PrintPage MakePrintPage(int width, int height, int printerDpiX, int printerDpiY, int screenDpiX,
                        int screenDpiY);

// The user's choice: scale in per cent (5..1000) and the offset in preview pixels.
struct PrintPlacement {
  int scale = 100;
  int offsetX = 0;
  int offsetY = 0;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

constexpr int kMinPrintScale = 5;
constexpr int kMaxPrintScale = 1000;
constexpr int kPreviewShortSide = 130;

// The preview's size: its short side is 130 pixels, the page's proportions kept.
struct PreviewSize {
  int width = kPreviewShortSide;
  int height = kPreviewShortSide;
};
PreviewSize PagePreviewSize(const PrintPage& page, bool landscape);

// The drawing (width x height pixels) inside the preview.
PixelRect PreviewPlacement(const PrintPage& page, PreviewSize preview, int drawingWidth,
                           int drawingHeight, const PrintPlacement& placement);

// The drawing on the printed page, in printer dots from the printable area's corner.
PixelRect PrintedPlacement(const PrintPage& page, PreviewSize preview, int drawingWidth,
                           int drawingHeight, const PrintPlacement& placement);

// "Full page": the scale at which the drawing's longer side nearly fills the page.
int FullPageScale(const PrintPage& page, int drawingWidth, int drawingHeight);

}  // namespace qy
