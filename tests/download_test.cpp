// The download of one flight, GetAlt, against the simulated altimeter: what it sends, the
// stages in their order, every failure with its messages in order, and the flight and the main
// window it leaves behind.
#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/Canvas.h"
#include "app/Window1.h"
#include "link/ProgWind.h"
#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/FlightDownload.h"
#include "link/serial/SerialConnection.h"
#include "plot/Inspector.h"
#include "plot/render/RawDataTable.h"
#include "sim/SimBench.h"
#include "support/MainWindowOnSim.h"
#include "support/Messages.h"
#include "support/RecordingSurface.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;
using Sim = SimAltimeter;
constexpr int kSlot = 12;

QByteArray slotByte() { return QByteArray(1, char(kSlot)); }
QByteArray summaryBytes(int model) {
  return "\ra" + slotByte() + (model == 3 ? "\rd" + slotByte() : QByteArray());
}
QByteArray transferBytes(int blocks) { return "\rq" + slotByte() + QByteArray(blocks, 'd') + "e"; }

}  // namespace

// Sets up a failure on the simulator or the main window before the download starts.
using Setup = std::function<void(SimAltimeter&, Window1*)>;
Q_DECLARE_METATYPE(Setup)

class DownloadTest : public QObject, MainWindowOnSim {
  Q_OBJECT
  TestEnvironment env_;

  // The main window with port 0 open, as a selection window leaves it for the download, over
  // a flight downloaded earlier from a model-3 altimeter that ended by power loss.
  void useFlightOf(int model) {
    useModel(model);
    w->DeviceID = model;
    w->SerialNumber = 4321;
    w->FlightNumber = 17;
    w->GotData = true;
    w->NumSamps = 77;
    w->Apogee = 777;
    w->MaxIDrogue = 7;
    w->MaxIMain = 8;
    w->ApogeeText()->setText("PWRLOSS");
    w->PowerLoss = true;
    w->GroundText()->setText("old ground");
    w->NumSampText()->setText("77");
    w->MaxID()->setText("7A");
    w->MaxIM()->setText("8A");
    for (QLabel* l : {w->MaxID(), w->MaxIM(), w->MaxIDLabel(), w->MaxIMLabel()}) l->show();
    w->CommentArea()->setPlainText("old comment");
    w->Document.reading("/tmp/old.zv2");  // as if opened from that file
    w->Document.read();
    bench->sim.flights[kSlot] = Sim::generateFlight({});
    bench->sim.flights[kSlot].drogueCurrent = 3;
  }
  Sim::StoredFlight& flight() { return bench->sim.flights[kSlot]; }

  // The earlier flight is still there, power-loss flag and firing currents included.
  void verifyEarlierFlight() {
    QCOMPARE(w->ApogeeText()->text(), QString("PWRLOSS"));
    QVERIFY(w->PowerLoss);
    QCOMPARE(w->Apogee, 777);
    QCOMPARE(w->MaxIDrogue, 7);
    QCOMPARE(w->MaxID()->text(), QString("7A"));
    QVERIFY(w->MaxID()->isVisibleTo(w) && w->MaxIMLabel()->isVisibleTo(w));
  }
  void verifyHeaderUntouched() {
    QVERIFY(w->GotData);
    QCOMPARE(w->NumSamps, 77);
    QCOMPARE(w->GroundText()->text(), QString("old ground"));
    QCOMPARE(w->CommentArea()->toPlainText(), QString("old comment"));
    QCOMPARE(w->windowTitle(), QString("old.zv2"));
  }

