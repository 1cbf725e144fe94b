#pragma once
// Text on the plot and the report is sized in the units of the surface it is drawn on (canvas
// pixels, page device units), whatever the surface's nominal resolution; it is placed with
// the left end of its baseline at the given point.

#include <QFont>
#include <QPainter>
#include <QString>

// The named font ("Arial", "Courier") at a size of `units` device units of the painter's surface.
QFont unitFont(const QPainter& g, const QString& family, double units);
// Sets that font on the painter.
void setUnitFont(QPainter& g, const QString& family, double units, bool bold = false, bool underline = false);
// The width of a text in the painter's current font, measured on its surface.
double textWidth(const QPainter& g, const QString& text);
// Draws a text with the left end of its baseline at (x, y).
inline void drawTextAt(QPainter& g, int x, int y, const QString& text) { g.drawText(QPoint(x, y), text); }
// Outlines a rectangle within its bounds: for a one-unit pen its lines are its outermost pixels.
inline void frameRect(QPainter& g, int x, int y, int w, int h) {
  g.setBrush(Qt::NoBrush);
  g.drawRect(QRect(x, y, w - 1, h - 1));
}
