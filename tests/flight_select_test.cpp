// Data > Acquire and the two flight-selection windows against the simulated altimeter: which
// window opens, what the opening asks and shows, the flight buttons, Start and Cancel. Data >
// Acquire runs on the main window; the selection windows are opened over a link of their own,
// with no main window, and Start's download writes into a fake main window.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

#include "app/WillDelete.h"
#include "link/FlightSelectWindow.h"
#include "link/ProgWind.h"
#include "link/serial/AltimeterLink.h"
#include "sim/SimBench.h"
#include "support/FakeFlightView.h"
#include "support/MainWindowOnSim.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;
using Sim = SimAltimeter;

FlightSelectWindow* openSelection() {
  if (DataWindow16* w = DataWindow16::existing()) return w;
  return DataWindow31::existing();
}

QByteArray repeat(const QByteArray& bytes, int times) {
  QByteArray all;
  for (int i = 0; i < times; ++i) all += bytes;
  return all;
}

}  // namespace

using Setup = std::function<void(SimAltimeter&)>;
Q_DECLARE_METATYPE(Setup)

class FlightSelectTest : public QObject, MainWindowOnSim {
  Q_OBJECT
  TestEnvironment env_;
  // What Start handed over, and the main window its download wrote into.
  QList<FlightSelection::Choice> started;
  std::unique_ptr<FakeFlightView> view;

  // A desk with an altimeter of `model`, and the main window on it when Data > Acquire is
  // what the case is about.
  void useAltimeter(int model, bool withMainWindow = false) {
    if (withMainWindow) {
      useModel(model);
    } else {
      bench.reset();
      bench = std::make_unique<SimBench>(model);
      w = nullptr;
    }
    for (int slot = 0; slot <= 30; ++slot) bench->sim.flights[slot] = Sim::generateFlight({});
    started.clear();
    view = std::make_unique<FakeFlightView>();
  }
  // Opens the window for the model's slot count over the desk's own link, as Data > Acquire
  // does after its presence test. Start records the choice and downloads the flight as the
  // main window does, into the fake one, with a progress window open meanwhile.
  FlightSelectWindow* open(int slotCount) {
    QPointer<QWidget> host = bench->host();
    auto start = [this, host](const FlightSelection::Choice& c) {
      started << c;
      view->record.DeviceID = c.model;
      view->record.FlightNumber = c.flightNumber;
      view->record.SerialNumber = c.serialNumber;
      ProgWind::instance(host.data());
      FlightDownload(&bench->link(), *view).run(c.slot);
    };
    if (slotCount == 16)
      DataWindow16::instance(bench->link(), start, host.data());
    else
      DataWindow31::instance(bench->link(), start, host.data());
    return openSelection();
  }
  // The main window's link is not the window's: its opening talks only through its own.
  void verifyNothingStarted() { QCOMPARE(started.size(), 0); }

