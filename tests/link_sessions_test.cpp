// The main window's exchanges, which are its link's; one exchange at a time, and what an
// exchange does when the world changes under its waits: a window or the main window going, the
// port opened anew, the cable pulled.
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/Window1.h"
#include "app/logic/PrefsFile.h"
#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "support/MainWindowOnSim.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;

// A message box that, like the real one, runs its own event loop while it is up; `during` runs
// from inside that loop.
class ModalAlerts : public AlertSink {
 public:
  ModalAlerts() : previous_(Alerts::setSink(this)) {}
  ~ModalAlerts() override { Alerts::setSink(previous_); }
  void alert(const QString& text) override {
    texts << text;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      if (during) during();
      loop.quit();
    });
    loop.exec();
  }
  bool question(const QString&, const QString&) override { return true; }
  bool caution(const QString&, const QString&) override { return true; }
  void notice(const QString&, const QString&) override {}

  std::function<void()> during;
  QStringList texts;

 private:
  AlertSink* previous_;
};

// Destroys the main window at once, as its deferred deletion can from inside a later wait.
void destroyMainWindow() { delete Window1::existing(); }

}  // namespace

// One exchange, called on the main window or on its link, its result shown as text.
using WindowCall = std::function<QString(Window1&)>;
using LinkCall = std::function<QString(AltimeterLink&)>;
Q_DECLARE_METATYPE(WindowCall)
Q_DECLARE_METATYPE(LinkCall)

class LinkSessionsTest : public QObject, MainWindowOnSim {
  Q_OBJECT
  TestEnvironment env_;

 private slots:
  void init() {
    useModel(3, {"ttyUSB0", "ttyUSB1"});
    bench->sim.serialNumber = 1234;
  }
  void cleanup() { bench.reset(); }

