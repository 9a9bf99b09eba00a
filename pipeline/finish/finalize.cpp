#include "pipeline/finish/finalize.h"

#include <algorithm>
#include <utility>

#include "graphics/core/canvas.h"
#include "graphics/filters/smoothing.h"
#include "graphics/finish/frames.h"

namespace qy {
namespace {

// Softens the drawing's top-left corner (where the two shadows meet): its 10 x 10 pixels are
// box-blurred through the corner tile.
void SoftenCorner(Raster& drawing, Raster& tile) {
  Draw(tile, 0, 0, drawing);
  BoxBlur(tile);
  Draw(drawing, 0, 0, tile);
}

// A one-pixel line of segments through the points, each segment's end excluded.
void Segments(Raster& canvas, std::initializer_list<Point> points) {
  auto p = points.begin();
  MoveTo(canvas, p->x, p->y);
  for (++p; p != points.end(); ++p) LineTo(canvas, p->x, p->y);
}

}  // namespace

FinishedSize FinishedSizeOf(const FrameSettings& given, bool framed, int sw, int sh) {
  FrameSettings frame = given;
  frame.Clamp();
  if (!framed) return {sw, sh};
  if (frame.style == kTriptychFrame)
    return {std::max(0LL, 1LL * sw + 2LL * frame.panelDistance + frame.margin - 1),
            std::max(0LL, 1LL * sh + frame.margin)};
  return {1LL * sw + frame.margin, 1LL * sh + frame.margin};
}

void Finalize(Workspace& ws, Host& host) {
  const int sw = host.shared.sourceWidth, sh = host.shared.sourceHeight;
  if (host.Stopped()) {
    host.SetBusyCursor(false);
    host.shared.drawingWidth = sw;
    host.shared.drawingHeight = sh;
    host.ShowProgress(100, 100, 1, 1);
    host.CenterImages();
    host.flags.busy = false;
    return;
  }
  FrameSettings frame = ws.finishing.frame;
  frame.Clamp();
  const FinishingOptions options = host.Options();
  const bool framed = options.addFrame;
  const int style = frame.style;
  const bool shadowed = framed && (style == kRealisticFrame || style == kColoredFrame);
  // The triptych builds its own margin below.
  const int margin = framed && style != kTriptychFrame ? frame.margin : 0;
  const int half = margin / 2;

  Raster corner(10, 10);
  if (shadowed) {
    InnerShadow(ws.drawing, Rect{0, 0, ws.drawing.Width(), ws.drawing.Height()});
    SoftenCorner(ws.drawing, corner);
  }

  // Trim the drawing to the source size around its centre, unscaled, onto the margin. Without a
  // margin or anything to trim, that canvas would be a copy of the drawing: the drawing itself
  // becomes the canvas (with a fresh canvas's drawing state).
  Raster canvas;
  if (margin == 0 && ws.drawing.Width() == sw && ws.drawing.Height() == sh) {
    canvas = std::move(ws.drawing);
    canvas.penColor = kBlack;
    canvas.penWidth = 1;
    canvas.penStyle = PenStyle::Solid;
    canvas.brushColor = frame.fillColour;
    canvas.brushStyle = BrushStyle::Solid;
    canvas.penPos = Point{};
  } else {
    canvas.brushColor = frame.fillColour;
    canvas.SetSize(sw + margin, sh + margin);
    canvas.Fill(frame.fillColour);
    const int left = (ws.drawing.Width() - sw) / 2, top = (ws.drawing.Height() - sh) / 2;
    CopyRect(canvas, Rect{half, half, half + sw, half + sh}, ws.drawing,
             Rect{left, top, left + sw, top + sh});
  }

  const int w = canvas.Width(), h = canvas.Height();
  canvas.penWidth = 1;
  canvas.penStyle = PenStyle::Solid;
  if (framed && margin >= 1 && style != kTriptychFrame) {
    // The picture's two outermost pixel rings take the fill colour.
    canvas.penColor = frame.fillColour;
    Segments(canvas, {{half, half}, {half, h - half - 1}, {w - half, h - half - 1}});
    Segments(canvas, {{half, half}, {w - half - 1, half}, {w - half - 1, h - half - 1}});
    Segments(canvas,
             {{half + 1, half + 1}, {half + 1, h - half - 2}, {w - half + 1, h - half - 2}});
    Segments(canvas,
             {{half + 1, half + 1}, {w - half - 2, half + 1}, {w - half - 2, h - half - 2}});
  }
  if (framed && style == kLinedFrame) {
    // A thin rectangle two to three pixels outside the picture.
    const int i = (margin - 5) / 2;
    canvas.penColor = frame.lineColour;
    Segments(canvas, {{i, i}, {i, h - i - 1}, {w - i, h - i - 1}});
    Segments(canvas, {{i, i}, {w - i - 1, i}, {w - i - 1, h - i - 1}});
  }
  ws.drawing = std::move(canvas);
  host.shared.drawingWidth = ws.drawing.Width();
  host.shared.drawingHeight = ws.drawing.Height();

  if (shadowed) {
    InnerShadow(ws.drawing, Rect{0, 0, ws.drawing.Width(), ws.drawing.Height()});
    SoftenCorner(ws.drawing, corner);
  }

  if (framed) {
    const auto picture = [&](int number) -> const Raster& {
      return ws.finishing.framePicture ? ws.finishing.framePicture(style, number)
                                       : BuiltinFramePicture(style, number);
    };
    if (style == kRealisticFrame) {
      AddFrame(ws.drawing, picture(frame.realisticNumber), host);
    } else if (style == kColoredFrame) {
      AddColorFrame(ws.drawing, picture(frame.coloredNumber), frame.tintRed, frame.tintGreen,
                    frame.tintBlue, host);
    } else if (style == kTriptychFrame) {
      TriptychFrame(ws.drawing, frame.margin, frame.panelDistance, frame.fillColour);
    }
  }

  host.shared.drawingWidth = ws.drawing.Width();
  host.shared.drawingHeight = ws.drawing.Height();
  host.flags.busy = false;
  if (!host.flags.batchShown) host.flags.showParametersWhenIdle = true;
  host.CenterImages();

  // The text goes on last, so it may lie on the frame.
  if (options.addText && ws.finishing.textPainter)
    StampText(ws.drawing, ws.finishing.text, framed, sw, sh, *ws.finishing.textPainter);
}

}  // namespace qy
