/*
 * Derives both fonts from the application's font at each call.
 */
#include "app/Fonts.h"

#include <QApplication>

QFont systemFont() { return QApplication::font(); }

QFont smallSystemFont() {
  QFont f = QApplication::font();
  // A font sized in pixels reports -1, so 9 stands in and gives 8.
  const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
  f.setPointSizeF(qMax<qreal>(7.0, size - 1.0));
  return f;
}
