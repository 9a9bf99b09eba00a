// Pictures of the user interface: toolbar buttons and their highlight, the parameters
// window's Draw! icon and drop-down arrows, the payment buttons, the splash
// picture and logo, the two panel backgrounds and the sample drawing.
//
// Small pictures are vector drawings (QPainter, antialiased) with an alpha channel so that they
// sit on either window style's panels.

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

QImage Transparent(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

void Setup(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
}

QFont Font(int px, bool bold = true, bool serif = false) {
  QFont f(serif ? "DejaVu Serif" : "DejaVu Sans");
  f.setPixelSize(px);
  f.setBold(bold);
  return f;
}

const QColor kOutline(40, 44, 52);

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, QRectF r, QColor fill) {
  QPainterPath s;
  const double k = r.width() * 0.3;
  s.moveTo(r.left(), r.top());
  s.lineTo(r.right() - k, r.top());
  s.lineTo(r.right(), r.top() + k);
  s.lineTo(r.right(), r.bottom());
  s.lineTo(r.left(), r.bottom());
  s.closeSubpath();
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(fill);
  p.drawPath(s);
  QPainterPath fold;
  fold.moveTo(r.right() - k, r.top());
  fold.lineTo(r.right() - k, r.top() + k);
  fold.lineTo(r.right(), r.top() + k);
  p.setBrush(fill.darker(118));
  p.drawPath(fold);
}

void Magnifier(QPainter& p, const QString& sign) {
  p.setPen(QPen(QColor(70, 52, 36), 4.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 20), QPointF(28.5, 28.5));
  QRadialGradient glass(QPointF(11, 10), 11);
  glass.setColorAt(0, QColor(235, 246, 255));
  glass.setColorAt(1, QColor(150, 196, 236));
  p.setBrush(glass);
  p.setPen(QPen(kOutline, 2.2));
  p.drawEllipse(QPointF(13, 13), 10, 10);
  p.setPen(QPen(QColor(30, 60, 120), 2.6, Qt::SolidLine, Qt::RoundCap));
  if (sign == "-" || sign == "+") p.drawLine(QPointF(8, 13), QPointF(18, 13));
  if (sign == "+") p.drawLine(QPointF(13, 8), QPointF(13, 18));
  if (sign == "1") {
    p.setFont(Font(9));
    p.setPen(QColor(30, 60, 120));
    p.drawText(QRectF(3, 3, 20, 20), Qt::AlignCenter, "1:1");
  }
}

