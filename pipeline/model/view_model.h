#pragma once
// The arithmetic of the main window's two views, without any window: the zoom (per cent,
// 5..1000) and the ways to change it, where a picture sits inside its view, the inertial glide
// after a pan, the crop rectangle, the full-screen preview's size, the window layout, the
// toolbar's button positions, and the soft shadow painted under a picture.
//
// Sizes and positions are in screen pixels unless named "natural" (picture pixels at 100 %).
// Divisions truncate toward zero.

#include <optional>
#include <string_view>

#include "graphics/core/raster.h"

namespace qy {

// --- Zoom ---------------------------------------------------------------------------------

constexpr int kMinZoom = 5;
constexpr int kMaxZoom = 1000;

// The zoom slider's range.
int ClampZoom(int zoom);
// A typed zoom: a whole number from 5 to 1000 (surrounding blanks allowed); anything else is
// no value.
std::optional<int> ParseTypedZoom(std::string_view text);
// The mouse wheel: 5 per cent per notch, notches > 0 away from the user (zoom in).
int WheelZoom(int zoom, int notches);
// A right-button click on the zoom-out button: -100 above 100, else -10 above 14, else nothing.
int ZoomOutStep(int zoom);
// A right-button click on the zoom-in button: +100 while the zoom is at most 900.
int ZoomInStep(int zoom);

// The zoom animation (keypad plus and minus, holding a zoom button).
enum class ZoomDirection { None = -1, Out = 1, In = 3 };
// One tick at `step` (1, 2, 3, ... since the animation started): out, zoom - step div 5 -
// zoom div 35; in, zoom + step div 4 + zoom div 30; clamped to 5..1000.
int ZoomAnimationTick(int zoom, ZoomDirection direction, int step);

// The zoom at which a picture of natural size natW x natH fits an area of areaW x areaH: the
// smaller of the two axis ratios in per cent (it may exceed 100 for a small picture), clamped
// to 5..1000.
int FitZoom(int areaW, int areaH, int natW, int natH);
// A natural length at the zoom: zoom * natural div 100.
int ZoomedLength(int zoom, int natural);

// --- Where a picture sits in its view -------------------------------------------------------

// (view - size) div 2.
int CentredPosition(int view, int size);
// The position after the picture's size changed from oldSize to newSize, keeping its centre:
// old - (new - old) div 2.
int CentreKeepingPosition(int oldPos, int oldSize, int newSize);
// A picture smaller than its view lies wholly inside (0 .. view - size); a larger one covers the
// view (view - size .. 0).
int BoundedPosition(int pos, int view, int size);

// --- Panning and the inertial glide ---------------------------------------------------------

// Whether a pan released with this velocity (twice the last pointer movement) glides on: on the
// source both components must exceed 10 in size, on the drawing they must be at least 8.
bool PanGlides(bool onSource, int vx, int vy);
// Whether the glide stops after the tick that moves by this velocity.
bool GlideEnds(int vx, int vy);
// The velocity of the next glide tick: 85 % of each component, truncated.
int GlideSlowdown(int v);

// --- Crop -----------------------------------------------------------------------------------

// The natural position of a view position at the zoom: pos * 100 div zoom.
int NaturalPosition(int pos, int zoom);
// The selection while dragging: the rectangle between the two natural corners, ordered and
// clamped to 0 .. natural size - 1, right and bottom inclusive (as a Rect, exclusive: + 1).
Rect DragSelection(Point start, Point current, int natW, int natH);
// The rectangle to crop to, from the press corner `start` (natural) and the release position
// `release` (natural, pos * 100 div zoom): end := release + 1; where the end lies before the
// start, start := end - 1 and end := the old start; then start >= 0, end <= natural size - 1.
// Right and bottom are exclusive.
Rect CropRectangle(Point start, Point release, int natW, int natH);

// --- Full-screen preview --------------------------------------------------------------------

// Where the preview of a picture of picW x picH lies on a screen of screenW x screenH.
Rect FullScreenPlacement(int screenW, int screenH, int picW, int picH);

// --- Window layout --------------------------------------------------------------------------

struct MainLayout {
  Rect toolbar, divider, sourceView, drawingView, status;
};
// The main window's panels for a client area of w x h, a toolbar of toolbarH and a status panel
// of statusH pixels, the divider moved left by dividerOffset; the "Slate" window style makes the
// drawing view 2 pixels narrower.
MainLayout ComputeMainLayout(int w, int h, int toolbarH, int statusH, int dividerOffset,
                             bool slate);
// The divider stays 10 pixels inside either side: 10 - w div 2 .. w div 2 - 10.
int ClampDividerOffset(int offset, int w);
// The offset after the divider was dragged to dividerLeft + releaseX.
int DividerOffsetAfterDrag(int w, int dividerLeft, int releaseX);

// --- Toolbar --------------------------------------------------------------------------------

constexpr int kToolbarButtons = 17;
constexpr int kToolbarButtonSize = 32;
constexpr int kToolbarPitch = 38;
// Left edge of button 1..17 in a toolbar whose client width is clientW: buttons 1..14 from 5
// every 38 pixels, button 17 at clientW - 37 and 15, 16 at 38-pixel steps before it.
int ToolbarButtonLeft(int button, int clientW);
// The button a pointer at x belongs to: (x - 5) div 38 + 1 left of button 15, (x - left of 15)
// div 38 + 15 from there on; 0 where no button is (between 14 and 15, or outside).
int ToolbarButtonAt(int x, int clientW);

// --- Painting a view ------------------------------------------------------------------------

// The soft shadow under and beside a picture occupying (left, top, right, bottom) (exclusive)
// on the view's background raster `box`: one-pixel lines below and right of the picture
// darkened by 5k - 35 per cent at distance k = 0..n, then the bands of height n under it and
// width n beside it blurred twice with BoxBlur. n = height div 35 for pictures up to 200 pixels
// high, else 7. Whatever lies outside the box is skipped.
void DrawPictureShadow(Raster& box, Rect picture);

}  // namespace qy
