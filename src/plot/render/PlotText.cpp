/*
 * Makes fonts whose size is given in the units of the painter's surface and measures text against
 * that same surface, so widths and drawn text agree.
 */
#include "plot/render/PlotText.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include "app/render/Fonts.h"

QFont unitFont(const QPainter& g, const QString& family, double units) {
  useMetricCompatibleFaces();
  QFont f(family);
  // Without a face of the same metrics installed, the kind picks the substitute.
  f.setStyleHint(family.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0 ? QFont::TypeWriter
                                                                                    : QFont::SansSerif);
  const QPaintDevice* dev = g.device();
  const int dpi = dev && dev->logicalDpiY() > 0 ? dev->logicalDpiY() : 72;
  // A point is 1/72 inch, so 16 units at 96 dpi become 12 points; the floor of 0.1 keeps the size
  // positive, as Qt requires.
  f.setPointSizeF(qMax(0.1, units * 72.0 / dpi));
  return f;
}

void setUnitFont(QPainter& g, const QString& family, double units, bool bold, bool underline) {
  QFont f = unitFont(g, family, units);
  f.setBold(bold);
  f.setUnderline(underline);
  g.setFont(f);
}

double textWidth(const QPainter& g, const QString& text) {
  return QFontMetricsF(g.font(), g.device()).horizontalAdvance(text);
}
