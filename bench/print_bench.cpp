// Printing the report of a flight of every sample the arrays hold to a PDF file.
// --short: a few runs.
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "support/ScriptedPrintDialogs.h"

int main(int argc, char** argv) {
  BenchSession session(argc, argv);
  QTemporaryDir dir;
  Window1* w = windowWithLongFlight(1024, 700);
  ScriptedPrintDialogs dialogs;
  dialogs.pdfPath = dir.filePath(QStringLiteral("report.pdf"));
  w->_FilePrint_Action();  // the first print also answers the page setup
  const int runs = shortMode(argc, argv) ? 3 : 15;
  const double ms = medianMs(runs, [&] { w->_FilePrint_Action(); });
  std::printf("report of %d samples to PDF at %d dpi (median of %d)\n", w->NumSamps,
              w->PageSettings->resolution(), runs);
  std::printf("  print:     %8.3f ms  %s\n", ms, loadAverage().c_str());
  std::printf("  file size: %8lld bytes\n", QFileInfo(dialogs.pdfPath).size());
  w->Document.reset();
  w->close();
  return 0;
}
