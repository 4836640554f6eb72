#include "sample/demo_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>
#include <initializer_list>

#include "base/error.h"

namespace karvista::sample {

namespace {

DemoPicture Encode(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(75);
  if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
    throw Error(QStringLiteral("Die Musterbilder können nicht als JPEG geschrieben werden: %1")
                    .arg(writer.errorString()));
  return {bytes, image.size()};
}

// Draws one picture on a white canvas of the size, antialiased, and encodes it.
DemoPicture Paint(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  p.end();
  return Encode(image);
}

void Wheel(QPainter& p, QPointF centre, qreal r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 30, 32));
  p.drawEllipse(centre, r, r);
  QRadialGradient rim(centre, r * 0.62);
  rim.setColorAt(0, QColor(235, 235, 240));
  rim.setColorAt(1, QColor(140, 142, 150));
  p.setBrush(rim);
  p.drawEllipse(centre, r * 0.62, r * 0.62);
  p.setPen(QPen(QColor(90, 92, 98), r * 0.06));
  for (int i = 0; i < 5; ++i) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(72.0 * i);
    p.drawLine(t.map(QPointF(0, r * 0.12)), t.map(QPointF(0, r * 0.55)));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 66));
  p.drawEllipse(centre, r * 0.13, r * 0.13);
}

// The body outline in a 100 x 40 unit box, wheels at x 22 and 78 on the base line 34.
QPainterPath Body(BodyStyle style) {
  QPainterPath b;
  switch (style) {
    case BodyStyle::kHatchback:
      b.moveTo(4, 32);
      b.lineTo(4, 24);
      b.cubicTo(6, 20, 14, 19, 24, 18);
      b.lineTo(36, 9);
      b.cubicTo(50, 6, 66, 6, 76, 9);
      b.lineTo(88, 18);
      b.cubicTo(94, 19, 96, 22, 96, 26);
      b.lineTo(96, 32);
      break;
    case BodyStyle::kSedan:
      b.moveTo(2, 32);
      b.lineTo(2, 25);
      b.cubicTo(4, 21, 14, 20, 26, 19);
      b.lineTo(38, 10);
      b.cubicTo(50, 8, 62, 8, 70, 10);
      b.lineTo(82, 19);
      b.cubicTo(92, 19, 98, 21, 98, 25);
      b.lineTo(98, 32);
      break;
    case BodyStyle::kEstate:
      b.moveTo(2, 32);
      b.lineTo(2, 25);
      b.cubicTo(4, 21, 14, 20, 26, 18);
      b.lineTo(38, 9);
      b.lineTo(92, 9);
      b.lineTo(97, 19);
      b.lineTo(98, 32);
      break;
    case BodyStyle::kSuv:
      b.moveTo(3, 31);
      b.lineTo(3, 20);
      b.cubicTo(5, 16, 14, 15, 24, 15);
      b.lineTo(34, 5);
      b.lineTo(88, 5);
      b.lineTo(96, 14);
      b.lineTo(97, 31);
      break;
    case BodyStyle::kVan:
      b.moveTo(2, 31);
      b.lineTo(2, 18);
      b.cubicTo(4, 12, 10, 4, 20, 2);
      b.lineTo(96, 2);
      b.lineTo(98, 6);
      b.lineTo(98, 31);
      break;
    case BodyStyle::kConvertible:
      b.moveTo(3, 32);
      b.lineTo(3, 24);
      b.cubicTo(6, 20, 18, 19, 34, 18);
      b.lineTo(40, 13);
      b.lineTo(44, 18);
      b.lineTo(86, 18);
      b.cubicTo(94, 19, 97, 22, 97, 26);
      b.lineTo(97, 32);
      break;
  }
  b.closeSubpath();
  return b;
}

// A closed outline's corners: move to the first point, a straight line to each further one.
void Trace(QPainterPath& path, std::initializer_list<QPointF> points) {
  bool first = true;
  for (const QPointF& point : points) {
    if (first)
      path.moveTo(point);
    else
      path.lineTo(point);
    first = false;
  }
}

QPainterPath Windows(BodyStyle style) {
  QPainterPath w;
  switch (style) {
    case BodyStyle::kHatchback:
      Trace(w, {{27, 18}, {38, 11}, {74, 11}, {84, 18}});
      break;
    case BodyStyle::kSedan:
      Trace(w, {{29, 19}, {40, 12}, {68, 12}, {78, 19}});
      break;
    case BodyStyle::kEstate:
      Trace(w, {{29, 18}, {40, 11}, {90, 11}, {94, 18}});
      break;
    case BodyStyle::kSuv:
      Trace(w, {{27, 15}, {36, 7}, {86, 7}, {92, 15}});
      break;
    case BodyStyle::kVan:
      w.moveTo(6, 14);
      w.cubicTo(8, 10, 12, 6, 20, 5);
      w.lineTo(32, 5);
      w.lineTo(32, 14);
      break;
    case BodyStyle::kConvertible:
      Trace(w, {{36, 18}, {40, 14}, {43, 18}});
      break;
  }
  w.closeSubpath();
  return w;
}

