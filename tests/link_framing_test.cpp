// The link's framing against the simulated altimeter on the virtual clock: the wake-up
// handshake, the exchange step by step, the length check, and the bytes that arrive between
// exchanges.
#include <QtTest>
#include <memory>

#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Sim = SimAltimeter;

}  // namespace

class LinkFramingTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;
  AltimeterLink* link = nullptr;

 private slots:
  void init() {
    bench = std::make_unique<SimBench>(3);
    link = &bench->link();
    QVERIFY(link->portChosen());
  }
  void cleanup() { bench.reset(); }

  void lowLatency_data() {
    QTest::addColumn<bool>("grants");
    QTest::newRow("granted") << true;
    QTest::newRow("refused") << false;
  }
  // Every opening asks the port for low latency, and the close gives the port's own setting
  // back; a port that refuses is used as it is, without a word.
  void lowLatency() {
    QFETCH(bool, grants);
    const auto& port = static_cast<const SimTransport&>(link->connection()->transport());
    if (!grants) bench->ports.noLowLatency << "ttyUSB0";
    const int asked = port.lowLatencyRequests;
    QVERIFY(link->openPort(0));
    QCOMPARE(port.lowLatencyRequests, asked + 1);
    QCOMPARE(port.lowLatency, grants);
    bench->sim.serialNumber = 4321;
    QCOMPARE(link->GetSN(), 4321);
    QVERIFY(bench->alerts.texts.isEmpty());
    link->closePort();
    QVERIFY(!port.lowLatency);
  }

  void handshake_data() {
    QTest::addColumn<int>("answerFrom");     // the first try the altimeter answers
    QTest::addColumn<QByteArray>("answer");  // what it answers with
    QTest::addColumn<int>("tries");
    QTest::addColumn<bool>("answered");
    QTest::newRow("first try") << 1 << QByteArray("*") << 1 << true;
    QTest::newRow("third try") << 3 << QByteArray("*") << 3 << true;
    QTest::newRow("last try") << 102 << QByteArray("*") << 102 << true;
    QTest::newRow("one try too late") << 103 << QByteArray("*") << 102 << false;
    QTest::newRow("star with another byte") << 1 << QByteArray("**") << 102 << false;
    QTest::newRow("another byte") << 1 << QByteArray("#") << 102 << false;
  }
  // Each try sends exactly one byte 13 and waits 4 ticks; the command follows only an answer
  // that is the single byte "*".
  void handshake() {
    QFETCH(int, answerFrom);
    QFETCH(QByteArray, answer);
    QFETCH(int, tries);
    QFETCH(bool, answered);
    bench->sim.answerHandshakeFromTry(answerFrom);
    bench->sim.wakeAnswer = answer;
    bench->sim.serialNumber = 1234;
    qint32 sn = -1;
    const qint64 ticks = bench->ticksOf([&] { sn = link->GetSN(); });
    QCOMPARE(bench->sim.received(), QByteArray(tries, '\r') + (answered ? "s" : ""));
    QCOMPARE(sn, answered ? 1234 : 0);
    QCOMPARE(bench->alerts.texts, answered ? QStringList() : QStringList{kNotFound});
    QCOMPARE(ticks, 4 * tries + (answered ? 4 : 0));
  }

  // The bytes a failed try received are dropped by the next try.
  void answersOfFailedTriesAreDropped() {
    bench->sim.wakeAnswer = "#";
    bench->clock.scheduleAtTick(8, [this] { bench->sim.wakeAnswer = "*"; });
    bench->sim.serialNumber = 77;
    QCOMPARE(link->GetSN(), 77);
    QCOMPARE(bench->sim.received(), QByteArray("\r\r\rs"));
    QCOMPARE(link->rxData(), Sim::bytes({0, 77}));
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // Handshake try, then discard, command, a 4-tick reply wait and the length check at once: an
  // early reply still costs the whole wait, and each step comes at its tick. The altimeter hears
  // a byte once it has crossed the line, 10/57600 s (173.6 us, 174 on the clock) after it went.
  void exchangeStepByStep() {
    bench->sim.serialNumber = 51201;  // 200, 1: unsigned
    const qint64 start = bench->clock.nowUs();
    QCOMPARE(link->GetSN(), 51201);
    const QList<SimAltimeter::Heard>& heard = bench->sim.heard();
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard[0].byte, quint8(13));
    QCOMPARE(heard[0].us, start + 174);
    QCOMPARE(heard[1].byte, quint8('s'));
    QCOMPARE(heard[1].us, start + VirtualClock::tickStartUs(4) + 174);
    QCOMPARE(bench->clock.nowUs(), start + VirtualClock::tickStartUs(8));
    QCOMPARE(link->rxData(), Sim::bytes({200, 1}));  // the handshake's "*" went with the discard
  }

  void lengthCheck_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("one byte short") << int(SimAltimeter::Fault::Short) << qint64(1)
                                    << QStringLiteral("Error in GSN data length: 1");
    QTest::newRow("nothing") << int(SimAltimeter::Fault::Short) << qint64(2)
                             << QStringLiteral("Error in GSN data length: 0");
    QTest::newRow("one byte long") << int(SimAltimeter::Fault::Long) << qint64(1)
                                   << QStringLiteral("Error in GSN data length: 3");
    QTest::newRow("after the wait") << int(SimAltimeter::Fault::Late) << qint64(VirtualClock::tickStartUs(5))
                                    << QStringLiteral("Error in GSN data length: 0");
  }
  // A reply of the wrong length is reported with the count held and never used in part; the
  // next exchange is not disturbed by what came late.
  void lengthCheck() {
    QFETCH(int, fault);
    QFETCH(qint64, amount);
    QFETCH(QString, message);
    bench->sim.serialNumber = 1234;
    bench->sim.setFault('s', SimAltimeter::Fault(fault), amount, 1);
    QCOMPARE(link->GetSN(), 0);
    QCOMPARE(bench->alerts.texts, QStringList{message});
    bench->alerts.texts.clear();
    QCOMPARE(link->GetSN(), 1234);
    QVERIFY(bench->alerts.texts.isEmpty());
    QCOMPARE(link->rxData(), Sim::bytes({4, 210}));
  }

  // Whatever arrives while no exchange runs piles up in the buffer; the next exchange drops it.
  void bytesBetweenExchangesNeverReachAReply() {
    bench->sim.serialNumber = 1234;
    QCOMPARE(link->GetSN(), 1234);
    bench->sim.transmit(QByteArray(300, 'x'), 0);
    bench->clock.advance(VirtualClock::kUsPerSecond);
    QCOMPARE(link->rxData().size(), 2 + 300);
    QCOMPARE(link->GetSN(), 1234);
    QCOMPARE(link->rxData(), Sim::bytes({4, 210}));
  }

  void blockCollection_data() {
    QTest::addColumn<int>("sent");  // bytes the altimeter sends of the 48 asked for
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("beforeTheLimit");
    QTest::newRow("whole block") << 48 << 48 << true;
    QTest::newRow("one byte more") << 49 << 48 << true;  // taken as soon as 48 are in
    QTest::newRow("20 bytes") << 20 << 20 << false;
  }
  // Waiting for a block ends as soon as its bytes are in, or after the tick limit.
  void blockCollection() {
    QFETCH(int, sent);
    QFETCH(int, held);
    QFETCH(bool, beforeTheLimit);
    SimAltimeter::Command block;
    block.reply = [sent](SimAltimeter&, const QByteArray&) { return QByteArray(sent, 'b'); };
    bench->sim.setCommand(SimAltimeter::kAwake, 'x', block);
    AltimeterLink::Session session(link);
    QCOMPARE(link->wakeUp(4), AltimeterLink::Wake::Answered);
    link->rxData().clear();
    QVERIFY(link->send('x', 0));
    const qint64 start = bench->clock.ticks();
    QVERIFY(link->waitForBytes(48, start + 30));
    const qint64 took = bench->clock.ticks() - start;
    QCOMPARE(link->rxData().size(), held);
    if (beforeTheLimit)
      QVERIFY2(took <= 1, qPrintable(QString::number(took)));  // 48 bytes at 57600 bit/s: 8.3 ms
    else
      QCOMPARE(took, 31);
  }

  void sentOnlyWhenItLeft_data() {
    QTest::addColumn<int>("cable");  // 0 stays in; 1 goes after the byte left; 2 goes as it leaves
    QTest::addColumn<int>("first");  // what became of the byte, and of the one after it
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("heard");
    using Sent = AltimeterLink::Sent;
    QTest::newRow("cable in") << 0 << int(Sent::Out) << int(Sent::Out) << true;
    QTest::newRow("cable out after it left") << 1 << int(Sent::Out) << int(Sent::Not) << true;
    QTest::newRow("cable out as it leaves") << 2 << int(Sent::Unknown) << int(Sent::Not) << false;
  }
  // A byte counts as sent only when the port took it and it left while the port stayed; the
  // loss is told to whatever marked its beginning.
  void sentOnlyWhenItLeft() {
    QFETCH(int, cable);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, heard);
    AltimeterLink::Session session(link);
    QCOMPARE(link->wakeUp(4), AltimeterLink::Wake::Answered);
    bench->sim.clearReceived();
    AltimeterLink::Action action;
    action.begin(link);
    if (cable > 0)
      bench->sim.pullCableAtHostByte(1, cable == 1 ? Sim::Pull::AfterItLeft : Sim::Pull::WhileLeaving);
    AltimeterLink::Sent sent[2];
    QVERIFY(link->send('s', 4, &sent[0]));
    QVERIFY(link->send('x', 4, &sent[1]));
    QCOMPARE(int(sent[0]), first);
    QCOMPARE(int(sent[1]), second);
    QCOMPARE(bench->sim.received().startsWith('s'), heard);
    action.failed(link);
    QCOMPARE(action.stopped(), cable > 0);
  }

  // The data-available event appends raw bytes, 128 to 255 included, in order.
  void dataAvailableAppendsRawBytes() {
    link->rxData() = "ab";
    bench->sim.transmit(Sim::bytes({255, 0, 128, 13}), 0);
    bench->clock.advance(10000);
    QCOMPARE(link->rxData(), QByteArray("ab") + Sim::bytes({255, 0, 128, 13}));
  }
};

QTEST_MAIN(LinkFramingTest)
#include "link_framing_test.moc"
