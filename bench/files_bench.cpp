// Flight files of 23001 samples: opening one against a minimal read-and-parse loop over the
// same bytes, and saving one against writing the same bytes: medians of many runs, each pair
// of tasks measured in turn. --short: a few runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "app/Window1.h"
#include "app/logic/StatisticsPanel.h"
#include "files/FileDialogs.h"
#include "files/logic/FlightFile.h"
#include "link/logic/FlightSeries.h"
#include "support/TestEnvironment.h"

namespace {

// A model 3 flight: boost, coast to apogee, drogue descent, main, landing.
FlightRecord bigFlight() {
  FlightRecord r;
  r.DeviceID = 3;
  r.FirmRev = 3.1f;
  r.SerialNumber = 4242;
  r.Ground = 1350;
  r.FlightNumber = 88;
  r.MainSetting = 700;
  r.ApogeeDelay = 1;
  r.DrogueFired = 300;
  r.MainFired = 9000;
  r.MaxIDrogue = 8;
  r.MaxIMain = 9;
  r.NumSamps = kSampleCapacity;
  for (int i = 0; i < r.NumSamps; ++i) {
    const double t = i / 20.0;
    const double alt = t < 14 ? 40 * t * t : std::max(0.0, 7840 - 60 * (t - 14));
    r.AltData[i] = qint32(alt) + (i * 7919) % 5;
    r.TempData[i] = 2150 - i / 40;
    r.VoltData[i] = 92 - i / 5000;
  }
  FlightSeries::deriveSeries(r);
  return r;
}

// Median times of two tasks run in turn, so that both see the machine in the same state.
std::pair<double, double> medianMs(int runs, const std::function<void()>& a, const std::function<void()>& b) {
  std::vector<double> ta, tb;
  for (int k = 0; k < runs; ++k) {
    for (auto [f, out] : {std::pair{&a, &ta}, std::pair{&b, &tb}}) {
      QElapsedTimer t;
      t.start();
      (*f)();
      out->push_back(t.nsecsElapsed() / 1e6);
    }
  }
  std::sort(ta.begin(), ta.end());
  std::sort(tb.begin(), tb.end());
  return {ta[ta.size() / 2], tb[tb.size() / 2]};
}

// The least a reader of this file must do: read the bytes, find each sample line's fields and
// turn three of them into numbers.
void minimalParse(const QString& path, FlightRecord& r) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  const QByteArray bytes = f.readAll();
  const char* p = bytes.constData();
  const char* end = p + bytes.size();
  int i = 0;
  bool inData = false;
  while (p < end) {
    const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
    if (!eol) eol = end;
    if (inData && i < kSampleCapacity) {
      const char* field[5];
      int n = 0;
      field[n++] = p;
      for (const char* c = p; c < eol && n < 5; ++c)
        if (*c == ',') field[n++] = c + 2;
      double a = 0, t = 0, v = 0;
      if (n == 5) {
        std::from_chars(field[1], eol, a);
        std::from_chars(field[3], eol, t);
        std::from_chars(field[4], eol, v);
      }
      r.AltData[i] = qint32(a);
      r.TempData[i] = qint32(t * 100);
      r.VoltData[i] = qint32(v * 10);
      ++i;
    } else if (!inData && eol - p > 5 && memcmp(p, "Data:", 5) == 0) {
      inData = true;
    }
    p = eol + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Its own preferences folder, and the main window's first-run message recorded, not shown.
  BenchSession session(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.zv2"));
  const QString plain = dir.filePath(QStringLiteral("plain.zv2"));
  const int runs = shortMode(argc, argv) ? 5 : 101;

  const FlightRecord flight = bigFlight();
  FlightFile::Texts texts;
  texts.apogeeText = QStringLiteral("7840' AGL");
  texts.comment = QStringLiteral("Club launch\nCalm, 12 C");
  const QByteArray bytes = FlightFile::format(flight, texts);
  std::printf("file: %d samples, %lld bytes\n\n", flight.NumSamps, static_cast<long long>(bytes.size()));

  // Saving, against the same bytes written the same way (to a temporary file, synced, then put
  // in place) and against a plain write.
  auto saveFlight = [&] { FlightFile::save(path, flight, texts, nullptr); };
  const auto [save, sameBytes] = medianMs(runs, saveFlight, [&] {
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    f.write(bytes);
    f.commit();
  });
  const auto [save2, plainWrite] = medianMs(runs, saveFlight, [&] {
    QFile f(plain);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
  });
  const auto [formatOnly, unused] = medianMs(
      runs, [&] { (void)FlightFile::format(flight, texts); }, [] {});
  const std::string saveLoad = loadAverage();
  std::printf("save                                 %8.3f ms  %s\n", save, saveLoad.c_str());
  std::printf("  same bytes, same atomic replace    %8.3f ms   ratio %.2f  %s\n", sameBytes, save / sameBytes,
              saveLoad.c_str());
  std::printf("  same bytes, plain QFile write      %8.3f ms   ratio %.2f  %s\n", plainWrite,
              save2 / plainWrite, saveLoad.c_str());
  std::printf("  formatting the file alone          %8.3f ms  %s\n\n", formatOnly, saveLoad.c_str());

  // Opening: what the reader does (read, power-loss cut, derived series, panel texts) against
  // the minimal loop; then the main window's whole File > Open but for the raw-data table,
  // which the plot fills.
  FlightRecord into;
  auto minimal = [&] { minimalParse(path, into); };
  const auto [open, minimal1] = medianMs(
      runs,
      [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        FlightFile::read(f, into);
        FlightSeries::powerLossCut(into);
        FlightSeries::deriveSeries(into);
        (void)StatisticsPanel::ofFlightRead(into);
      },
      minimal);
  const auto [readerAlone, minimal2] = medianMs(
      runs,
      [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        FlightFile::read(f, into);
      },
      minimal);
  const auto [derive, unused2] = medianMs(
      runs, [&] { FlightSeries::deriveSeries(into); }, [] {});

  class Answer : public FileDialogProvider {
   public:
    QString file;
    QString openFile(QWidget*, const DocumentType&) override { return file; }
    QString saveFile(QWidget*, const QString&, const DocumentType&) override { return {}; }
  } answer;
  answer.file = path;
  FileDialogs::setProvider(&answer);
  Window1* w = Window1::instance();
  const auto [openDoc, minimal3] = medianMs(
      runs,
      [&] {
        w->Document.reset();
        w->OpenDoc(true);
      },
      minimal);
  FileDialogs::setProvider(nullptr);

  const std::string openLoad = loadAverage();
  std::printf("open: read, cut, derive, panel       %8.3f ms   ratio %.2f to %.3f ms  %s\n", open,
              open / minimal1, minimal1, openLoad.c_str());
  std::printf("  reader alone                       %8.3f ms   ratio %.2f to %.3f ms  %s\n", readerAlone,
              readerAlone / minimal2, minimal2, openLoad.c_str());
  std::printf("  series derivation alone            %8.3f ms  %s\n", derive, openLoad.c_str());
  std::printf("  OpenDoc on the main window         %8.3f ms   ratio %.2f to %.3f ms  %s\n", openDoc,
              openDoc / minimal3, minimal3, openLoad.c_str());
  w->close();
  return 0;
}