void CurvedArrow(QPainter& p, bool left, bool grey) {
  const QColor c = grey ? QColor(150, 150, 150) : QColor(46, 150, 70);
  const QColor edge = grey ? QColor(110, 110, 110) : QColor(24, 90, 40);
  p.save();
  if (!left) {
    p.translate(32, 0);
    p.scale(-1, 1);
  }
  QPainterPath arc;
  arc.moveTo(26, 26);
  arc.cubicTo(28, 12, 18, 8, 11, 11);
  p.setPen(QPen(edge, 7.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setPen(QPen(c, 4.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(arc);
  QPolygonF head;
  head << QPointF(3, 12) << QPointF(14, 3) << QPointF(15, 20);
  p.setPen(QPen(edge, 1.4));
  p.setBrush(c);
  p.drawPolygon(head);
  p.restore();
}

}  // namespace

QImage ToolbarPicture(int button, bool greyed) {
  QImage img = Transparent(32, 32);
  QPainter p(&img);
  Setup(p);
  switch (button) {
    case 1: {  // open: a folder with a picture sliding in
      p.setPen(QPen(kOutline, 1.2));
      p.setBrush(QColor(214, 160, 48));
      p.drawRoundedRect(QRectF(2, 8, 26, 20), 2, 2);
      Sheet(p, QRectF(7, 3, 18, 16), QColor(250, 250, 246));
      p.setBrush(QColor(120, 176, 226));
      p.setPen(Qt::NoPen);
      p.drawRect(QRectF(9.5, 8, 11, 7));
      QLinearGradient g(0, 14, 0, 29);
      g.setColorAt(0, QColor(250, 212, 100));
      g.setColorAt(1, QColor(226, 170, 56));
      p.setBrush(g);
      p.setPen(QPen(kOutline, 1.2));
      QPolygonF front;
      front << QPointF(2, 28) << QPointF(6, 14) << QPointF(31, 14) << QPointF(27, 28);
      p.drawPolygon(front);
      break;
    }
    case 2: {  // save: a floppy disk
      p.setPen(QPen(kOutline, 1.2));
      p.setBrush(QColor(52, 98, 176));
      p.drawRoundedRect(QRectF(3, 3, 26, 26), 3, 3);
      p.setBrush(QColor(236, 238, 242));
      p.drawRect(QRectF(8, 3, 16, 10));
      p.setBrush(QColor(52, 98, 176));
      p.drawRect(QRectF(18, 5, 4, 6));
      p.setBrush(QColor(250, 250, 250));
      p.drawRoundedRect(QRectF(7, 17, 18, 12), 1, 1);
      p.setPen(QPen(QColor(170, 176, 186), 1));
      for (int y = 20; y <= 26; y += 3) p.drawLine(QPointF(9, y), QPointF(23, y));
      break;
    }
    case 3:  // copy: two sheets
      Sheet(p, QRectF(3, 3, 17, 21), QColor(236, 240, 248));
      Sheet(p, QRectF(12, 9, 17, 21), QColor(255, 255, 255));
      p.setPen(QPen(QColor(150, 160, 180), 1));
      for (int y = 17; y <= 26; y += 3) p.drawLine(QPointF(15, y), QPointF(26, y));
      break;
    case 4: {  // paste: a clipboard with a sheet
      p.setPen(QPen(kOutline, 1.2));
      p.setBrush(QColor(176, 124, 72));
      p.drawRoundedRect(QRectF(4, 4, 22, 26), 2, 2);
      p.setBrush(QColor(190, 194, 200));
      p.drawRoundedRect(QRectF(10, 2, 10, 5), 1.5, 1.5);
      Sheet(p, QRectF(12, 11, 17, 19), QColor(255, 255, 255));
      p.setPen(QPen(QColor(150, 160, 180), 1));
      for (int y = 19; y <= 27; y += 3) p.drawLine(QPointF(15, y), QPointF(26, y));
      break;
    }
    case 5:
      CurvedArrow(p, true, greyed);
      break;
    case 6:
      CurvedArrow(p, false, greyed);
      break;
    case 7: {  // crop: two crop marks and a dashed selection
      p.setPen(QPen(QColor(60, 60, 66), 3.4, Qt::SolidLine, Qt::SquareCap));
      p.drawPolyline(QPolygonF() << QPointF(8, 2) << QPointF(8, 24) << QPointF(30, 24));
      p.setPen(QPen(QColor(200, 60, 40), 3.4, Qt::SolidLine, Qt::SquareCap));
      p.drawPolyline(QPolygonF() << QPointF(2, 8) << QPointF(24, 8) << QPointF(24, 30));
      p.setPen(QPen(QColor(40, 110, 200), 1.2, Qt::DashLine));
      p.setBrush(QColor(120, 180, 240, 90));
      p.drawRect(QRectF(11, 11, 10, 10));
      break;
    }
    case 8: {  // modify the source: a photo with a retouch brush over it
      p.setPen(QPen(kOutline, 1.2));
      p.setBrush(QColor(250, 250, 250));
      p.drawRect(QRectF(2, 5, 24, 20));
      QLinearGradient sky(0, 7, 0, 23);
      sky.setColorAt(0, QColor(90, 150, 220));
      sky.setColorAt(1, QColor(190, 220, 246));
      p.setPen(Qt::NoPen);
      p.setBrush(sky);
      p.drawRect(QRectF(4, 7, 20, 16));
      p.setBrush(QColor(76, 150, 60));
      QPolygonF hill;
      hill << QPointF(4, 23) << QPointF(4, 17) << QPointF(11, 13) << QPointF(18, 18)
           << QPointF(24, 15) << QPointF(24, 23);
      p.drawPolygon(hill);
      p.setPen(QPen(QColor(120, 80, 40), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(30, 3), QPointF(19, 20));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(210, 50, 60));
      p.drawEllipse(QPointF(18, 22), 3.2, 3.2);
      break;
    }
    case 9: {  // drawing parameters: three sliders
      const double ys[] = {7, 16, 25}, knobs[] = {20, 9, 16};
      const QColor kc[] = {QColor(220, 70, 60), QColor(60, 160, 80), QColor(60, 110, 210)};
      for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(70, 74, 84), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, ys[i]), QPointF(28, ys[i]));
        p.setPen(QPen(kOutline, 1.2));
        p.setBrush(kc[i]);
        p.drawRoundedRect(QRectF(knobs[i] - 3, ys[i] - 5, 6, 10), 1.5, 1.5);
      }
      break;
    }
    case 10: {  // add text: a serif letter A with a caret
      p.setFont(Font(27, true, true));
      QPainterPath t;
      t.addText(QPointF(3, 26), Font(27, true, true), "A");
      p.setPen(QPen(kOutline, 1.2));
      p.setBrush(QColor(60, 90, 170));
      p.drawPath(t);
      p.setPen(QPen(QColor(200, 60, 40), 2));
      p.drawLine(QPointF(27, 6), QPointF(27, 28));
      break;
    }
    case 11: {  // print: a printer with a sheet coming out
      Sheet(p, QRectF(8, 2, 16, 12), QColor(255, 255, 255));
      p.setPen(QPen(kOutline, 1.2));
      QLinearGradient g(0, 11, 0, 25);
      g.setColorAt(0, QColor(200, 204, 212));
      g.setColorAt(1, QColor(140, 146, 158));
      p.setBrush(g);
      p.drawRoundedRect(QRectF(2, 11, 28, 13), 2.5, 2.5);
      p.setBrush(QColor(255, 255, 255));
      p.drawRect(QRectF(8, 20, 16, 10));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(70, 200, 90));
      p.drawEllipse(QPointF(26, 15), 1.5, 1.5);
      break;
    }
    case 12:    // about: i in a blue disc
    case 13: {  // help: ? in a green disc
      QRadialGradient g(QPointF(12, 10), 16);
      g.setColorAt(0, button == 12 ? QColor(120, 170, 240) : QColor(120, 210, 130));
      g.setColorAt(1, button == 12 ? QColor(30, 80, 170) : QColor(30, 130, 60));
      p.setPen(QPen(kOutline, 1.2));
      p.setBrush(g);
      p.drawEllipse(QPointF(16, 16), 14, 14);
      p.setPen(Qt::white);
      p.setFont(Font(button == 12 ? 20 : 21, true, button == 12));
      p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, button == 12 ? "i" : "?");
      break;
    }
    case 14: {  // donation: a heart
      QPainterPath heart;
      heart.moveTo(16, 29);
      heart.cubicTo(4, 20, 1, 13, 3, 8);
      heart.cubicTo(6, 2, 14, 3, 16, 9);
      heart.cubicTo(18, 3, 26, 2, 29, 8);
      heart.cubicTo(31, 13, 28, 20, 16, 29);
      QRadialGradient g(QPointF(11, 10), 18);
      g.setColorAt(0, QColor(250, 120, 120));
      g.setColorAt(1, QColor(190, 20, 40));
      p.setPen(QPen(QColor(110, 16, 30), 1.2));
      p.setBrush(g);
      p.drawPath(heart);
      break;
    }
    case 15:
      Magnifier(p, "-");
      break;
    case 16:
      Magnifier(p, "1");
      break;
    case 17:
      Magnifier(p, "+");
      break;
  }
  p.end();
  if (greyed) {
    // Greyed pictures: luminance only, lighter and half transparent.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        QColor c = img.pixelColor(x, y);
        int v = (c.red() * 3 + c.green() * 6 + c.blue()) / 10;
        v = 96 + v / 2;
        img.setPixelColor(x, y, QColor(v, v, v, c.alpha() * 2 / 3));
      }
  }
  return img;
}

