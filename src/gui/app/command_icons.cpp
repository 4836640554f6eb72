#include "gui/app/command_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace karvista::gui {
namespace {

const QColor kInk(0x33, 0x44, 0x5c);
const QColor kBlue(0x1f, 0x6f, 0xb2);
const QColor kGreen(0x2e, 0x8b, 0x57);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kOrange(0xe6, 0x7e, 0x22);
const QColor kPale(0xe8, 0xf1, 0xfa);  // the light blue of screens and windows

// Paints in a 24 x 24 space onto a 48 x 48 pixmap (sharp on high-density screens too).
QIcon Draw(const std::function<void(QPainter&)>& paint) {
  QIcon icon;
  for (int size : {24, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 24.0, size / 24.0);
    paint(p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QPen Pen(const QColor& colour, double width = 2.0) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

void Triangle(QPainter& p, double x, double width, bool left, const QColor& colour) {
  QPainterPath path;
  if (left) {
    path.moveTo(x + width, 5);
    path.lineTo(x, 12);
    path.lineTo(x + width, 19);
  } else {
    path.moveTo(x, 5);
    path.lineTo(x + width, 12);
    path.lineTo(x, 19);
  }
  path.closeSubpath();
  p.fillPath(path, colour);
}

void Bar(QPainter& p, double x, const QColor& colour) { p.fillRect(QRectF(x, 5, 2.5, 14), colour); }

void Arrow(QPainter& p, bool up, const QColor& colour) {
  p.setPen(Pen(colour, 2.6));
  const double tip = up ? 4 : 20;
  const double base = up ? 20 : 4;
  p.drawLine(QPointF(12, base), QPointF(12, tip + (up ? 2 : -2)));
  QPainterPath head;
  head.moveTo(12, tip);
  head.lineTo(5.5, up ? tip + 7.5 : tip - 7.5);
  head.lineTo(18.5, up ? tip + 7.5 : tip - 7.5);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.fillPath(head, colour);
}

void Letter(QPainter& p, const QString& text, QFont font, const QRectF& box = QRectF(0, 0, 24, 24),
            const QColor& colour = kInk) {
  p.setPen(colour);
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter, text);
}

QFont LetterFont(int pixel_size, bool bold = true, bool italic = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixel_size);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// A white sign on a blue disc (help, info).
void Badge(QPainter& p, const QString& sign) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
  Letter(p, sign, LetterFont(14, true), QRectF(0, 0, 24, 24), Qt::white);
}

void Page(QPainter& p, const QRectF& r, const QColor& fill = Qt::white) {
  p.setPen(Pen(kInk, 1.4));
  p.setBrush(fill);
  p.drawRoundedRect(r, 1.5, 1.5);
}

void Qr(QPainter& p) {
  p.setPen(Qt::NoPen);
  auto finder = [&](double x, double y) {
    p.fillRect(QRectF(x, y, 7, 7), kInk);
    p.fillRect(QRectF(x + 1.3, y + 1.3, 4.4, 4.4), Qt::white);
    p.fillRect(QRectF(x + 2.5, y + 2.5, 2, 2), kInk);
  };
  finder(3, 3);
  finder(14, 3);
  finder(3, 14);
  const int cells[][2] = {{14, 14}, {17, 14}, {20, 17}, {14, 18}, {17, 20}, {20, 20}, {11, 4},
                          {11, 8},  {11, 12}, {4, 11},  {8, 11},  {12, 16}, {11, 20}, {17, 11}};
  for (const auto& c : cells) p.fillRect(QRectF(c[0], c[1], 2.2, 2.2), kInk);
}

}  // namespace

QIcon MakeCommandIcon(CommandIcon icon) {
  switch (icon) {
    case CommandIcon::kFirst:
      return Draw([](QPainter& p) {
        Bar(p, 5, kInk);
        Triangle(p, 8.5, 10, true, kInk);
      });
    case CommandIcon::kPrior:
      return Draw([](QPainter& p) { Triangle(p, 7, 10, true, kInk); });
    case CommandIcon::kNext:
      return Draw([](QPainter& p) { Triangle(p, 7, 10, false, kInk); });
    case CommandIcon::kLast:
      return Draw([](QPainter& p) {
        Triangle(p, 5.5, 10, false, kInk);
        Bar(p, 16.5, kInk);
      });
    case CommandIcon::kInsert:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kGreen, 3.2));
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
      });
    case CommandIcon::kDelete:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kRed, 1.8));
        p.setBrush(QColor(0xfb, 0xe3, 0xe0));
        QPainterPath can;
        can.moveTo(6.5, 8);
        can.lineTo(7.8, 20);
        can.lineTo(16.2, 20);
        can.lineTo(17.5, 8);
        can.closeSubpath();
        p.drawPath(can);
        p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
        p.drawLine(QPointF(10, 4), QPointF(14, 4));
        p.drawLine(QPointF(10.5, 10.5), QPointF(10.8, 17.5));
        p.drawLine(QPointF(13.5, 10.5), QPointF(13.2, 17.5));
      });
    case CommandIcon::kPost:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kGreen, 3.2));
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 6.5)}));
      });
    case CommandIcon::kCancel:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kRed, 3.2));
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
      });
    case CommandIcon::kSave:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kBlue.darker(130), 1.4));
        p.setBrush(kBlue);
        QPainterPath disk;
        disk.moveTo(4, 4);
        disk.lineTo(17, 4);
        disk.lineTo(20, 7);
        disk.lineTo(20, 20);
        disk.lineTo(4, 20);
        disk.closeSubpath();
        p.drawPath(disk);
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(7, 4.8, 9, 5.5), Qt::white);
        p.fillRect(QRectF(12.8, 5.6, 2, 3.8), kBlue);
        p.fillRect(QRectF(6.5, 13, 11, 6.2), kPale);
      });
    case CommandIcon::kUp:
      return Draw([](QPainter& p) { Arrow(p, true, kBlue); });
    case CommandIcon::kDown:
      return Draw([](QPainter& p) { Arrow(p, false, kBlue); });
    case CommandIcon::kPreview:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kPale);
        p.drawRoundedRect(QRectF(2.5, 4, 19, 13), 1.5, 1.5);
        p.drawLine(QPointF(12, 17), QPointF(12, 20));
        p.drawLine(QPointF(8, 20.5), QPointF(16, 20.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(12, 10.5), 3.2, 3.2);
      });
    case CommandIcon::kMobile:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(kPale);
        p.drawRoundedRect(QRectF(7, 2.5, 10, 19), 2, 2);
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(8.6, 5, 6.8, 12), kBlue);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(12, 19.2), 0.9, 0.9);
      });
    case CommandIcon::kSend:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kBlue, 1.5));
        p.setBrush(kPale);
        p.drawEllipse(QPointF(11, 12), 8, 8);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7.5, 4, 7, 16));
        p.drawLine(QPointF(3, 12), QPointF(19, 12));
        QPainterPath arrow;
        arrow.moveTo(18, 2.5);
        arrow.lineTo(23, 8);
        arrow.lineTo(19.8, 8);
        arrow.lineTo(19.8, 13);
        arrow.lineTo(16.2, 13);
        arrow.lineTo(16.2, 8);
        arrow.lineTo(13, 8);
        arrow.closeSubpath();
        p.setPen(Pen(Qt::white, 1.2));
        p.setBrush(kGreen);
        p.drawPath(arrow);
      });
    case CommandIcon::kQr:
      return Draw([](QPainter& p) { Qr(p); });
    case CommandIcon::kCut:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.8));
        p.drawLine(QPointF(8, 3), QPointF(15, 15));
        p.drawLine(QPointF(16, 3), QPointF(9, 15));
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kRed, 1.8));
        p.drawEllipse(QPointF(7.5, 18), 3, 3);
        p.drawEllipse(QPointF(16.5, 18), 3, 3);
      });
    case CommandIcon::kCopy:
      return Draw([](QPainter& p) {
        Page(p, QRectF(4, 3, 11, 13), QColor(0xf3, 0xf5, 0xf8));
        Page(p, QRectF(9, 8, 11, 13));
        p.setPen(Pen(kInk.lighter(160), 1));
        for (double y : {12.0, 14.5, 17.0}) p.drawLine(QPointF(11.5, y), QPointF(17.5, y));
      });
    case CommandIcon::kPaste:
      return Draw([](QPainter& p) {
        p.setPen(Pen(QColor(0x8a, 0x5a, 0x2b), 1.4));
        p.setBrush(QColor(0xd9, 0xa4, 0x65));
        p.drawRoundedRect(QRectF(4, 4, 14, 17), 1.5, 1.5);
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(8, 2.5, 6, 3.5), 1, 1);
        Page(p, QRectF(10, 9, 10, 12.5));
      });
    case CommandIcon::kBold:
      return Draw([](QPainter& p) { Letter(p, QStringLiteral("F"), LetterFont(17, true)); });
    case CommandIcon::kItalic:
      return Draw([](QPainter& p) { Letter(p, QStringLiteral("K"), LetterFont(17, false, true)); });
    case CommandIcon::kUnderline:
      return Draw([](QPainter& p) {
        Letter(p, QStringLiteral("U"), LetterFont(16, false), QRectF(0, -2, 24, 24));
        p.fillRect(QRectF(6, 19.5, 12, 1.8), kInk);
      });
    case CommandIcon::kStrikeOut:
      return Draw([](QPainter& p) {
        Letter(p, QStringLiteral("S"), LetterFont(17, false));
        p.fillRect(QRectF(5, 11.6, 14, 1.6), kRed);
      });
    case CommandIcon::kSmaller:
      return Draw([](QPainter& p) {
        Letter(p, QStringLiteral("A"), LetterFont(12, true), QRectF(0, 4, 16, 20));
        p.setPen(Pen(kBlue, 2));
        p.drawLine(QPointF(15, 7), QPointF(21, 7));
      });
    case CommandIcon::kLarger:
      return Draw([](QPainter& p) {
        Letter(p, QStringLiteral("A"), LetterFont(17, true), QRectF(0, 2, 17, 22));
        p.setPen(Pen(kBlue, 2));
        p.drawLine(QPointF(15, 7), QPointF(21, 7));
        p.drawLine(QPointF(18, 4), QPointF(18, 10));
      });
    case CommandIcon::kSuperscript:
      return Draw([](QPainter& p) {
        Letter(p, QStringLiteral("x"), LetterFont(16, false), QRectF(1, 4, 15, 20));
        Letter(p, QStringLiteral("2"), LetterFont(10, true), QRectF(13, 1, 10, 12), kBlue);
      });
    case CommandIcon::kSubscript:
      return Draw([](QPainter& p) {
        Letter(p, QStringLiteral("x"), LetterFont(16, false), QRectF(1, 0, 15, 20));
        Letter(p, QStringLiteral("2"), LetterFont(10, true), QRectF(13, 12, 10, 12), kBlue);
      });
    case CommandIcon::kTextColour:
      return MakeTextColourIcon(kRed);
    case CommandIcon::kHighlight:
      return Draw([](QPainter& p) {
        p.fillRect(QRectF(3, 4, 18, 16), QColor(0x00, 0x00, 0xff));
        Letter(p, QStringLiteral("B"), LetterFont(14, true), QRectF(3, 4, 18, 16), Qt::white);
      });
    case CommandIcon::kTable:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 4.5, 17, 15));
        p.fillRect(QRectF(4.2, 5.2, 15.6, 3.6), kBlue);
        p.drawLine(QPointF(3.5, 9), QPointF(20.5, 9));
        p.drawLine(QPointF(3.5, 14.2), QPointF(20.5, 14.2));
        p.drawLine(QPointF(9.2, 4.5), QPointF(9.2, 19.5));
        p.drawLine(QPointF(14.8, 4.5), QPointF(14.8, 19.5));
      });
    case CommandIcon::kOptions:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        for (double y : {6.0, 12.0, 18.0}) p.drawLine(QPointF(4, y), QPointF(20, y));
        p.setBrush(Qt::white);
        p.setPen(Pen(kBlue, 1.8));
        p.drawEllipse(QPointF(15, 6), 2.4, 2.4);
        p.drawEllipse(QPointF(8, 12), 2.4, 2.4);
        p.drawEllipse(QPointF(13, 18), 2.4, 2.4);
      });
    case CommandIcon::kHelp:
      return Draw([](QPainter& p) { Badge(p, QStringLiteral("?")); });
    case CommandIcon::kInfo:
      return Draw([](QPainter& p) { Badge(p, QStringLiteral("i")); });
    case CommandIcon::kNews:
      return Draw([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf1, 0xc4, 0x0f));
        p.drawEllipse(QPointF(12, 10), 6.5, 6.5);
        p.fillRect(QRectF(9, 16, 6, 3), kInk.lighter(140));
        p.fillRect(QRectF(10, 19.5, 4, 1.6), kInk.lighter(140));
        p.setPen(Pen(QColor(0xf1, 0xc4, 0x0f), 1.6));
        p.drawLine(QPointF(12, 0.8), QPointF(12, 2));
        p.drawLine(QPointF(3, 4), QPointF(4.2, 5));
        p.drawLine(QPointF(21, 4), QPointF(19.8, 5));
      });
    case CommandIcon::kBranch:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.4));
        p.setBrush(kPale);
        p.drawRect(QRectF(3, 9, 8, 11));
        p.drawRect(QRectF(13, 5, 8, 15));
        p.setPen(Qt::NoPen);
        for (double y : {11.0, 14.0}) p.fillRect(QRectF(5, y, 4, 1.6), kBlue);
        for (double y : {7.5, 10.5, 13.5}) p.fillRect(QRectF(15, y, 4, 1.6), kBlue);
      });
    case CommandIcon::kExit:
      return Draw([](QPainter& p) {
        p.setPen(Pen(kInk, 1.6));
        p.setBrush(QColor(0xf3, 0xf5, 0xf8));
        p.drawRect(QRectF(4, 3.5, 10, 17));
        p.setPen(Pen(kRed, 2.2));
        p.drawLine(QPointF(10, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(17.5, 8.5), QPointF(21, 12), QPointF(17.5, 15.5)}));
      });
  }
  return QIcon();
}

QIcon MakeTextColourIcon(const QColor& colour) {
  return Draw([colour](QPainter& p) {
    Letter(p, QStringLiteral("A"), LetterFont(15, true), QRectF(0, -3, 24, 22));
    p.fillRect(QRectF(4, 18, 16, 3.5), colour);
  });
}

QIcon MakeApplicationIcon() {
  return Draw([](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 5, 5);
    // A stylised car in front of a browser window: the dealer's site.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 4.5, 16, 4), 1, 1);
    QPainterPath car;
    car.moveTo(4, 17);
    car.lineTo(4.5, 14);
    car.lineTo(8, 13.2);
    car.lineTo(10, 10.5);
    car.lineTo(15, 10.5);
    car.lineTo(17.5, 13.2);
    car.lineTo(20, 14);
    car.lineTo(20, 17);
    car.closeSubpath();
    p.drawPath(car);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 17.2), 2, 2);
    p.drawEllipse(QPointF(16, 17.2), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 17.2), 0.9, 0.9);
    p.drawEllipse(QPointF(16, 17.2), 0.9, 0.9);
  });
}

}  // namespace karvista::gui
