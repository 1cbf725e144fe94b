// A cable pulled while the program is idle and plugged back later, as a user at the launch field
// meets it through the main window's menus: the port stays chosen by its name, each action
// pressed while the cable is out says "Can't open selected serial port" once and stops, what
// the user had typed stays pending, and once the cable is back the same action works with no
// message and no port chooser.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "altimeter/SetupWindow.h"
#include "altimeter/SoundWindow.h"
#include "altimeter/TestWindow.h"
#include "app/Window1.h"
#include "link/FlightSelectWindow.h"
#include "link/PortSelectWindow.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Sim = SimAltimeter;

// A row: what the user has on screen before the cable goes, the press, and what the altimeter
// and the windows show after it, with the cable out (`out` false) and back in (`out` true).
struct Row {
  std::function<void(Window1*, Sim&)> prepare;
  std::function<void()> press;
  std::function<void(Window1*, Sim&, bool back)> check;
};

SetupWindow* setup() { return SetupWindow::existing(); }
TestWindow* test() { return TestWindow::existing(); }
SoundWindow* sound() { return SoundWindow::existing(); }

// A menu command as the user gives it: the menu is enabled as it is about to show, then chosen.
void choose(Window1* w, QAction* item) {
  w->Event_EnableMenuItems();
  QVERIFY(item->isEnabled());
  item->trigger();
}

QString setupStatus() { return setup() ? setup()->StatusMsg()->text() : QStringLiteral("(closed)"); }

// The setup window opened from the menu, with launch detect 200 and the main deploy altitudes
// of presets 1 to 3 at 1001 to 1003 typed in.
void setupWithEdits(Window1* w, Sim& sim) {
  for (int i = 1; i <= 9; ++i) sim.apogeeDelay[i] = 0;  // nothing for the update to correct or ask
  choose(w, w->AltimeterSetup());
  QVERIFY(setup());
  setup()->LDTBox()->setText("200");
  for (int i = 1; i <= 3; ++i) setup()->Main1(i)->setText(QString::number(1000 + i));
}

bool editsHeld(const Sim& sim) {
  bool held = sim.settings.at('l') == 200;
  for (int i = 1; i <= 3; ++i) held = held && sim.mainDeploy.at(i) == 1000 + i;
  return held;
}

Row updateAlt() {
  return {setupWithEdits, [] { setup()->UpdateButton()->click(); },
          [](Window1*, Sim& sim, bool back) {
            QCOMPARE(editsHeld(sim), back);
            QCOMPARE(setupStatus(), back ? QString("Updating Complete.")
                                         : QString("Update incomplete: 4 settings not written."));
            QCOMPARE(setup()->LDTChanged, !back);
            for (int i = 1; i <= 3; ++i) QCOMPARE(setup()->MainChanged[i], !back);
          }};
}

}  // namespace

Q_DECLARE_METATYPE(Row)

class ReplugTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;

 private slots:
  void cleanup() {
    for (QWidget* open : std::initializer_list<QWidget*>{sound(), test(), setup(), DataWindow16::existing()})
      if (open) open->close();
    bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void pressedWhileTheCableIsOut_data() {
    QTest::addColumn<Row>("row");
    QTest::addColumn<bool>("duringThePress");  // the cable goes 0.3 s after the press, before any byte
    QTest::addColumn<QByteArray>("heard");     // what the altimeter hears of the press once it is back

    QTest::newRow("Setup: Update Alt") << updateAlt() << false << QByteArray();
    QTest::newRow("Setup: Update Alt, in its first wait") << updateAlt() << true << QByteArray();
    QTest::newRow("Setup: Refresh") << Row{[](Window1* w, Sim& sim) {
                                             choose(w, w->AltimeterSetup());
                                             QVERIFY(setup());
                                             sim.settings['l'] = 250;  // changed since the window read it
                                           },
                                           [] { setup()->RefreshButton()->click(); },
                                           [](Window1*, Sim&, bool back) {
                                             QCOMPARE(setupStatus(),
                                                      back ? QString("Ready to accept changes.")
                                                           : QString("Altimeter not found, check connections "
                                                                     "and power."));
                                             QCOMPARE(setup()->LDTBox()->text(),
                                                      QString(back ? "250" : "300"));
                                           }}
                                    << false << QByteArray();
    // The beeper window keeps the new value it was given, to play once the cable is back.
    QTest::newRow("Beeper: Play New") << Row{[](Window1* w, Sim&) {
                                               choose(w, w->AltimeterSetup());
                                               QVERIFY(setup());
                                               setup()->SoundButton()->click();
                                               QVERIFY(sound());
                                               sound()->LowerButton()->click();
                                             },
                                             [] { sound()->PlayNewButton()->click(); },
                                             [](Window1*, Sim& sim, bool back) {
                                               QVERIFY(sound());
                                               QCOMPARE(sim.playedFrequencies.size(), back ? 1 : 0);
                                               if (back) QCOMPARE(sim.playedFrequencies[0], 500000.0 / 229);
                                               QCOMPARE(int(sim.beepVariable), 228);
                                               QCOMPARE(sound()->NewBeepVariable, 229);
                                             }}
                                      << false << QByteArray();
    QTest::newRow("Test: Fire Drogue")
        << Row{[](Window1* w, Sim&) {
                 choose(w, w->AltimeterTest());
                 QVERIFY(test());
               },
               [] { test()->FireDrogueButton()->click(); },
               [](Window1*, Sim& sim, bool back) {
                 QVERIFY(test());
                 QCOMPARE(sim.outputCodes, back ? QList<int>({1, 2}) : QList<int>());
                 QVERIFY(!sim.drogueOn);
               }}
        << false << QByteArray("\ro") + char(1) + "\ro" + char(2) + "\ri\rd" + char(0);
    QTest::newRow("Test: Get Data") << Row{[](Window1* w, Sim&) {
                                             choose(w, w->AltimeterTest());
                                             QVERIFY(test());
                                           },
                                           [] { test()->GetDataButton()->click(); },
                                           [](Window1*, Sim&, bool back) {
                                             QVERIFY(test());
                                             QCOMPARE(test()->DataResult()->text().isEmpty(), !back);
                                           }}
                                    << false << QByteArray("\rv\rr");
    QTest::newRow("Data > Acquire") << Row{{},
                                           [] {
                                             choose(Window1::existing(), Window1::existing()->DataAcquire());
                                           },
                                           [](Window1*, Sim&, bool back) {
                                             FlightSelectWindow* s = DataWindow16::existing();
                                             QCOMPARE(s != nullptr, back);
                                             if (s) QCOMPARE(s->Model()->text(), QString("TRQX"));
                                           }}
                                    << false << QByteArray("\ri\ri\ri\ri\rf\rg\ri\rs");
  }
  void pressedWhileTheCableIsOut() {
    QFETCH(Row, row);
    QFETCH(bool, duringThePress);
    QFETCH(QByteArray, heard);
    bench = std::make_unique<SimBench>(3);
    Window1* w = bench->openWindow();
    Sim& sim = bench->sim;
    sim.flights[0] = Sim::generateFlight({});
    if (row.prepare) row.prepare(w, sim);
    if (QTest::currentTestFailed()) return;
    bench->alerts.texts.clear();
    sim.clearReceived();

    if (duringThePress)
      bench->clock.schedule(bench->clock.nowUs() + 300000, [&sim] { sim.pullCable(); });
    else
      sim.pullCable();
    row.press();
    QCOMPARE(bench->alerts.texts, QStringList{kCantOpen});
    QCOMPARE(sim.received(), QByteArray());
    row.check(w, sim, false);
    if (QTest::currentTestFailed()) return;
    // Still chosen by its name: the menus that need the port stay enabled.
    QVERIFY(w->PortChosen());
    w->Event_EnableMenuItems();
    for (QAction* a : {w->DataAcquire(), w->AltimeterSetup(), w->AltimeterTest()}) QVERIFY(a->isEnabled());

    bench->clock.advance(3 * VirtualClock::kUsPerSecond);
    bench->ports.names << "ttyUSB0";
    bench->alerts.texts.clear();
    row.press();
    QCOMPARE(bench->alerts.texts, QStringList());
    if (!heard.isEmpty()) QCOMPARE(sim.received(), heard);
    row.check(w, sim, true);
    QVERIFY(!PortSelectWindow::existing());
    QVERIFY(w->PortChosen());
  }
};

QTEST_MAIN(ReplugTest)
#include "replug_test.moc"
