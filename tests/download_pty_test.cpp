// A flight downloaded through the program's real serial port code and real tick clock, with
// the simulated altimeter on a pseudo-terminal: from Data > Acquire through the selection
// window's Start to the flight on screen. Where a private mount namespace can be had, the
// pseudo-terminal is bound over a serial device node the system lists and chosen in the port
// chooser like any adapter; elsewhere the connection opens it by its path.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "app/Window1.h"
#include "link/FlightSelectWindow.h"
#include "link/PortSelectWindow.h"
#include "link/ProgWind.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "sim/SimPty.h"
#include "support/AlertRecorder.h"
#include "support/Messages.h"
#include "support/PrivateSerialNode.h"
#include "support/TestEnvironment.h"

namespace {

bool privateMounts = false;

}  // namespace

class DownloadPtyTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<AlertRecorder> alerts;
  std::unique_ptr<SimAltimeter> sim;
  std::unique_ptr<SimPty> pty;
  std::unique_ptr<BoundSerialNode> node;
  std::unique_ptr<SimPortList> byPath;

  // The main window with the pseudo-terminal open: through the port chooser when it is listed
  // as a system device, else by its path.
  Window1* openPort() {
    if (privateMounts) node = std::make_unique<BoundSerialNode>(pty->slavePath());
    if (!node || !node->bound()) byPath = std::make_unique<SimPortList>(QStringList{pty->slavePath()});
    qInfo("through %s", byPath ? "the path" : "the port chooser");
    Window1* w = SimBench::freshMainWindow(*alerts);
    if (byPath) {
      w->link()->openPort(0);
      return w;
    }
    w->showPortChooser();
    PortSelectWindow* chooser = PortSelectWindow::existing();
    for (QRadioButton* b : chooser->findChildren<QRadioButton*>())
      if (b->text() == node->name()) b->click();
    chooser->PortOK()->click();
    return w;
  }

 private slots:
  void init() {
    alerts = std::make_unique<AlertRecorder>();
    sim = std::make_unique<SimAltimeter>(3);
    sim->flightCount = 20;
    sim->newestSlot = 3;
    SimAltimeter::FlightShape shape;
    shape.samples = 800;
    sim->flights[0] = SimAltimeter::generateFlight(shape);  // flight 17, on BufSel13
    pty = std::make_unique<SimPty>(sim.get());
    QVERIFY(pty->isOpen());
  }
  void cleanup() {
    SimBench::closeWindow();
    node.reset();
    byPath.reset();
    pty.reset();
    sim.reset();
    alerts.reset();
  }

  void downloadFromTheMenu() {
    Window1* w = openPort();
    QVERIFY(w->PortChosen());
    w->Event_EnableMenuItems();
    QVERIFY(w->DataAcquire()->isEnabled());
    w->DataAcquire()->trigger();
    DataWindow16* s = DataWindow16::existing();
    QVERIFY2(s, qPrintable(alerts->texts.join(" / ")));
    QCOMPARE(s->BufSel(13)->text(), QString("17"));
    s->BufSel(13)->click();
    s->StartData()->click();

    QCOMPARE(alerts->texts, QStringList());
    QVERIFY(!DataWindow16::existing());
    QVERIFY(!ProgWind::existing());
    QVERIFY(w->GotData);
    QCOMPARE(w->NumSamps, 800);
    const QList<SimAltimeter::Sample>& samples = sim->flights[0].samples;
    for (int i = 0; i < 800; ++i) QCOMPARE(w->AltData[i], samples[i].altitude);
    QCOMPARE(w->FlightNumText()->text(), QString("17"));
    QCOMPARE(w->ApogeeText()->text(), QString("1500' AGL"));
    QCOMPARE(w->windowTitle(), QString("Untitled"));
    QVERIFY(sim->received().endsWith("\rq" + QByteArray(1, '\0') + QByteArray(101, 'd') + "e"));
  }

  // The adapter pulled in the middle of the transfer: the block that does not come is reported,
  // the download ends with its message, no flight is loaded, and nothing worse happens.
  void cablePulledMidDownload() {
    Window1* w = openPort();
    QVERIFY(w->PortChosen());
    QSignalSpy lost(w->Serial1(), &SerialConnection::lost);
    sim->setBlockFault(40, SimAltimeter::Fault::PullCable);
    w->DeviceID = 3;
    w->GetAlt(0);
    QCOMPARE(alerts->texts,
             (QStringList{"only got 0 in 1/2 sec", "Error in GAD data length: 0", kNotResponding}));
    QVERIFY(!w->GotData);
    QVERIFY(w->windowTitle() != "Untitled");
    QTRY_COMPARE(lost.count(), 1);
  }
};

int main(int argc, char** argv) {
  privateMounts = enterPrivateMountNamespace();
  QApplication app(argc, argv);
  DownloadPtyTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "download_pty_test.moc"
