// Draws the screen plot and the printed report of a flight made from the fuzzer's bytes: no
// flight record, however damaged, may make them read outside the sample arrays, divide by zero
// or loop without end.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstring>

#include "FuzzSeeds.h"
#include "app/logic/FlightRecord.h"
#include "plot/render/FlightPlot.h"
#include "plot/render/FlightReport.h"
#include "plot/render/RawDataTable.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t n;
  template <class T>
  T next() {
    T v{};
    if (n >= sizeof v) {
      std::memcpy(&v, p, sizeof v);
      p += sizeof v;
      n -= sizeof v;
    }
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  addSeeds(argc, argv, "plot");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FlightRecord f;
  f = FlightRecord();  // every input starts from an empty record
  Reader in{data, size};
  f.NumSamps = in.next<qint32>();
  f.DeviceID = in.next<qint8>();
  f.DrogueFired = in.next<qint32>();
  f.MainFired = in.next<qint32>();
  f.Apogee = in.next<qint32>();
  const uint8_t flags = in.next<uint8_t>();
  const int W = 512 + in.next<uint8_t>() * 2, H = 466 + in.next<uint8_t>() * 2;
  f.GotData = true;
  PlotChoices c;
  c.rawAlt = flags & 1;
  c.smoothAlt = flags & 2;
  c.aux = flags & 4;
  c.auxSeries = AuxSeries((flags >> 3) % 3);
  c.fahrenheit = flags & 0x20;
  c.plotNegAlts = flags & 0x40;
  f.PowerLoss = flags & 0x80;
  // The rest of the bytes, repeated, are the samples.
  if (in.n >= 4) {
    const size_t words = in.n / 4;
    for (int i = 0; i < kSampleCapacity; ++i) {
      qint32 v;
      std::memcpy(&v, in.p + (size_t(i) % words) * 4, 4);
      f.AltData[i] = v;
      f.TempData[i] = v ^ 0x5a5a;
      f.VoltData[i] = v >> 3;
      float x;
      std::memcpy(&x, &v, 4);
      f.SmoothAlt[i] = x;
      f.Velocity[i] = -x;
    }
  }
  QImage canvas(W - 40, H - 210, QImage::Format_RGB32);
  {
    QPainter g(&canvas);
    drawFlightPlot(g, f, c, PlotStyle::screen(W, H, true));
  }
  QImage page(360, 270, QImage::Format_RGB32);
  {
    QPainter g(&page);
    ReportInputs r;
    r.choices = c;
    r.fileName = QStringLiteral("fuzz");
    drawFlightReport(g, PageMetrics::of(page.width(), page.height(), 36 + (flags & 7) * 40), f, r);
  }
  RawRowFormat rf;
  rf.deviceId = f.DeviceID;
  rf.fahrenheit = c.fahrenheit;
  rf.plainTemperatures = f.PowerLoss;
  for (int col = 0; col < 4; ++col)
    rawDataCell(kSampleCapacity - 1, {f.AltData[0], f.TempData[0], f.VoltData[0]}, rf, col);
  return 0;
}
