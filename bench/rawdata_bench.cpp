// Filling the raw-data table with every sample the arrays hold.
// --short: a few runs.
#include <QTableView>
#include <cstdio>

#include "BenchSupport.h"
#include "plot/Inspector.h"
#include "plot/render/RawDataTable.h"

// Times the same refill before and after the inspector is opened, the second time with a repaint,
// so the two medians can be compared.
int main(int argc, char** argv) {
  BenchSession session(argc, argv);
  Window1* w = windowWithLongFlight(1024, 700);
  const int runs = shortMode(argc, argv) ? 5 : 30;

  const double hidden = medianMs(runs, [&] { w->refillRawDataTable(false); });
  w->_DataInspect_Action();
  // Handles the pending show and layout events here, so the first timed run doesn't pay for them.
  QCoreApplication::processEvents();
  const double shown = medianMs(runs, [&] {
    w->refillRawDataTable(true);
    // repaint() paints at once; update() would only queue the paint, leaving it outside the
    // timing.
    Inspector::existing()->RawDataBox()->repaint();
  });
  std::printf("raw-data table, %d rows (median of %d)\n", Inspector::existing()->rawData()->rowCount(), runs);
  const std::string load = loadAverage();
  std::printf("  fill, window hidden:           %8.3f ms  %s\n", hidden, load.c_str());
  std::printf("  fill and repaint, window shown: %8.3f ms  %s\n", shown, load.c_str());
  w->Document.reset();
  w->close();
  return 0;
}
