// Every exchange of the link against the simulated altimeter: the bytes it sends, the reply it
// decodes, its failure result and its messages.
#include <QtTest>
#include <functional>
#include <limits>
#include <memory>

#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;

using Sim = SimAltimeter;

}  // namespace

// One call of an exchange, its result shown as text so that one table covers them all.
using Call = std::function<QString(AltimeterLink&)>;
// The Call column travels through QtTest's tables as a metatype, so the type has to be declared
// one. The macro must stand at global scope, which is why the unnamed namespace closes before it
// and opens again after it.
Q_DECLARE_METATYPE(Call)

namespace {

// The member pointer's signature picks the overload, so a row names just the exchange. Decimal
// text keeps a failure of -1 apart from one of 0.
Call number(qint32 (AltimeterLink::*exchange)()) {
  return [exchange](AltimeterLink& l) { return QString::number((l.*exchange)()); };
}
// The exchanges that can also tell a failure from a reply of the same value, called as the
// main window calls them.
Call number(qint32 (AltimeterLink::*exchange)(bool*)) {
  // A row gets the number alone, so a failure has to show through that number and through the list
  // of messages.
  return [exchange](AltimeterLink& l) { return QString::number((l.*exchange)(nullptr)); };
}
// Hex text makes unprintable replies comparable: the bytes 3 and 37 become "03 25", and an empty
// reply becomes an empty string.
Call text(QByteArray (AltimeterLink::*exchange)()) {
  return [exchange](AltimeterLink& l) { return QString::fromLatin1((l.*exchange)().toHex(' ')); };
}

}  // namespace

