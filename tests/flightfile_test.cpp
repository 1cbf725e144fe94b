// The flight data file: the writer against golden files, the reader back to the same flight,
// the reading rules, and files that are damaged or not flight files at all.
#include "files/logic/FlightFile.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include "app/logic/Format.h"
#include "app/logic/StatisticsPanel.h"
#include "app/logic/Temperature.h"
#include "app/logic/TextNumbers.h"
#include "files/logic/FlightFileLines.h"
#include "support/FlightFileFixtures.h"

namespace {

// Opened without text mode, so line ends reach the tests as stored. A missing file ends the whole
// run through qFatal, so callers never see an empty array in its place.
QByteArray golden(int model) {
  QFile f(QStringLiteral(ZT_TEST_DATA "/model%1.zv2").arg(model));
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing golden file %d", model);
  return f.readAll();
}

FlightFixture fixture(int model) {
  // Every number other than 1 and 2 falls through to the model 3 fixture.
  return model == 1 ? modelOneFixture() : model == 2 ? modelTwoFixture() : modelThreeFixture();
}

// The record belongs to the caller and is not reset here. Tests rely on that: they put marker
// values in it first and then look at what the reader left alone.
FlightFile::ReadResult readBytes(const QByteArray& bytes, FlightRecord& r) {
  QBuffer b;
  b.setData(bytes);
  b.open(QIODevice::ReadOnly);
  return FlightFile::read(b, r);
}

// A minimal file of the given model around the given header values, comment and samples.
QByteArray file(const QByteArray& modelLine, const QByteArray& middle, const QByteArray& samples,
                const QByteArray& unit = "C") {
  // The reader goes by line position, so the lines that depend on the model must come in through
  // the middle part, between the ground elevation and the comment. The blank line after Comments
  // makes an empty comment.
  return modelLine +
         "\nFirmware: 1.2\nSoftware: 1.16\nSerial Number: 5\nApogee: 100' AGL\n"
         "Ground Elevation: 10' MSL\n" +
         middle +
         "Comments: \n\nData: (Time, Altitude, "
         "Velocity, Temperature (" +
         unit + "), Voltage)\n" + samples;
}

// A device of the given size full of pseudo-random bytes, made as it is read.
class JunkDevice : public QIODevice {
 public:
  // The size is the total and includes the head, so the junk fills only what the head leaves. The
  // device opens itself and is ready to read once built.
  JunkDevice(qint64 size, QByteArray head) : size_(size), head_(std::move(head)) { open(ReadOnly); }
  bool isSequential() const override { return true; }

 protected:
  // Serves the head first and generated bytes after it. The made_ counter carries over between
  // calls, so the content doesn't depend on how the reader splits its requests. Returning -1 once
  // the size is used up signals the end of the data.
  qint64 readData(char* data, qint64 max) override {
    const qint64 n = std::min(max, size_ - made_);
    for (qint64 k = 0; k < n; ++k, ++made_) {
      // Unsigned arithmetic wraps by definition, and the fixed starting state gives the same junk
      // on every run. The output is the top byte because the low bits of such a generator repeat
      // after short periods.
      state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
      data[k] = made_ < head_.size() ? head_[made_] : char(state_ >> 56);
    }
    return n > 0 ? n : -1;
  }
  // QIODevice declares this pure virtual, so it has to exist; it refuses every write.
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  qint64 size_;
  qint64 made_ = 0;
  quint64 state_ = 1;
  QByteArray head_;
};

}  // namespace

// QtTest runs the private slots in the order they are declared and calls a slot named with the
// suffix _data first, to fill the rows its partner fetches. A column name or type that differs
// between the two fails only at run time.
class FlightFileTest : public QObject {
  Q_OBJECT

