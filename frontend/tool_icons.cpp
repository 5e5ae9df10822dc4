#include "tool_icons.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
constexpr int Side = 16;

using Draw = void (*)(QPainter&);

void DrawPrinter(QPainter& p) {
  p.drawRect(4, 1, 8, 5);      // paper
  p.drawRect(1, 6, 14, 6);     // body
  p.drawRect(4, 10, 8, 5);     // printed sheet
}

void DrawScissors(QPainter& p) {
  p.drawEllipse(QRectF(1.5, 10.5, 4, 4));
  p.drawEllipse(QRectF(10.5, 10.5, 4, 4));
  p.drawLine(QPointF(5, 11), QPointF(11, 1));
  p.drawLine(QPointF(11, 11), QPointF(5, 1));
}

void DrawSheets(QPainter& p) {
  p.drawRect(1, 1, 8, 10);
  p.fillRect(6, 5, 9, 10, p.background());
  p.drawRect(6, 5, 8, 10);
}

void DrawClipboard(QPainter& p) {
  p.drawRect(2, 2, 11, 13);
  p.fillRect(5, 0, 6, 4, p.pen().color());
  p.fillRect(7, 6, 8, 9, p.background());
  p.drawRect(7, 6, 7, 9);
}

QIcon DrawnIcon(Draw draw) {
  QPixmap pixmap(Side, Side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const QPalette palette = QApplication::palette();
  p.setPen(QPen(palette.color(QPalette::WindowText), 1));
  p.setBackground(palette.color(QPalette::Base));
  draw(p);
  return QIcon(pixmap);
}

struct Picture {
  const char* themeName;
  QStyle::StandardPixmap standard;  // used when draw is null
  Draw draw;
};

const Picture Pictures[] = {
    {"document-open", QStyle::SP_DialogOpenButton, nullptr},
    {"document-save", QStyle::SP_DialogSaveButton, nullptr},
    {"document-print", QStyle::SP_CustomBase, DrawPrinter},
    {"edit-cut", QStyle::SP_CustomBase, DrawScissors},
    {"edit-copy", QStyle::SP_CustomBase, DrawSheets},
    {"edit-paste", QStyle::SP_CustomBase, DrawClipboard},
    {"go-down", QStyle::SP_ArrowDown, nullptr},
    {"help-about", QStyle::SP_MessageBoxQuestion, nullptr},
};
}  // namespace

QIcon ToolButtonIcon(ToolButton button) {
  const Picture& picture = Pictures[int(button)];
  const QIcon themed = QIcon::fromTheme(picture.themeName);
  if (!themed.isNull()) return themed;
  if (picture.draw) return DrawnIcon(picture.draw);
  return QApplication::style()->standardIcon(picture.standard);
}

QPixmap ProgramPicture(QSize size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(0x20, 0x40, 0x90));
  sky.setColorAt(1, QColor(0x08, 0x18, 0x40));
  p.fillRect(pixmap.rect(), sky);

  const qreal unit = size.height() / 8.0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xe0, 0xe0, 0xe0));
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      p.drawRoundedRect(QRectF(unit * (1 + 1.8 * column), unit * (0.6 + 1.8 * row), unit * 1.3,
                               unit * 1.2),
                        unit * 0.3, unit * 0.3);

  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(int(unit * 3));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(unit * 7, 0, size.width() - unit * 7, size.height()), Qt::AlignCenter, "QV");
  return pixmap;
}
