// The altimeter test window against the simulated altimeter: fitted to each model, the
// firing currents, the self test, Get Data, the test firings with their bytes and timing, the
// voltage watch, Help, and the rule of one exchange at a time.
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "altimeter/TestWindow.h"
#include "app/HelpWindow.h"
#include "app/Window1.h"
#include "app/render/Fonts.h"
#include "link/serial/AltimeterLink.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;
using Sim = SimAltimeter;
const QString kGood = "Test in progress:  Status good, voltage constant at %1 volts...";
const QString kHalted = "Test halted:  Status FAIL: %1 volts detected.";
const QByteArray kCurrentsAsked = QByteArray("\rd") + char(0);

double ticksBetween(qint64 fromUs, qint64 toUs) { return double(toUs - fromUs) * 60 / 1000000; }

QStringList texts(const QList<QLabel*>& labels) {
  QStringList t;
  for (QLabel* l : labels) t << l->text();
  return t;
}

}  // namespace

// What a row does to the altimeter's desk before the firing.
using Cable = std::function<void(SimBench&)>;
Q_DECLARE_METATYPE(Cable)

class TestWindowTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;

  // The window is handed the link of a stand-in main window, with its port open.
  void useModel(int model) {
    bench.reset();
    bench = std::make_unique<SimBench>(model);
  }
  TestWindow* open(bool farenheit = false) {
    TestWindow::open(bench->link(), farenheit, bench->host());
    return TestWindow::existing();
  }
  // Open, with the opening's bytes and messages forgotten and the watch's ticks given by hand.
  TestWindow* opened(bool farenheit = false) {
    TestWindow* t = open(farenheit);
    if (t) t->Timer1()->stop();
    bench->sim.clearReceived();
    bench->alerts.texts.clear();
    return t;
  }
  QList<QLabel*> valueLabels(TestWindow* t) {
    return {t->MaxDILabel(), t->MaxDIFLabel(), t->MaxMILabel(), t->MaxMIFLabel()};
  }
  void verifyOneAtATime() { QCOMPARE(bench->sim.exchangeOverlaps(), QStringList()); }

 private slots:
  void init() { useModel(3); }
  void cleanup() {
    if (TestWindow* t = TestWindow::existing()) t->close();
    if (HelpWindow* h = HelpWindow::existing()) h->close();
    bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!TestWindow::existing());
  }

  // ---- opening: fitted to the model

  void fittedToTheModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("outputs");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("Wisp") << 1 << false << QByteArray("\ri")
                          << QStringList{"NA", "Not Supported", "NA", "Not Supported"};
    QTest::newRow("TR300") << 2 << true << QByteArray("\ri")
                           << QStringList{"NA", "Not Supported", "NA", "Not Supported"};
    QTest::newRow("TRQX") << 3 << true << "\ri" + kCurrentsAsked
                          << QStringList{"12 Amps", "57", "9 Amps", "Firing Test"};
  }
  void fittedToTheModel() {
    QFETCH(int, model);
    QFETCH(bool, outputs);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, values);
    useModel(model);
    Sim& sim = bench->sim;
    sim.maxDrogueCurrent = 12;
    sim.maxDrogueFlight = 57;
    sim.maxMainCurrent = 9;
    sim.maxMainFlight = 30000;
    TestWindow* t = open();
    QVERIFY(t && t->isVisible() && t->isModal());
    QCOMPARE(t->windowTitle(), QString("Altimeter Test"));
    QCOMPARE(t->size(), QSize(528, 307));
    QCOMPARE(sim.received(), sent);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(t->LocalDevId, model);
    for (QWidget* c :
         QList<QWidget*>{t->TestFireLabel(), t->FireDrogueButton(), t->FireMainButton(), t->VoltTestButton()})
      QCOMPARE(c->isEnabled(), outputs);
    for (QWidget* c :
         QList<QWidget*>{t->SelfTestButton(), t->GetDataButton(), t->HelpButton(), t->CloseButton()})
      QVERIFY(c->isEnabled());
    for (QLabel* l :
         valueLabels(t) + QList<QLabel*>{t->FFLabel1(), t->FFLabel2(), t->FFLabel3(), t->FFLabel4()})
      QCOMPARE(l->isEnabled(), model == 3);
    QCOMPARE(texts(valueLabels(t)), values);
    QCOMPARE(texts({t->FFLabel3(), t->FFLabel1(), t->FFLabel4(), t->FFLabel2()}),
             (QStringList{
                 "Maximum Drogue Current:", "From Flight #:", "Maximum Main Current:", "From Flight #:"}));
    QCOMPARE(texts({t->SelfTestResult(), t->DataResult(), t->VoltTestResult()}), (QStringList{"", "", ""}));
    QCOMPARE(t->VoltTestButton()->text(), QString("Volt Test"));
    QCOMPARE(t->FireMainButton()->text(), QString("FireMain"));
    QVERIFY(t->CloseButton()->isDefault());
    QVERIFY(t->Timer1()->isActive());
    QCOMPARE(t->Timer1()->interval(), 50);
    QVERIFY(!t->DoVoltTest);
  }

  // Every control where the design puts it, with its caption, font and alignment; the Tab
  // order follows the order of creation.
  void layoutAsDesigned() {
    TestWindow* t = opened();
    QFont heading = systemFont();
    heading.setBold(true);
    heading.setItalic(true);
    const QFont sys = systemFont(), small = smallSystemFont();
    struct Control {
      QWidget* widget;
      QRect place;
      QString caption;
      QFont font;
      Qt::Alignment align;  // of a label
    };
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    const Control controls[] = {
        {t->CloseButton(), QRect(428, 265, 80, 22), "Close", sys, {}},
        {t->GetDataButton(), QRect(20, 94, 100, 22), "Get Data", sys, {}},
        {t->VoltTestButton(), QRect(20, 135, 100, 22), "Volt Test", sys, {}},
        {t->FireDrogueButton(), QRect(20, 265, 100, 22), "Fire Drogue", sys, {}},
        {t->FireMainButton(), QRect(130, 265, 100, 22), "FireMain", sys, {}},
        {t->SelfTestButton(), QRect(20, 53, 100, 22), "SelfTest", sys, {}},
        {t->Label1(), QRect(20, 26, 80, 20), "Test:", heading, centre},
        {t->Label2(), QRect(130, 26, 55, 20), "Result:", heading, left},
        {t->SelfTestResult(), QRect(130, 54, 325, 20), "", sys, left},
        {t->DataResult(), QRect(130, 95, 325, 20), "", small, left},
        {t->VoltTestResult(), QRect(130, 136, 325, 20), "", small, left},
        {t->TestFireLabel(), QRect(51, 238, 130, 20), "Test Fire Outputs:", heading, centre},
        {t->HelpButton(), QRect(336, 265, 80, 22), "Help", sys, {}},
        {t->FFLabel3(), QRect(20, 179, 144, 20), "Maximum Drogue Current:", sys, right},
        {t->FFLabel4(), QRect(18, 206, 146, 20), "Maximum Main Current:", sys, right},
        {t->MaxDILabel(), QRect(168, 179, 52, 20), "0 Amps", sys, left},
        {t->MaxMILabel(), QRect(168, 206, 52, 20), "0 Amps", sys, left},
        {t->FFLabel1(), QRect(224, 179, 74, 20), "From Flight #:", sys, left},
        {t->FFLabel2(), QRect(224, 206, 74, 20), "From Flight #:", sys, left},
        {t->MaxDIFLabel(), QRect(302, 179, 90, 20), "0", sys, left},
        {t->MaxMIFLabel(), QRect(302, 206, 90, 20), "0", sys, left},
    };
    QList<QPushButton*> created;
    for (const Control& c : controls) {
      QCOMPARE(c.widget->geometry(), c.place);
      QCOMPARE(c.widget->font(), c.font);
      if (auto* b = qobject_cast<QPushButton*>(c.widget)) {
        QCOMPARE(b->text(), c.caption);
        created << b;
      }
      if (auto* l = qobject_cast<QLabel*>(c.widget)) {
        QCOMPARE(l->text(), c.caption);
        QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, c.align);
        QVERIFY(!(l->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)));
      }
    }
    QList<QPushButton*> tabbed;
    for (QWidget* w = t->nextInFocusChain(); w != t; w = w->nextInFocusChain())
      if (auto* b = qobject_cast<QPushButton*>(w)) tabbed << b;
    QCOMPARE(tabbed, created);
  }

  void menuOpensTheWindow() {
    Window1* w = bench->openWindow();
    QVERIFY(w->_AltimeterTest_Action());
    TestWindow* t = TestWindow::existing();
    QVERIFY(t && t->isVisible());
    QCOMPARE(t->parentWidget(), w);
  }

  void currentRecordFaults_data() {
    QTest::addColumn<int>("fault");  // of the "d" reply; -1: silent after the presence test
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("seven bytes") << int(Fault::Short) << QStringList{"Error in FICGI data length: 7"};
    QTest::newRow("nine bytes") << int(Fault::Long) << QStringList{"Error in FICGI data length: 9"};
    QTest::newRow("silent") << -1 << QStringList{};
  }
  // A record that did not come shows no readings of 0, but "--".
  void currentRecordFaults() {
    QFETCH(int, fault);
    QFETCH(QStringList, messages);
    Sim& sim = bench->sim;
    sim.maxDrogueCurrent = 12;
    if (fault < 0)
      sim.onCommand(Sim::kAwake, 'i', [](Sim& a) { a.setSilent(true); });
    else
      sim.setFault('d', Fault(fault));
    TestWindow* t = open();
    QVERIFY(t);
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(texts(valueLabels(t)), (QStringList{"--", "--", "--", "--"}));
    QVERIFY(t->MaxDILabel()->isEnabled());
    if (fault < 0) QCOMPARE(sim.received(), QByteArray("\ri") + QByteArray(102, '\r'));
  }

  void noAltimeter_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("model code 4") << 4 << false << true << QStringList{kNotFoundBox};
    QTest::newRow("silent") << 3 << true << true << QStringList{"DiagCode: 02, 0", kNotFoundBox};
    QTest::newRow("no port") << 3 << false << false << QStringList{kNoPort, kNotFoundBox};
  }
  void noAltimeter() {
    QFETCH(int, model);
    QFETCH(bool, silent);
    QFETCH(bool, portOpen);
    QFETCH(QStringList, messages);
    useModel(model);
    if (!portOpen) bench->link().dropPort();
    bench->sim.setSilent(silent);
    QVERIFY(!open());
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received().count('d'), 0);
  }

  // ---- self test and Get Data

  void selfTest_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("voltage");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("pressure");
    QTest::addColumn<QString>("result");
    QTest::newRow("passed") << 3 << 450 << 2150 << 101325 * 32 << "Self test passed!";
    QTest::newRow("pressure") << 2 << 460 << 2350 << 50000 * 32 << "FAIL: 2350 50000 92";
    QTest::newRow("9.2 V on a Wisp") << 1 << 920 << 2150 << 101325 * 32 << "FAIL: 2150 101325 92";
    QTest::newRow("cold") << 3 << 450 << -1001 << 101325 * 32 << "FAIL: -1001 101325 90";
  }
  void selfTest() {
    QFETCH(int, model);
    QFETCH(int, voltage);
    QFETCH(int, temperature);
    QFETCH(int, pressure);
    QFETCH(QString, result);
    useModel(model);
    Sim& sim = bench->sim;
    sim.voltage = quint16(voltage);
    sim.temperature = qint16(temperature);
    sim.pressure = quint32(pressure);
    TestWindow* t = opened();
    // The line says the test runs while its 90 ticks and the reading wait.
    QString during;
    bench->clock.schedule(bench->clock.nowUs() + 1000000, [&] { during = t->SelfTestResult()->text(); });
    const qint64 ticks = bench->ticksOf([&] { t->SelfTestButton()->click(); });
    QCOMPARE(during, QString("Self test in progress..."));
    QCOMPARE(t->SelfTestResult()->text(), result);
    QCOMPARE(sim.received(), QByteArray("\rv\rr"));
    QVERIFY(ticks >= 90 + 87);
    QCOMPARE(bench->alerts.texts, QStringList());
  }

  // A reading that did not come whole is not decoded.
  void selfTestWithoutAReading_data() {
    QTest::addColumn<char>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("voltage") << 'v' << "Error in GVTPV data length: 1";
    QTest::newRow("sensors") << 'r' << "Error in GVTPTP data length: 4";
  }
  void selfTestWithoutAReading() {
    QFETCH(char, command);
    QFETCH(QString, message);
    TestWindow* t = opened();
    bench->sim.setFault(command, Fault::Short);
    t->SelfTestButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{message});
    QCOMPARE(t->SelfTestResult()->text(), QString("FAIL: no reading from the altimeter"));
  }

  void getData_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("farenheit");
    QTest::addColumn<QString>("line");
    QTest::newRow("TR300 in F") << 2 << true
                                << "Temp: 77.00F     Pressure: 29.921\" Hg     Voltage: 9.20 Volts";
    QTest::newRow("TR300 in C") << 2 << false
                                << "Temp: 25.00C     Pressure: 29.921\" Hg     Voltage: 9.20 Volts";
    QTest::newRow("Wisp") << 1 << false << "Temp: 25.00C     Pressure: 29.921\" Hg     Voltage: 4.60 Volts";
  }
  void getData() {
    QFETCH(int, model);
    QFETCH(bool, farenheit);
    QFETCH(QString, line);
    useModel(model);
    Sim& sim = bench->sim;
    sim.voltage = 460;
    sim.temperature = 2500;
    sim.pressure = 101325 * 32;
    TestWindow* t = opened(farenheit);
    t->GetDataButton()->click();
    QCOMPARE(t->DataResult()->text(), line);
    QCOMPARE(sim.received(), QByteArray("\rv\rr"));
    // The next reading that does not come whole leaves the line as it was.
    sim.setFault('r', Fault::Long);
    t->GetDataButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{"Error in GVTPTP data length: 6"});
    QCOMPARE(t->DataResult()->text(), line);
  }

  // ---- test firing

  void testFiring_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("drogue");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("values");  // after the firing
    const QByteArray o = "\ro";
    QTest::newRow("TRQX drogue") << 3 << true << o + char(1) + o + char(2) + "\ri" + kCurrentsAsked
                                 << QStringList{"14 Amps", "Firing Test", "9 Amps", "57"};
    QTest::newRow("TRQX main") << 3 << false << o + char(3) + o + char(4) + "\ri" + kCurrentsAsked
                               << QStringList{"12 Amps", "57", "20 Amps", "Firing Test"};
    QTest::newRow("TR300 drogue") << 2 << true << o + char(1) + o + char(2) + "\ri"
                                  << QStringList{"NA", "Not Supported", "NA", "Not Supported"};
    QTest::newRow("TR300 main") << 2 << false << o + char(3) + o + char(4) + "\ri"
                                << QStringList{"NA", "Not Supported", "NA", "Not Supported"};
  }
  void testFiring() {
    QFETCH(int, model);
    QFETCH(bool, drogue);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, values);
    useModel(model);
    Sim& sim = bench->sim;
    sim.maxDrogueCurrent = 12;
    sim.maxDrogueFlight = 57;
    sim.maxMainCurrent = 9;
    sim.maxMainFlight = 57;
    sim.testDrogueCurrent = 14;
    sim.testMainCurrent = 20;
    TestWindow* t = opened();
    (drogue ? t->FireDrogueButton() : t->FireMainButton())->click();
    QCOMPARE(sim.received(), sent);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(texts(valueLabels(t)), values);
    QVERIFY(!sim.drogueOn && !sim.mainOn);
    // On, then 60 ticks once the on exchange's last 4-tick wait is over, then the off exchange.
    QCOMPARE(sim.firings.size(), 2);
    const qint64 onUs = sim.firings.at(0).us;
    qint64 offWakeUs = -1;
    for (const Sim::Heard& h : sim.heard())
      if (h.byte == '\r' && h.us > onUs && offWakeUs < 0) offWakeUs = h.us;
    const double ticks = ticksBetween(onUs, offWakeUs);
    QVERIFY2(ticks > 63 && ticks <= 64.01, qPrintable(QString::number(ticks)));
    // The output was on from its code to the off code: a wake-up try and "o" later.
    const double on = ticksBetween(onUs, sim.firings.at(1).us);
    QVERIFY2(on > 71 && on <= 72.01, qPrintable(QString::number(on)));
    verifyOneAtATime();
  }

  // The off code could not go out at the first try: it is sent once more.
  void offCodeSentAgain() {
    TestWindow* t = opened();
    Sim& sim = bench->sim;
    // The off exchange's 102 tries go unanswered, the next handshake is answered.
    sim.onCommand(Sim::kAwake, 'o', [](Sim& a) {
      if (a.firings.isEmpty()) a.answerHandshakeFromTry(103);
    });
    t->FireDrogueButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kNotFound});
    QCOMPARE(sim.outputCodes, (QList<int>{1, 2}));
    QVERIFY(!sim.drogueOn);
    QVERIFY(TestWindow::existing());
  }

  // The altimeter stops answering once the output is on: the off code is tried twice, the user
  // is warned that the output may still be on, and the presence test closes the window.
  void offCodeNeverSent() {
    TestWindow* t = opened();
    Sim& sim = bench->sim;
    sim.onCommand(Sim::kAwake, 'o', [](Sim& a) { a.setSilent(true); });
    t->FireMainButton()->click();
    QCOMPARE(bench->alerts.texts,
             (QStringList{kNotFound, kNotFound, kMainMayBeOn, "DiagCode: 02, 0", kNotFoundBox}));
    QCOMPARE(sim.outputCodes, QList<int>{3});
    QVERIFY(sim.mainOn);
    QVERIFY(!TestWindow::existing());
  }

  // Get Data with the cable pulled in one of its two conversations: the reading stops at the
  // one that failed on the lost port, with that one's message alone; the line keeps its text.
  void readingWithTheCableGone_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("heard");
    QTest::newRow("the voltage's wake-up") << 1 << QStringList{kNotFound} << QByteArray("\r");
    QTest::newRow("the voltage's letter")
        << 2 << QStringList{"Error in GVTPV data length: 0"} << QByteArray("\rv");
    QTest::newRow("the sensors' letter")
        << 4 << QStringList{"Error in GVTPTP data length: 0"} << QByteArray("\rv\rr");
  }
  void readingWithTheCableGone() {
    QFETCH(int, byte);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, heard);
    TestWindow* t = opened();
    bench->sim.pullCableAtHostByte(byte, Sim::Pull::AfterItLeft);
    t->GetDataButton()->click();
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(), heard);
    QCOMPARE(t->DataResult()->text(), QString());
    QVERIFY(TestWindow::existing());
  }

  // One firing of the main output with the cable pulled at each of its bytes (the on exchange's
  // wake-up, letter and code, the 60-tick wait, the off exchange's wake-up, letter and code),
  // and on lines where the on code never left the port. The warning shows exactly where the
  // output was left on, or may have been: its code was handed to the port.
  void firingWithTheCableGone_data() {
    QTest::addColumn<Cable>("cable");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("codes");   // the altimeter's output log
    QTest::addColumn<bool>("mayHaveHeard");  // the on code was taken but not seen to leave
    QTest::addColumn<bool>("windowOpen");
    auto at = [](int byte, Sim::Pull how) {
      return Cable([byte, how](SimBench& b) { b.sim.pullCableAtHostByte(byte, how); });
    };
    const auto left = Sim::Pull::AfterItLeft;
    const auto leaving = Sim::Pull::WhileLeaving;
    const QStringList offFailed{kNotFound, kMainMayBeOn};
    const char* names[] = {"on wake-up", "on letter", "on code", "off wake-up", "off letter", "off code"};
    for (int byte = 1; byte <= 6; ++byte) {
      for (auto how : {left, leaving}) {
        const bool afterIt = how == left;
        const QString row =
            QStringLiteral("%1, %2").arg(names[byte - 1], afterIt ? "after it left" : "while it left");
        QStringList messages;
        QList<int> codes;
        bool mayHave = false;
        bool open = true;
        if (byte <= 2) {
          messages = {kNotFound};  // nothing can be on: no off code, no warning
        } else if (byte == 3) {
          messages = offFailed;
          if (afterIt) codes = {3};
          mayHave = !afterIt;
        } else if (byte < 6 || !afterIt) {
          messages = offFailed;
          codes = {3};
        } else {
          // Off and out: the firing is over; the presence test after it finds no port.
          codes = {3, 4};
          messages = {kCantOpen, kNotFoundBox};
          open = false;
        }
        QTest::newRow(qPrintable(row)) << at(byte, how) << messages << codes << mayHave << open;
      }
    }
    QTest::newRow("the 60-tick wait")
        << Cable([](SimBench& b) { b.clock.schedule(b.clock.nowUs() + 500000, [&b] { b.sim.pullCable(); }); })
        << offFailed << QList<int>{3} << false << true;
    // The port not lost: the off code the firing always sends, then the presence test.
    QTest::newRow("silent altimeter") << Cable([](SimBench& b) { b.sim.setSilent(true); })
                                      << QStringList{kNotFound, kNotFound, "DiagCode: 02, 0", kNotFoundBox}
                                      << QList<int>() << false << false;
    QTest::newRow("no port open") << Cable([](SimBench& b) { b.link().dropPort(); })
                                  << QStringList{kNoPort, kNoPort, kNoPort, kNotFoundBox} << QList<int>()
                                  << false << false;
  }
  void firingWithTheCableGone() {
    QFETCH(Cable, cable);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, codes);
    QFETCH(bool, mayHaveHeard);
    QFETCH(bool, windowOpen);
    TestWindow* t = opened();
    cable(*bench);
    t->FireMainButton()->click();
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.outputCodes, codes);
    QCOMPARE(bench->alerts.texts.contains(kMainMayBeOn), bench->sim.mainOn || mayHaveHeard);
    QCOMPARE(bool(TestWindow::existing()), windowOpen);
    QVERIFY(!bench->link().busy());
  }

  // Closing the window while the output is on: the off code still goes, and nothing more.
  void closedDuringTheFiring() {
    TestWindow* t = opened();
    bench->clock.schedule(bench->clock.nowUs() + 500000, [t] { t->CloseButton()->click(); });
    t->FireDrogueButton()->click();
    QVERIFY(!TestWindow::existing());
    QCOMPARE(bench->sim.received(), QByteArray("\ro") + char(1) + "\ro" + char(2));
    QCOMPARE(bench->sim.outputCodes, (QList<int>{1, 2}));
    QCOMPARE(bench->alerts.texts, QStringList());
  }

  // Closing the window while the on exchange still wakes the altimeter: the on code never goes
  // out (the user no longer watches the output), the off code still does. Nothing can be on, so
  // the off code goes once, and an off code that fails brings no warning.
  void closedBeforeTheOutputIsOn_data() {
    QTest::addColumn<bool>("silent");  // the altimeter answers no wake-up at all
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("answered late") << false << QList<int>{4} << QStringList();
    // One off exchange, failing with its own message.
    QTest::newRow("silent") << true << QList<int>() << QStringList{kNotFound};
  }
  void closedBeforeTheOutputIsOn() {
    QFETCH(bool, silent);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, messages);
    TestWindow* t = opened();
    Sim& sim = bench->sim;
    if (silent)
      sim.setSilent(true);
    else
      sim.answerHandshakeFromTry(20);
    bench->clock.schedule(bench->clock.nowUs() + 500000, [t] { t->CloseButton()->click(); });
    t->FireMainButton()->click();
    QVERIFY(!TestWindow::existing());
    QCOMPARE(sim.outputCodes, codes);
    QVERIFY(!sim.mainOn);
    QCOMPARE(bench->alerts.texts, messages);
    QVERIFY(!bench->link().busy());
  }

  // Closing the window while a reading waits ends the reading, quietly.
  void closedDuringAReading() {
    TestWindow* t = opened();
    bench->sim.setSilent(true);
    bench->clock.schedule(bench->clock.nowUs() + 1000000, [t] { t->CloseButton()->click(); });
    const qint64 ticks = bench->ticksOf([t] { t->GetDataButton()->click(); });
    QVERIFY(!TestWindow::existing());
    QCOMPARE(bench->alerts.texts, QStringList());
    QVERIFY(ticks < 70);
    QVERIFY(!bench->link().busy());
  }

  // ---- the voltage watch

  void watchFollowsEachReading() {
    useModel(2);
    Sim& sim = bench->sim;
    sim.voltageReadings = {400, 405, 390, 380, 360, 500};
    TestWindow* t = opened();
    QPushButton* button = t->VoltTestButton();
    button->click();
    QCOMPARE(button->text(), QString("Stop Test"));
    QVERIFY(t->DoVoltTest);
    QCOMPARE(t->OldVolts, 80);
    QCOMPARE(t->VoltTestResult()->text(), QString());
    QStringList lines;
    for (int i = 0; i < 5; ++i) {
      t->Timer1_Action();
      lines << t->VoltTestResult()->text();
    }
    // A drop of exactly 4 tenths halts; the halted watch takes no further reading.
    QCOMPARE(lines, (QStringList{kGood.arg("8.1"), kGood.arg("7.8"), kGood.arg("7.6"), kHalted.arg("7.2"),
                                 kHalted.arg("7.2")}));
    QCOMPARE(button->text(), QString("Volt Test"));
    QVERIFY(!t->DoVoltTest);
    QCOMPARE(sim.voltageReadings, QList<quint16>{500});
    QCOMPARE(sim.received(), QByteArray("\rv").repeated(5));
  }

  void watchHaltsOnARise() {
    useModel(3);
    bench->sim.voltageReadings = {450, 460, 480};
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    t->Timer1_Action();
    t->Timer1_Action();
    QCOMPARE(t->VoltTestResult()->text(), kHalted.arg("9.6"));
    QCOMPARE(t->VoltTestButton()->text(), QString("Volt Test"));
  }

  void stopTest() {
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    t->Timer1_Action();
    t->VoltTestButton()->click();
    QCOMPARE(t->VoltTestResult()->text(), QString("Voltage test stopped."));
    QCOMPARE(t->VoltTestButton()->text(), QString("Volt Test"));
    bench->sim.clearReceived();
    t->Timer1_Action();
    QVERIFY(bench->sim.received().isEmpty());
  }

  // A reading that fails stops the watch after its own one message.
  void failedReadingStopsTheWatch() {
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    t->Timer1()->start();
    bench->sim.setFault('v', Fault::Short);
    QTRY_VERIFY(!t->DoVoltTest);
    QTest::qWait(200);
    QCOMPARE(bench->alerts.texts, QStringList{"Error in GV data length: 1"});
    QCOMPARE(t->VoltTestResult()->text(), QString("Test halted:  no voltage reading from the altimeter."));
    QCOMPARE(t->VoltTestButton()->text(), QString("Volt Test"));
  }

  void failedStartReading() {
    TestWindow* t = opened();
    bench->sim.setSilent(true);
    t->VoltTestButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kNotFound});
    QVERIFY(!t->DoVoltTest);
    QCOMPARE(t->VoltTestButton()->text(), QString("Volt Test"));
    QCOMPARE(t->VoltTestResult()->text(), QString("Test halted:  no voltage reading from the altimeter."));
  }

  // A firing stops the watch; the caption stays, and the next press starts a new watch.
  void firingStopsTheWatch() {
    useModel(2);
    bench->sim.voltageReadings = {450, 451};
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    t->Timer1_Action();
    const QString line = t->VoltTestResult()->text();
    t->FireDrogueButton()->click();
    QVERIFY(!t->DoVoltTest);
    QCOMPARE(t->VoltTestButton()->text(), QString("Stop Test"));
    QCOMPARE(t->VoltTestResult()->text(), line);
    bench->sim.clearReceived();
    t->Timer1_Action();
    QVERIFY(bench->sim.received().isEmpty());
    bench->sim.voltageReadings = {300};
    t->VoltTestButton()->click();
    QVERIFY(t->DoVoltTest);
    QCOMPARE(t->OldVolts, 60);
    QCOMPARE(t->VoltTestButton()->text(), QString("Stop Test"));
  }

  // A firing that ends on a lost port stops the watch as every firing does: after the firing's
  // own messages no reading follows, and no message of one.
  void firingOnALostPortStopsTheWatch() {
    useModel(2);
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    QVERIFY(t->DoVoltTest);
    const QStringList firing{kNotFound, kMainMayBeOn};
    bench->sim.pullCableAtHostByte(3, Sim::Pull::AfterItLeft);  // the on code
    t->FireMainButton()->click();
    QCOMPARE(bench->alerts.texts, firing);
    QVERIFY(!t->DoVoltTest);
    QCOMPARE(t->VoltTestButton()->text(), QString("Stop Test"));
    bench->sim.clearReceived();
    t->Timer1_Action();
    QCOMPARE(bench->alerts.texts, firing);
    QVERIFY(bench->sim.received().isEmpty());
    QVERIFY(TestWindow::existing());
  }

  // A tick starts no reading while another exchange waits, the watch's own previous reading
  // included; nor does a button. The first press during the watch's reading (Get Data) waits
  // for it to end; every press during that Get Data is refused.
  void oneExchangeAtATime() {
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    VirtualClock& clock = bench->clock;
    int tried = 0;
    for (int k = 1; k <= 60; ++k)
      clock.schedule(clock.nowUs() + k * 20000, [t, &tried] {
        t->Timer1_Action();
        t->GetDataButton()->click();
        t->SelfTestButton()->click();
        t->FireMainButton()->click();
        ++tried;
      });
    bench->sim.clearReceived();
    t->Timer1_Action();  // the watch's reading, with ticks falling due while it waits
    t->GetDataButton()->click();
    QCOMPARE(tried, 60);
    QCOMPARE(bench->sim.received(), QByteArray("\rv\rv\rr\rv\rr"));
    verifyOneAtATime();
  }

  // The watch holds the link for most of its time, one reading after another. A test pressed
  // while the watch's own reading waits is not lost: the first such press runs as soon as that
  // reading is over, before the watch takes another; further presses meanwhile are dropped.
  void pressedWhileTheWatchReads_data() {
    QTest::addColumn<bool>("duringStart");  // pressed during the start's reading, not a tick's
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QByteArray>("sent");  // from the watch's reading on
    QTest::addColumn<bool>("watching");    // the watch still on afterwards
    const QByteArray fire = QByteArray("\ro") + char(1) + "\ro" + char(2) + "\ri";
    QTest::newRow("Fire Drogue") << false << QStringList{"FireDrogueButton"} << "\rv" + fire << false;
    QTest::newRow("FireMain") << false << QStringList{"FireMainButton"}
                              << QByteArray("\rv\ro") + char(3) + "\ro" + char(4) + "\ri" << false;
    QTest::newRow("Get Data") << false << QStringList{"GetDataButton"} << QByteArray("\rv\rv\rr") << true;
    QTest::newRow("SelfTest") << false << QStringList{"SelfTestButton"} << QByteArray("\rv\rv\rr") << true;
    QTest::newRow("the first of two")
        << false << QStringList{"FireDrogueButton", "GetDataButton"} << "\rv" + fire << false;
    QTest::newRow("during the start")
        << true << QStringList{"GetDataButton"} << QByteArray("\rv\rv\rr") << true;
  }
  void pressedWhileTheWatchReads() {
    QFETCH(bool, duringStart);
    QFETCH(QStringList, presses);
    QFETCH(QByteArray, sent);
    QFETCH(bool, watching);
    useModel(2);
    TestWindow* t = opened();
    if (!duringStart) {
      t->VoltTestButton()->click();
      bench->sim.clearReceived();
    }
    // 50 ms into the reading: its wake-up try or its "v" is waiting.
    bench->clock.schedule(bench->clock.nowUs() + 50000, [t, presses] {
      for (const QString& name : presses) t->findChild<QPushButton*>(name)->click();
    });
    if (duringStart)
      t->VoltTestButton()->click();
    else
      t->Timer1_Action();
    QCOMPARE(bench->sim.received(), sent);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(t->DoVoltTest, watching);
    QCOMPARE(t->VoltTestButton()->text(), QString("Stop Test"));
    verifyOneAtATime();
  }

  // A press kept for the watch's reading runs the moment that reading has succeeded; when the
  // reading fails, its message is the last thing that happens: the press is dropped, so no
  // output goes on (and no test runs) after a message the user had to dismiss.
  void keptPressFollowsTheReading_data() {
    QTest::addColumn<bool>("duringStart");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("fault");  // 0 answered, 1 no answer, 2 a short reply
    QTest::addColumn<QList<int>>("outputCodes");
    QTest::addColumn<QString>("alert");
    const QString shortReply = "Error in GV data length: 1";
    QTest::newRow("Fire Drogue, answered") << false << "FireDrogueButton" << 0 << QList<int>{1, 2} << "";
    QTest::newRow("FireMain, answered, start") << true << "FireMainButton" << 0 << QList<int>{3, 4} << "";
    QTest::newRow("Fire Drogue, no answer") << false << "FireDrogueButton" << 1 << QList<int>() << kNotFound;
    QTest::newRow("FireMain, short reply") << false << "FireMainButton" << 2 << QList<int>() << shortReply;
    QTest::newRow("FireMain, no answer, start") << true << "FireMainButton" << 1 << QList<int>() << kNotFound;
    QTest::newRow("Fire Drogue, short, start")
        << true << "FireDrogueButton" << 2 << QList<int>() << shortReply;
    QTest::newRow("SelfTest, no answer") << false << "SelfTestButton" << 1 << QList<int>() << kNotFound;
    QTest::newRow("Get Data, short reply") << false << "GetDataButton" << 2 << QList<int>() << shortReply;
  }
  void keptPressFollowsTheReading() {
    QFETCH(bool, duringStart);
    QFETCH(QString, button);
    QFETCH(int, fault);
    QFETCH(QList<int>, outputCodes);
    QFETCH(QString, alert);
    useModel(2);
    Sim& sim = bench->sim;
    TestWindow* t = opened();
    if (!duringStart) t->VoltTestButton()->click();
    sim.clearReceived();
    if (fault == 1) sim.setSilent(true);
    if (fault == 2) sim.setFault('v', Fault::Short);
    const qint64 pressUs = bench->clock.nowUs() + 50000;
    bench->clock.schedule(pressUs, [t, button] { t->findChild<QPushButton*>(button)->click(); });
    if (duringStart)
      t->VoltTestButton()->click();
    else
      t->Timer1_Action();
    QCOMPARE(sim.outputCodes, outputCodes);
    QCOMPARE(bench->alerts.texts, alert.isEmpty() ? QStringList() : QStringList{alert});
    if (fault == 0) {
      // The firing's wake-up follows the reading's 4-tick wait after "v" at once.
      QList<Sim::Heard> heard = sim.heard();
      QCOMPARE(heard.at(1).byte, quint8('v'));
      QCOMPARE(heard.at(2).byte, quint8('\r'));
      QVERIFY(ticksBetween(heard.at(1).us, heard.at(2).us) < 5);
      return;
    }
    // Only the watch's own reading went out, and the watch stopped with its line.
    QCOMPARE(sim.received(), fault == 1 ? QByteArray(102, '\r') : QByteArray("\rv"));
    QVERIFY(!t->DoVoltTest);
    QCOMPARE(t->VoltTestResult()->text(), QString("Test halted:  no voltage reading from the altimeter."));
    // Nor is the press still kept for a later reading.
    sim.setSilent(false);
    sim.clearFaults();
    sim.clearReceived();
    t->VoltTestButton()->click();
    QVERIFY(t->DoVoltTest);
    QCOMPARE(sim.received(), QByteArray("\rv"));
    QCOMPARE(sim.outputCodes, QList<int>());
    verifyOneAtATime();
  }

  void watchOnItsTimer() {
    useModel(3);
    TestWindow* t = opened();
    t->Timer1()->start();
    t->VoltTestButton()->click();
    QTRY_VERIFY(bench->sim.received().count('v') >= 10);
    QCOMPARE(t->VoltTestResult()->text(), kGood.arg("9.0"));
    t->VoltTestButton()->click();
    QCOMPARE(t->VoltTestResult()->text(), QString("Voltage test stopped."));
    verifyOneAtATime();
  }

  void wispHasNoWatch() {
    useModel(1);
    TestWindow* t = opened();
    QVERIFY(!t->VoltTestButton()->isEnabled());
    QVERIFY(!t->FireDrogueButton()->isEnabled());
  }

  // Closing ends the watch; the next window starts afresh.
  void reopenedAfterAWatch() {
    TestWindow* t = opened();
    t->VoltTestButton()->click();
    t->Timer1_Action();
    t->CloseButton()->click();
    QVERIFY(!TestWindow::existing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    t = open();
    QVERIFY(t);
    QVERIFY(!t->DoVoltTest);
    QCOMPARE(t->OldVolts, 0);
    QCOMPARE(t->VoltTestButton()->text(), QString("Volt Test"));
    QCOMPARE(texts({t->SelfTestResult(), t->DataResult(), t->VoltTestResult()}), (QStringList{"", "", ""}));
  }

  // ---- help and keys

  void help() {
    TestWindow* t = opened();
    t->HelpButton()->click();
    t->HelpButton()->click();
    HelpWindow* h = HelpWindow::existing();
    QVERIFY(h && h->isVisible());
    QCOMPARE(h->windowTitle(), QString("Altimeter Test Help"));
    const QString text = h->HelpText()->toPlainText();
    QVERIFY(text.startsWith("SelfTest:  Runs an internal selftest on altimeter and reports results.\n"));
    QCOMPARE(text.count("SelfTest:"), 1);
    QVERIFY(bench->sim.received().isEmpty());
  }

  void escapeDoesNotClose() {
    TestWindow* t = opened();
    QTest::keyClick(t, Qt::Key_Escape);
    QVERIFY(TestWindow::existing());
    QTest::keyClick(t, Qt::Key_Return);
    QVERIFY(!TestWindow::existing());
  }
};

QTEST_MAIN(TestWindowTest)
#include "test_window_test.moc"