 private slots:
  void writerMatchesGoldenFile_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Wisp") << 1;
    QTest::newRow("TR300") << 2;
    QTest::newRow("TRQX") << 3;
  }
  void writerMatchesGoldenFile() {
    QFETCH(int, model);
    const FlightFixture f = fixture(model);
    const QList<QByteArray> want = golden(model).split('\n');
    const QList<QByteArray> got = FlightFile::format(f.record, f.texts).split('\n');
    // Comparing line by line before comparing the counts makes a failure show the first differing
    // line. The smaller size bounds the loop, so a short output cannot be indexed past its end.
    for (int i = 0; i < std::min(want.size(), got.size()); ++i) QCOMPARE(got[i], want[i]);
    QCOMPARE(got.size(), want.size());
    QVERIFY(got.last().isEmpty());  // the last line has its line end too
  }

  // Fills the record to capacity and checks that writing to a device gives the same bytes as
  // format, then samples the result after reading. For example, sample 2048 has altitude 75776 %
  // 9000 - 20 = 3756 and temperature 2000 - 204 = 1796, that is 17.96 C.
  void longFlightWritesWholeAndReadsBack() {
    FlightFixture f = modelThreeFixture();
    FlightRecord& r = f.record;
    r.NumSamps = kSampleCapacity;
    for (int i = 0; i < r.NumSamps; ++i) {
      r.AltData[i] = (i * 37) % 9000 - 20;
      r.Velocity[i] = float(i % 700) - 350.5f;
      r.TempData[i] = 2000 - i / 10;
      r.VoltData[i] = 80 + i % 15;
    }
    QBuffer b;
    b.open(QIODevice::ReadWrite);
    QVERIFY(FlightFile::write(b, r, f.texts));
    QCOMPARE(b.data(), FlightFile::format(r, f.texts));
    // Writing leaves the position at the end of the buffer; without going back the reader would
    // find no data.
    b.seek(0);
    FlightRecord back;
    QVERIFY(FlightFile::read(b, back).loaded);
    QCOMPARE(back.NumSamps, kSampleCapacity);
    for (int i : {0, 2047, 2048, 11111, 23000}) {
      QCOMPARE(back.AltData[i], r.AltData[i]);
      QCOMPARE(back.TempData[i], r.TempData[i]);
      QCOMPARE(back.VoltData[i], r.VoltData[i]);
    }
  }

  void goldenFileReadsBackToTheFlight_data() { writerMatchesGoldenFile_data(); }
  // Reads each golden file into a record holding marker values, compares the fields with the
  // fixture, then formats the result again and expects the golden bytes.
  void goldenFileReadsBackToTheFlight() {
    QFETCH(int, model);
    const FlightFixture f = fixture(model);
    FlightRecord r;
    r.MainSetting = 4321;  // a model 1 file carries no deployment settings: they stay
    r.ApogeeDelay = 9;
    r.AltData[f.record.NumSamps] = 777;  // and nothing past the flight is touched
    const FlightFile::ReadResult res = readBytes(golden(model), r);
    QVERIFY(res.loaded);
    // The reader returns comment breaks as plain line feeds. In the expected text CR LF has to be
    // replaced before a lone CR, or each CR LF would turn into two breaks.
    QCOMPARE(res.comment, QString(f.texts.comment)
                              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                              .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QCOMPARE(r.PowerLoss, model == 1);
    const FlightRecord& w = f.record;
    QCOMPARE(r.DeviceID, model);
    QCOMPARE(r.FirmRev, w.FirmRev);
    QCOMPARE(r.SerialNumber, w.SerialNumber);
    // The model 1 file has the power loss text in place of an apogee, which reads as 0 with
    // PowerLoss set.
    QCOMPARE(r.Apogee, model == 1 ? 0 : model == 2 ? 1502 : 12345);
    QCOMPARE(r.Ground, w.Ground);
    QCOMPARE(r.NumSamps, w.NumSamps);
    QCOMPARE(r.FlightNumber, w.FlightNumber);
    QCOMPARE(r.MainSetting, model == 1 ? 4321 : w.MainSetting);
    QCOMPARE(r.ApogeeDelay, model == 1 ? 9 : w.ApogeeDelay);
    // Unlike the deployment settings, which a model 1 file leaves as they were, the firing times
    // come back as kNotFired.
    QCOMPARE(r.DrogueFired, model == 1 ? kNotFired : w.DrogueFired);
    QCOMPARE(r.MainFired, model == 1 ? kNotFired : w.MainFired);
    QCOMPARE(r.MaxIDrogue, model == 3 ? 7 : 0);
    QCOMPARE(r.MaxIMain, model == 3 ? kNoCurrent : 0);
    for (int i = 0; i < w.NumSamps; ++i) {
      QCOMPARE(r.AltData[i], w.AltData[i]);
      QCOMPARE(r.VoltData[i], w.VoltData[i]);  // 4.35 V is 435, not 434
      // Temperatures come back in hundredths of a degree Celsius, without firing markers.
      QCOMPARE(r.TempData[i] / 100.0, decodeTemperature(w.TempData[i], false));
    }
    QCOMPARE(r.AltData[w.NumSamps], 777);

    // Written again, the flight gives the same file: nothing is lost or added on a round trip.
    FlightFile::Texts again = f.texts;
    again.comment = res.comment;
    FlightRecord back = r;
    // The file holds velocity only as a whole number, so the fixture's own values are put back
    // before formatting. This round trip therefore says nothing about the velocities the reader
    // produces.
    for (int i = 0; i < w.NumSamps; ++i) back.Velocity[i] = w.Velocity[i];
    QCOMPARE(FlightFile::format(back, again), golden(model));
  }

  void panelTextsOfAFlightRead() {
    FlightRecord r;
    QVERIFY(readBytes(golden(3), r).loaded);
    StatisticsPanel::Texts p = StatisticsPanel::ofFlightRead(r);
    QCOMPARE(p.model, QStringLiteral("TRQX"));
    QCOMPARE(p.serialNumber, QStringLiteral("65535"));
    QCOMPARE(p.apogee, QStringLiteral("12345' AGL"));
    QCOMPARE(p.flightNumber, QStringLiteral("120"));
    QCOMPARE(p.ground, QStringLiteral("0' MSL"));
    QCOMPARE(p.numSamps, QStringLiteral("6"));
    QCOMPARE(p.mainDeploy, QStringLiteral("1000' AGL"));
    QCOMPARE(p.apogeeDelay, QStringLiteral("0 SEC"));
    QVERIFY(p.showCurrents);
    QCOMPARE(p.maxID, QStringLiteral("7A"));
    QCOMPARE(p.maxIM, QStringLiteral("--"));

    // The same record is used again on purpose of the check below: a model 1 file leaves the main
    // setting of 1000 from the model 3 file in place, yet the panel must show N/A. The panel has
    // to go by the model, not by the stored number.
    QVERIFY(readBytes(golden(1), r).loaded);
    p = StatisticsPanel::ofFlightRead(r);
    QCOMPARE(p.model, QStringLiteral("Wisp"));
    QCOMPARE(p.apogee, QStringLiteral("PWRLOSS"));
    QCOMPARE(p.ground, QStringLiteral("5280' MSL"));
    QCOMPARE(p.mainDeploy, QStringLiteral("N/A"));
    QCOMPARE(p.apogeeDelay, QStringLiteral("N/A"));
    QVERIFY(!p.showCurrents);
  }

  // Each row: the line that replaces one line of the model 3 golden file, the field, the value.
  void headerValues_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    // Each source text must occur in the model 3 golden file, and the field name must be a key of
    // the map built in headerValues.
    auto row = [](const char* name, const char* from, const char* to, const char* field, double v) {
      QTest::newRow(name) << QByteArray(from) << QByteArray(to) << QString::fromLatin1(field) << v;
    };
    row("firmware read to its end", "Firmware: 3.1", "Firmware: 10.5", "FirmRev", 10.5);
    row("serial number", "Serial Number: 65535", "Serial Number: 12345", "SerialNumber", 12345);
    row("apogee", "Apogee: 12345' AGL", "Apogee: 1502' AGL", "Apogee", 1502);
    row("power loss in any case", "Apogee: 12345' AGL", "Apogee: pwrloss", "Apogee", 0);
    row("ground below sea level", "Ground Elevation: 0' MSL", "Ground Elevation: -35' MSL", "Ground", -35);
    // Firing times come back as sample counts at 20 per second: 12.35 s * 20 = 247, and in the
    // next row 4999.95 s * 20 = 99999.
    row("drogue at", "Drogue At: 0.00 Seconds", "Drogue At: 12.35 Seconds", "DrogueFired", 247);
    row("main did not fire", "Main At: -0.05 Seconds", "Main At: 4999.95 Seconds", "MainFired", 99999);
    row("apogee delay", "Apogee Delay: 0 Seconds", "Apogee Delay: 15 seconds", "ApogeeDelay", 15);
    // A header line is known by its position, so a misspelt label still yields 750. The number
    // must still stand behind a label: two rows down, a line that starts with the number gives 0.
    row("labels are not checked", "Main Setting: 1000' AGL", "Xain Xetting: 750' AGL", "MainSetting", 750);
    row("no number", "Main Setting: 1000' AGL", "Main Setting: lots' AGL", "MainSetting", 0);
    row("tail missing", "Main Setting: 1000' AGL", "1000' AGL", "MainSetting", 0);
    row("exponent", "Ground Elevation: 0' MSL", "Ground Elevation: 1.5e2' MSL", "Ground", 150);
    // The text overflows a double to infinity, which is then held to the largest 32-bit integer.
    row("huge number held to 32 bits", "Ground Elevation: 0' MSL", "Ground Elevation: 1e999' MSL", "Ground",
        2147483647);
    row("drogue current", "Max Drogue Current: 7 Amps", "Max Drogue Current: 12 Amps", "MaxIDrogue", 12);
  }
  void headerValues() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, field);
    QFETCH(double, value);
    QByteArray bytes = golden(3);
    // Without this check, a row whose source text had gone from the golden file would replace
    // nothing and test the unchanged file.
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    FlightRecord r;
    const FlightFile::ReadResult res = readBytes(bytes, r);
    QVERIFY(res.loaded);
    // Every field is widened to double so one column of expected values can serve both the
    // integers and the fractional firmware number.
    const std::map<QString, double> got = {
        {"FirmRev", r.FirmRev},         {"SerialNumber", r.SerialNumber}, {"Apogee", r.Apogee},
        {"Ground", r.Ground},           {"DrogueFired", r.DrogueFired},   {"MainFired", r.MainFired},
        {"ApogeeDelay", r.ApogeeDelay}, {"MainSetting", r.MainSetting},   {"MaxIDrogue", r.MaxIDrogue}};
    QCOMPARE(got.at(field), value);
    // The search is case-sensitive and matches only the lower-case text of the power loss row; in
    // every other row the flag must be false.
    QCOMPARE(r.PowerLoss, to.contains("pwrloss"));
  }

  void sampleValues_data() {
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("alt");
    QTest::addColumn<int>("temp");
    QTest::addColumn<int>("volt");
    auto row = [](const char* name, const char* model, const char* unit, const char* line, int a, int t,
                  int v) {
      QTest::newRow(name) << QByteArray(model) << QByteArray(unit) << QByteArray(line) << a << t << v;
    };
    // (70.43 - 32) / 1.8 = 21.35 C, stored as 2135 hundredths. Volts are in tenths here, so 9.20
    // gives 92.
    row("Fahrenheit file", "Zelvane TR300", "F", "1.25, 361, 212, 70.43, 9.20", 361, 2135, 92);
    row("Celsius file", "Zelvane TR300", "C", "1.25, 361, 212, 21.35, 9.20", 361, 2135, 92);
    // Model 1 keeps volts in hundredths. 4.35 * 100 comes out just under 435 in binary floating
    // point, so cutting off the fraction would give 434.
    row("model 1 volts round to nearest", "Zelvane Wisp", "C", "0.00, 0, 0, 0.00, 4.35", 0, 0, 435);
    row("unit letter in any case", "Zelvane TR300", "f", "0.00, 0, 0, 32.00, 0.00", 0, 0, 0);
    row("missing fields", "Zelvane TR300", "C", "0.00, 42", 42, 0, 0);
    row("no commas at all", "Zelvane TR300", "C", "junk", 0, 0, 0);
    // The character after a comma is skipped as the expected blank, whatever it is. So 42 loses
    // its 4 and reads as 2, 21.00 reads as 1.00 and gives 100, and 9.0 reads as .0 and gives 0.
    row("commas without blanks", "Zelvane TR300", "C", "0.00,42,0,21.00,9.0", 2, 100, 0);
    // Missing fields count as 0 before the unit is converted, and 0 F is -17.78 C.
    row("empty line, Fahrenheit", "Zelvane TR300", "F", "", 0, -1778, 0);
    // The tenth character is dropped, leaving 123456789, which times 10 for tenths of a volt is
    // 1234567890.
    row("voltage takes 9 characters", "Zelvane TR300", "C", "0, 1, 2, 3, 1234567891", 1, 300, 1234567890);
    row("negative altitude", "Zelvane TRQX", "C", "0.20, -1, 0, 0.00, 25.50", -1, 0, 255);
  }
  void sampleValues() {
    QFETCH(QByteArray, model);
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, line);
    QFETCH(int, alt);
    QFETCH(int, temp);
    QFETCH(int, volt);
    QByteArray middle = "NumSamps: 1\nFlight Number: 1\n";
    // Models 2 and 3 have four more header lines and model 3 another two. The count must be right,
    // since one line too few or too many would shift everything after it; the labels can be short
    // because they are not compared.
    if (model != "Zelvane Wisp") middle += "M: 0'\nD: 0 S\nDrogue At: 0 S\nMain At: 0 S\n";
    if (model == "Zelvane TRQX") middle += "C: 0 Am\nC: 0 Am\n";
    FlightRecord r;
    QVERIFY(readBytes(file(model, middle, line + "\n", unit), r).loaded);
    QCOMPARE(r.AltData[0], alt);
    QCOMPARE(r.TempData[0], temp);
    QCOMPARE(r.VoltData[0], volt);
  }

  // Values beyond a double's range (400 digits, no exponent) are held to 32 bits as every other
  // large value is, not read as 0; the rest of the file reads as before.
  void numbersTooLongForADouble_data() {
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("sign");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("apogeeText");
    QTest::newRow("Celsius") << QByteArray("C") << QByteArray() << 2147483647 << "2147483647' AGL";
    QTest::newRow("Fahrenheit") << QByteArray("F") << QByteArray() << 2147483647 << "2147483647' AGL";
    // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
    // literal would have a wider type than the column.
    QTest::newRow("negative") << QByteArray("C") << QByteArray("-") << -2147483647 - 1 << "-2147483648' AGL";
  }
  void numbersTooLongForADouble() {
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, sign);
    QFETCH(int, held);
    QFETCH(QString, apogeeText);
    const QByteArray digits = sign + QByteArray(400, '9');
    QByteArray bytes = golden(3);
    bytes.replace("Apogee: 12345' AGL", "Apogee: " + digits + "' AGL");
    bytes.replace("Ground Elevation: 0' MSL", "Ground Elevation: " + digits + "' MSL");
    // Only sample 2 is changed, in its altitude and temperature. Its voltage and the altitudes of
    // samples 1 and 3 then show that the long fields do not disturb their neighbours.
    bytes.replace("0.10, 2500, 1501, 21.00, 9.00", "0.10, " + digits + ", 1501, " + digits + ", 9.00");
    bytes.replace("Temperature (C)", "Temperature (" + unit + ")");
    FlightRecord r;
    QVERIFY(readBytes(bytes, r).loaded);
    QCOMPARE(r.Apogee, held);
    QCOMPARE(r.Ground, held);
    QCOMPARE(r.AltData[2], held);
    QCOMPARE(r.TempData[2], held);
    QCOMPARE(r.VoltData[2], 90);
    QCOMPARE(r.NumSamps, 6);
    QCOMPARE(r.AltData[1], 100);
    QCOMPARE(r.AltData[3], 12345);
    QCOMPARE(StatisticsPanel::ofFlightRead(r).apogee, apogeeText);
  }

  void lineEnds_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR") << QByteArray("\r");
  }
  // Whatever the file uses to end its lines, the comment must come back with plain line feeds and
  // the last of the 26 samples must be in place.
  void lineEnds() {
    QFETCH(QByteArray, end);
    QByteArray bytes = golden(2);
    bytes.replace("\n", end);
    FlightRecord r;
    const FlightFile::ReadResult res = readBytes(bytes, r);
    QVERIFY(res.loaded);
    QCOMPARE(res.comment, QStringLiteral("First flight\nWindy, 10 mph"));
    QCOMPARE(r.NumSamps, 26);
    QCOMPARE(r.AltData[25], 361);
    QCOMPARE(r.VoltData[25], 91);
  }

  void modelLineIsComparedWhole() {
    FlightRecord r;
    QByteArray bytes = golden(2);
    // Letter case in the model line does not matter, but a single trailing blank is enough to
    // refuse the file.
    QVERIFY(readBytes(QByteArray(bytes).replace("Zelvane TR300", "ZELVANE TR300"), r).loaded);
    QVERIFY(readBytes("\xEF\xBB\xBF" + bytes, r).loaded);  // an editor's byte-order mark
    QVERIFY(!readBytes(QByteArray(bytes).replace("Zelvane TR300", "Zelvane TR300 "), r).loaded);
    // The reads before this one set the model to 2, so a refused file does change the record:
    // DeviceID goes back to 0.
    QCOMPARE(r.DeviceID, 0);
  }

  void commentRules() {
    FlightRecord r;
    // A comment line that begins like the data header is kept as a comment, blanks as typed.
    for (const QString& comment :
         {QStringLiteral("Data: (Time, Altitude, Velocity, Temperature (F), Voltage)"),
          QStringLiteral("  data: (time, altitude, velocity, temperature"), QStringLiteral("\n\n"),
          QStringLiteral("ends with a break\n"), QStringLiteral("  leading blanks kept"),
          QStringLiteral("\ufeffbegins with a zero-width no-break space")}) {
      FlightFixture f = modelTwoFixture();
      f.texts.comment = comment;
      // Each comment goes through the writer and back. The header-like ones work only because the
      // writer escapes them, and the zero-width one shows that the mark dropped at the start of a
      // file is kept at the start of a comment.
      const FlightFile::ReadResult res = readBytes(FlightFile::format(f.record, f.texts), r);
      QVERIFY(res.loaded);
      QCOMPARE(res.comment, comment);
      QCOMPARE(r.NumSamps, 26);
    }
    // A file from elsewhere whose comment holds an unescaped header line: that line ends it.
    QByteArray bytes = golden(2);
    // This line is in capitals and lacks the voltage part, yet it ends the comment: the match
    // ignores case and needs only the beginning of the header. The temperature unit is taken from
    // it as well.
    bytes.replace("Windy, 10 mph\n", "DATA: (TIME, ALTITUDE, VELOCITY, TEMPERATURE (C)\n");
    const FlightFile::ReadResult res = readBytes(bytes, r);
    QVERIFY(res.loaded);
    QCOMPARE(res.comment, QStringLiteral("First flight"));
    // The real data header is now read as sample 0, and the Fahrenheit figures as Celsius.
    QCOMPARE(r.AltData[1], -14);
    QCOMPARE(r.TempData[1], 7385);
  }

  void refusedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray ok = golden(2);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not a flight file") << QByteArray("hello\nworld\n");
    QTest::newRow("no model line") << QByteArray(ok).remove(0, ok.indexOf('\n') + 1);
    QTest::newRow("model line with trailing blank") << QByteArray(ok).replace("TR300\n", "TR300 \n");
    QTest::newRow("ends inside the header") << ok.left(ok.indexOf("NumSamps"));
    QTest::newRow("ends inside the comment") << ok.left(ok.indexOf("Windy"));
    QTest::newRow("ends right after Comments") << ok.left(ok.indexOf("First"));
    // One more than the largest count accepted, 23001.
    QTest::newRow("count above the arrays") << QByteArray(ok).replace("NumSamps: 26", "NumSamps: 23002");
    // Cut to five digits this would read as 23001 and be accepted, so the number has to be judged
    // whole.
    QTest::newRow("count of six digits") << QByteArray(ok).replace("NumSamps: 26", "NumSamps: 230010");
    QTest::newRow("negative count") << QByteArray(ok).replace("NumSamps: 26", "NumSamps: -1");
    QTest::newRow("huge count") << QByteArray(ok).replace("NumSamps: 26", "NumSamps: 1e300");
    QByteArray junk(4096, '\0');
    // 251 is prime and does not divide 7919, so the pattern runs through all values from 0 to 250.
    // The junk therefore contains zero bytes and both line end characters, and splits into many
    // lines.
    for (int i = 0; i < junk.size(); ++i) junk[i] = char((i * 7919) % 251);
    QTest::newRow("binary junk") << junk;
    QTest::newRow("binary after the model line") << QByteArray("Zelvane TRQX\n") + junk;
  }
  void refusedFiles() {
    QFETCH(QByteArray, bytes);
    FlightRecord r;
    r.AltData[0] = 5;
    QVERIFY(!readBytes(bytes, r).loaded);
  }

  void fewerSampleLinesThanTheCount() {
    // The missing lines read as empty ones; nothing is read past the file.
    QByteArray bytes = golden(2).replace("NumSamps: 26", "NumSamps: 23001");
    FlightRecord r;
    // The arrays start at 9 so that a 0 past the last line proves the reader wrote there and did
    // not just leave the slot alone.
    r.AltData.fill(9);
    r.VoltData.fill(9);
    QVERIFY(readBytes(bytes, r).loaded);
    QCOMPARE(r.NumSamps, 23001);
    QCOMPARE(r.AltData[25], 361);
    for (int i : {26, 1000, 23000}) {
      QCOMPARE(r.AltData[i], 0);
      QCOMPARE(r.VoltData[i], 0);
      QCOMPARE(r.TempData[i], -1778);  // 0 F
    }
  }

  void zeroSamples() {
    QByteArray bytes = golden(2);
    // Cuts the file right after the data header. A count of 0 is valid, unlike -1, and the reader
    // must then leave the sample arrays as they are.
    bytes.truncate(bytes.indexOf("0.00, -14"));
    bytes.replace("NumSamps: 26", "NumSamps: 0");
    FlightRecord r;
    r.AltData[0] = 5;
    QVERIFY(readBytes(bytes, r).loaded);
    QCOMPARE(r.NumSamps, 0);
    QCOMPARE(r.AltData[0], 5);
  }

  void hundredMegabyteFiles() {
    const qint64 size = 100LL * 1024 * 1024;
    FlightRecord r;
    // A flight followed by junk: only the flight is read.
    JunkDevice tail(size, golden(3));
    QVERIFY(FlightFile::read(tail, r).loaded);
    QCOMPARE(r.AltData[5], 900);
    QVERIFY(tail.pos() < 1024 * 1024);
    // Junk from the first byte, and junk in place of a comment, are refused.
    JunkDevice junk(size, {});
    QVERIFY(!FlightFile::read(junk, r).loaded);
    // The head stops where the first comment line would begin, so the reader is already collecting
    // the comment when the junk starts and no data header follows.
    JunkDevice comment(size, golden(3).left(golden(3).indexOf("Line one")));
    QVERIFY(!FlightFile::read(comment, r).loaded);
  }

  void leadingValue_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    auto row = [](const char* t, double v) { QTest::newRow(t) << QByteArray(t) << v; };
    row("  42", 42);
    row("\t9 S", 9);
    row("-3.5x", -3.5);
    row("+7", 7);
    row("-.5", -0.5);
    row("5.", 5);
    row("4.35", 4.35);
    row("abc", 0);
    row("", 0);
    row(".", 0);
    row("-", 0);
    row("1e3", 1000);
    row("2E-2", 0.02);
    // An exponent mark without digits behind it is ignored and the number before it stands; the
    // next row does the same with a sign.
    row("1e", 1);
    row("1e+", 1);
    // Overflow gives infinity here. Holding values to 32 bits happens later, when a field is
    // stored as an integer.
    row("1e999", HUGE_VAL);
    row("1e-999", 0);
    row("12345678901234567890", 12345678901234567890.0);
    row("0.000000000000000001", 1e-18);
  }
  void leadingValue() {
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QCOMPARE(leadingNumber(text), value);
  }

  void leadingValueRoundsLikeAFullConversion() {
    quint64 seed = 99;
    for (int k = 0; k < 300000; ++k) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // The top four bits choose the length, and other bits choose where the point goes, from
      // before the first digit to after the last. Forms such as .123 and 123. are therefore
      // covered too.
      const int digits = 1 + int(seed >> 60);  // 1 to 16
      QByteArray t = QByteArray::number(qulonglong(seed >> 4)).left(digits);
      t.insert(int((seed >> 32) % quint64(t.size() + 1)), '.');
      bool ok = false;
      QCOMPARE(leadingNumber(t), t.toDouble(&ok));
    }
  }

  // The writer's fast sample fields give exactly what the shared formatter gives.
  void sampleFieldsMatchTheFormatter() {
    using FlightFile::Lines::SampleFormatter;
    auto text = [](const QByteArray& b) { return QString::fromLatin1(b); };
    for (int i = 0; i < kSampleCapacity; ++i)
      QCOMPARE(text(SampleFormatter::time(i)), Format(i / 20.0, QStringLiteral("##0.00")));
    // Includes both ends of the 32-bit range; the lowest value has no positive counterpart in 32
    // bits, so it cannot simply be negated there.
    for (qint64 v : {qint64(0), qint64(-1), qint64(7), qint64(-2147483648LL), qint64(2147483647)})
      QCOMPARE(text(SampleFormatter::integer(v)), Format(double(v), QStringLiteral("-#####0")));
    quint32 seed = 12345;
    for (int k = 0; k < 200000; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const float v =
          k < 100000 ? float(qint32(seed)) / 65536.0f : float(qint32(seed % 20001) - 10000) / 2.0f;
      QCOMPARE(text(SampleFormatter::velocity(v)), Format(v, QStringLiteral("-####0")));
    }
    for (float v : {1e9f, -3e12f, std::numeric_limits<float>::infinity(), std::nanf("")})
      QCOMPARE(text(SampleFormatter::velocity(v)), Format(v, QStringLiteral("-####0")));
    // Temperatures and voltages: a dense stretch around the markers' limits, then any value.
    std::vector<qint32> raws;
    for (qint32 raw = -30000; raw <= 30000; ++raw) raws.push_back(raw);
    for (int k = 0; k < 100000; ++k) {
      seed = seed * 1664525u + 1013904223u;
      raws.push_back(qint32(seed));
    }
    for (qint32 raw : {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()})
      raws.push_back(raw);
    for (bool f : {false, true}) {
      // Fahrenheit is paired with model 1 and Celsius with model 2, so two rounds cover both units
      // and both voltage scales, hundredths and tenths.
      const SampleFormatter fmt(f, f ? 1 : 2);
      const double voltScale = f ? 100.0 : 10.0;
      for (qint32 raw : raws) {
        QCOMPARE(text(fmt.temperature(raw)), Format(decodeTemperature(raw, f), QStringLiteral("-##0.00")));
        QCOMPARE(text(fmt.volts(raw)), Format(raw / voltScale, QStringLiteral("#0.00")));
      }
    }
    // Whole lines, one with a velocity the fast path leaves to the formatter.
    FlightRecord r;
    r.AltData[0] = 361;
    r.Velocity[0] = 212.4f;
    r.TempData[0] = 2150;
    r.VoltData[0] = 91;
    r.AltData[1] = -1;
    r.Velocity[1] = std::numeric_limits<float>::infinity();
    r.VoltData[1] = 255;
    QByteArray lines = "head\n";
    // Lines are added behind what the buffer already holds, so the first line must survive. 2150
    // is 21.50 C, or 70.70 F; the second temperature is never set and shows as 32.00, so a new
    // record holds 0 C.
    SampleFormatter(true, 2).appendLines(lines, r, 0, 2);
    QCOMPARE(lines, QByteArray("head\n0.00, 361, 212, 70.70, 9.10\n0.05, -1, ") +
                        Format(std::numeric_limits<float>::infinity(), QStringLiteral("-####0")).toLatin1() +
                        ", 32.00, 25.50\n");
  }
};

// Runs without an application object, so tests added here cannot count on one or on its event
// loop.
QTEST_APPLESS_MAIN(FlightFileTest)
#include "flightfile_test.moc"
