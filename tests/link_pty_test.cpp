// The link through the real serial port code and the real tick clock, with the simulated
// altimeter on a pseudo-terminal. The end-to-end case runs in a private mount namespace with
// the pseudo-terminal bound over a serial device node the system lists, so that the port
// chooser finds it like any adapter; where that cannot be had it is skipped.
#include <termios.h>
#include <time.h>

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "altimeter/serial/AltimeterTests.h"
#include "app/Window1.h"
#include "link/PortSelectWindow.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/QtSerialTransport.h"
#include "link/serial/SerialConnection.h"
#include "link/serial/TickClock.h"
#include "sim/SimBench.h"
#include "sim/SimPty.h"
#include "support/AlertRecorder.h"
#include "support/Messages.h"
#include "support/PrivateSerialNode.h"
#include "support/TestEnvironment.h"

namespace {

bool privateMounts = false;

// The real tick clock, counting the waits asked of it.
class CountingClock : public RealTickClock {
 public:
  void sleepUntil(qint64 deadline, const std::function<bool()>& done) override {
    ++waits;
    RealTickClock::sleepUntil(deadline, done);
  }
  void rest(qint64 us) override {
    ++waits;
    RealTickClock::rest(us);
  }
  int waits = 0;
};

// The processor time this thread has used, in microseconds.
qint64 threadCpuUs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

class LinkPtyTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<AlertRecorder> alerts;
  std::unique_ptr<SimAltimeter> sim;
  std::unique_ptr<SimPty> pty;

  // The main window with the pseudo-terminal open, by its path, as port 0.
  Window1* openOnPty(SimPortList& list) {
    list.names = {pty->slavePath()};
    Window1* w = SimBench::freshMainWindow(*alerts);
    w->link()->openPort(0);
    return w;
  }