 private slots:
  void init() { useAltimeter(3); }
  void cleanup() {
    bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!openSelection());
  }

  // ---- Data > Acquire

  void acquireOpensTheModelsWindow_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("presence");  // the window's own "i" exchanges
    QTest::newRow("Wisp") << 1 << 31 << 1;
    QTest::newRow("TR300") << 2 << 31 << 2;
    QTest::newRow("TRQX") << 3 << 16 << 3;
  }
  void acquireOpensTheModelsWindow() {
    QFETCH(int, model);
    QFETCH(int, slotCount);
    QFETCH(int, presence);
    useAltimeter(model, true);
    QVERIFY(w->_DataAcquire_Action());
    FlightSelectWindow* s = openSelection();
    QVERIFY(s);
    QCOMPARE(s->flightButtons(), slotCount);
    QVERIFY(s->isVisible() && s->isModal());
    QCOMPARE(s->windowTitle(), QString("Select Flight To Download"));
    QCOMPARE(s->size(), QSize(456, slotCount == 16 ? 258 : 298));
    QCOMPARE(bench->alerts.texts, QStringList());
    // Acquire's presence test, the window's, up to five tries of "f" and "g" (here one), then
    // the identification and the serial number.
    QCOMPARE(bench->sim.received(), repeat("\ri", 1 + presence) + "\rf\rg\ri\rs");
    const QString name = QStringList{"Wisp", "TR300", "TRQX"}[model - 1];
    QCOMPARE(s->Model()->text(), name);
    QCOMPARE(s->FWRev()->text(), QString(QStringList{"2.1", "2.5", "3.3"}[model - 1]));
    QCOMPARE(s->SN()->text(), QString::number(1001 * model));
    QCOMPARE(s->TotalFlights()->text(), QString("42"));
    // 42 flights: the newest on the last button, counting down to the first.
    for (int k = 1; k <= slotCount; ++k) {
      QCOMPARE(s->BufSel(k)->text(), QString::number(42 - (slotCount - k)));
      QVERIFY(s->BufSel(k)->isEnabled());
      QVERIFY(!s->BufSel(k)->isChecked());
    }
    QCOMPARE(s->BuffOff, 999);
    // The window belongs to the main window, and Start downloads into it.
    QCOMPARE(s->parentWidget(), w);
    s->BufSel(slotCount)->click();
    s->StartData()->click();
    QCOMPARE(w->FlightNumber, 42);
    QCOMPARE(w->DeviceID, model);
    QCOMPARE(w->SerialNumber, 1001 * model);
    QCOMPARE(w->FlightNumText()->text(), QString("42"));
    QVERIFY(w->GotData);
    QVERIFY(!ProgWind::existing());
    QVERIFY(!openSelection());
  }

  void acquireWithoutAnAltimeter_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("model code 5") << 5 << false << QStringList{kNoAltimeter};
    QTest::newRow("silent") << 3 << true << QStringList{"DiagCode: 02, 0", kNoAltimeter};
  }
  void acquireWithoutAnAltimeter() {
    QFETCH(int, model);
    QFETCH(bool, silent);
    QFETCH(QStringList, messages);
    useAltimeter(model, true);
    bench->sim.setSilent(silent);
    QVERIFY(w->_DataAcquire_Action());
    QCOMPARE(bench->alerts.texts, messages);
    QVERIFY(!openSelection());
  }

  // With unsaved changes the discard confirmation asks first; declined, nothing is sent.
  void acquireAsksBeforeDiscarding_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("declined") << false;
    QTest::newRow("accepted") << true;
  }
  void acquireAsksBeforeDiscarding() {
    QFETCH(bool, answer);
    useAltimeter(3, true);
    w->Document.changed();
    bool asked = false;
    QTimer::singleShot(0, [&] {
      WillDelete* d = WillDelete::existing();
      asked = d != nullptr;
      if (d) (answer ? d->OKButton() : d->CancelButton())->click();
    });
    QCOMPARE(w->_DataAcquire_Action(), answer);
    QVERIFY(asked);
    QCOMPARE(bench->sim.received().isEmpty(), !answer);
    QCOMPARE(openSelection() != nullptr, answer);
  }

  // Data > Acquire chosen while another exchange waits is passed over: no presence test of
  // its own, no message, no window.
  void acquireWhileAnExchangeWaits() {
    useAltimeter(3, true);
    bool result = false;
    bench->clock.scheduleAtTick(2, [&] { result = w->_DataAcquire_Action(); });
    QCOMPARE(w->GetSN(), 3003);
    QVERIFY(result);
    QCOMPARE(bench->sim.received(), QByteArray("\rs"));
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(!openSelection());
  }

  // ---- the opening

  void openingFailures_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("sent");
    const QString noSlot = "Altimeter not found, sorry";
    const QString diag = "DiagCode: 02, 0";
    QTest::newRow("31-slot window, model-3 altimeter")
        << 3 << 31 << Setup() << QStringList{kNotFoundBox} << QByteArray("\ri\ri");
    QTest::newRow("silent") << 3 << 16 << Setup([](Sim& s) { s.setSilent(true); })
                            << QStringList{diag, diag, diag, kNotFoundBox} << QByteArray(3 * 102, '\r');
    QTest::newRow("flight count fails five times")
        << 1 << 31 << Setup([](Sim& s) { s.setFault('f', Fault::Short); })
        << (QStringList() << QStringList(5, "Error in GFSN data length: 1") << noSlot)
        << "\ri" + repeat("\rf\rg", 5);
    QTest::newRow("newest slot 40 five times")
        << 3 << 16 << Setup([](Sim& s) { s.newestSlot = 40; }) << QStringList{noSlot}
        << repeat("\ri", 3) + repeat("\rf\rg", 5);
    QTest::newRow("newest slot 31 five times")
        << 2 << 31 << Setup([](Sim& s) { s.newestSlot = 31; }) << QStringList{noSlot}
        << repeat("\ri", 2) + repeat("\rf\rg", 5);
  }
  void openingFailures() {
    QFETCH(int, model);
    QFETCH(int, slotCount);
    QFETCH(Setup, setup);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, sent);
    useAltimeter(model);
    if (setup) setup(bench->sim);
    QVERIFY(!open(slotCount));  // closed during its opening, never shown
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(), sent);
    verifyNothingStarted();
  }

  // The 16-slot window's presence test accepts every model, asked 1, 2, 3: an altimeter that
  // answers 1 or 2 is let through at the exchange that asks for its code.
  void sixteenSlotWindowAcceptsEveryModel_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Wisp") << 1;
    QTest::newRow("TR300") << 2;
  }
  void sixteenSlotWindowAcceptsEveryModel() {
    QFETCH(int, model);
    useAltimeter(model);
    FlightSelectWindow* s = open(16);
    QVERIFY(s);
    QCOMPARE(bench->sim.received(), repeat("\ri", model) + "\rf\rg\ri\rs");
    s->CancelData()->click();
  }

  // Tries of the flight count and the newest slot: a failed read of either fails the try.
  void openingRetries_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("tries");
    QTest::newRow("flight count fails twice") << Setup([](Sim& s) { s.setFault('f', Fault::Short, 1, 2); })
                                              << QStringList(2, "Error in GFSN data length: 1") << 3;
    // Read as slot 0, a failed newest-slot read would download the wrong flight.
    QTest::newRow("newest slot read fails once")
        << Setup([](Sim& s) { s.setFault('g', Fault::Silent, 1, 1); })
        << QStringList{"Error in GFB data length: 0"} << 2;
    QTest::newRow("newest slot 30 at once") << Setup([](Sim& s) { s.newestSlot = 30; }) << QStringList() << 1;
  }
  void openingRetries() {
    QFETCH(Setup, setup);
    QFETCH(QStringList, messages);
    QFETCH(int, tries);
    bench->sim.newestSlot = 9;
    setup(bench->sim);
    FlightSelectWindow* s = open(16);
    QVERIFY(s && s->isVisible());
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(), repeat("\ri", 3) + repeat("\rf\rg", tries) + "\ri\rs");
    QCOMPARE(s->SortieBuffer, qint32(bench->sim.newestSlot));
    QCOMPARE(s->SortieSerial, 42);
  }

  void identification_data() {
    QTest::addColumn<Setup>("atIdentification");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("deviceId");
    QTest::addColumn<double>("firmRev");
    QTest::newRow("firmware 0x2A") << Setup([](Sim& s) { s.firmware = 0x2A; }) << "TRQX"
                                   << "2.10" << QStringList() << 3 << 3.0;
    QTest::newRow("model code 4") << Setup([](Sim& s) { s.model = 4; }) << "?????"
                                  << "3.3" << QStringList() << 4 << 3.3;
    QTest::newRow("one byte: the firmware byte counts as 0")
        << Setup([](Sim& s) { s.setFault('i', Fault::Short, 1, 1); }) << "TRQX"
        << "0.0" << QStringList{"Error in GDVID data length: 1"} << 3 << 0.0;
  }
  // What the window shows of the identification, and what Start hands over of it.
  void identification() {
    QFETCH(Setup, atIdentification);
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(QStringList, messages);
    QFETCH(int, deviceId);
    QFETCH(double, firmRev);
    // Changed once the presence tests are over: the newest-slot read comes just before.
    bench->sim.onCommand(Sim::kAwake, 'g', [atIdentification](Sim& s) { atIdentification(s); });
    FlightSelectWindow* s = open(16);
    QVERIFY(s);
    QCOMPARE(s->Model()->text(), model);
    QCOMPARE(s->FWRev()->text(), firmware);
    QCOMPARE(bench->alerts.texts, messages);
    verifyNothingStarted();
    bench->sim.model = 3;
    s->BufSel(16)->click();
    s->StartData()->click();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started[0].model, deviceId);
    QCOMPARE(started[0].firmwareRevision, float(firmRev));
    QCOMPARE(started[0].serialNumber, 3003);
  }

  // ---- the cable pulled in the opening

  void cablePulledInTheOpening_data() {
    QTest::addColumn<Setup>("pull");
    QTest::addColumn<int>("heard");  // of the host's bytes from Acquire on
    QTest::addColumn<QStringList>("messages");
    // Data > Acquire's presence test (bytes 1-2), the window's two (3-6), the flight count
    // (7-8), the newest slot (9-10), the identification (11-12) and the serial number (13-14).
    auto atByte = [](int byte, bool left) {
      return Setup([byte, left](Sim& s) {
        s.pullCableAtHostByte(byte, left ? Sim::Pull::AfterItLeft : Sim::Pull::WhileLeaving);
      });
    };
    QTest::newRow("Acquire's presence test: its letter")
        << atByte(2, false) << 1 << QStringList{"DiagCode: 01, 0"};
    QTest::newRow("the window's presence test") << atByte(3, false) << 2 << QStringList{"DiagCode: 02, 0"};
    QTest::newRow("after the presence tests") << atByte(7, false) << 6 << QStringList{kNotFound};
    QTest::newRow("flight count: its letter")
        << atByte(8, true) << 8 << QStringList{"Error in GFSN data length: 0"};
    QTest::newRow("after the flight count") << atByte(9, false) << 8 << QStringList{kNotFound};
    // The slot's reply is in, and the cable goes before its wait is over: nothing of that reply
    // may pass for the identification.
    QTest::newRow("in the newest slot's reply wait") << Setup([this](Sim& s) {
      auto once = std::make_shared<bool>(true);
      s.onCommand(Sim::kAwake, 'g', [this, once](Sim& a) {
        if (std::exchange(*once, false))
          bench->clock.schedule(bench->clock.nowUs() + 10000, [&a] { a.pullCable(); });
      });
    }) << 10 << QStringList{kNotFound};
    QTest::newRow("after the newest slot") << atByte(11, false) << 10 << QStringList{kNotFound};
    QTest::newRow("after the identification") << atByte(13, false) << 12 << QStringList{kNotFound};
  }
  // Once the port is lost within the opening, it stops at that failure: its one message, no
  // further exchange, the window closes without appearing, and the flight record and the panel
  // keep what they held. With the cable back, Acquire shows the altimeter as it is and Start
  // downloads its flight.
  void cablePulledInTheOpening() {
    QFETCH(Setup, pull);
    QFETCH(int, heard);
    QFETCH(QStringList, messages);
    useAltimeter(2, true);
    // A newest slot that, taken for an identification, would name a TRQX.
    bench->sim.newestSlot = 3;
    w->DeviceID = 1;
    w->SerialNumber = 77;
    w->FirmRev = 1.5f;
    w->FlightNumber = 9;
    pull(bench->sim);
    QVERIFY(w->_DataAcquire_Action());
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(), QByteArray("\ri\ri\ri\rf\rg\ri\rs").left(heard));
    QVERIFY(!openSelection());
    QCOMPARE(w->DeviceID, 1);
    QCOMPARE(w->SerialNumber, 77);
    QCOMPARE(w->FirmRev, 1.5f);
    QCOMPARE(w->FlightNumber, 9);
    QVERIFY(!w->GotData);
    QCOMPARE(w->ModelText()->text(), QString());

    bench->clock.advance(3 * VirtualClock::kUsPerSecond);
    bench->ports.names << "ttyUSB0";
    bench->alerts.texts.clear();
    QVERIFY(w->_DataAcquire_Action());
    FlightSelectWindow* s = openSelection();
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->Model()->text(), QString("TR300"));
    QCOMPARE(s->FWRev()->text(), QString("2.5"));
    QCOMPARE(s->SN()->text(), QString("2002"));
    s->BufSel(31)->click();
    s->StartData()->click();
    QCOMPARE(bench->alerts.texts, QStringList());
    QVERIFY(w->GotData);
    QCOMPARE(w->DeviceID, 2);
    QCOMPARE(w->ModelText()->text(), QString("TR300"));
    QCOMPARE(w->SerialNumberText()->text(), QString("2002"));
    QCOMPARE(w->FlightNumText()->text(), QString("42"));
  }

  // Pulled once the window is up: its Start finds the port out, says so once and downloads
  // nothing; with the cable back the next Acquire and Start download the flight.
  void cablePulledBeforeStart() {
    useAltimeter(2, true);
    QVERIFY(w->_DataAcquire_Action());
    FlightSelectWindow* s = openSelection();
    QVERIFY(s);
    bench->sim.pullCable();
    bench->sim.clearReceived();
    s->BufSel(31)->click();
    s->StartData()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kCantOpen});
    QVERIFY(bench->sim.received().isEmpty());
    QVERIFY(!openSelection());
    QVERIFY(!ProgWind::existing());
    QVERIFY(!w->GotData);
    QVERIFY(w->PortChosen());

    bench->ports.names << "ttyUSB0";
    bench->alerts.texts.clear();
    QVERIFY(w->_DataAcquire_Action());
    s = openSelection();
    QVERIFY(s);
    s->BufSel(31)->click();
    s->StartData()->click();
    QCOMPARE(bench->alerts.texts, QStringList());
    QVERIFY(w->GotData);
  }

  void emptyMemory() {
    bench->sim.flightCount = 0;
    bench->sim.newestSlot = 0;
    FlightSelectWindow* s = open(16);
    QVERIFY(s);
    QCOMPARE(s->TotalFlights()->text(), QString("0"));
    for (int k = 1; k <= 16; ++k) {
      QCOMPARE(s->BufSel(k)->text(), QString("Unused"));
      QVERIFY(!s->BufSel(k)->isEnabled());
    }
    bench->sim.clearReceived();
    s->StartData()->click();
    QCOMPARE(bench->alerts.texts, QStringList{"Select a flight button first!"});
    QCOMPARE(openSelection(), s);  // still open
    QVERIFY(bench->sim.received().isEmpty());
    s->CancelData()->click();
    QVERIFY(!openSelection());
    verifyNothingStarted();
  }

  // ---- Start

  void startDownloadsTheChosenFlight_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("flightCount");
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("flight");
    QTest::newRow("16: BufSel13 of 20 at 3") << 3 << 16 << 20 << 3 << 13 << 0 << 17;
    QTest::newRow("16: BufSel12 wraps to 15") << 3 << 16 << 20 << 3 << 12 << 15 << 16;
    QTest::newRow("16: BufSel14 of 3 at 2") << 3 << 16 << 3 << 2 << 14 << 0 << 1;
    QTest::newRow("31: BufSel28 wraps to 30") << 2 << 31 << 40 << 2 << 28 << 30 << 37;
    QTest::newRow("31: BufSel1 of 40 at 2") << 1 << 31 << 40 << 2 << 1 << 3 << 10;
  }
  void startDownloadsTheChosenFlight() {
    QFETCH(int, model);
    QFETCH(int, slotCount);
    QFETCH(int, flightCount);
    QFETCH(int, newest);
    QFETCH(int, button);
    QFETCH(int, slot);
    QFETCH(int, flight);
    useAltimeter(model);
    bench->sim.flightCount = quint16(flightCount);
    bench->sim.newestSlot = quint8(newest);
    FlightSelectWindow* s = open(slotCount);
    QVERIFY(s);
    QCOMPARE(s->BufSel(button)->text(), QString::number(flight));
    s->BufSel(button)->click();
    bench->sim.clearReceived();
    s->StartData()->click();
    QCOMPARE(bench->alerts.texts, QStringList());
    const QByteArray slotByte(1, char(slot));
    QVERIFY(bench->sim.received().startsWith("\ra" + slotByte));
    QVERIFY(bench->sim.received().contains("\rq" + slotByte + "ddd"));
    QCOMPARE(started.size(), 1);
    QCOMPARE(started[0].slot, slot);
    QCOMPARE(started[0].flightNumber, flight);
    QCOMPARE(started[0].model, model);
    QCOMPARE(view->label(FlightView::Label::FlightNum), QString::number(flight));
    QCOMPARE(view->label(FlightView::Label::SerialNumber), QString::number(1001 * model));
    QVERIFY(view->record.GotData);
    // The progress window and the selection window close when the download returns.
    QVERIFY(!ProgWind::existing());
    QVERIFY(!openSelection());
  }

  // A download that fails still closes both windows.
  void failedDownloadClosesBothWindows() {
    FlightSelectWindow* s = open(16);
    s->BufSel(16)->click();
    bench->sim.setFault('q', Fault::Silent);
    s->StartData()->click();
    QCOMPARE(bench->alerts.texts.last(), kNotResponding);
    QVERIFY(!ProgWind::existing());
    QVERIFY(!openSelection());
    QCOMPARE(started.size(), 1);
    QVERIFY(!view->record.GotData);
  }

  // While its download runs, neither Start nor Cancel acts.
  void buttonsWaitForTheDownload() {
    QPointer<FlightSelectWindow> s = open(16);
    s->BufSel(16)->click();
    bool stillOpen = false;
    bench->sim.onCommand(Sim::kTransfer, 'd', [&](Sim& a) {
      if (a.blocksSent() != 3) return;
      s->CancelData()->click();
      s->StartData()->click();
      stillOpen = !s.isNull() && s->isVisible();
    });
    bench->sim.clearReceived();
    s->StartData()->click();
    QVERIFY(stillOpen);
    QCOMPARE(int(bench->sim.received().count('a')), 1);
    QCOMPARE(started.size(), 1);
    QVERIFY(view->record.GotData);
    QVERIFY(!openSelection());
  }

  void cancelChangesNothing() {
    FlightSelectWindow* s = open(16);
    s->BufSel(5)->click();
    bench->sim.clearReceived();
    s->CancelData()->click();
    QVERIFY(!openSelection());
    QVERIFY(bench->sim.received().isEmpty());
    verifyNothingStarted();
  }

  // The main window (with the link) going while the opening's exchanges wait: the window
  // closes itself and nothing more is sent or said.
  void mainWindowGoesDuringTheOpening() {
    bench->host();
    bench->sim.onCommand(Sim::kAwake, 'f', [this](Sim&) {
      bench->clock.schedule(bench->clock.nowUs() + 1000, [this] { bench->dropHost(); });
    });
    QVERIFY(!open(16));
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(bench->sim.received().endsWith("\rf"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!openSelection());
    verifyNothingStarted();
  }

  // The main window going while the download started by Start waits: the selection and
  // progress windows go with it, and Start returns without touching either.
  void mainWindowGoesDuringTheDownload() {
    FlightSelectWindow* s = open(16);
    s->BufSel(16)->click();
    bench->sim.onCommand(Sim::kTransfer, 'd', [this](Sim& a) {
      if (a.blocksSent() == 5)
        bench->clock.schedule(bench->clock.nowUs() + 1000, [this] { bench->dropHost(); });
    });
    s->StartData()->click();
    QVERIFY(!openSelection());
    QVERIFY(!ProgWind::existing());
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(bench->sim.received().endsWith("dddddd"));
    QVERIFY(!view->record.GotData);
  }

  // ---- layout

  void layout_data() {
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("16 Cancel") << 16 << "CancelData" << QRect(264, 216, 80, 22) << "Cancel";
    QTest::newRow("16 Start") << 16 << "StartData" << QRect(356, 216, 80, 22) << "Start";
    QTest::newRow("16 BufSel1") << 16 << "BufSel1" << QRect(20, 14, 59, 15) << "Unused";
    QTest::newRow("16 BufSel8") << 16 << "BufSel8" << QRect(20, 140, 86, 15) << "Unused";
    QTest::newRow("16 BufSel9") << 16 << "BufSel9" << QRect(201, 14, 86, 15) << "Unused";
    QTest::newRow("16 BufSel16") << 16 << "BufSel16" << QRect(201, 140, 86, 15) << "Unused";
    QTest::newRow("16 Newest") << 16 << "Label5" << QRect(290, 140, 74, 16) << "Newest Flight";
    QTest::newRow("16 Model") << 16 << "Model" << QRect(72, 176, 75, 20) << "";
    QTest::newRow("16 Total caption")
        << 16 << "Label3" << QRect(24, 210, 113, 16) << "Total Flights to Date:";
    QTest::newRow("16 Total") << 16 << "TotalFlights" << QRect(142, 208, 75, 20) << "";
    QTest::newRow("31 Start") << 31 << "StartData" << QRect(356, 256, 80, 22) << "Start";
    QTest::newRow("31 BufSel11") << 31 << "BufSel11" << QRect(20, 174, 86, 15) << "Unused";
    QTest::newRow("31 BufSel12") << 31 << "BufSel12" << QRect(151, 30, 86, 15) << "Unused";
    QTest::newRow("31 BufSel30") << 31 << "BufSel30" << QRect(272, 158, 86, 15) << "Unused";
    QTest::newRow("31 BufSel31") << 31 << "BufSel31" << QRect(272, 174, 58, 15) << "Unused";
    QTest::newRow("31 Oldest") << 31 << "Label4" << QRect(85, 14, 74, 16) << "Oldest Flight";
    QTest::newRow("31 Newest") << 31 << "Label5" << QRect(342, 174, 74, 16) << "Newest Flight";
    QTest::newRow("31 Firmware") << 31 << "Label6" << QRect(159, 218, 54, 16) << "Firmware:";
    QTest::newRow("31 Serial") << 31 << "SN" << QRect(323, 216, 75, 20) << "";
    QTest::newRow("31 Total") << 31 << "TotalFlights" << QRect(144, 248, 75, 20) << "";
  }
  // The design values, as a window opens over an altimeter with no flights.
  void layout() {
    QFETCH(int, slotCount);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    useAltimeter(slotCount == 16 ? 3 : 1);
    bench->sim.flightCount = 0;
    FlightSelectWindow* s = open(slotCount);
    QWidget* c = s->findChild<QWidget*>(control);
    QVERIFY(c);
    QCOMPARE(c->geometry(), geometry);
    if (auto* b = qobject_cast<QAbstractButton*>(c)) QCOMPARE(b->text(), text);
    if (auto* l = qobject_cast<QLabel*>(c); l && !text.isEmpty()) QCOMPARE(l->text(), text);
    QVERIFY(!s->Label4()->isEnabled() && s->Label4()->font().italic());
    QVERIFY(s->StartData()->isDefault());
    s->CancelData()->click();
  }

  // Focus runs Cancel, Start, then the flight buttons; on the 31-slot window the right column
  // from its bottom up, its last button coming last.
  void focusOrder() {
    useAltimeter(1);
    FlightSelectWindow* s = open(31);
    QCOMPARE(s->CancelData()->nextInFocusChain(), s->StartData());
    QCOMPARE(s->StartData()->nextInFocusChain(), s->BufSel(1));
    QCOMPARE(s->BufSel(21)->nextInFocusChain(), s->BufSel(30));
    QCOMPARE(s->BufSel(23)->nextInFocusChain(), s->BufSel(22));
    QCOMPARE(s->BufSel(22)->nextInFocusChain(), s->BufSel(31));
    s->CancelData()->click();
  }
};

QTEST_MAIN(FlightSelectTest)
#include "flight_select_test.moc"
