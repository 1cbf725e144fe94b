// A full repaint of the plot canvas against the bare drawing of its three curves.
// --short: a few runs.
#include <QPainter>
#include <QPolygon>
#include <cstdio>

#include "BenchSupport.h"
#include "app/Canvas.h"
#include "support/RecordingSurface.h"

int main(int argc, char** argv) {
  BenchSession session(argc, argv);
  Window1* w = windowWithLongFlight(1024, 700);
  Canvas* canvas = w->Canvas1();
  QImage img(canvas->size(), QImage::Format_ARGB32_Premultiplied);
  const int runs = shortMode(argc, argv) ? 5 : 60;

  const double full = medianMs(runs, [&] {
    QPainter g(&img);
    canvas->render(g);
  });

  // The very same three curves, taken from a recording of the paint, as bare polylines.
  RecordingSurface recording(canvas->width(), canvas->height(), 96);
  {
    QPainter g(&recording);
    canvas->render(g);
  }
  const double bare = medianMs(runs, [&] {
    QPainter g(&img);
    for (const RecordingSurface::Polyline& p : recording.polylines) {
      g.setPen(QPen(p.colour, p.width));
      g.drawPolyline(p.points);
    }
  });

  w->show();
  QCoreApplication::processEvents();
  const double onScreen = medianMs(runs, [&] { canvas->repaint(); });

  std::printf("canvas %dx%d, %d samples, %zu curves (median of %d)\n", canvas->width(), canvas->height(),
              w->NumSamps, recording.polylines.size(), runs);
  const std::string load = loadAverage();
  std::printf("  full paint into an image:    %8.3f ms  %s\n", full, load.c_str());
  std::printf("  full repaint of the widget:  %8.3f ms  %s\n", onScreen, load.c_str());
  std::printf("  bare drawPolyline x 3:       %8.3f ms  %s\n", bare, load.c_str());
  std::printf("  ratio full / bare:           %8.2f  %s\n", full / bare, load.c_str());
  w->Document.reset();
  w->close();
  return 0;
}
