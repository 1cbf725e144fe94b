// The beeper's and the test window's rules without any window or port: frequency texts and
// steps, the live readings' decoding and scales, the self test's limits and lines, Get Data's
// line, the voltage watch's rule, the firing-current texts and the help texts.
#include <QtTest>

#include "altimeter/logic/Beeper.h"
#include "altimeter/logic/FiringCurrents.h"
#include "altimeter/logic/LiveReadings.h"
#include "altimeter/logic/TestHelp.h"
#include "altimeter/logic/VoltWatch.h"
#include "sim/SimAltimeter.h"

namespace {

const auto bytes = &SimAltimeter::bytes;

// A whole sensor reading of these counts.
QByteArray reading(int V, int T, int P) {
  // High byte first: two bytes of voltage, two of temperature, three of pressure. Masking keeps a
  // negative temperature in two's complement, so -1000 becomes 252, 24.
  return bytes({(V >> 8) & 255, V & 255, (T >> 8) & 255, T & 255, (P >> 16) & 255, (P >> 8) & 255, P & 255});
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot it is named after. That test runs once per row, and each QFETCH must match a column's
// name and type.
class AltimeterLogicTest : public QObject {
  Q_OBJECT
 private slots:
  // ---- the beeper

  void frequencyText_data() {
    // The expected texts follow 500000 divided by the value, rounded to whole hertz, so a larger
    // value means a lower pitch: 500000 / 228 is 2192.98, shown as 2193.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("factory") << 228 << "2193 Hz";
    QTest::newRow("highest") << 167 << "2994 Hz";
    QTest::newRow("168") << 168 << "2976 Hz";
    QTest::newRow("lowest") << 333 << "1502 Hz";
    // 1562.5: the formatter rounds a half away from zero.
    QTest::newRow("the one half") << 320 << "1563 Hz";
    QTest::newRow("1") << 1 << "500000 Hz";
    QTest::newRow("largest") << 65535 << "8 Hz";
    // Zero can't be divided by, so the expected text is empty rather than a number.
    QTest::newRow("0 has none") << 0 << "";
  }
  void frequencyText() {
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(Beeper::frequencyText(value), text);
  }

  void steps_data() {
    // Values run against pitch: higher subtracts one and lower adds one, within 167 to 333.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("higher");
    QTest::addColumn<int>("lower");
    QTest::newRow("factory") << 228 << 227 << 229;
    QTest::newRow("at the highest pitch") << 167 << 167 << 168;
    QTest::newRow("at the lowest pitch") << 333 << 332 << 333;
    // Each button holds only its own bound.
    QTest::newRow("above the range") << 150 << 167 << 151;
    // Higher takes 400 only to 399, still beyond 333, because it holds the 167 end alone; lower
    // would reach 401 and is pulled back to 333.
    QTest::newRow("below the range") << 400 << 399 << 333;
  }
  void steps() {
    QFETCH(int, from);
    QFETCH(int, higher);
    QFETCH(int, lower);
    QCOMPARE(Beeper::higher(from), higher);
    QCOMPARE(Beeper::lower(from), lower);
  }

  void beeperHelp() {
    QCOMPARE(Beeper::kHelpTitle, QString("Change Beep Frequency Help"));
    // The comparison is exact, down to double spaces and the space before a line break, so a
    // change to the help text has to be made here too.
    QCOMPARE(
        Beeper::helpText(),
        QString("This window allows you to adjust the beep frequency  to the individual beeper's resonant "
                "frequency to achieve the highest volume.\n\n"
                "'Old Frequency' is the beeper frequency before adjustment.  Hit the 'Play Old' button to "
                "see what it sounds like.\n"
                "'New Frequency' is the beeper frequency after adjustment.  Hit the 'Play New' button to "
                "see if the new frequency sounds louder.\n\n"
                "The 'Higher' and 'Lower' buttons increase and decrease the frequency (pitch) of the beep.  "
                "Use these buttons to adjust the frequency, then use the 'Play New' button to evaluate the "
                "change.\n\n"
                "Use the 'Update' button to save the changes to the altimeter and close the window, or the "
                "'Cancel' button to close the window without saving your changes. \n\n"
                "Note:  Factory default tone is 2193 Hz. \n"));
  }

  // ---- the live readings

  void decode_data() {
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<int>("V");
    QTest::addColumn<int>("T");
    QTest::addColumn<int>("P");
    QTest::newRow("sea level") << reading(460, 2500, 3242400) << true << 460 << 2500 << 3242400;
    // Bytes 254, 12 are 65036 unsigned; as a signed 16-bit number that is 65036 - 65536 = -500.
    QTest::newRow("signed temperature")
        << bytes({1, 144, 254, 12, 49, 121, 160}) << true << 400 << -500 << 49 * 65536 + 121 * 256 + 160;
    QTest::newRow("-200") << bytes({0, 0, 255, 56, 0, 0, 0}) << true << 0 << -200 << 0;
    // Voltage is unsigned in 16 bits and pressure in 24, while temperature is signed and stops at
    // 32767.
    QTest::newRow("largest") << bytes({255, 255, 127, 255, 255, 255, 255}) << true << 65535 << 32767
                             << 16777215;
    QTest::newRow("smallest temperature") << bytes({0, 0, 128, 0, 0, 0, 0}) << true << 0 << -32768 << 0;
    // A part of GetVTP failed: the bytes stand at other places and are not decoded.
    QTest::newRow("voltage only") << bytes({1, 144}) << false << 0 << 0 << 0;
    QTest::newRow("sensors only") << bytes({9, 196, 49, 121, 160}) << false << 0 << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0;
    // The length has to be exactly seven: a surplus byte is refused just as a missing one is.
    QTest::newRow("eight bytes") << reading(460, 2500, 3242400) + "x" << false << 0 << 0 << 0;
  }
  void decode() {
    QFETCH(QByteArray, reading);
    QFETCH(bool, decoded);
    const std::optional<LiveReadings::Counts> c = LiveReadings::decode(reading);
    QCOMPARE(c.has_value(), decoded);
    // Refused readings have nothing to compare; the zeros in their rows only fill the columns.
    if (!c) return;
    QFETCH(int, V);
    QFETCH(int, T);
    QFETCH(int, P);
    QCOMPARE(c->V, V);
    QCOMPARE(c->T, T);
    QCOMPARE(c->P, P);
  }

  void scales_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("V");
    QTest::addColumn<double>("volts");
    QTest::addColumn<int>("tenths");
    // Model 1 counts hundredths of a volt, so 460 is 4.60 V; for the others a count is worth two
    // hundredths, which makes it 9.20 V.
    QTest::newRow("model 1") << 1 << 460 << 4.60 << 46;
    QTest::newRow("model 2") << 2 << 460 << 9.20 << 92;
    QTest::newRow("model 3") << 3 << 460 << 9.20 << 92;
    // Every code but 1 takes the scale of models 2 and 3.
    QTest::newRow("model 0") << 0 << 460 << 9.20 << 92;
    // Tenths are cut, not rounded: 5.09 V gives 50, where rounding would give 51.
    QTest::newRow("model 1 cut") << 1 << 509 << 5.09 << 50;
    QTest::newRow("model 2 cut") << 2 << 1004 << 20.08 << 200;
    QTest::newRow("1 and 144") << 2 << 400 << 8.0 << 80;
  }
  void scales() {
    QFETCH(int, model);
    QFETCH(int, V);
    QFETCH(double, volts);
    QFETCH(int, tenths);
    QCOMPARE(LiveReadings::batteryVolts(model, V), volts);
    QCOMPARE(LiveReadings::batteryTenths(model, V), tenths);
  }

  void selfTest_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("V");
    QTest::addColumn<int>("T");
    QTest::addColumn<int>("P");
    QTest::addColumn<QString>("result");
    // Normal sea-level pressure in counts, 32 to the pascal; it passes, so rows using it test the
    // other two quantities.
    const int pa = 101325 * 32;
    const QString passed = "Self test passed!";
    auto row = [](const char* tag, int model, int V, int T, int P, const QString& result) {
      QTest::newRow(tag) << model << V << T << P << result;
    };
    // Model 1 passes from 330 to 509 counts, both ends included, which is 3.30 V to 5.09 V.
    row("model 1 battery low edge", 1, 330, 2000, pa, passed);
    row("model 1 battery high edge", 1, 509, 2000, pa, passed);
    // A failing line lists the temperature in hundredths of a degree C, the pressure in whole
    // pascals and the battery in tenths of a volt, cut: 3.29 V gives 32.
    row("model 1 battery low", 1, 329, 2000, pa, "FAIL: 2000 101325 32");
    row("model 1 battery high", 1, 510, 2000, pa, "FAIL: 2000 101325 51");
    row("model 1 at 9.2 V", 1, 920, 2000, pa, "FAIL: 2000 101325 92");
    // With two hundredths of a volt per count, 165 is again 3.30 V, but the upper end is 1004, or
    // 20.08 V.
    row("model 2 battery low edge", 2, 165, 2000, pa, passed);
    row("model 2 battery high edge", 2, 1004, 2000, pa, passed);
    row("model 2 battery low", 2, 164, 2000, pa, "FAIL: 2000 101325 32");
    row("model 2 battery high", 2, 1005, 2000, pa, "FAIL: 2000 101325 201");
    row("model 3 at 9.2 V", 3, 460, 2000, pa, passed);
    // The temperature limits are -10.00 C and 85.00 C, and both pass.
    row("temperature low edge", 2, 460, -1000, pa, passed);
    row("temperature high edge", 2, 460, 8500, pa, passed);
    row("temperature low", 2, 460, -1001, pa, "FAIL: -1001 101325 92");
    row("temperature high", 2, 460, 8501, pa, "FAIL: 8501 101325 92");
    row("pressure low edge", 2, 460, 2000, 32 * 64000, passed);
    // One count under 64000 Pa already fails, and the cut to whole pascals shows it as 63999.
    row("pressure low", 2, 460, 2000, 32 * 64000 - 1, "FAIL: 2000 63999 92");
    // The upper end reaches through the whole last pascal: 31 extra counts still cut to 110000 and
    // pass, the 32nd makes 110001 and fails.
    row("pressure high edge", 2, 460, 2000, 32 * 110000 + 31, passed);
    row("pressure high", 2, 460, 2000, 32 * 110000 + 32, "FAIL: 2000 110001 92");
    row("pressure alone fails", 2, 460, 2350, 32 * 50000, "FAIL: 2350 50000 92");
    row("all three fail", 1, 0, -4000, 0, "FAIL: -4000 0 0");
  }
  void selfTest() {
    QFETCH(int, model);
    QFETCH(int, V);
    QFETCH(int, T);
    QFETCH(int, P);
    QFETCH(QString, result);
    QCOMPARE(LiveReadings::selfTestResult(model, reading(V, T, P)), result);
  }