void Floor(QPainter& p, QSize size, const QColor& top) {
  QLinearGradient wall(0, 0, 0, size.height());
  wall.setColorAt(0, top);
  wall.setColorAt(0.62, top.lighter(130));
  wall.setColorAt(0.63, QColor(196, 198, 204));
  wall.setColorAt(1, QColor(150, 152, 160));
  p.fillRect(QRect(QPoint(0, 0), size), wall);
}

}  // namespace

DemoPicture DrawCar(BodyStyle style, const QColor& paint, int view, QSize size) {
  return Paint(size, [&](QPainter& p) {
    Floor(p, size, view == 1 ? QColor(214, 226, 240) : QColor(232, 234, 238));
    // The car fills most of the width; the other views zoom and shift it.
    const qreal zoom = view == 2 ? 1.7 : (view == 1 ? 1.05 : 0.86);
    const qreal unit = size.width() * zoom / 100.0;
    const qreal left = view == 2 ? -size.width() * 0.05 : (size.width() - 100 * unit) / 2;
    const qreal top = size.height() * 0.68 - 34 * unit;
    p.translate(left, top);
    if (view == 1) p.shear(0, -0.04);
    p.scale(unit, unit);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPointF(50, 35), 50, 3);
    QLinearGradient shine(0, 0, 0, 34);
    shine.setColorAt(0, paint.lighter(150));
    shine.setColorAt(0.45, paint);
    shine.setColorAt(1, paint.darker(160));
    p.setBrush(shine);
    p.setPen(QPen(paint.darker(200), 0.4));
    p.drawPath(Body(style));
    p.setBrush(QColor(40, 56, 74, 230));
    p.setPen(Qt::NoPen);
    p.drawPath(Windows(style));
    p.setPen(QPen(paint.darker(180), 0.3));
    p.drawLine(QPointF(50, style == BodyStyle::kVan ? 6 : 13), QPointF(50, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 244, 200));
    p.drawEllipse(QPointF(5.5, 23), 2.2, 1.4);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(96.2, 21, 1.6, 3));
    Wheel(p, QPointF(22, 31), 7);
    Wheel(p, QPointF(78, 31), 7);
  });
}

DemoPicture DrawPerson(const QColor& shirt, const QColor& background, bool long_hair, QSize size) {
  return Paint(size, [&](QPainter& p) {
    QRadialGradient bg(size.width() / 2.0, size.height() * 0.35, size.height() * 0.8);
    bg.setColorAt(0, background.lighter(140));
    bg.setColorAt(1, background);
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    const qreal w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    QPainterPath shoulders;
    shoulders.moveTo(w * 0.08, h);
    shoulders.cubicTo(w * 0.1, h * 0.72, w * 0.3, h * 0.64, w * 0.5, h * 0.64);
    shoulders.cubicTo(w * 0.7, h * 0.64, w * 0.9, h * 0.72, w * 0.92, h);
    shoulders.closeSubpath();
    p.setBrush(shirt);
    p.drawPath(shoulders);
    p.setBrush(QColor(224, 188, 160));
    p.drawRect(QRectF(w * 0.44, h * 0.5, w * 0.12, h * 0.16));
    if (long_hair) {
      p.setBrush(QColor(92, 60, 38));
      p.drawRoundedRect(QRectF(w * 0.3, h * 0.2, w * 0.4, h * 0.42), w * 0.15, w * 0.15);
    }
    // Hair first, the face over it, so that only a fringe of hair shows around the forehead.
    p.setBrush(long_hair ? QColor(92, 60, 38) : QColor(70, 58, 50));
    p.drawEllipse(QPointF(w * 0.5, h * 0.35), w * 0.175, h * 0.155);
    p.setBrush(QColor(232, 196, 168));
    p.drawEllipse(QPointF(w * 0.5, h * 0.395), w * 0.15, h * 0.14);
  });
}

DemoPicture DrawLogo(QSize size) {
  return Paint(size, [&](QPainter& p) {
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 166, 35));
    p.drawEllipse(QPointF(h * 0.62, h * 0.5), h * 0.34, h * 0.34);
    p.setBrush(QColor(16, 62, 120));
    QPainterPath road;
    road.moveTo(h * 0.1, h * 0.95);
    road.cubicTo(h * 0.5, h * 0.7, h * 0.8, h * 0.62, h * 1.3, h * 0.6);
    road.lineTo(h * 1.3, h * 0.72);
    road.cubicTo(h * 0.9, h * 0.75, h * 0.6, h * 0.85, h * 0.4, h * 0.95);
    road.closeSubpath();
    p.drawPath(road);
    // Three bars stand for the name, which the page head writes as text beside the logo.
    for (int i = 0; i < 3; ++i) {
      p.setBrush(i == 0 ? QColor(16, 62, 120) : QColor(120, 140, 170));
      p.drawRoundedRect(
          QRectF(h * 1.5, h * (0.22 + 0.22 * i), size.width() - h * 1.7 - i * h * 0.5, h * 0.13),
          h * 0.05, h * 0.05);
    }
  });
}