// QtTest runs init() and cleanup() around every data row, so each row starts with a fresh
// simulator, an empty message list and no bytes received. The _data tables give the expectations,
// and the slot of the same name plays one row.
class LinkExchangesTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;
  // Borrowed from the bench and valid only as long as that bench lives; whoever replaces the bench
  // must set it again, as useModel() does.
  AltimeterLink* link = nullptr;

  // A link with its port open on a simulated altimeter of this model.
  void useModel(int model) {
    // The old bench goes first. Assigning alone would build the new one while the old one still
    // exists, and two would live side by side for a moment.
    bench.reset();
    bench = std::make_unique<SimBench>(model);
    link = &bench->link();
  }

 private slots:
  // Model 3 is the default; a test that needs another model calls useModel() again in its body.
  void init() { useModel(3); }
  void cleanup() { bench.reset(); }

  void replies_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("sent");  // after the handshake's byte 13
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    const int ok = int(Fault::None), shortBy1 = int(Fault::Short), longBy1 = int(Fault::Long);
    const Call sn = number(&AltimeterLink::GetSN), count = number(&AltimeterLink::GetSortieSer),
               slot = number(&AltimeterLink::GetSortieBuf), id = text(&AltimeterLink::GetDevID),
               volts = number(&AltimeterLink::GetVolts), check = number(&AltimeterLink::CheckForAlt);
    // The altimeter holds serial 65535, flight count 513, newest slot 200, model 3 with firmware
    // byte 37 and a voltage reading of 400 (bytes 1, 144).
    QTest::newRow("GetSN") << sn << QByteArray("s") << ok << "65535"
                           << "";
    // The serial number takes two bytes. With one missing, the byte that did come is not used as a
    // number: the result is 0 and the message gives the count held.
    QTest::newRow("GetSN short") << sn << QByteArray("s") << shortBy1 << "0"
                                 << "Error in GSN data length: 1";
    // Without checksums a garbled reply of the right length goes through as it came.
    QTest::newRow("GetSN garbled") << sn << QByteArray("s") << int(Fault::Garbled) << "0"
                                   << "";
    // 513 is sent as 2, 1, high byte first; read the other way round it would come out as 258.
    QTest::newRow("GetSortieSer") << count << QByteArray("f") << ok << "513"
                                  << "";
    // This exchange fails with -1 where the other numeric ones fail with 0, so a failure cannot be
    // taken for a count of no flights.
    QTest::newRow("GetSortieSer long") << count << QByteArray("f") << longBy1 << "-1"
                                       << "Error in GFSN data length: 3";
    QTest::newRow("GetSortieBuf") << slot << QByteArray("g") << ok << "200"
                                  << "";
    // The slot is a single byte, and the length must match exactly: a surplus byte spoils the
    // reply just as a missing one does.
    QTest::newRow("GetSortieBuf two bytes") << slot << QByteArray("g") << longBy1 << "0"
                                            << "Error in GFB data length: 2";
    QTest::newRow("GetDevID") << id << QByteArray("i") << ok << "03 25"
                              << "";
    // Unlike the numeric exchanges, this one hands back whatever bytes it holds even when the
    // length is wrong, so a caller cannot take a non-empty result for a good one.
    QTest::newRow("GetDevID one byte") << id << QByteArray("i") << shortBy1 << "03"
                                       << "Error in GDVID data length: 1";
    QTest::newRow("GetDevID three bytes") << id << QByteArray("i") << longBy1 << "03 25 5a"
                                          << "Error in GDVID data length: 3";
    QTest::newRow("GetVolts") << volts << QByteArray("v") << ok << "400"
                              << "";
    QTest::newRow("GetVolts short") << volts << QByteArray("v") << shortBy1 << "0"
                                    << "Error in GV data length: 1";
    // It sends the same letter as GetDevID but returns the first byte of the reply, the model, as
    // a number.
    QTest::newRow("CheckForAlt") << check << QByteArray("i") << ok << "3"
                                 << "";
    // The diagnostic lists a code, the count of bytes held and then those bytes in decimal. Code
    // 01 belongs to a bad reply after an answered handshake, 02 to a handshake that failed.
    QTest::newRow("CheckForAlt one byte") << check << QByteArray("i") << shortBy1 << "0"
                                          << "DiagCode: 01, 1, 3";
  }
  void replies() {
    QFETCH(Call, call);
    QFETCH(QByteArray, sent);
    QFETCH(int, fault);
    QFETCH(QString, result);
    QFETCH(QString, message);
    SimAltimeter& sim = bench->sim;
    // 65535 is the largest two-byte value; taken as a signed 16-bit number it would read -1, so
    // this row also proves the unsigned decoding.
    sim.serialNumber = 65535;
    sim.flightCount = 513;
    sim.newestSlot = 200;
    sim.firmware = 37;
    sim.voltage = 400;
    // The key 0 names no command letter, so the same line serves rows that send different letters.
    sim.setFault(0, Fault(fault));
    QCOMPARE(call(*link), result);
    QCOMPARE(sim.received(), "\r" + sent);
    // The whole list is compared, so an extra message fails the row as surely as a missing one.
    QCOMPARE(bench->alerts.texts, message.isEmpty() ? QStringList() : QStringList{message});
  }

  void noPort_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("result");
    QTest::newRow("GetSN") << number(&AltimeterLink::GetSN) << "0";
    QTest::newRow("GetSortieSer") << number(&AltimeterLink::GetSortieSer) << "-1";
    QTest::newRow("GetSortieBuf") << number(&AltimeterLink::GetSortieBuf) << "0";
    // The buffer holds "ab" before the call. As this exchange returns bytes even on a bad length,
    // an empty result shows that the refusal does not pass on old ones.
    QTest::newRow("GetDevID, nothing of earlier traffic") << text(&AltimeterLink::GetDevID) << "";
    QTest::newRow("CheckForAlt") << number(&AltimeterLink::CheckForAlt) << "0";
    QTest::newRow("GetVolts") << number(&AltimeterLink::GetVolts) << "0";
    // One refusal is expected here although this exchange holds two conversations; with a port but
    // no altimeter it reports twice.
    QTest::newRow("GetVTP") << text(&AltimeterLink::GetVTP) << "";
    QTest::newRow("GetSetting") << Call([](AltimeterLink& l) {
      return QString::number(l.GetSetting("l", -1, 2, 5));
    }) << "0";
    // FireOutput returns nothing, so the wrapper supplies an empty string to fit the common Call
    // type.
    QTest::newRow("FireOutput") << Call([](AltimeterLink& l) {
      l.FireOutput(1);
      return QString();
    }) << "";
  }
  // Without a port, only the refusal: nothing is written.
  void noPort() {
    QFETCH(Call, call);
    QFETCH(QString, result);
    link->dropPort();
    link->rxData() = "ab";
    QCOMPARE(call(*link), result);
    QCOMPARE(bench->alerts.texts, QStringList{kNoPort});
    QVERIFY(bench->sim.received().isEmpty());
  }

  void noAltimeter_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("tries");
    const QStringList once{kNotFound};
    QTest::newRow("GetSN") << number(&AltimeterLink::GetSN) << "0" << once << 102;
    QTest::newRow("GetSortieSer") << number(&AltimeterLink::GetSortieSer) << "-1" << once << 102;
    // "23" is the hex form of "#", the answer to the last handshake try, which is still in the
    // buffer when the exchange gives up.
    QTest::newRow("GetDevID, the last try's bytes") << text(&AltimeterLink::GetDevID) << "23" << once << 102;
    // The presence test shows its own diagnostic in place of the usual not-found message: code 02,
    // one byte held, and 35, the decimal value of "#".
    QTest::newRow("CheckForAlt") << number(&AltimeterLink::CheckForAlt) << "0"
                                 << QStringList{"DiagCode: 02, 1, 35"} << 102;
    QTest::newRow("GetVolts") << number(&AltimeterLink::GetVolts) << "0" << once << 102;
    // Each of the two conversations makes its own 102 tries and reports its own failure, hence 204
    // bytes and two messages.
    QTest::newRow("GetVTP, twice") << text(&AltimeterLink::GetVTP) << "" << QStringList{kNotFound, kNotFound}
                                   << 204;
    QTest::newRow("GetSetting") << Call([](AltimeterLink& l) {
      return QString::number(l.GetSetting("l", -1, 2, 5));
    }) << "0" << once << 102;
    QTest::newRow("FireOutput") << Call([](AltimeterLink& l) {
      l.FireOutput(1);
      return QString();
    }) << "" << once << 102;
  }
  // An altimeter that only ever answers "#": 102 tries of the byte 13 and nothing else.
  void noAltimeter() {
    QFETCH(Call, call);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);
    QFETCH(int, tries);
    bench->sim.wakeAnswer = "#";
    QCOMPARE(call(*link), result);
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(), QByteArray(tries, '\r'));
  }

  void presenceTestDiagnostics_data() {
    QTest::addColumn<QByteArray>("wake");   // the handshake's answer
    QTest::addColumn<QByteArray>("reply");  // the answer to "i"
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("switched off") << QByteArray() << QByteArray() << 0 << "DiagCode: 02, 0";
    QTest::newRow("model 3") << QByteArray("*") << Sim::bytes({3, 33}) << 3 << "";
    // A result of 0 does not prove a failure: a complete reply with model byte 0 gives 0 too, and
    // only the missing message tells the two apart.
    QTest::newRow("model code 0") << QByteArray("*") << Sim::bytes({0, 33}) << 0 << "";
    // The single byte would name model 3, but an incomplete reply is not trusted for its model.
    QTest::newRow("one byte naming a model")
        << QByteArray("*") << Sim::bytes({3}) << 0 << "DiagCode: 01, 1, 3";
    QTest::newRow("nothing after the handshake") << QByteArray("*") << QByteArray() << 0 << "DiagCode: 01, 0";
    // The count tells the full 12 while the list stops after the ninth byte, so 10, 11 and 12 are
    // left out. The 200 shows that bytes are printed unsigned.
    QTest::newRow("twelve bytes, nine shown")
        << QByteArray("*") << Sim::bytes({1, 2, 3, 4, 5, 6, 7, 8, 200, 10, 11, 12}) << 0
        << "DiagCode: 01, 12, 1, 2, 3, 4, 5, 6, 7, 8, 200";
  }
  void presenceTestDiagnostics() {
    QFETCH(QByteArray, wake);
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(QString, message);
    SimAltimeter& sim = bench->sim;
    // The wake column only decides between silence and an answer; the answer itself is the
    // simulator's usual one.
    sim.setSilent(wake.isEmpty());
    SimAltimeter::Command answer;
    answer.reply = [reply](SimAltimeter&, const QByteArray&) { return reply; };
    sim.setCommand(SimAltimeter::kAwake, 'i', answer);
    QCOMPARE(link->CheckForAlt(), result);
    QCOMPARE(bench->alerts.texts, message.isEmpty() ? QStringList() : QStringList{message});
    // The letter goes out only once the handshake is answered, and a bad reply does not make the
    // link ask again.
    QCOMPARE(sim.received().count('i'), wake.isEmpty() ? 0 : 1);
  }

  void setting_data() {
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("held");  // what the setting holds before
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("result");
    // A value of -1 means read only. The 300 that was read goes back as 1, 44, since 1 * 256 + 44
    // = 300.
    QTest::newRow("read launch detect")
        << "l" << -1 << 2 << -1 << 300 << QByteArray("\rl") + Sim::bytes({1, 44}) << 300;
    // The index byte 3 comes before the value, and 5000 goes as 19, 136. The result is the value
    // held before the write, 800, not the new one.
    QTest::newRow("write preset 3's main deploy")
        << "m" << 3 << 2 << 5000 << 800 << QByteArray("\rm") + Sim::bytes({3, 19, 136}) << 800;
    QTest::newRow("read telemetry start")
        << "t" << -1 << 1 << -1 << 2 << QByteArray("\rt") + Sim::bytes({2}) << 2;
    QTest::newRow("write the selected preset")
        << "#" << -1 << 1 << 9 << 1 << QByteArray("\r#") + Sim::bytes({9}) << 1;
    // Index 0 is a real preset and sends its byte; only a negative index means that the setting
    // has none.
    QTest::newRow("preset 0 is an index byte 0")
        << "h" << 0 << 1 << -1 << 7 << QByteArray("\rh") + Sim::bytes({0, 7}) << 7;
    QTest::newRow("any negative index sends no index byte")
        << "l" << -2 << 2 << -1 << 300 << QByteArray("\rl") + Sim::bytes({1, 44}) << 300;
    QTest::newRow("the lowest index sends none either")
        << "t" << std::numeric_limits<int>::min() << 1 << 1 << 2 << QByteArray("\rt") + Sim::bytes({1}) << 2;
    QTest::newRow("largest values") << "k" << -1 << 2 << 65535 << 65535
                                    << QByteArray("\rk") + Sim::bytes({255, 255}) << 65535;
  }
  // One conversation reads the value, then writes the new one (or the one read) back; every
  // wait lasts 3 ticks.
  void setting() {
    QFETCH(QString, cmd);
    QFETCH(int, index);
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(int, held);
    QFETCH(QByteArray, sent);
    QFETCH(int, result);
    SimAltimeter& sim = bench->sim;
    const char letter = cmd.at(0).toLatin1();
    // The letters m and h are kept per preset, so their rows must carry an index of 0 or more; the
    // other rows have negative ones, which must not reach these arrays.
    if (letter == 'm')
      sim.mainDeploy[index] = held;
    else if (letter == 'h')
      sim.apogeeDelay[index] = held;
    else
      sim.settings[letter] = held;
    // No row expects -1, so a call that left this unset would fail the comparison.
    qint32 got = -1;
    const qint64 ticks = bench->ticksOf([&] { got = link->GetSetting(cmd, index, width, value); });
    QCOMPARE(got, result);
    QCOMPARE(sim.received(), sent);
    // The handshake byte counts too: reading launch detect sends four bytes and so takes 12 ticks.
    QCOMPARE(ticks, 3 * (sent.size()));  // one 3-tick wait after every byte
    QVERIFY(bench->alerts.texts.isEmpty());
    const int stored = letter == 'm'   ? sim.mainDeploy[index]
                       : letter == 'h' ? sim.apogeeDelay[index]
                                       : sim.settings[letter];
    QCOMPARE(stored, value == -1 ? held : value);
  }

  void settingFailures_data() {
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("message");
    QTest::newRow("two bytes for a width of 1")
        << "t" << -1 << 1 << -1 << int(Fault::Long) << QByteArray("\rt") << "Error in GS data length: 2";
    // The reply is one byte long, so one byte short leaves none. The new value 2 is then not sent,
    // although the request itself was valid.
    QTest::newRow("no reply") << "t" << -1 << 1 << 2 << int(Fault::Short) << QByteArray("\rt")
                              << "Error in GS data length: 0";
    QTest::newRow("unknown letter") << "z" << -1 << 2 << -1 << int(Fault::None) << QByteArray("\rz")
                                    << "Error in GS data length: 0";
    // Requests no byte can carry are refused before anything is sent.
    QTest::newRow("value past 2 bytes")
        << "l" << -1 << 2 << 65536 << int(Fault::None) << QByteArray() << "Error in GS value: 65536";
    QTest::newRow("value past 1 byte")
        << "t" << -1 << 1 << 256 << int(Fault::None) << QByteArray() << "Error in GS value: 256";
    // Only -1 stands for reading; any other negative value is an error, unlike the index, where
    // all negatives mean the same.
    QTest::newRow("negative value") << "l" << -1 << 2 << -2 << int(Fault::None) << QByteArray()
                                    << "Error in GS value: -2";
    QTest::newRow("index past a byte")
        << "m" << 256 << 2 << -1 << int(Fault::None) << QByteArray() << "Error in GS index: 256";
    QTest::newRow("width 3") << "l" << -1 << 3 << -1 << int(Fault::None) << QByteArray()
                             << "Error in GS width: 3";
  }
  // Every failure shows one message, returns 0 and writes no value back.
  void settingFailures() {
    QFETCH(QString, cmd);
    QFETCH(int, index);
    QFETCH(int, width);
    QFETCH(int, value);
    QFETCH(int, fault);
    QFETCH(QByteArray, sent);
    QFETCH(QString, message);
    bench->sim.setFault(0, Fault(fault));
    // A copy taken before the call, so the comparison at the end can show that a failed exchange
    // left the stored settings alone.
    const auto before = bench->sim.settings;
    QCOMPARE(link->GetSetting(cmd, index, width, value), 0);
    QCOMPARE(bench->alerts.texts, QStringList{message});
    // For a refused request this is empty: not even the handshake byte goes out.
    QCOMPARE(bench->sim.received(), sent);
    QVERIFY(bench->sim.settings == before);
  }

  // A Wisp has no presets: asking for one gets no answer, as with any letter it does not know.
  void wispKnowsNoPresets() {
    useModel(1);
    QCOMPARE(link->GetSetting("m", 1, 2, -1), 0);
    QCOMPARE(bench->alerts.texts, QStringList{"Error in GS data length: 0"});
    // The failed request leaves the link usable, and the next exchange gets its own reply.
    QCOMPARE(link->CheckForAlt(), 1);
  }

  void sensorReading_data() {
    QTest::addColumn<int>("voltsFault");
    QTest::addColumn<int>("sensorFault");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QStringList>("messages");
    // The voltage is 1 * 256 + 144 = 400. The temperature comes as 254, 12, which is 65036
    // unsigned and -500 as a signed 16-bit number; the last three bytes are the pressure.
    const QByteArray v = Sim::bytes({1, 144}), tp = Sim::bytes({254, 12, 49, 121, 160});
    const int ok = int(Fault::None);
    QTest::newRow("both") << ok << ok << v + tp << QStringList();
    // The lone voltage byte is dropped, not passed on, so the result is five bytes long and starts
    // with the temperature. Only the length tells a caller which part is there.
    QTest::newRow("voltage one byte")
        << int(Fault::Short) << ok << tp << QStringList{"Error in GVTPV data length: 1"};
    QTest::newRow("no temperature and pressure")
        << ok << int(Fault::Late) << v << QStringList{"Error in GVTPTP data length: 0"};
  }
  // Two conversations, each with its own handshake; the second waits 75 ticks for its reply
  // and runs whatever became of the first.
  void sensorReading() {
    QFETCH(int, voltsFault);
    QFETCH(int, sensorFault);
    QFETCH(QByteArray, result);
    QFETCH(QStringList, messages);
    SimAltimeter& sim = bench->sim;
    sim.voltage = 400;
    sim.temperature = -500;
    sim.pressure = 49 * 65536 + 121 * 256 + 160;
    sim.setFault('v', Fault(voltsFault));
    // The delay matters for the Late row: 80 ticks is beyond the 75-tick wait, so nothing has
    // arrived when the length is checked.
    sim.setFault('r', Fault(sensorFault), VirtualClock::tickStartUs(80));
    QByteArray got;
    const qint64 ticks = bench->ticksOf([&] { got = link->GetVTP(); });
    QCOMPARE(got, result);
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(sim.received(), QByteArray("\rv\rr"));
    // A handshake and a reply wait for the voltage, then a handshake and the long wait: 87 ticks
    // in every row, since a failed part neither shortens nor lengthens the waits.
    QCOMPARE(ticks, 4 + 4 + 4 + 75);
    // Only a complete result has seven bytes. Positions count from 1, so the temperature starts at
    // 3, behind the two voltage bytes, and the pressure at 5.
    if (result.size() == 7) {
      QCOMPARE(qint16(LinkBytes::bigEndian(got, 3, 2)), qint16(-500));
      QCOMPARE(LinkBytes::bigEndian(got, 5, 3), qint64(sim.pressure));
    }
  }

  // The letter and the code follow the handshake at once, without the discard: the handshake's
  // "*" stays in the buffer, and the next exchange empties it before it writes.
  void testFiring() {
    SimAltimeter& sim = bench->sim;
    qint64 ticks = bench->ticksOf([&] { link->FireOutput(1); });
    QCOMPARE(sim.received(), QByteArray("\ro") + Sim::bytes({1}));
    // The 12 ticks cover the handshake, the letter and the code together.
    QCOMPARE(ticks, 12);
    QVERIFY(sim.drogueOn);
    QCOMPARE(link->rxData(), QByteArray("*"));
    link->FireOutput(2);
    link->FireOutput(3);
    QVERIFY(!sim.drogueOn);
    QVERIFY(sim.mainOn);
    // The output flags show only the final state, so the recorded codes prove that each call
    // arrived, once and in order.
    QCOMPARE(sim.outputCodes, QList<int>({1, 2, 3}));
    QVERIFY(bench->alerts.texts.isEmpty());
    sim.serialNumber = 9;
    QCOMPARE(link->GetSN(), 9);
    QCOMPARE(link->rxData(), Sim::bytes({0, 9}));
  }
};

// The test class is defined in this source file, so its moc output has to be included after it,
// below the generated main function.
QTEST_MAIN(LinkExchangesTest)
#include "link_exchanges_test.moc"