 private slots:
  void init() {
    alerts = std::make_unique<AlertRecorder>();
    sim = std::make_unique<SimAltimeter>(3);
    pty = std::make_unique<SimPty>(sim.get());
    QVERIFY(pty->isOpen());
  }
  void cleanup() {
    if (Window1* w = Window1::existing()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    pty.reset();
    sim.reset();
    alerts.reset();
  }

  void exchangesThroughTheRealPort() {
    SimPortList list;
    Window1* w = openOnPty(list);
    QVERIFY(w->PortChosen());
    sim->serialNumber = 51201;
    sim->settings['l'] = 300;
    QCOMPARE(w->GetSN(), 51201);
    QCOMPARE(w->GetDevID(), QByteArray("\x03\x33"));
    QCOMPARE(w->GetSetting("l", -1, 2, 500), 300);
    QCOMPARE(sim->settings['l'], 500);
    QVERIFY(sim->received().endsWith(QByteArray("l\x01\xf4")));
    QVERIFY(alerts->texts.isEmpty());
    // 57600 bit/s, 8 data bits, no parity, 1 stop bit, no handshaking of any kind.
    termios tio;
    QVERIFY(pty->lineSettings(&tio));
    QCOMPARE(cfgetospeed(&tio), speed_t(B57600));
    QCOMPARE(cfgetispeed(&tio), speed_t(B57600));
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(tio.c_iflag & (IXON | IXOFF | IXANY), tcflag_t(0));
  }

  // A pseudo-terminal has no low-latency mode and refuses the request: the port is used as it
  // is, without a word, its terminal set exactly as a port opened without the request, and the
  // opening costs no tick: it waits for none and works for less than one. (How long it takes
  // by the clock depends on what else the machine runs; the benchmarks give those figures.)
  void lowLatencyRefusedCostsNothing() {
    SimPortList list;
    list.names = {pty->slavePath()};
    Window1* w = SimBench::freshMainWindow(*alerts);
    CountingClock counting;
    TickClock* real = TickClock::install(&counting);
    const qint64 before = counting.ticks();
    const qint64 cpuBefore = threadCpuUs();
    const bool opened = w->link()->openPort(0);
    const qint64 cpuUs = threadCpuUs() - cpuBefore;
    const qint64 ticks = counting.ticks() - before;
    TickClock::install(real);
    QVERIFY(opened);
    qInfo("the opening took %lld us of processor time and %lld ticks", cpuUs, ticks);
    QCOMPARE(counting.waits, 0);
    QVERIFY2(cpuUs < 1000000 / 60, qPrintable(QString::number(cpuUs)));
    QVERIFY2(ticks < 30, qPrintable(QString::number(ticks)));  // nothing sleeps for long either
    QVERIFY(!static_cast<const QtSerialTransport&>(w->Serial1()->transport()).lowLatency());
    termios asked;
    QVERIFY(pty->lineSettings(&asked));
    sim->serialNumber = 777;
    QCOMPARE(w->GetSN(), 777);
    QVERIFY(alerts->texts.isEmpty());
    w->link()->closePort();

    QSerialPort plain(pty->slavePath());
    plain.setBaudRate(57600);
    plain.setDataBits(QSerialPort::Data8);
    plain.setFlowControl(QSerialPort::NoFlowControl);
    plain.setParity(QSerialPort::NoParity);
    plain.setStopBits(QSerialPort::OneStop);
    QVERIFY(plain.open(QIODevice::ReadWrite));
    termios unasked;
    QVERIFY(pty->lineSettings(&unasked));
    QCOMPARE(asked.c_iflag, unasked.c_iflag);
    QCOMPARE(asked.c_oflag, unasked.c_oflag);
    QCOMPARE(asked.c_cflag, unasked.c_cflag);
    QCOMPARE(asked.c_lflag, unasked.c_lflag);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(asked.c_cc), NCCS),
             QByteArray(reinterpret_cast<const char*>(unasked.c_cc), NCCS));
  }

  // Through the real port too, a block wait wakes when its bytes have come, not at its limit.
  void blockWaitWakesOnArrivingBytes() {
    SimPortList list;
    Window1* w = openOnPty(list);
    SimAltimeter::Command block;
    block.reply = [](SimAltimeter&, const QByteArray&) { return QByteArray(48, 'b'); };
    sim->setCommand(SimAltimeter::kAwake, 'x', block);
    AltimeterLink* link = w->link();
    AltimeterLink::Session session(link);
    QCOMPARE(link->wakeUp(4), AltimeterLink::Wake::Answered);
    link->rxData().clear();
    QVERIFY(link->send('x', 0));
    const qint64 start = TickClock::current().ticks();
    QVERIFY(link->waitForBytes(48, start + 30));
    QCOMPARE(link->rxData().size(), 48);
    QVERIFY(TickClock::current().ticks() - start < 10);
  }

  // The adapter pulled while the altimeter is about to answer: a clear message, the loss told
  // once, and nothing worse.
  void cablePulledMidExchange() {
    SimPortList list;
    Window1* w = openOnPty(list);
    QSignalSpy lost(w->Serial1(), &SerialConnection::lost);
    sim->setFault('s', SimAltimeter::Fault::PullCable);
    QCOMPARE(w->GetSN(), 0);
    QCOMPARE(alerts->texts, QStringList{"Error in GSN data length: 0"});
    QTRY_COMPARE(lost.count(), 1);
    w->link()->tickWait(3);
    QCOMPARE(lost.count(), 1);
  }

  // The cable pulled at the last byte of a write the altimeter does not answer, through the real
  // port: the port hands the byte on and seems to send it, and tells of the hang-up only during
  // the byte's own wait. The byte may then have gone with the cable (lost on the line, or heard
  // just before), so the write does not count as done: the setting is not written, the off code
  // not sent, and a firing whose off code went so warns that the output may still be on.
  void lastByteAsTheCableGoes_data() {
    QTest::addColumn<QString>("write");  // "setting", "off code" or "firing"
    QTest::addColumn<bool>("heard");     // the altimeter heard the byte before the cable went
    QTest::addColumn<QStringList>("messages");
    for (bool heard : {false, true}) {
      const char* how = heard ? "heard" : "lost on the line";
      QTest::addRow("setting's low byte, %s", how) << "setting" << heard << QStringList{kNotFound};
      QTest::addRow("off code, %s", how) << "off code" << heard << QStringList{kNotFound};
      QTest::addRow("firing's off code, %s", how)
          << "firing" << heard << QStringList{kNotFound, kMainMayBeOn};
    }
  }
  void lastByteAsTheCableGoes() {
    QFETCH(QString, write);
    QFETCH(bool, heard);
    QFETCH(QStringList, messages);
    SimPortList list;
    Window1* w = openOnPty(list);
    AltimeterLink& link = *w->link();
    sim->settings['l'] = 300;
    const auto how = heard ? SimAltimeter::Pull::AfterItLeft : SimAltimeter::Pull::WhileLeaving;
    if (write == "setting") {
      sim->pullCableAtHostByte(4, how);  // the wake-up, "l", the high byte, the low byte
      bool ok = true;
      QCOMPARE(link.GetSetting("l", -1, 2, 500, &ok), 300);
      QVERIFY(!ok);
      QCOMPARE(sim->settings['l'], heard ? 500 : 300);
    } else if (write == "off code") {
      sim->pullCableAtHostByte(3, how);  // the wake-up, "o", the code
      AltimeterLink::Sent code = AltimeterLink::Sent::Out;
      QCOMPARE(link.FireOutput(TestFiring::kMain.offCode, &code), AltimeterLink::Outcome::MaybeSent);
      QCOMPARE(code, AltimeterLink::Sent::Unknown);
      QCOMPARE(sim->outputCodes, heard ? QList<int>{4} : QList<int>());
    } else {
      sim->pullCableAtHostByte(6, how);  // the on exchange's three bytes, then the off exchange's
      QObject window;
      QCOMPARE(AltimeterTests::testFiring(link, TestFiring::kMain, &window), AltimeterTests::Result::Failed);
      QCOMPARE(sim->mainOn, !heard);
    }
    QCOMPARE(alerts->texts, messages);
  }

  // The main window's deletion asked for while an exchange sleeps in its nested loop is carried
  // out by a later wait of the same exchange, which then ends without touching the window.
  void mainWindowDeletedDuringARealWait() {
    SimPortList list;
    QPointer<Window1> w = openOnPty(list);
    sim->setSilent(true);
    QTimer::singleShot(20, [w] { w->deleteLater(); });
    const qint32 sn = w->GetSN();
    QCOMPARE(sn, 0);
    QVERIFY(!w);
    QVERIFY(alerts->texts.isEmpty());
    QVERIFY(sim->received().size() < 10);  // a few tries, not 102
  }

  // Through the system's own list of ports: the chooser shows the listed device, OK opens it
  // with QSerialPort, and the altimeter answers on it.
  void endToEndThroughThePortChooser() {
    if (!privateMounts) QSKIP("no private mount namespace here");
    BoundSerialNode node(pty->slavePath());
    if (!node.found()) QSKIP("the system lists no serial device node");
    QVERIFY(node.bound());
    const QString name = node.name();
    Window1* w = SimBench::freshMainWindow(*alerts);
    w->showPortChooser();
    PortSelectWindow* chooser = PortSelectWindow::existing();
    QRadioButton* pick = nullptr;
    for (QRadioButton* b : chooser->findChildren<QRadioButton*>())
      if (b->text() == name) pick = b;
    QVERIFY2(pick, qPrintable(name));
    pick->click();
    chooser->PortOK()->click();
    QVERIFY(alerts->texts.isEmpty());
    QVERIFY(w->PortChosen());
    sim->serialNumber = 4321;
    QCOMPARE(w->GetSN(), 4321);
    QCOMPARE(w->CheckForAlt(), 3);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

int main(int argc, char** argv) {
  privateMounts = enterPrivateMountNamespace();
  QApplication app(argc, argv);
  LinkPtyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "link_pty_test.moc"
