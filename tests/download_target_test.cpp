// The download against a fake main window, with no window at all: what it writes into the
// flight view, in what order, and what a failed transfer leaves alone.
#include <QtTest>
#include <memory>

#include "link/serial/AltimeterLink.h"
#include "link/serial/FlightDownload.h"
#include "sim/SimBench.h"
#include "support/FakeFlightView.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {
using Sim = SimAltimeter;
// Not zero, so that failedTransferWritesNothing() can recognise the slot number in the bytes the
// altimeter received.
constexpr int kSlot = 5;
}  // namespace

// Each test calls useModel() first, then download(), then compares what the fake view recorded.
// The simulated altimeter answers through the real link code, while the view keeps a log of its
// calls in order, which is how the sequence of writes can be checked.
class DownloadTargetTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;
  std::unique_ptr<FakeFlightView> view;

  // Fills the view with an earlier flight's label, comment and file, so a test can tell a value
  // that was replaced from one left alone. The flight must be generated before its drogue current
  // is set, since the assignment replaces the whole flight.
  void useModel(int model) {
    bench = std::make_unique<SimBench>(model);
    bench->sim.flights[kSlot] = Sim::generateFlight({});
    bench->sim.flights[kSlot].drogueCurrent = 3;
    view = std::make_unique<FakeFlightView>();
    view->record.DeviceID = model;
    view->record.SerialNumber = 4321;
    view->record.FlightNumber = 17;
    view->labels[FlightView::Label::Apogee] = "PWRLOSS";  // an earlier flight's
    view->commentText = "old comment";
    view->doc.reading("/tmp/old.zv2");  // the document of an earlier flight
  }
  // run() returns when the transfer has completed, failed or been abandoned, so the checks can
  // follow directly.
  void download() { FlightDownload(&bench->link(), *view).run(kSlot); }

 private slots:
  void cleanup() {
    bench.reset();
    view.reset();
  }

  void writesTheFlightInOrder_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Wisp") << 1;
    QTest::newRow("TRQX") << 3;
  }
  void writesTheFlightInOrder() {
    QFETCH(int, model);
    useModel(model);
    download();
    QCOMPARE(bench->alerts.texts, QStringList());
    // What is written once the header is in, before the samples. Model 1 has no currents or output
    // settings to show, so its list hides the currents and skips both settings. The empty comment
    // replaces "old comment".
    const QStringList header = model == 3
                                   ? QStringList{"label Apogee=1500' AGL",
                                                 "currents 3A --",
                                                 "label MainDep=500' AGL",
                                                 "label ApgDel=1 SEC",
                                                 "label Ground=850' MSL",
                                                 "label NumSamps=600",
                                                 "comment "}
                                   : QStringList{"label Apogee=1500' AGL", "currents hidden",
                                                 "label Ground=850' MSL", "label NumSamps=600", "comment "};
    // Written after the last block. The two output settings come again here for model 3, and this
    // is where model 1 gets its "N/A".
    const QStringList completion = {
        "raw data",
        model == 3 ? "label ApgDel=1 SEC" : "label ApgDel=N/A",
        model == 3 ? "label MainDep=500' AGL" : "label MainDep=N/A",
        model == 3 ? "label Model=TRQX" : "label Model=Wisp",
        "label SerialNumber=4321",
        "label FlightNum=17",
        "title Untitled",
    };
    // The whole log is compared, so an extra, missing or reordered write fails the test.
    QCOMPARE(view->log, QStringList{"progress window"} + header + completion);
    QVERIFY(view->record.GotData);
    QCOMPARE(view->record.NumSamps, 600);
    QCOMPARE(view->record.Apogee, 1500);
    // useModel() gives the simulated flight a drogue current of 3 for either model; on model 1 it
    // must not reach the record.
    QCOMPARE(view->record.MaxIDrogue, model == 3 ? 3 : 0);
    const QList<Sim::Sample>& samples = bench->sim.flights[kSlot].samples;
    // First, middle and last of the 600 samples.
    for (int i : {0, 299, 599}) QCOMPARE(view->record.AltData[i], samples[i].altitude);
    QVERIFY(!view->rawDataFromFile);
    QCOMPARE(view->plotRefreshes, 1);
    // The bar climbs block by block to its end.
    QCOMPARE(view->progress.size(), 600 / 8 + 1);
    QVERIFY(std::is_sorted(view->progress.begin(), view->progress.end()));
    QCOMPARE(view->progress.last(), 100);
    // A changed document with no file.
    QVERIFY(view->doc.FileChanged());
    QVERIFY(view->doc.TheInFile().isEmpty());
    QCOMPARE(view->doc.CurrentFileName(), QString("Untitled"));
  }

  // A header that never comes: the end command, the messages, and nothing written.
  void failedTransferWritesNothing() {
    useModel(3);
    // The altimeter ignores the header request, so the reply has length 0 and the download gives
    // up before asking for a block.
    bench->sim.setFault('q', Sim::Fault::Silent);
    download();
    QCOMPARE(bench->alerts.texts, (QStringList{"Error in GAQ data length: 0", "Data:", kNotResponding}));
    QCOMPARE(view->log, QStringList{"progress window"});
    QVERIFY(!view->record.GotData);
    // The apogee label, comment and file are still the earlier flight's: the view's flight fields
    // are not touched until the header has come.
    QCOMPARE(view->label(FlightView::Label::Apogee), QString("PWRLOSS"));
    QCOMPARE(view->commentText, QString("old comment"));
    QCOMPARE(view->doc.TheInFile(), QString("/tmp/old.zv2"));
    // The request is "q" with the slot byte, followed at once by "e": the end command goes out
    // even after a failure, and no "d" asks for a block.
    QVERIFY(bench->sim.received().endsWith("\rq" + QByteArray(1, char(kSlot)) + "e"));
  }

  // The link's owner going mid-transfer ends the download without another word to the view.
  void ownerGoesMidTransfer() {
    useModel(2);
    // On a block request with four blocks already sent, the host is dropped 1 ms later on the
    // bench's clock. The delay lets this handler return first, so the owner goes while the
    // download is under way.
    bench->sim.onCommand(Sim::kTransfer, 'd', [this](Sim& a) {
      if (a.blocksSent() == 4)
        bench->clock.schedule(bench->clock.nowUs() + 1000, [this] { bench->dropHost(); });
    });
    download();
    // Unlike a silent altimeter, a vanished owner raises no message. "raw data" is the first entry
    // of the completion, so its absence shows that the closing steps did not start.
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(!view->record.GotData);
    QVERIFY(!view->log.contains("raw data"));
    QVERIFY(!view->doc.FileChanged());
  }
};

QTEST_MAIN(DownloadTargetTest)
#include "download_target_test.moc"