QImage ToolbarHighlight() {
  // 48 x 48: a soft light rounded square that sits behind the button under the pointer.
  QImage img = Transparent(48, 48);
  QPainter p(&img);
  Setup(p);
  QRadialGradient g(QPointF(24, 22), 30);
  g.setColorAt(0, QColor(255, 255, 255, 150));
  g.setColorAt(0.7, QColor(190, 220, 255, 90));
  g.setColorAt(1, QColor(120, 170, 240, 40));
  p.setBrush(g);
  p.setPen(QPen(QColor(120, 170, 240, 200), 1.5));
  p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 8, 8);
  return img;
}

QImage DrawIcon() {
  // 32 x 32: a paint brush with a fresh stroke and a spark, on the "Draw!" button.
  QImage img = Transparent(32, 32);
  QPainter p(&img);
  Setup(p);
  QPainterPath stroke;
  stroke.moveTo(2, 29);
  stroke.cubicTo(8, 22, 12, 30, 18, 24);
  p.setPen(QPen(QColor(220, 60, 40), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(stroke);
  p.setPen(QPen(QColor(100, 60, 30), 1));
  p.setBrush(QColor(176, 112, 56));
  QPolygonF handle;
  handle << QPointF(28, 2) << QPointF(31, 5) << QPointF(19, 19) << QPointF(15, 16);
  p.drawPolygon(handle);
  p.setBrush(QColor(190, 190, 200));
  QPolygonF ferrule;
  ferrule << QPointF(15, 16) << QPointF(19, 19) << QPointF(16, 22) << QPointF(12, 19);
  p.drawPolygon(ferrule);
  p.setBrush(QColor(40, 30, 30));
  QPolygonF tip;
  tip << QPointF(12, 19) << QPointF(16, 22) << QPointF(11, 26) << QPointF(9, 24);
  p.drawPolygon(tip);
  p.setPen(QPen(QColor(250, 200, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
  const QPointF c(7, 7);
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4, r0 = i % 2 ? 2 : 1.5, r1 = i % 2 ? 4 : 6;
    p.drawLine(c + QPointF(std::cos(a) * r0, std::sin(a) * r0),
               c + QPointF(std::cos(a) * r1, std::sin(a) * r1));
  }
  return img;
}

QImage DropDownArrow(bool dark) {
  // 16 x 16: the arrow beside the style box, light on the dark window style and dark on the
  // light one.
  QImage img = Transparent(16, 16);
  QPainter p(&img);
  Setup(p);
  QPolygonF tri;
  tri << QPointF(3, 5.5) << QPointF(13, 5.5) << QPointF(8, 11.5);
  p.setPen(QPen(dark ? QColor(40, 44, 52) : QColor(250, 250, 250), 1));
  p.setBrush(dark ? QColor(230, 232, 236) : QColor(60, 66, 78));
  p.drawPolygon(tri);
  return img;
}

QImage PaymentButton(bool euro) {
  // 120 x 36: a golden rounded button reading "Donate" with the currency sign.
  QImage img(120, 36, QImage::Format_RGB888);
  img.fill(Qt::white);
  QPainter p(&img);
  Setup(p);
  QLinearGradient g(0, 2, 0, 34);
  g.setColorAt(0, QColor(255, 230, 140));
  g.setColorAt(0.5, QColor(252, 196, 64));
  g.setColorAt(1, QColor(230, 160, 30));
  p.setPen(QPen(QColor(170, 110, 20), 1.4));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1.5, 1.5, 117, 33), 16, 16);
  p.setPen(QColor(40, 50, 90));
  p.setFont(Font(15));
  p.drawText(QRectF(0, 0, 120, 36), Qt::AlignCenter,
             euro ? QString::fromUtf8("Donate \u20AC") : "Donate $");
  return img;
}

QImage Logo() {
  // 280 x 110 on white: the name in a drawn serif with a pencil stroke beneath.
  QImage img(280, 110, QImage::Format_RGB888);
  img.fill(Qt::white);
  QPainter p(&img);
  Setup(p);
  QPainterPath text;
  text.addText(QPointF(14, 70), Font(52, true, true), "Quillory");
  QLinearGradient g(0, 20, 0, 72);
  g.setColorAt(0, QColor(40, 70, 140));
  g.setColorAt(1, QColor(150, 40, 60));
  p.setPen(QPen(QColor(30, 30, 40), 1.2));
  p.setBrush(g);
  p.drawPath(text);
  // A hatched underline like a pencil stroke.
  Rng rng(6100);
  for (int i = 0; i < 60; ++i) {
    double x = 18 + i * 4.1 + rng.Uniform(-0.8, 0.8);
    p.setPen(QPen(QColor(70, 70, 78, 110 + rng.Int(100)), 1.2));
    p.drawLine(QPointF(x, 92 + rng.Uniform(-1, 1)), QPointF(x + 9, 80 + rng.Uniform(-1, 1)));
  }
  return img;
}

QImage Splash() {
  // 404 x 123: white, the logo at the left, a hatched swatch and the words "Photos into
  // drawings" at the right; a one-pixel grey border.
  QImage img(404, 123, QImage::Format_RGB888);
  img.fill(Qt::white);
  QPainter p(&img);
  Setup(p);
  p.drawImage(4, 6, Logo());
  p.setPen(QColor(90, 90, 100));
  p.setFont(Font(13, false, false));
  p.drawText(QRectF(270, 40, 130, 40), Qt::AlignCenter, "photos into\ndrawings");
  QLinearGradient band(270, 0, 404, 0);
  band.setColorAt(0, QColor(70, 120, 200, 0));
  band.setColorAt(1, QColor(200, 70, 90, 140));
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRect(QRectF(270, 86, 130, 4));
  p.setPen(QColor(150, 150, 160));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, 403, 122));
  return img;
}