  void mainWindowExchangesAreTheLinks_data() {
    QTest::addColumn<WindowCall>("viaWindow");
    QTest::addColumn<LinkCall>("viaLink");
    QTest::addColumn<QByteArray>("command");  // what follows the first handshake byte
    // One call, made on the main window and on the link alike.
    auto row = [](const char* tag, const QByteArray& command, auto call) {
      QTest::newRow(tag) << WindowCall(call) << LinkCall(call) << command;
    };
    auto hex = [](const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); };
    row("GetSN", "s", [](auto& x) { return QString::number(x.GetSN()); });
    row("GetSortieSer", "f", [](auto& x) { return QString::number(x.GetSortieSer()); });
    row("GetSortieBuf", "g", [](auto& x) { return QString::number(x.GetSortieBuf()); });
    row("GetDevID", "i", [hex](auto& x) { return hex(x.GetDevID()); });
    row("CheckForAlt", "i", [](auto& x) { return QString::number(x.CheckForAlt()); });
    row("GetSetting", "l", [](auto& x) { return QString::number(x.GetSetting("l", -1, 2, -1)); });
    row("GetVTP", "v", [hex](auto& x) { return hex(x.GetVTP()); });
    row("GetVolts", "v", [](auto& x) { return QString::number(x.GetVolts()); });
    row("FireOutput", QByteArray("o") + char(3), [](auto& x) { return x.FireOutput(3), QString(); });
  }
  // Each exchange of the main window sends what its link's own sends and gives what it gives.
  void mainWindowExchangesAreTheLinks() {
    QFETCH(WindowCall, viaWindow);
    QFETCH(LinkCall, viaLink);
    QFETCH(QByteArray, command);
    SimAltimeter& sim = bench->sim;
    const QString fromWindow = viaWindow(*w);
    const QByteArray sentByWindow = sim.received();
    sim.clearReceived();
    QCOMPARE(fromWindow, viaLink(*w->link()));
    QCOMPARE(sentByWindow, sim.received());
    QVERIFY2(sentByWindow.startsWith("\r" + command), sentByWindow.toHex(' ').constData());
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  void secondExchangeDuringAWaitIsRefused_data() {
    QTest::addColumn<int>("tick");
    QTest::newRow("in the handshake's wait") << 2;
    QTest::newRow("in the reply wait") << 6;
  }
  // A timer tick or a button that starts an exchange while one waits gets its failure result,
  // no message, and sends nothing; the exchange in progress goes on undisturbed.
  void secondExchangeDuringAWaitIsRefused() {
    QFETCH(int, tick);
    bool busy = false;
    qint32 volts = -1;
    QByteArray id = "x";
    bench->clock.scheduleAtTick(tick, [&] {
      busy = w->exchangeInProgress();
      volts = w->GetVolts();
      id = w->GetDevID();
    });
    QCOMPARE(w->GetSN(), 1234);
    QVERIFY(busy);
    QCOMPARE(volts, 0);
    QCOMPARE(id, QByteArray());
    QCOMPARE(bench->sim.received(), QByteArray("\rs"));
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(!w->exchangeInProgress());
    QCOMPARE(w->GetVolts(), 450);  // and afterwards exchanges run again
  }

  // Under a failure's message box events run too; what they start is refused as well.
  void exchangeUnderAMessageBoxIsRefused() {
    ModalAlerts modal;
    qint32 fromTimer = -1;
    modal.during = [&] { fromTimer = w->CheckForAlt(); };
    bench->sim.setFault('s', Fault::Short);
    QCOMPARE(w->GetSN(), 0);
    QCOMPARE(modal.texts, QStringList{"Error in GSN data length: 1"});
    QCOMPARE(fromTimer, 0);
    QCOMPARE(bench->sim.received(), QByteArray("\rs"));
  }

  // A download or a window's opening holds one session over several exchanges: its own run one
  // after the other, anything from an event in between is refused, and the link reports once,
  // at the end, that nothing is in progress any more.
  void sessionSpansSeveralExchanges() {
    QSignalSpy idle(w->link(), &AltimeterLink::idle);
    qint32 intruder = -1;
    {
      AltimeterLink::Session session(w->link());
      QVERIFY(session);
      bench->clock.scheduleAtTick(14, [&] { intruder = w->GetSortieBuf(); });
      QCOMPARE(w->GetSN(), 1234);
      QVERIFY(w->exchangeInProgress());
      QVERIFY(w->link()->tickWait(10));
      QCOMPARE(w->GetSortieSer(), 42);
      QCOMPARE(idle.count(), 0);
    }
    QCOMPARE(idle.count(), 1);
    QCOMPARE(intruder, 0);
    QCOMPARE(bench->sim.received(), QByteArray("\rs\rf"));
    QVERIFY(!w->exchangeInProgress());
  }

  void mainWindowDestroyedDuringAWait_data() {
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("GetSN in the handshake") << "GetSN" << 2 << QByteArray("\r");
    QTest::newRow("GetSN in the reply wait") << "GetSN" << 6 << QByteArray("\rs");
    QTest::newRow("GetSetting before its write-back") << "GetSetting" << 5 << QByteArray("\rl");
    QTest::newRow("GetVTP between its conversations") << "GetVTP" << 6 << QByteArray("\rv");
  }
  // The exchange ends at its next wake without a message, a further byte or any use of the
  // destroyed window, link or connection.
  void mainWindowDestroyedDuringAWait() {
    QFETCH(QString, exchange);
    QFETCH(int, tick);
    QFETCH(QByteArray, sent);
    bench->clock.scheduleAtTick(tick, destroyMainWindow);
    if (exchange == "GetSN") w->GetSN();
    if (exchange == "GetSetting") w->GetSetting("l", -1, 2, 500);
    if (exchange == "GetVTP") w->GetVTP();
    QVERIFY(!Window1::existing());
    bench->clock.advance(VirtualClock::kUsPerSecond);
    QCOMPARE(bench->sim.received(), sent);
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // A close asked for while an exchange waits is put off until the link reports that nothing
  // is in progress: the exchange finishes undisturbed, then the window closes, and nothing else
  // is said.
  void mainWindowClosedDuringAWait() {
    QPointer<Window1> window(w);
    bench->clock.scheduleAtTick(2, [this] { w->close(); });
    const qint32 sn = w->GetSN();
    QVERIFY(window);
    QCOMPARE(sn, 1234);
    QCOMPARE(bench->sim.received(), QByteArray("\rs"));
    QTRY_VERIFY(!Window1::existing());
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // The same under a message box shown by the exchange: GetVTP does not go on with its second
  // conversation.
  void mainWindowDestroyedUnderAMessageBox() {
    ModalAlerts modal;
    modal.during = destroyMainWindow;
    bench->sim.setFault('v', Fault::Short);
    const QByteArray reading = w->GetVTP();
    QVERIFY(reading.isEmpty());
    QVERIFY(!Window1::existing());
    QCOMPARE(modal.texts, QStringList{"Error in GVTPV data length: 1"});
    QCOMPARE(bench->sim.received(), QByteArray("\rv"));
  }

  // A window that holds a session with itself as the requester: when it goes, its exchanges end
  // and the rest of its sequence sends nothing.
  void requesterDestroyedDuringAWait() {
    {
      auto* requester = new QObject;
      AltimeterLink::Session session(w->link(), requester);
      bench->clock.scheduleAtTick(6, [requester] { delete requester; });
      QCOMPARE(w->GetSN(), 0);
      QCOMPARE(w->GetSortieSer(), -1);
      QCOMPARE(w->GetSetting("l", -1, 2, 70000), 0);  // not even its refusal is shown
    }
    QCOMPARE(bench->sim.received(), QByteArray("\rs"));
    QVERIFY(bench->alerts.texts.isEmpty());
    QCOMPARE(w->GetSN(), 1234);  // the main window's own exchanges go on
  }

  // The port chooser opening a port while an exchange waits: the exchange writes nothing to the
  // new port, reads nothing from it, and fails with its message.
  void portOpenedAnewDuringAnExchange_data() {
    QTest::addColumn<int>("tick");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("in the handshake") << 2 << kNotFound << QByteArray("\r");
    QTest::newRow("before the reply")
        << 6 << QStringLiteral("Error in GSN data length: 0") << QByteArray("\rs");
  }
  void portOpenedAnewDuringAnExchange() {
    QFETCH(int, tick);
    QFETCH(QString, message);
    QFETCH(QByteArray, sent);
    bench->sim.setFault('s', Fault::Late, VirtualClock::tickStartUs(3), 1);
    bench->clock.scheduleAtTick(tick, [this] { QVERIFY(w->link()->openPort(1)); });
    const qint64 ticks = bench->ticksOf([this] { QCOMPARE(w->GetSN(), 0); });
    QCOMPARE(bench->alerts.texts, QStringList{message});
    QCOMPARE(bench->sim.received(), sent);
    QVERIFY(ticks <= 8);  // the handshake gives up rather than trying 102 times
    bench->alerts.texts.clear();
    QCOMPARE(w->GetSN(), 1234);  // the next exchange talks to the new port
  }

  void cablePulled_data() {
    QTest::addColumn<bool>("afterTheCommand");
    QTest::newRow("after the command") << true;
    QTest::newRow("in the handshake") << false;
  }
  // The adapter goes: the port reports it lost and leaves the system's list. A reply that does
  // not come is a length failure; a handshake on the dead port reports the altimeter missing.
  // The port is closed at once but stays chosen by its name: the preferences keep it, and each
  // later exchange opens it again, which fails while it is not listed and leaves it chosen.
  void cablePulled() {
    QFETCH(bool, afterTheCommand);
    QSignalSpy lost(w->Serial1(), &SerialConnection::lost);
    if (afterTheCommand) {
      bench->sim.setFault('s', Fault::PullCable);
    } else {
      bench->sim.answerHandshakeFromTry(3);
      bench->clock.scheduleAtTick(2, [this] { bench->sim.pullCable(); });
    }
    QCOMPARE(w->GetSN(), 0);
    QCOMPARE(lost.count(), 1);
    QVERIFY(bench->ports.names == QStringList{"ttyUSB1"});
    QCOMPARE(bench->alerts.texts,
             QStringList{afterTheCommand ? QStringLiteral("Error in GSN data length: 0") : kNotFound});
    QVERIFY(!w->Serial1()->transport().isOpen());
    QVERIFY(w->PortChosen());
    auto savedPort = [this] {
      w->WritePrefs();
      QFile prefs(PrefsFile::filePath());
      return prefs.open(QIODevice::ReadOnly) && prefs.readAll().contains("\nPort: ttyUSB0\n");
    };
    QVERIFY(savedPort());

    bench->alerts.texts.clear();
    bench->sim.clearReceived();
    for (int exchange = 1; exchange <= 2; ++exchange) {
      QCOMPARE(bench->ticksOf([this] { QCOMPARE(w->GetSN(), 0); }), 0);
      QCOMPARE(bench->alerts.texts, QStringList(exchange, kCantOpen));
      QVERIFY(w->PortChosen());
      QCOMPARE(w->SerPort(), 0);
    }
    QVERIFY(bench->sim.received().isEmpty());
    QVERIFY(savedPort());
  }

  // The cable plugged back in, the port listed again at another place: the next exchange opens
  // it by its name without a word and talks to it; the port's index follows.
  void cablePluggedBackIn() {
    const auto& transport = static_cast<const SimTransport&>(w->Serial1()->transport());
    bench->sim.setFault('s', Fault::PullCable, 1, 1);
    QCOMPARE(w->GetSN(), 0);
    bench->ports.names = QStringList{"ttyUSB1", "TTYUSB0"};  // letter case aside, the same name
    bench->alerts.texts.clear();
    const int opens = transport.opens;
    QCOMPARE(w->GetSN(), 1234);
    QVERIFY(bench->alerts.texts.isEmpty());
    QCOMPARE(transport.opens, opens + 1);
    QVERIFY(w->PortChosen());
    QCOMPARE(w->SerPort(), 1);
  }

  // A cable pulled in the middle of a download leaves the rest of it to fail as on a silent
  // line: the port is opened again only by the next conversation, not by the download's next
  // exchange.
  void cablePulledInADownloadIsNotReopenedByIt() {
    const auto& transport = static_cast<const SimTransport&>(w->Serial1()->transport());
    bench->sim.flights[0] = SimAltimeter::generateFlight({});
    bench->sim.setFault('a', Fault::PullCable, 1, 1);
    const int opens = transport.opens;
    // Back in before the next exchange of the download: the apogee's reply wait ends at tick 12.
    bench->clock.scheduleAtTick(10, [this] { bench->ports.names << "ttyUSB0"; });
    w->DeviceID = 3;
    w->GetAlt(0);
    QCOMPARE(bench->alerts.texts, (QStringList{"Error in GAFI data length: 0", kNotFound}));
    QCOMPARE(transport.opens, opens);
    QVERIFY(!w->GotData);
    bench->alerts.texts.clear();
    QCOMPARE(w->GetSN(), 1234);
    QCOMPARE(transport.opens, opens + 1);
  }
};

QTEST_MAIN(LinkSessionsTest)
#include "link_sessions_test.moc"