 private slots:
  void init() { useFlightOf(3); }
  void cleanup() {
    bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ProgWind::existing());
  }

  void downloadsAFlight_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Wisp") << 1;
    QTest::newRow("TR300") << 2;
    QTest::newRow("TRQX") << 3;
  }
  void downloadsAFlight() {
    QFETCH(int, model);
    useFlightOf(model);
    const QList<Sim::Sample> samples = flight().samples;
    const int n = int(samples.size());
    w->GetAlt(kSlot);

    QCOMPARE(bench->alerts.texts, QStringList());
    // Each exchange after its own wake-up; the blocks and "e" straight after the header.
    QCOMPARE(bench->sim.received(), summaryBytes(model) + transferBytes(n / 8 + 1));
    QVERIFY(w->GotData);
    QCOMPARE(w->NumSamps, n);
    int drogue = kNotFired, main = kNotFired;
    for (int i = 0; i < n; ++i) {
      QCOMPARE(w->AltData[i], samples[i].altitude);
      QCOMPARE(w->TempData[i], samples[i].temperature);
      QCOMPARE(w->VoltData[i], samples[i].battery + (model == 1 ? 190 : 0));
      if (samples[i].temperature > 10000) drogue = i - 1;
      if (samples[i].temperature < -10000) main = i - 1;
    }
    QVERIFY(drogue != kNotFired && main != kNotFired);
    QCOMPARE(w->DrogueFired, drogue);
    QCOMPARE(w->MainFired, main);
    QCOMPARE(w->Apogee, 1500);
    QCOMPARE(w->Ground, 850);

    // The statistics panel and the model box.
    QCOMPARE(w->ApogeeText()->text(), QString("1500' AGL"));
    QCOMPARE(w->GroundText()->text(), QString("850' MSL"));
    QCOMPARE(w->NumSampText()->text(), QString("600"));
    QCOMPARE(w->MainDepText()->text(), QString(model == 1 ? "N/A" : "500' AGL"));
    QCOMPARE(w->ApgDelText()->text(), QString(model == 1 ? "N/A" : "1 SEC"));
    QCOMPARE(w->ModelText()->text(), QString(QStringList{"Wisp", "TR300", "TRQX"}[model - 1]));
    QCOMPARE(w->SerialNumberText()->text(), QString("4321"));
    QCOMPARE(w->FlightNumText()->text(), QString("17"));
    QVERIFY(w->CommentArea()->toPlainText().isEmpty());
    for (QLabel* l : {w->MaxID(), w->MaxIM(), w->MaxIDLabel(), w->MaxIMLabel()})
      QCOMPARE(l->isVisibleTo(w), model == 3);
    if (model == 3) {
      QCOMPARE(w->MaxIDrogue, 3);
      QCOMPARE(w->MaxIMain, 255);
      QCOMPARE(w->MaxID()->text(), QString("3A"));
      QCOMPARE(w->MaxIM()->text(), QString("--"));
    } else {
      QCOMPARE(w->MaxIDrogue, 7);  // kept from the earlier flight
    }

    // The raw-data table, filled without the window being shown: a row per sample, the
    // firing markers taken off the temperatures.
    QVERIFY(Inspector::existing() && !Inspector::existing()->isVisible());
    const RawDataModel* table = Inspector::existing()->rawData();
    QCOMPARE(table->rowCount(), n);
    QCOMPARE(table->cell(drogue + 1, 0), QString("9.95"));
    QCOMPARE(table->cell(drogue + 1, 2), QString("70.7F"));  // 21.5 C, marked +200
    QCOMPARE(table->cell(n - 1, 3), QString(model == 1 ? "2.80" : "9.0"));

    // The plot is drawn from the new flight.
    RecordingSurface surface(w->Canvas1()->width(), w->Canvas1()->height(), 96);
    {
      QPainter g(&surface);
      w->Canvas1()->render(g);
    }
    QVERIFY(!surface.polylines.empty());

    // A changed document with no file: Save As is offered, Save is not.
    QCOMPARE(w->windowTitle(), QString("Untitled"));
    QCOMPARE(w->CurrentFileName(), QString("Untitled"));
    QVERIFY(w->TheInFile().isEmpty());
    QVERIFY(w->FileChanged());
    w->Event_EnableMenuItems();
    QVERIFY(w->FileSaveAs()->isEnabled());
    QVERIFY(!w->FileSave()->isEnabled());

    // The progress window stays for the caller to close, at the end of its bar.
    QVERIFY(ProgWind::existing());
    QCOMPARE(ProgWind::existing()->ProgBar()->value(), 100);
  }

  // ---- the completion: power-loss cut and derived series

  void powerLossFlight_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("markerAt");  // -1: the flag without an end marker
    QTest::addColumn<int>("numSamps");
    QTest::newRow("model 3") << 3 << 300 << 301;
    QTest::newRow("model 1, marker battery 445") << 1 << 300 << 301;
    QTest::newRow("marker on the first sample") << 2 << 0 << 1;
    // No end marker in reach: the flight keeps the samples received, never more.
    QTest::newRow("no marker") << 3 << -1 << 600;
  }
  void powerLossFlight() {
    QFETCH(int, model);
    QFETCH(int, markerAt);
    QFETCH(int, numSamps);
    useFlightOf(model);
    SimAltimeter::FlightShape shape;
    shape.powerLossAt = markerAt;
    flight() = Sim::generateFlight(shape);
    flight().powerLoss = true;
    w->ApogeeText()->setText("1234' AGL");
    w->GetAlt(kSlot);
    QCOMPARE(bench->alerts.texts, QStringList());
    QVERIFY(w->GotData);
    QCOMPARE(w->ApogeeText()->text(), QString("PWRLOSS"));
    QCOMPARE(w->Apogee, 777);  // not taken from the label
    QCOMPARE(w->NumSamps, numSamps);
    QCOMPARE(w->NumSampText()->text(), QString::number(numSamps));
    // The table is filled after the cut: the end marker is its last row.
    const RawDataModel* table = Inspector::existing()->rawData();
    QCOMPARE(table->rowCount(), numSamps);
    if (markerAt >= 0) QCOMPARE(table->cell(numSamps - 1, 1), QString("-1"));
  }

  // The derived series come from the flight just downloaded, also for a flight too short to
  // derive, which must not show the series of the flight before it.
  void derivedSeries() {
    Sim::StoredFlight climb;
    for (int i = 0; i < 200; ++i) climb.samples << Sim::Sample{10 * i, 2000, 90};
    flight() = climb;
    w->GetAlt(kSlot);
    QCOMPARE(w->NumSamps, 200);
    QCOMPARE(w->Velocity[100], 200.0f);  // 10 ft a sample, 20 samples a second
    QCOMPARE(w->SmoothAlt[100], 1000.0f);

    Sim::StoredFlight hop;
    for (int i = 0; i < 40; ++i) hop.samples << Sim::Sample{i % 7, 2000, 90};
    flight() = hop;
    w->GetAlt(kSlot);
    QCOMPARE(w->NumSamps, 40);
    for (int i = 0; i < 40; ++i) {
      QCOMPARE(w->SmoothAlt[i], float(i % 7));
      QCOMPARE(w->Velocity[i], 0.0f);
    }
  }

  // ---- the summary stage

  void summaryFailures_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("sent");  // empty: the whole download
    QTest::addColumn<bool>("transfer");
    const QByteArray tries(102, '\r');
    QTest::newRow("no port") << 3 << Setup([](Sim&, Window1* w) { w->link()->dropPort(); })
                             << QStringList{kNoPort} << QByteArray("") << false;
    QTest::newRow("first wake-up fails")
        << 2 << Setup([](Sim& s, Window1*) { s.answerHandshakeFromTry(103); }) << QStringList{kNotFound}
        << tries << false;
    // Only the last wake-up of the stage is reported: none when the second one answers.
    QTest::newRow("model 3: first wake-up fails, second answers")
        << 3 << Setup([](Sim& s, Window1*) { s.answerHandshakeFromTry(103); }) << QStringList()
        << tries + "\rd" + slotByte() << false;
    QTest::newRow("model 3: both wake-ups fail") << 3 << Setup([](Sim& s, Window1*) { s.setSilent(true); })
                                                 << QStringList{kNotFound} << tries + tries << false;
    QTest::newRow("apogee of 2 bytes")
        << 1 << Setup([](Sim& s, Window1*) { s.setFault('a', Fault::Short, 1, 1); })
        << QStringList{"Error in GAFI data length: 2"} << summaryBytes(1) << false;
    QTest::newRow("model 3: apogee of 2 bytes, currents still read")
        << 3 << Setup([](Sim& s, Window1*) { s.setFault('a', Fault::Short, 1, 1); })
        << QStringList{"Error in GAFI data length: 2"} << summaryBytes(3) << false;
    QTest::newRow("model 3: second wake-up fails") << 3 << Setup([](Sim& s, Window1*) {
      s.onCommand(Sim::kAwake, 'a', [](Sim& a) { a.answerHandshakeFromTry(103); });
    }) << QStringList{kNotFound} << "\ra" + slotByte() + tries + transferBytes(76)
                                                   << true;
    QTest::newRow("model 3: currents of 7 bytes")
        << 3 << Setup([](Sim& s, Window1*) { s.setFault('d', Fault::Short, 1, 1); })
        << QStringList{"Error in GACUR data length: 7"} << QByteArray() << true;
    QTest::newRow("port gone before the transfer") << 2 << Setup([](Sim& s, Window1* w) {
      s.onCommand(Sim::kAwake, 'a', [w](Sim&) { w->link()->dropPort(); });
    }) << QStringList{kNoPort} << summaryBytes(2) << false;
  }
  void summaryFailures() {
    QFETCH(int, model);
    QFETCH(Setup, setup);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, sent);
    QFETCH(bool, transfer);
    useFlightOf(model);
    setup(bench->sim, w);
    w->GetAlt(kSlot);
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(),
             sent.isEmpty() && transfer ? summaryBytes(model) + transferBytes(76) : sent);
    // The firing currents of a record that did not come stay as they were.
    QCOMPARE(w->MaxIDrogue, 7);
    QCOMPARE(w->MaxID()->text(), QString("7A"));
    if (transfer) {
      QVERIFY(w->GotData);
      QCOMPARE(w->ApogeeText()->text(), QString("1500' AGL"));
      QCOMPARE(w->windowTitle(), QString("Untitled"));
      return;
    }
    // No transfer: no progress window, and the earlier flight stands whole.
    QVERIFY(!ProgWind::existing());
    verifyEarlierFlight();
    verifyHeaderUntouched();
  }

  // ---- the transfer stage

  void transferFailures_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("sent");  // after the summary
    QTest::addColumn<int>("decoded");      // blocks decoded; -1: the header was not accepted
    const QString cut = "Error in GAD data length: 20";
    QTest::newRow("no answer to the transfer's wake-up") << 2 << Setup([](Sim& s, Window1*) {
      s.onCommand(Sim::kAwake, 'a', [](Sim& a) { a.setSilent(true); });
    }) << QStringList{kNotFound} << QByteArray(102, '\r') << -1;
    QTest::newRow("model 1 header of 7 bytes")
        << 1 << Setup([](Sim& s, Window1*) { s.setFault('q', Fault::Long, 3); })
        << QStringList{"Error in GAQ data length: 7", "Data:3", kNotResponding} << "\rq" + slotByte() + "e"
        << -1;
    QTest::newRow("no header at all") << 3 << Setup([](Sim& s, Window1*) { s.setFault('q', Fault::Silent); })
                                      << QStringList{"Error in GAQ data length: 0", "Data:", kNotResponding}
                                      << "\rq" + slotByte() + "e" << -1;
    QTest::newRow("block cut at byte 20")
        << 3 << Setup([](Sim& s, Window1*) { s.setBlockFault(3, Fault::Short, 28); })
        << QStringList{"only got 20 in 1/2 sec", cut, kNotResponding} << "\rq" + slotByte() + "dddde" << 3;
    QTest::newRow("silent after the header")
        << 3 << Setup([](Sim& s, Window1*) { s.setBlockFault(0, Fault::Silent); })
        << QStringList{"only got 0 in 1/2 sec", "Error in GAD data length: 0", kNotResponding}
        << "\rq" + slotByte() + "de" << 0;
    QTest::newRow("cable pulled at block 5")
        << 3 << Setup([](Sim& s, Window1*) { s.setBlockFault(5, Fault::PullCable); })
        << QStringList{"only got 0 in 1/2 sec", "Error in GAD data length: 0", kNotResponding}
        << "\rq" + slotByte() + "dddddd" << 5;  // the end command goes nowhere
  }
  void transferFailures() {
    QFETCH(int, model);
    QFETCH(Setup, setup);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, sent);
    QFETCH(int, decoded);
    useFlightOf(model);
    setup(bench->sim, w);
    const qint64 ticks = bench->ticksOf([this] { w->GetAlt(kSlot); });
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(bench->sim.received(), summaryBytes(model) + sent);
    // The progress window was shown; the completion never ran.
    QVERIFY(ProgWind::existing());
    QVERIFY(w->windowTitle() != "Untitled");
    QVERIFY(!w->FileChanged() || decoded >= 0);
    // A block that does not come whole is given half a second, and no block is retried.
    if (decoded >= 0) QVERIFY2(ticks > 60 && ticks < 100, qPrintable(QString::number(ticks)));
    if (decoded < 0) {
      QCOMPARE(ProgWind::existing()->ProgBar()->value(), 0);
      verifyEarlierFlight();
      verifyHeaderUntouched();
      return;
    }
    // The header was accepted: no flight is loaded any more; its labels, the emptied comment
    // and the blocks decoded before the failure remain, the bar at the last block decoded.
    QVERIFY(!w->GotData);
    QCOMPARE(w->ApogeeText()->text(), QString("1500' AGL"));
    QCOMPARE(w->GroundText()->text(), QString("850' MSL"));
    QCOMPARE(w->NumSampText()->text(), QString("600"));
    QVERIFY(w->CommentArea()->toPlainText().isEmpty());
    const QList<Sim::Sample>& samples = flight().samples;
    for (int i = 0; i < 8 * decoded; ++i) QCOMPARE(w->AltData[i], samples[i].altitude);
    const int bar = ProgWind::existing()->ProgBar()->value();
    QCOMPARE(bar, decoded == 0 ? 0 : int(101.0 * 8 * (decoded - 1) / 592));
    w->Event_EnableMenuItems();
    QVERIFY(!w->FileSaveAs()->isEnabled() && !w->FileSave()->isEnabled());
  }

  // A block of 49 bytes: its wait ends with the 48th byte, the 49th comes after it. However
  // late that surplus shows, the blocks read out of step with it never make a loaded flight.
  void longerBlockNeverLoadsAShiftedFlight() {
    useFlightOf(2);
    bench->sim.setBlockFault(10, Fault::Long, 1);
    w->GetAlt(kSlot);
    QCOMPARE(bench->alerts.texts, (QStringList{"Error in GAD data length: 49", kNotResponding}));
    QVERIFY(bench->sim.received().endsWith("de"));
    QVERIFY(!w->GotData);
    QVERIFY(w->windowTitle() != "Untitled");
    // The blocks up to the long one were stored as they came.
    for (int i = 0; i < 80; ++i) QCOMPARE(w->AltData[i], flight().samples[i].altitude);
  }

  // ---- the header's counts

  void sampleCounts_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("headerCount");
    QTest::addColumn<int>("numSamps");
    QTest::addColumn<int>("blocks");
    QTest::newRow("model 3: 23001 becomes 16000") << 3 << 23001 << 16000 << 2001;
    QTest::newRow("model 3: 23000, the arrays' last element filled") << 3 << 23000 << 23000 << 2876;
    QTest::newRow("model 2: 11001 becomes 8000") << 2 << 11001 << 8000 << 1001;
    QTest::newRow("model 1: 11000 stays") << 1 << 11000 << 11000 << 1376;
    QTest::newRow("0: one block all the same") << 2 << 0 << 0 << 1;
    QTest::newRow("8: no division by zero") << 3 << 8 << 8 << 2;
  }
  void sampleCounts() {
    QFETCH(int, model);
    QFETCH(int, headerCount);
    QFETCH(int, numSamps);
    QFETCH(int, blocks);
    useFlightOf(model);
    Sim::StoredFlight f;
    f.headerCount = headerCount;
    for (int i = 0; i < 23002; ++i) f.samples << Sim::Sample{i % 1000 + 1, 2000, 90};
    bench->sim.flights[kSlot] = f;
    QList<int> progress;
    bench->sim.onCommand(Sim::kTransfer, 'd', [&progress](Sim& s) {
      if (s.blocksSent() != 1) return;  // the window is up once the first block has come
      QObject::connect(ProgWind::existing()->ProgBar(), &QProgressBar::valueChanged,
                       [&progress](int v) { progress << v; });
    });
    w->GetAlt(kSlot);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(int(bench->sim.received().count('d')), blocks + (model == 3 ? 1 : 0));
    QCOMPARE(w->NumSamps, numSamps);
    QCOMPARE(w->NumSampText()->text(), numSamps == 0 ? QString() : QString::number(numSamps));
    if (headerCount == 23000) QCOMPARE(w->AltData[23000], 1);
    // The bar only moves forward, within its range, and ends full.
    QCOMPARE(ProgWind::existing()->ProgBar()->value(), 100);
    for (int i = 0; i < progress.size(); ++i) {
      QVERIFY(progress[i] >= 0 && progress[i] <= 100);
      if (i > 0) QVERIFY(progress[i] >= progress[i - 1]);
    }
  }

  // ---- the world changing under the download

  // The main window destroyed while a block is awaited: the download ends at its next wake,
  // without a message, the end command or any use of the window.
  void mainWindowDestroyedMidTransfer() {
    bench->sim.setBlockFault(2, Fault::Late, 100000);
    bench->sim.onCommand(Sim::kTransfer, 'd', [this](Sim& s) {
      if (s.blocksSent() == 2)
        bench->clock.schedule(bench->clock.nowUs() + 50000, [] { delete Window1::existing(); });
    });
    w->GetAlt(kSlot);
    QVERIFY(!Window1::existing());
    QVERIFY(!ProgWind::existing());
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(bench->sim.received().endsWith("ddd"));
  }

  // While the download runs, no other exchange gets in: a timer's exchange is refused.
  void noOtherExchangeDuringTheDownload() {
    qint32 intruder = -2;
    bench->sim.onCommand(Sim::kTransfer, 'd', [this, &intruder](Sim& s) {
      if (s.blocksSent() == 4)
        bench->clock.schedule(bench->clock.nowUs() + 1000,
                              [this, &intruder] { intruder = w->GetSortieSer(); });
    });
    w->GetAlt(kSlot);
    QCOMPARE(intruder, -1);
    QVERIFY(w->GotData);
    QCOMPARE(bench->sim.received(), summaryBytes(3) + transferBytes(76));
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // The progress window on its own.
  void progressWindow() {
    QWidget parent;
    ProgWind* p = ProgWind::instance(&parent);
    QVERIFY(p->isVisible() && p->isModal());
    QCOMPARE(p->parentWidget(), &parent);
    QCOMPARE(p->windowTitle(), QString("Acquiring..."));
    QCOMPARE(p->size(), QSize(214, 70));
    QCOMPARE(p->minimumSize(), p->maximumSize());
    QVERIFY(!(p->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(p->ProgBar()->geometry(), QRect(20, 25, 167, 20));
    QCOMPARE(p->ProgBar()->value(), 0);
    QCOMPARE(p->ProgBar()->maximum(), 100);
    // Only its caller closes it: Escape does nothing.
    QTest::keyClick(p, Qt::Key_Escape);
    QCOMPARE(ProgWind::existing(), p);
    p->close();
    QVERIFY(!ProgWind::existing());
  }
};

QTEST_MAIN(DownloadTest)
#include "download_test.moc"
