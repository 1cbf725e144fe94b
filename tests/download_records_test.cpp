// The download's replies decoded without a port, and the flight-selection arithmetic, as
// tables of hand-worked cases.
#include <QtTest>
#include <memory>

#include "app/logic/FlightRecord.h"
#include "app/logic/StatisticsPanel.h"
#include "link/logic/DownloadRecords.h"
#include "link/logic/FlightSelection.h"
#include "sim/SimAltimeter.h"

using namespace DownloadRecords;

namespace {
// Lets the tables give reply bytes as plain numbers from 0 to 255, so 255 can stand in a row
// without a cast to char.
QByteArray bytes(std::initializer_list<int> values) { return SimAltimeter::bytes(values); }
}  // namespace

// Qt Test runs a slot such as apogee() once for each row that apogee_data() adds, and QFETCH finds
// a column by its name and exact type. A renamed or retyped column therefore has to change in both
// functions. The cases call the decoding and selection functions directly on byte arrays and
// numbers, so no link, clock or window takes part.
class DownloadRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void apogee_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("powerLoss");
    QTest::addColumn<int>("feet");
    // The altitude is three bytes, high byte first: 5 x 256 + 222 = 1502.
    QTest::newRow("1502 feet") << bytes({0, 5, 222}) << false << 1502;
    // 254 is the largest first byte that still belongs to an altitude: 254 x 65536 + 65535 =
    // 16711679. Read as signed, it would come out negative.
    QTest::newRow("high byte counts, unsigned") << bytes({254, 255, 255}) << false << 16711679;
    // A first byte of 255 is the power-loss mark, so 12 and 34 are ignored and feet stays 0.
    QTest::newRow("power loss, whatever follows") << bytes({255, 12, 34}) << true << 0;
  }
  void apogee() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, powerLoss);
    QFETCH(int, feet);
    const Apogee a = decodeApogee(reply);
    QCOMPARE(a.powerLoss, powerLoss);
    QCOMPARE(a.feet, feet);
  }

  void currents_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("drogue");
    QTest::addColumn<int>("main");
    QTest::addColumn<QString>("drogueText");
    QTest::addColumn<QString>("mainText");
    // Byte 0 is the drogue current and byte 1 the main. 255 means no reading: decoding keeps the
    // number and currentText() turns it into "--". The bytes after the first two must not affect
    // either value.
    QTest::newRow("3, no reading") << bytes({3, 255, 9, 0, 7, 8, 0, 9}) << 3 << 255 << "3A"
                                   << "--";
    // Zero is a real reading and shows as "0A", not as "--".
    QTest::newRow("0 and 12") << bytes({0, 12, 0, 0, 0, 0, 0, 0}) << 0 << 12 << "0A"
                              << "12A";
  }
  void currents() {
    QFETCH(QByteArray, record);
    QFETCH(int, drogue);
    QFETCH(int, main);
    QFETCH(QString, drogueText);
    QFETCH(QString, mainText);
    const Currents c = decodeCurrents(record);
    QCOMPARE(c.drogue, drogue);
    QCOMPARE(c.main, main);
    QCOMPARE(StatisticsPanel::currentText(c.drogue), drogueText);
    QCOMPARE(StatisticsPanel::currentText(c.main), mainText);
  }

  void header_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("ground");
    QTest::addColumn<int>("numSamps");
    QTest::addColumn<int>("mainSetting");  // -1: not in the header
    QTest::addColumn<int>("apogeeDelay");
    // Two-byte fields, high byte first: ground 3 x 256 + 82 = 850, samples 3 x 256 + 232 = 1000,
    // main setting 256 + 244 = 500, then one byte of apogee delay.
    QTest::newRow("model 3") << 3 << bytes({3, 82, 3, 232, 1, 244, 2}) << 850 << 1000 << 500 << 2;
    // Ground is a signed 16-bit value, so 255, 254 (0xFFFE) gives -2.
    QTest::newRow("ground below sea level") << 2 << bytes({255, 254, 0, 9, 0, 0, 0}) << -2 << 9 << 0 << 0;
    // Model 1 sends ground and sample count only. The -1 in the last two columns tells header() to
    // expect withOutputs to be false and to skip both settings.
    QTest::newRow("model 1: four bytes") << 1 << bytes({0, 100, 0, 50}) << 100 << 50 << -1 << -1;
    // 0x59D8 is 23000, the highest count accepted from model 3.
    QTest::newRow("model 3: 23000 stays") << 3 << bytes({0, 0, 0x59, 0xD8, 0, 0, 0}) << 0 << 23000 << 0 << 0;
    // A count past the limit does not fall back to the limit itself: 23001 becomes 16000, not
    // 23000.
    QTest::newRow("model 3: 23001 is capped")
        << 3 << bytes({0, 0, 0x59, 0xD9, 0, 0, 0}) << 0 << 16000 << 0 << 0;
    // Model 2 has a lower limit, 0x2AF8 = 11000, and a count above it becomes 8000.
    QTest::newRow("model 2: 11000 stays") << 2 << bytes({0, 0, 0x2A, 0xF8, 0, 0, 0}) << 0 << 11000 << 0 << 0;
    QTest::newRow("model 2: 11001 is capped")
        << 2 << bytes({0, 0, 0x2A, 0xF9, 0, 0, 0}) << 0 << 8000 << 0 << 0;
    QTest::newRow("model 1: 65535 is capped") << 1 << bytes({0, 0, 255, 255}) << 0 << 8000 << -1 << -1;
    // The limit goes by model: the 23000 that model 3 may report is too many for model 1.
    QTest::newRow("model 1: 23000 is capped") << 1 << bytes({0, 0, 0x59, 0xD8}) << 0 << 8000 << -1 << -1;
  }
  void header() {
    QFETCH(int, model);
    QFETCH(QByteArray, reply);
    QFETCH(int, ground);
    QFETCH(int, numSamps);
    QFETCH(int, mainSetting);
    QFETCH(int, apogeeDelay);
    // Checks the table's replies as well as headerLength(): 4 bytes for model 1, 7 for models 2
    // and 3.
    QCOMPARE(reply.size(), headerLength(model));
    const Header h = decodeHeader(reply, model);
    QCOMPARE(h.ground, ground);
    QCOMPARE(h.numSamps, numSamps);
    QCOMPARE(h.withOutputs, mainSetting >= 0);
    if (h.withOutputs) {
      QCOMPARE(h.mainSetting, mainSetting);
      QCOMPARE(h.apogeeDelay, apogeeDelay);
    }
  }

  void sample_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("altitude");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("battery");
    // A sample is six bytes: altitude in three, temperature in two, battery in the last. Here 152
    // x 65536 + 150 x 256 + 128 = 10000000 and 8 x 256 + 102 = 2150, in hundredths of a degree.
    QTest::newRow("10000000 stays") << 3 << bytes({152, 150, 128, 8, 102, 90}) << 10000000 << 2150 << 90;
    // The sign does not turn at half the 24-bit range but above 10000000: from there 2^24 =
    // 16777216 is subtracted, so 10000001 becomes -6777215.
    QTest::newRow("one more is negative")
        << 3 << bytes({152, 150, 129, 0, 0, 0}) << 10000001 - 16777216 << 0 << 0;
    // 0xFFFFFF becomes 16777215 - 16777216 = -1. The battery byte is unsigned, so 255 stays 255 on
    // this model.
    QTest::newRow("end marker altitude") << 2 << bytes({255, 255, 255, 127, 255, 255}) << -1 << 32767 << 255;
    // Temperature is an ordinary signed 16-bit value: 128, 0 is 0x8000, or -32768.
    QTest::newRow("lowest temperature") << 2 << bytes({0, 0, 1, 128, 0, 0}) << 1 << -32768 << 0;
    // Model 1 adds 190 to the battery byte, 255 + 190 = 445; the rows for models 2 and 3 expect
    // the byte unchanged.
    QTest::newRow("model 1 battery +190") << 1 << bytes({0, 0, 0, 0, 0, 255}) << 0 << 0 << 445;
  }
  void sample() {
    QFETCH(int, model);
    QFETCH(QByteArray, bytes);
    QFETCH(int, altitude);
    QFETCH(int, temperature);
    QFETCH(int, battery);
    // Sample 5 of a block, to show the offsets.
    const QByteArray block = QByteArray(30, '\x11') + bytes + QByteArray(12, '\x22');
    // Sample 5 starts at byte 5 x 6 = 30, right after the 0x11 filler. With the 0x22 filler behind
    // it the block has its full 48 bytes, and an offset wrong in either direction picks up filler
    // and fails.
    const Sample s = decodeSample(block, 5, model);
    QCOMPARE(s.altitude, altitude);
    QCOMPARE(s.temperature, temperature);
    QCOMPARE(s.battery, battery);
  }

  // The last block of a model-3 flight of exactly 23000 samples reaches indices 23000 to 23007:
  // only 23000, the last element of the arrays, is stored.
  void blocksStayInsideTheArrays() {
    auto r = std::make_unique<FlightRecord>();
    QByteArray block;
    // Altitudes 1 to 8 mark the position in the block, so a stored value tells which sample it
    // came from.
    for (int k = 0; k < 8; ++k) block += bytes({0, 0, k + 1, 0, 0, 9});
    QCOMPARE(blockCount(23000), 2876);
    // Block 2874 covers indices 22992 to 22999 and fits whole. Block 2875 starts at 23000, so one
    // sample is kept, and block 3000 starts at 24000, beyond the arrays, so none is. The return
    // value counts the samples stored.
    QCOMPARE(storeBlock(*r, 2874, block, 3), 8);
    QCOMPARE(r->AltData[22999], 8);
    QCOMPARE(storeBlock(*r, 2875, block, 3), 1);
    QCOMPARE(r->AltData[23000], 1);
    QCOMPARE(storeBlock(*r, 3000, block, 3), 0);
    // 20 bytes hold three samples of six; the two bytes left over are dropped.
    QCOMPARE(storeBlock(*r, 0, block.left(20), 3), 3);  // only whole samples
  }

  void blocks_data() {
    QTest::addColumn<int>("numSamps");
    QTest::addColumn<int>("blocks");
    // The count is numSamps / 8 + 1 in whole numbers, so a multiple of 8 asks for one block more
    // than its samples fill: 8 / 8 + 1 = 2.
    QTest::newRow("0 still asks one") << 0 << 1;
    QTest::newRow("7") << 7 << 1;
    QTest::newRow("8") << 8 << 2;
    QTest::newRow("1000") << 1000 << 126;
    QTest::newRow("16000") << 16000 << 2001;
  }
  void blocks() {
    QFETCH(int, numSamps);
    QFETCH(int, blocks);
    QCOMPARE(blockCount(numSamps), blocks);
  }

  void progress_data() {
    QTest::addColumn<int>("numSamps");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("value");
    // The formula is 101 x (8 x block) / (numSamps - 8), rounded down and kept at 100 or below.
    // For block 62 of 1000 samples: 101 x 496 / 992 = 50.5, so 50.
    QTest::newRow("first block") << 1000 << 0 << 0;
    QTest::newRow("halfway") << 1000 << 62 << 50;
    QTest::newRow("second to last, 101 x 992 / 992 kept at 100") << 1000 << 124 << 100;
    QTest::newRow("last of 1000") << 1000 << 125 << 100;
    QTest::newRow("last of 100, 105 by the formula") << 100 << 12 << 100;
    QTest::newRow("9: 808 by the formula") << 9 << 1 << 100;
    // With 8 samples the divisor numSamps - 8 is zero, so the formula cannot be used: the first
    // block expects 0 and the last 100.
    QTest::newRow("8: no division by zero") << 8 << 0 << 0;
    QTest::newRow("8: last") << 8 << 1 << 100;
    // Block 0 is also the last block here, so the bar must end at 100 although the formula's
    // numerator is 0.
    QTest::newRow("0: its one block") << 0 << 0 << 100;
    QTest::newRow("16000, block 1000") << 16000 << 1000 << 50;
  }
  void progress() {
    QFETCH(int, numSamps);
    QFETCH(int, block);
    QFETCH(int, value);
    QCOMPARE(progressValue(block, numSamps), value);
  }

  void firingMarkers_data() {
    QTest::addColumn<QList<int>>("temps");
    QTest::addColumn<int>("drogue");
    QTest::addColumn<int>("main");
    // A firing is marked in the temperature itself: 200 C is added for the drogue and subtracted
    // for the main. A reading above 100 C counts as a drogue mark, one below -50 C as a main mark,
    // so the plain -40 C here is neither.
    QTest::newRow("no markers") << QList<int>{2000, 2100, -4000} << kNotFired << kNotFired;
    // The result is the index before the marked sample: the mark is at index 1, the answer 0. A
    // mark on the very first sample therefore gives -1, which callers must not use as an index
    // unchecked.
    QTest::newRow("drogue at 20 C") << QList<int>{2000, 22000, 2000} << 0 << kNotFired;
    QTest::newRow("main at 20 C") << QList<int>{2000, 2000, -18000} << kNotFired << 1;
    QTest::newRow("on the first sample") << QList<int>{22000, -18000} << -1 << 0;
    // Of several marked samples the last one counts: index 2, reported as 1.
    QTest::newRow("the last marked sample") << QList<int>{22000, 22000, 22000, 2000} << 1 << kNotFired;
    // 120 C without a marker passes both tests: 120 - 200 = -80 is below -50.
    QTest::newRow("above 100 C") << QList<int>{2000, 12000} << 0 << 0;
    QTest::newRow("below -50 C") << QList<int>{-6000, 2000} << kNotFired << -1;
  }
  void firingMarkers() {
    QFETCH(QList<int>, temps);
    QFETCH(int, drogue);
    QFETCH(int, main);
    auto r = std::make_unique<FlightRecord>();
    for (int i = 0; i < temps.size(); ++i) r->TempData[i] = temps[i];
    // Guards the loop's upper bound: a scan one sample too far would report a drogue firing here.
    r->TempData[int(temps.size())] = 22000;  // past the count: not looked at
    const auto [d, m] = DownloadRecords::firingMarkers(*r, qint32(temps.size()));
    QCOMPARE(d, drogue);
    QCOMPARE(m, main);
  }

  // ---- flight selection

  void captions_data() {
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("flightCount");
    QTest::addColumn<QString>("first");  // caption of button 1
    QTest::addColumn<QString>("last");   // caption of the last button
    QTest::addColumn<int>("enabled");
    // The newest flight is on the last button and older ones run back towards button 1, which
    // shows flightCount - slotCount + 1. For 17 flights on 16 buttons that is 2; for 100 on 31 it
    // is 70. With fewer flights than buttons, the unused ones are at the front.
    QTest::newRow("16: none") << 16 << 0 << "Unused"
                              << "Unused" << 0;
    QTest::newRow("16: one") << 16 << 1 << "Unused"
                             << "1" << 1;
    QTest::newRow("16: sixteen") << 16 << 16 << "1"
                                 << "16" << 16;
    QTest::newRow("16: seventeen") << 16 << 17 << "2"
                                   << "17" << 16;
    QTest::newRow("31: one") << 31 << 1 << "Unused"
                             << "1" << 1;
    QTest::newRow("31: sixteen") << 31 << 16 << "Unused"
                                 << "16" << 16;
    QTest::newRow("31: thirty-two") << 31 << 32 << "2"
                                    << "32" << 31;
    QTest::newRow("31: a hundred") << 31 << 100 << "70"
                                   << "100" << 31;
  }
  void captions() {
    QFETCH(int, slotCount);
    QFETCH(int, flightCount);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, enabled);
    const FlightSelection::Buttons b = FlightSelection::captions(slotCount, flightCount);
    QCOMPARE(b.captions.size(), slotCount);
    QCOMPARE(b.captions.first(), first);
    QCOMPARE(b.captions.last(), last);
    QCOMPARE(int(b.enabled.count(true)), enabled);
    // A button can be clicked exactly when it carries a flight number.
    for (int k = 0; k < slotCount; ++k) QCOMPARE(b.enabled[k], b.captions[k] != "Unused");
  }

  // The worked examples and the edges: button k at offset slots - k, the slot wrapped round.
  void slotAndFlightNumber_data() {
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("flightCount");
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("flight");
    // Offset 16 - 13 = 3 steps back from the newest flight: slot 3 - 3 = 0, flight 20 - 3 = 17.
    QTest::newRow("16: BufSel13 of 20 at 3") << 16 << 20 << 3 << 13 << 0 << 17;
    // One step further goes below slot 0 and wraps: 3 - 4 = -1, plus 16 is 15.
    QTest::newRow("16: BufSel12 wraps") << 16 << 20 << 3 << 12 << 15 << 16;
    QTest::newRow("16: BufSel1") << 16 << 20 << 3 << 1 << 4 << 5;
    QTest::newRow("16: BufSel14 of 3 at 2") << 16 << 3 << 2 << 14 << 0 << 1;
    QTest::newRow("16: newest 15, BufSel1") << 16 << 40 << 15 << 1 << 0 << 25;
    QTest::newRow("16: newest 0, BufSel15") << 16 << 40 << 0 << 15 << 15 << 39;
    // Newest slots up to 30 are believed on the 16-slot window too; the slot is then past 15.
    QTest::newRow("16: newest 30, BufSel16") << 16 << 40 << 30 << 16 << 30 << 40;
    QTest::newRow("31: BufSel29 of 40 at 2") << 31 << 40 << 2 << 29 << 0 << 38;
    // The wrap uses the model's own slot count: 2 - 3 = -1, plus 31 is 30.
    QTest::newRow("31: BufSel28 wraps") << 31 << 40 << 2 << 28 << 30 << 37;
    QTest::newRow("31: BufSel1") << 31 << 40 << 2 << 1 << 3 << 10;
    QTest::newRow("31: newest 30, BufSel1") << 31 << 40 << 30 << 1 << 0 << 10;
    QTest::newRow("31: newest 0, BufSel30") << 31 << 40 << 0 << 30 << 30 << 39;
    QTest::newRow("31: newest 30, BufSel31") << 31 << 40 << 30 << 31 << 30 << 40;
  }
  void slotAndFlightNumber() {
    QFETCH(int, slotCount);
    QFETCH(int, flightCount);
    QFETCH(int, newest);
    QFETCH(int, button);
    QFETCH(int, slot);
    QFETCH(int, flight);
    const qint32 offset = FlightSelection::offsetOf(slotCount, button);
    QCOMPARE(FlightSelection::slotOf(slotCount, newest, offset), slot);
    QCOMPARE(FlightSelection::flightNumberOf(flightCount, offset), flight);
    // The flight number worked out for a button must match its caption, or the user would pick one
    // flight and get another's number. Buttons count from 1, the caption list from 0.
    QCOMPARE(FlightSelection::captions(slotCount, flightCount).captions[button - 1], QString::number(flight));
  }

  void firmware_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("revision");
    QTest::newRow("0x10") << 0x10 << "1.0" << 1.0f;
    QTest::newRow("0x23") << 0x23 << "2.3" << 2.3f;
    // The high four bits are the major number and the low four the minor. A minor of 10 is written
    // out in the text, "2.10", but counts as ten tenths in the number: 2 + 10 / 10 = 3.0.
    QTest::newRow("0x2A") << 0x2A << "2.10" << 3.0f;
    QTest::newRow("missing byte") << 0 << "0.0" << 0.0f;
  }
  void firmware() {
    QFETCH(int, byte);
    QFETCH(QString, text);
    QFETCH(float, revision);
    QCOMPARE(FlightSelection::firmwareText(byte), text);
    QCOMPARE(FlightSelection::firmwareRevision(byte), revision);
  }
};

QTEST_GUILESS_MAIN(DownloadRecordsTest)
#include "download_records_test.moc"