  void selfTestWithoutAReading() {
    // Lengths of 0, 2 and 5 bytes can't be decoded, so the result is a fixed text with no numbers
    // made up from a partial reading.
    for (const QByteArray& r : {QByteArray(), bytes({1, 144}), bytes({9, 196, 49, 121, 160})})
      QCOMPARE(LiveReadings::selfTestResult(2, r), QString("FAIL: no reading from the altimeter"));
  }

  void dataLine_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("reading");
    QTest::addColumn<bool>("farenheit");
    QTest::addColumn<QString>("line");
    const QByteArray seaLevel = reading(460, 2500, 101325 * 32);
    // 25.00 C is 25 * 1.8 + 32 = 77.00 F; the unit flag changes the temperature alone, and
    // pressure stays in inches of mercury.
    QTest::newRow("model 2 F") << 2 << seaLevel << true
                               << "Temp: 77.00F     Pressure: 29.921\" Hg     Voltage: 9.20 Volts";
    QTest::newRow("model 2 C") << 2 << seaLevel << false
                               << "Temp: 25.00C     Pressure: 29.921\" Hg     Voltage: 9.20 Volts";
    QTest::newRow("model 1") << 1 << seaLevel << false
                             << "Temp: 25.00C     Pressure: 29.921\" Hg     Voltage: 4.60 Volts";
    // Bytes 255, 56 are -200 hundredths, and 0, 230 are 230 counts, which model 3 doubles to 4.60
    // V.
    QTest::newRow("-2 C") << 3 << bytes({0, 230, 255, 56, 0, 0, 0}) << false
                          << "Temp: -2.00C     Pressure: 0.000\" Hg     Voltage: 4.60 Volts";
    QTest::newRow("-2 C in F") << 3 << bytes({0, 230, 255, 56, 0, 0, 0}) << true
                               << "Temp: 28.40F     Pressure: 0.000\" Hg     Voltage: 4.60 Volts";
    QTest::newRow("no reading") << 3 << bytes({1, 144}) << true << "";
  }
  void dataLine() {
    QFETCH(int, model);
    QFETCH(QByteArray, reading);
    QFETCH(bool, farenheit);
    QFETCH(QString, line);
    QCOMPARE(LiveReadings::dataLine(model, reading, farenheit), line);
  }

  // ---- the voltage watch

  void watchRule_data() {
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<bool>("halt");
    QTest::addColumn<QString>("text");
    const QString good = "Test in progress:  Status good, voltage constant at %1 volts...";
    const QString halted = "Test halted:  Status FAIL: %1 volts detected.";
    QTest::newRow("steady") << 80 << 80 << false << good.arg("8.0");
    // A change of up to 3 tenths of a volt either way passes, and 4 halts.
    QTest::newRow("up 3") << 80 << 83 << false << good.arg("8.3");
    QTest::newRow("down 3") << 80 << 77 << false << good.arg("7.7");
    QTest::newRow("up 4") << 80 << 84 << true << halted.arg("8.4");
    QTest::newRow("down 4") << 76 << 72 << true << halted.arg("7.2");
    QTest::newRow("dropped out") << 92 << 0 << true << halted.arg("0.0");
    // The change counts here, not the level: 0.3 V after 0.0 V is still good.
    QTest::newRow("from nothing") << 0 << 3 << false << good.arg("0.3");
    QTest::newRow("two digits") << 199 << 200 << false << good.arg("20.0");
  }
  void watchRule() {
    QFETCH(int, previous);
    QFETCH(int, tenths);
    QFETCH(bool, halt);
    QFETCH(QString, text);
    const VoltWatch::Verdict v = VoltWatch::judge(previous, tenths);
    QCOMPARE(v.halt, halt);
    QCOMPARE(v.text, text);
  }

  // ---- the highest firing currents

  void currentTexts_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("texts");
    // The first two bytes reach no text. Byte 12 is the drogue current and 0, 57 its flight; 9 is
    // the main current, and 117, 48 is 117 * 256 + 48 = 30000, the number shown as a test firing.
    QTest::newRow("flight and test firing")
        << bytes({3, 255, 12, 0, 57, 9, 117, 48}) << QStringList{"12 Amps", "57", "9 Amps", "Firing Test"};
    QTest::newRow("no reading byte shown as it is")
        << bytes({0, 0, 255, 1, 0, 0, 0, 0}) << QStringList{"255 Amps", "256", "0 Amps", "0"};
    // Bytes 117, 47 are 29999, one below the test-firing number, and 255, 255 lies above it; both
    // print as plain flight numbers.
    QTest::newRow("29999 and 65535") << bytes({0, 0, 1, 117, 47, 2, 255, 255})
                                     << QStringList{"1 Amps", "29999", "2 Amps", "65535"};
    // A record one byte short gives dashes throughout, even for the drogue bytes that did arrive.
    QTest::newRow("seven bytes") << bytes({0, 0, 12, 0, 57, 9, 117}) << QStringList{"--", "--", "--", "--"};
    QTest::newRow("nothing") << QByteArray() << QStringList{"--", "--", "--", "--"};
  }
  void currentTexts() {
    QFETCH(QByteArray, record);
    QFETCH(QStringList, texts);
    const FiringCurrents::Texts t = FiringCurrents::texts(FiringCurrents::decode(record));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{t.drogueCurrent, t.drogueFlight, t.mainCurrent, t.mainFlight}), texts);
    const FiringCurrents::Texts n = FiringCurrents::notSupported();
    QCOMPARE((QStringList{n.drogueCurrent, n.drogueFlight, n.mainCurrent, n.mainFlight}),
             (QStringList{"NA", "Not Supported", "NA", "Not Supported"}));
  }

  void testHelp() {
    QCOMPARE(TestHelp::kTitle, QString("Altimeter Test Help"));
    QCOMPARE(
        TestHelp::text(),
        QString("SelfTest:  Runs an internal selftest on altimeter and reports results.\n"
                "Get Data:  Displays current temperature, pressure, and voltage.\n"
                "Volt Test:  Reads battery voltage constantly to check for loose connections.\n\n"
                "Wiggle all power and switch wiring with the Volt Test running to check for loose "
                "connections.  Even momemtary power interruptions will be caught immediately.  \n\n"
                "Fire Drogue:  Turns on the Drogue deployment output for 1 second to test fire ematch.\n"
                "Fire Main:  Turns on the Main deployment output for 1 second to to test fire ematch.\n\n"
                "If you use nonstandard ematches and/or batteries, be sure to test several on the ground "
                "before commiting to flight.  \n\n"
                "A more rigorous test can be had by connecting multiple ematches in parallel to each of "
                "the outputs; if your battery will fire two matches simultaneously on the ground then you "
                "can be sure that it will have no trouble firing one in flight.  If you use two in flight "
                "for redundancy, then do your ground tests with three or four in parallel."));
  }
};

// The main made here creates no application object, so tests that need widgets or an event loop
// don't belong in this class.
QTEST_APPLESS_MAIN(AltimeterLogicTest)
#include "altimeter_logic_test.moc"
