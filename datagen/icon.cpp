// The program icon: a framed landscape canvas whose left part has turned into a pencil drawing,
// with the pencil over its corner.
//
// The icon is described once, as a list of shapes on a 256 x 256 design grid, and rendered two
// ways from that list: by QPainter into square pictures of any size (the built-in 256 x 256
// icon and the desktop icon sizes) and as an SVG document (the scalable desktop icon). Every
// shape maps to one QPainter call and to one SVG element with the same geometry, paint and
// stroke, so the scalable icon cannot drift from the pictures.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

constexpr double kDesignSize = 256;

// A fill: nothing, one colour, or a linear gradient between two points of the design grid
// (pad spread, coordinates in the shape's own system as QPainter's logical gradients are).
struct Fill {
  enum Kind { None, Solid, Linear } kind = None;
  QColor color;
  QPointF from, to;
  std::vector<std::pair<double, QColor>> stops;
};

// An outline: QPainter's pen semantics (square caps and bevel joins unless told otherwise).
struct Stroke {
  bool on = false;
  QColor color;
  double width = 1;
  bool roundCap = false;
};

struct Shape {
  enum Kind { RoundedRect, Rect, Ellipse, Path, Line, Polygon } kind = Rect;
  Fill fill;
  Stroke stroke;
  QRectF rect;        // RoundedRect, Rect
  double radius = 0;  // RoundedRect
  QPointF centre;     // Ellipse
  double rx = 0, ry = 0;
  QPainterPath path;  // Path
  QLineF line;        // Line
  QPolygonF polygon;  // Polygon
  // Placement: translated by `origin`, then turned by `angle` degrees (clockwise on screen).
  bool placed = false;
  QPointF origin;
  double angle = 0;
};

Fill SolidFill(QColor c) {
  Fill f;
  f.kind = Fill::Solid;
  f.color = c;
  return f;
}

Fill VerticalGradient(double y0, double y1, QColor top, QColor bottom) {
  Fill f;
  f.kind = Fill::Linear;
  f.from = QPointF(0, y0);
  f.to = QPointF(0, y1);
  f.stops = {{0.0, top}, {1.0, bottom}};
  return f;
}

Stroke Pen(QColor c, double width, bool roundCap = false) {
  return Stroke{true, c, width, roundCap};
}

// The icon on the design grid, back to front.
std::vector<Shape> IconShapes() {
  std::vector<Shape> shapes;
  auto add = [&](Shape::Kind kind, Fill fill, Stroke stroke) -> Shape& {
    Shape s;
    s.kind = kind;
    s.fill = std::move(fill);
    s.stroke = stroke;
    shapes.push_back(std::move(s));
    return shapes.back();
  };
  const QColor wood(90, 56, 20);
  // Shadow, frame and canvas.
  Shape& shadow = add(Shape::RoundedRect, SolidFill(QColor(0, 0, 0, 50)), Stroke{});
  shadow.rect = QRectF(22, 30, 214, 200);
  shadow.radius = 18;
  Shape& frame =
      add(Shape::RoundedRect, VerticalGradient(16, 226, QColor(224, 170, 80), QColor(150, 96, 36)),
          Pen(wood, 3));
  frame.rect = QRectF(14, 20, 214, 200);
  frame.radius = 16;
  add(Shape::Rect, VerticalGradient(40, 200, QColor(70, 130, 210), QColor(200, 226, 246)),
      Pen(wood, 2))
      .rect = QRectF(34, 40, 174, 160);
  // Sun and hills.
  Shape& sun = add(Shape::Ellipse, SolidFill(QColor(255, 246, 200)), Stroke{});
  sun.centre = QPointF(165, 78);
  sun.rx = sun.ry = 16;
  QPainterPath hills;
  hills.moveTo(34, 200);
  hills.lineTo(34, 150);
  hills.cubicTo(70, 120, 100, 130, 130, 150);
  hills.cubicTo(160, 130, 190, 128, 208, 140);
  hills.lineTo(208, 200);
  add(Shape::Path, SolidFill(QColor(70, 140, 60)), Stroke{}).path = hills;
  // The left part of the canvas turned into a pencil drawing: grey hatching over paper.
  add(Shape::Rect, SolidFill(QColor(246, 244, 238)), Stroke{}).rect = QRectF(34, 40, 70, 160);
  const Stroke outline = Pen(QColor(90, 90, 96), 2.2, true);
  add(Shape::Line, Fill{}, outline).line = QLineF(34, 150, 70, 125);
  add(Shape::Line, Fill{}, outline).line = QLineF(70, 125, 104, 135);
  for (int i = 0; i < 12; ++i)
    add(Shape::Line, Fill{}, Pen(QColor(120, 120, 126), 1.5)).line =
        QLineF(38 + i * 6, 198, 52 + i * 6, 150 - (i < 6 ? i * 3 : 18));
  // The pencil, drawn along +x from its tip end and turned to point at the canvas.
  const std::size_t pencilFrom = shapes.size();
  const Stroke pencilPen = Pen(QColor(60, 40, 20), 2);
  add(Shape::Rect, SolidFill(QColor(250, 196, 40)), pencilPen).rect = QRectF(0, -13, 120, 26);
  add(Shape::Rect, SolidFill(QColor(232, 170, 30)), pencilPen).rect = QRectF(0, -4, 120, 8);
  add(Shape::Polygon, SolidFill(QColor(236, 204, 160)), pencilPen).polygon =
      QPolygonF{QPointF(0, -13), QPointF(0, 13), QPointF(-30, 0)};
  add(Shape::Polygon, SolidFill(QColor(40, 40, 44)), pencilPen).polygon =
      QPolygonF{QPointF(-20, -4.5), QPointF(-20, 4.5), QPointF(-30, 0)};
  Shape& eraser = add(Shape::RoundedRect, SolidFill(QColor(230, 110, 130)), pencilPen);
  eraser.rect = QRectF(120, -13, 22, 26);
  eraser.radius = 5;
  for (std::size_t i = pencilFrom; i < shapes.size(); ++i) {
    shapes[i].placed = true;
    shapes[i].origin = QPointF(196, 196);
    shapes[i].angle = -135;
  }
  return shapes;
}

