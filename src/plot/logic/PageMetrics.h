#pragma once
// The report is laid out on a 720 x 540 point reference page (10 by 7.5 inches, landscape) and
// stretched onto the printable area of the real page.

#include <QtGlobal>
#include <algorithm>

struct PageMetrics {
  int W = 720;            // printable width, device units
  int H = 540;            // printable height, device units
  int resolution = 72;    // horizontal device units per inch
  double k = 1;           // device units per point
  double sx = 1, sy = 1;  // stretch of the reference page across and down
  double m = 1;           // stretch of text sizes

  static PageMetrics of(int width, int height, int horizontalResolution) {
    PageMetrics p;
    p.W = width;
    p.H = height;
    p.resolution = horizontalResolution > 0 ? horizontalResolution : 72;
    p.k = p.resolution / 72.0;
    p.sx = p.W / (720 * p.k);
    p.sy = p.H / (540 * p.k);
    p.m = std::min(p.sx, p.sy);
    return p;
  }
};