DemoPicture DrawMap(QSize size) {
  return Paint(size, [&](QPainter& p) {
    p.fillRect(QRect(QPoint(0, 0), size), QColor(242, 239, 233));
    const qreal w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 228, 190));
    p.drawRoundedRect(QRectF(w * 0.05, h * 0.08, w * 0.25, h * 0.3), 12, 12);
    p.setBrush(QColor(170, 210, 240));
    QPainterPath river;
    river.moveTo(0, h * 0.8);
    river.cubicTo(w * 0.3, h * 0.7, w * 0.6, h * 0.95, w, h * 0.82);
    river.lineTo(w, h * 0.9);
    river.cubicTo(w * 0.6, h * 1.02, w * 0.3, h * 0.78, 0, h * 0.88);
    river.closeSubpath();
    p.drawPath(river);
    p.setPen(QPen(QColor(255, 255, 255), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, h * 0.5), QPointF(w, h * 0.45));
    p.drawLine(QPointF(w * 0.55, 0), QPointF(w * 0.5, h));
    p.setPen(QPen(QColor(252, 214, 110), 20, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.1, h), QPointF(w * 0.95, h * 0.05));
    p.setPen(QPen(QColor(255, 255, 255), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.75, h * 0.45), QPointF(w * 0.8, h * 0.75));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 40, 40));
    QPainterPath pin;
    const QPointF at(w * 0.68, h * 0.36);
    pin.moveTo(at);
    pin.cubicTo(at + QPointF(-30, -30), at + QPointF(-22, -62), at + QPointF(0, -62));
    pin.cubicTo(at + QPointF(22, -62), at + QPointF(30, -30), at);
    p.drawPath(pin);
    p.setBrush(Qt::white);
    p.drawEllipse(at + QPointF(0, -42), 8, 8);
  });
}

DemoPicture DrawBuilding(const QColor& sky, QSize size) {
  return Paint(size, [&](QPainter& p) {
    const qreal w = size.width(), h = size.height();
    QLinearGradient air(0, 0, 0, h);
    air.setColorAt(0, sky);
    air.setColorAt(0.7, sky.lighter(150));
    air.setColorAt(0.71, QColor(120, 124, 130));
    air.setColorAt(1, QColor(90, 94, 100));
    p.fillRect(QRect(QPoint(0, 0), size), air);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 238, 242));
    p.drawRect(QRectF(w * 0.1, h * 0.28, w * 0.8, h * 0.44));
    p.setBrush(QColor(16, 62, 120));
    p.drawRect(QRectF(w * 0.08, h * 0.22, w * 0.84, h * 0.08));
    p.setBrush(QColor(120, 170, 210, 220));
    for (int i = 0; i < 5; ++i)
      p.drawRect(QRectF(w * (0.13 + i * 0.15), h * 0.36, w * 0.12, h * 0.3));
    p.setBrush(QColor(245, 166, 35));
    p.drawRect(QRectF(w * 0.42, h * 0.24, w * 0.16, h * 0.04));
  });
}

DemoPicture DrawWorkshop(QSize size) {
  return Paint(size, [&](QPainter& p) {
    const qreal w = size.width(), h = size.height();
    p.fillRect(QRect(QPoint(0, 0), size), QColor(210, 214, 220));
    p.fillRect(QRectF(0, h * 0.8, w, h * 0.2), QColor(120, 124, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 64, 72));
    p.drawRect(QRectF(w * 0.05, h * 0.1, w * 0.2, h * 0.45));
    p.setBrush(QColor(200, 40, 40));
    for (int i = 0; i < 4; ++i)
      p.drawRect(QRectF(w * 0.08, h * (0.15 + 0.1 * i), w * 0.14, h * 0.03));
    p.setBrush(QColor(245, 166, 35));
    p.drawRect(QRectF(w * 0.36, h * 0.3, w * 0.03, h * 0.5));
    p.drawRect(QRectF(w * 0.9, h * 0.3, w * 0.03, h * 0.5));
    p.drawRect(QRectF(w * 0.36, h * 0.52, w * 0.57, h * 0.03));
    p.translate(w * 0.38, h * 0.52 - 34 * w * 0.0055);
    p.scale(w * 0.0055, w * 0.0055);
    p.setBrush(QColor(30, 90, 160));
    p.drawPath(Body(BodyStyle::kHatchback));
    p.setBrush(QColor(40, 56, 74));
    p.drawPath(Windows(BodyStyle::kHatchback));
    Wheel(p, QPointF(22, 31), 7);
    Wheel(p, QPointF(78, 31), 7);
  });
}

}  // namespace karvista::sample
