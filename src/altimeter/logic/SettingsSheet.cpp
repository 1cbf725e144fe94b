#include "altimeter/logic/SettingsSheet.h"

#include <QtGlobal>

namespace SettingsSheet {

SheetRect placement(int pageWidth, int pageHeight, int windowWidth, int windowHeight) {
  SheetRect r;
  if (windowWidth <= 0) return r;
  // The height the printed part would have across the whole width, cut to the page's height.
  int h = int(double(qint64(pageWidth) * (windowHeight - kLeftOutRows)) / windowWidth);
  if (pageHeight < h) h = pageHeight;
  r.w = int(pageWidth * 0.5);
  r.h = int(h * 0.5);
  r.x = int((pageWidth - r.w) * 0.5);
  r.y = int((pageHeight - r.h) * 0.5);
  return r;
}

}  // namespace SettingsSheet