// --- QPainter -------------------------------------------------------------------------------

QBrush BrushOf(const Fill& f) {
  switch (f.kind) {
    case Fill::None:
      return Qt::NoBrush;
    case Fill::Solid:
      return f.color;
    case Fill::Linear: {
      QLinearGradient g(f.from, f.to);
      for (const auto& [at, colour] : f.stops) g.setColorAt(at, colour);
      return g;
    }
  }
  return Qt::NoBrush;
}

void PaintShape(QPainter& p, const Shape& s) {
  p.save();
  if (s.placed) {
    p.translate(s.origin);
    p.rotate(s.angle);
  }
  if (s.stroke.on)
    p.setPen(QPen(s.stroke.color, s.stroke.width, Qt::SolidLine,
                  s.stroke.roundCap ? Qt::RoundCap : Qt::SquareCap));
  else
    p.setPen(Qt::NoPen);
  p.setBrush(BrushOf(s.fill));
  switch (s.kind) {
    case Shape::RoundedRect:
      p.drawRoundedRect(s.rect, s.radius, s.radius);
      break;
    case Shape::Rect:
      p.drawRect(s.rect);
      break;
    case Shape::Ellipse:
      p.drawEllipse(s.centre, s.rx, s.ry);
      break;
    case Shape::Path:
      p.drawPath(s.path);
      break;
    case Shape::Line:
      p.drawLine(s.line);
      break;
    case Shape::Polygon:
      p.drawPolygon(s.polygon);
      break;
  }
  p.restore();
}

// --- SVG ------------------------------------------------------------------------------------

// Numbers with up to six significant digits and no trailing zeros ("16", "0.5", "-4.5").
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v == 0 ? 0.0 : v);
  return buf;
}

std::string Hex(const QColor& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red(), c.green(), c.blue());
  return buf;
}

std::string PaintAttributes(const Shape& s, const std::string& gradientId) {
  std::string a;
  switch (s.fill.kind) {
    case Fill::None:
      a += " fill=\"none\"";
      break;
    case Fill::Solid:
      a += " fill=\"" + Hex(s.fill.color) + "\"";
      if (s.fill.color.alpha() != 255) a += " fill-opacity=\"" + Num(s.fill.color.alphaF()) + "\"";
      break;
    case Fill::Linear:
      a += " fill=\"url(#" + gradientId + ")\"";
      break;
  }
  if (s.stroke.on) {
    a += " stroke=\"" + Hex(s.stroke.color) + "\" stroke-width=\"" + Num(s.stroke.width) + "\"";
    a += s.stroke.roundCap ? " stroke-linecap=\"round\"" : " stroke-linecap=\"square\"";
    a += " stroke-linejoin=\"bevel\"";
  }
  return a;
}

