// libFuzzer target for the flight file reader, seeded with small flight files: any bytes must be
// read or refused without a fault, and a file that is read must leave a flight that the cut
// and the derivation can take and that writes back and reads again the same.
#include <QBuffer>

#include "app/logic/StatisticsPanel.h"
#include "files/logic/FlightFile.h"
#include "link/logic/FlightSeries.h"
#include "FuzzSeeds.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  addSeeds(argc, argv, "reader");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FlightRecord* record = new FlightRecord;  // the arrays are large: made once
  QBuffer in;
  in.setData(reinterpret_cast<const char*>(data), qsizetype(size));
  in.open(QIODevice::ReadOnly);
  const FlightFile::ReadResult res = FlightFile::read(in, *record);
  if (res.loaded) {
    if (record->NumSamps < 0 || record->NumSamps > kSampleCapacity) __builtin_trap();
    FlightSeries::powerLossCut(*record);
    FlightSeries::deriveSeries(*record);
    StatisticsPanel::ofFlightRead(*record);
    // What was read writes back and reads again to the same count.
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    FlightFile::Texts t;
    t.comment = res.comment;
    t.apogeeText = record->PowerLoss ? QStringLiteral("PWRLOSS") : QStringLiteral("1' AGL");
    FlightFile::write(out, *record, t);
    out.seek(0);
    static FlightRecord* againRecord = new FlightRecord;
    FlightRecord& again = *againRecord;
    const FlightFile::ReadResult back = FlightFile::read(out, again);
    // The writer also breaks the comment at Unicode line and paragraph separators.
    QString comment = res.comment;
    comment.replace(QChar(0x2028), QLatin1Char('\n')).replace(QChar(0x2029), QLatin1Char('\n'));
    if (!back.loaded || again.NumSamps != record->NumSamps || back.comment != comment) __builtin_trap();
  }
  return 0;
}