QImage PanelBackground(int w, int h, bool dark) {
  // A soft diagonal gradient with a faint vignette and a very fine canvas-like texture; the
  // views draw the pictures over it.
  const Plane cloud = TileFbm(w, h, 6, 4, 4, 0.5, dark ? 7001 : 7002);
  QImage img(w, h, QImage::Format_RGB888);
  const double cx = w / 2.0, cy = h / 2.0;
  for (int y = 0; y < h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const double t = (static_cast<double>(x) / w + static_cast<double>(y) / h) / 2;
      const double v = 1 - 0.35 * (std::pow((x - cx) / cx, 2) + std::pow((y - cy) / cy, 2)) / 2;
      const double n = cloud.at(x, y) - 0.5;
      double r, g, b;
      if (dark) {
        r = 58 - 14 * t + 10 * n, g = 62 - 14 * t + 10 * n, b = 72 - 10 * t + 12 * n;
      } else {
        r = 206 - 20 * t + 14 * n, g = 212 - 18 * t + 14 * n, b = 222 - 12 * t + 12 * n;
      }
      row[3 * x] = ClampByte(r * v);
      row[3 * x + 1] = ClampByte(g * v);
      row[3 * x + 2] = ClampByte(b * v);
    }
  }
  return img;
}

QImage SampleDrawing() {
  // The sample source drawn as a coloured pencil sketch: shading from the pencil shading tiles
  // by luminance, outlines from the luminance gradient, and a light wash of the source colour.
  const QImage src = SampleSource().convertToFormat(QImage::Format_RGB888);
  const QImage tiles = PencilShadingTiles().convertToFormat(QImage::Format_RGB888);
  const int W = src.width(), H = src.height();
  std::vector<double> lum(std::size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uchar* p = src.constScanLine(y) + 3 * x;
      lum[std::size_t(y) * W + x] = (3.0 * p[0] + 6.0 * p[1] + p[2]) / 10;
    }
  auto L = [&](int x, int y) {
    return lum[std::size_t(std::clamp(y, 0, H - 1)) * W + std::clamp(x, 0, W - 1)];
  };
  auto tile = [&](int n, int x, int y) {
    if (n > 9) return 255;
    return static_cast<int>(
        tiles.constScanLine((n / 5) * 205 + y % 205)[3 * ((n % 5) * 256 + x % 256)]);
  };
  QImage out(W, H, QImage::Format_RGB888);
  for (int y = 0; y < H; ++y) {
    uchar* o = out.scanLine(y);
    const uchar* s = src.constScanLine(y);
    for (int x = 0; x < W; ++x) {
      // Lighter than the photo: pencil drawings leave much paper.
      const double g = std::min(255.0, 40 + L(x, y) * 0.95);
      const int t = static_cast<int>(g) / 24, f = static_cast<int>(g) % 24;
      double shade = (tile(t, x, y) * (24 - f) + tile(t + 1, x, y) * f) / 24.0;
      const double gx = L(x + 1, y - 1) + 2 * L(x + 1, y) + L(x + 1, y + 1) - L(x - 1, y - 1) -
                        2 * L(x - 1, y) - L(x - 1, y + 1);
      const double gy = L(x - 1, y + 1) + 2 * L(x, y + 1) + L(x + 1, y + 1) - L(x - 1, y - 1) -
                        2 * L(x, y - 1) - L(x + 1, y - 1);
      const double edge = std::clamp((std::hypot(gx, gy) - 40) / 160, 0.0, 1.0);
      shade *= 1 - 0.75 * edge;
      // Coloured pencil: the shade tinted by the source colour's hue, kept pale.
      const double mean = std::max(1.0, (s[3 * x] + s[3 * x + 1] + s[3 * x + 2]) / 3.0);
      for (int c = 0; c < 3; ++c) {
        const double tint = std::clamp(1 + 0.45 * (s[3 * x + c] / mean - 1), 0.55, 1.25);
        o[3 * x + c] = ClampByte(std::min(255.0, shade * tint + (tint > 1 ? 0 : 0)));
      }
    }
  }
  return out;
}

}  // namespace datagen