// Appends a command letter and its points ("M34 200", "C70 120 100 130 130 150").
void AppendCommand(std::string& d, char command, std::initializer_list<QPointF> points) {
  if (!d.empty()) d += ' ';
  d += command;
  bool first = true;
  for (const QPointF& p : points) {
    if (!first) d += ' ';
    first = false;
    d += Num(p.x());
    d += ' ';
    d += Num(p.y());
  }
}

std::string PathData(const QPainterPath& path) {
  std::string d;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    if (e.isMoveTo()) {
      AppendCommand(d, 'M', {e});
    } else if (e.isLineTo()) {
      AppendCommand(d, 'L', {e});
    } else if (e.isCurveTo()) {
      AppendCommand(d, 'C', {e, path.elementAt(i + 1), path.elementAt(i + 2)});
      i += 2;
    }
  }
  return d;
}

std::string Element(const Shape& s, const std::string& paint) {
  const QRectF& r = s.rect;
  const std::string box = " x=\"" + Num(r.x()) + "\" y=\"" + Num(r.y()) + "\" width=\"" +
                          Num(r.width()) + "\" height=\"" + Num(r.height()) + "\"";
  switch (s.kind) {
    case Shape::RoundedRect:
      return "<rect" + box + " rx=\"" + Num(s.radius) + "\" ry=\"" + Num(s.radius) + "\"" + paint +
             "/>";
    case Shape::Rect:
      return "<rect" + box + paint + "/>";
    case Shape::Ellipse:
      return "<ellipse cx=\"" + Num(s.centre.x()) + "\" cy=\"" + Num(s.centre.y()) + "\" rx=\"" +
             Num(s.rx) + "\" ry=\"" + Num(s.ry) + "\"" + paint + "/>";
    case Shape::Path:
      return "<path d=\"" + PathData(s.path) + "\" fill-rule=\"evenodd\"" + paint + "/>";
    case Shape::Line:
      return "<line x1=\"" + Num(s.line.x1()) + "\" y1=\"" + Num(s.line.y1()) + "\" x2=\"" +
             Num(s.line.x2()) + "\" y2=\"" + Num(s.line.y2()) + "\"" + paint + "/>";
    case Shape::Polygon: {
      std::string points;
      for (const QPointF& pt : s.polygon) {
        if (!points.empty()) points += ' ';
        points += Num(pt.x());
        points += ',';
        points += Num(pt.y());
      }
      return "<polygon points=\"" + points + "\" fill-rule=\"evenodd\"" + paint + "/>";
    }
  }
  return {};
}

}  // namespace

QImage ProgramIconAt(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (size != kDesignSize) p.scale(size / kDesignSize, size / kDesignSize);
  for (const Shape& s : IconShapes()) PaintShape(p, s);
  return img;
}

QImage ProgramIcon() {
  return ProgramIconAt(static_cast<int>(kDesignSize));
}

std::string ProgramIconSvg() {
  const std::vector<Shape> shapes = IconShapes();
  std::string defs, body;
  int gradients = 0;
  for (const Shape& s : shapes) {
    std::string id;
    if (s.fill.kind == Fill::Linear) {
      id = std::string("g").append(std::to_string(++gradients));
      defs += "    <linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
              Num(s.fill.from.x()) + "\" y1=\"" + Num(s.fill.from.y()) + "\" x2=\"" +
              Num(s.fill.to.x()) + "\" y2=\"" + Num(s.fill.to.y()) + "\">\n";
      for (const auto& [at, colour] : s.fill.stops)
        defs += "      <stop offset=\"" + Num(at) + "\" stop-color=\"" + Hex(colour) + "\"/>\n";
      defs += "    </linearGradient>\n";
    }
    std::string element = Element(s, PaintAttributes(s, id));
    if (s.placed)
      element = "<g transform=\"translate(" + Num(s.origin.x()) + " " + Num(s.origin.y()) +
                ") rotate(" + Num(s.angle) + ")\">" + element + "</g>";
    body += "  " + element + "\n";
  }
  const std::string n = Num(kDesignSize);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         n + "\" height=\"" + n + "\" viewBox=\"0 0 " + n + " " + n +
         "\">\n"
         "  <defs>\n" +
         defs + "  </defs>\n" + body + "</svg>\n";
}

}  // namespace datagen
