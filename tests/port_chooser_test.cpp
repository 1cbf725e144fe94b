// The serial port chooser: what it shows of the system's ports, what OK does to the port state,
// and its window, opened on a link of its own with no main window (but for Altimeter >
// CommPort).
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "app/Window1.h"
#include "app/render/Fonts.h"
#include "link/PortSelectWindow.h"
#include "link/logic/PortChooser.h"
#include "link/logic/PortOwner.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

const QString kNotPresent = QStringLiteral("Not Present");
const QString kSelectFirst = QStringLiteral("Please select a port from the list first!");
const QString kNoPorts = QStringLiteral(
    "No Ports were available, so no port is selected.  Please check your cables and make sure the USB driver "
    "is installed properly.");

QStringList portNames(int n) {
  QStringList names;
  for (int i = 0; i < n; ++i) names << QStringLiteral("ttyUSB%1").arg(i);
  return names;
}

// The port state as plain values, for the chooser's decisions: an open succeeds as told, and
// each request changes the state as the link's does.
struct PortValues : PortOwner {
  PortValues(bool chosen, qint32 index) : chosen(chosen), index(index) {}
  bool portChosen() const override { return chosen; }
  qint32 serPort() const override { return index; }
  bool openPort(int i) override {
    opened << i;
    chosen = opens;
    if (opens) index = i;
    return opens;
  }
  void dropPort() override { chosen = false; }
  void forgetPort() override {
    chosen = false;
    index = -1;
  }

  bool chosen;
  qint32 index;
  bool opens = true;
  QList<int> opened;
};

}  // namespace

class PortChooserTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;
  // What the main window hands the chooser: its link, which holds the port state over a
  // connection, and the writing of the preferences file (counted here).
  std::unique_ptr<QObject> owner;
  AltimeterLink* link = nullptr;
  SerialConnection* connection = nullptr;
  int prefsWritten = 0;

  // A link with no port chosen, over a connection to this bench's ports.
  void makeLink() {
    owner = std::make_unique<QObject>();
    link = new AltimeterLink(owner.get());
    connection = new SerialConnection(owner.get());
    link->setConnection(connection);
  }
  void openPort(int index) { link->openPort(index); }
  void showChooser() {
    PortSelectWindow* c = PortSelectWindow::instance(
        *link, [this] { ++prefsWritten; }, nullptr);
    c->show();
  }

  void usePorts(const QStringList& names) {
    owner.reset();
    bench.reset();
    bench = std::make_unique<SimBench>(3, names);
    makeLink();
  }
  PortSelectWindow* chooser() { return PortSelectWindow::existing(); }
  QRadioButton* button(int k) {
    return chooser()->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(k));
  }

 private slots:
  void init() {
    bench = std::make_unique<SimBench>(3, portNames(3));
    makeLink();
    prefsWritten = 0;
  }
  void cleanup() {
    if (PortSelectWindow* c = PortSelectWindow::existing()) c->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    owner.reset();
    bench.reset();
  }

  // ---- the chooser's decisions

  void opening_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<int>("serPort");
    QTest::addColumn<int>("enabled");   // buttons 1 to this one show a port
    QTest::addColumn<int>("selected");  // 0-based, -1 for none
    QTest::addColumn<int>("thePort");
    QTest::addColumn<int>("serPortAfter");
    QTest::addColumn<bool>("portChosenAfter");
    QStringList eight = portNames(8);
    QStringList twins = {"ttyS0", "ttyUSB0", "ttyusb0"};
    QTest::newRow("no ports") << QStringList() << false << -1 << 0 << -1 << -1 << -1 << false;
    QTest::newRow("three ports, none open") << portNames(3) << false << -1 << 3 << -1 << -1 << -1 << false;
    QTest::newRow("three ports, second open") << portNames(3) << true << 1 << 3 << 1 << 1 << 1 << true;
    QTest::newRow("SerPort without PortChosen") << portNames(3) << false << 1 << 3 << -1 << -1 << 1 << false;
    QTest::newRow("eight ports, the eighth open") << eight << true << 7 << 6 << -1 << 7 << 7 << true;
    QTest::newRow("the last of equal names, case aside") << twins << true << 1 << 3 << 2 << 2 << 1 << true;
    QTest::newRow("open port past the list") << portNames(2) << true << 4 << 2 << -1 << -1 << -1 << false;
  }
  void opening() {
    QFETCH(QStringList, ports);
    QFETCH(bool, portChosen);
    QFETCH(int, serPort);
    QFETCH(int, enabled);
    QFETCH(int, selected);
    QFETCH(int, thePort);
    QFETCH(int, serPortAfter);
    QFETCH(bool, portChosenAfter);
    SimPortList list(ports);
    PortChooser c;
    PortValues port(portChosen, serPort);
    c.open(port, list);
    const PortChooser::Buttons b = c.scan(list);
    QCOMPARE(c.ThePort, thePort);
    QCOMPARE(port.serPort(), serPortAfter);
    QCOMPARE(port.portChosen(), portChosenAfter);
    QCOMPARE(b.selected, selected);
    for (int k = 0; k < PortChooser::kButtons; ++k) {
      QCOMPARE(b.enabled.at(k), k < enabled);
      QCOMPARE(b.captions.at(k), k < enabled ? ports.at(k) : kNotPresent);
    }
  }

  // Rescan follows the chosen port by its name to its present index, or loses it.
  void rescanFollowsTheName() {
    SimPortList list({"ttyS0", "ttyUSB0", "ttyUSB1"});
    PortChooser c;
    c.choose(3, list);
    QCOMPARE(c.PortName, QStringLiteral("ttyUSB1"));
    list.names.removeAt(1);
    QCOMPARE(c.scan(list).selected, 1);
    QCOMPARE(c.ThePort, 1);
    list.names.removeAt(1);
    QCOMPARE(c.scan(list).selected, -1);
    QCOMPARE(c.ThePort, -1);
    c.choose(6, list);  // a button past the list keeps the name
    QCOMPARE(c.ThePort, 5);
    QCOMPARE(c.PortName, QStringLiteral("ttyUSB1"));
  }

  void ok_data() {
    QTest::addColumn<int>("ports");
    QTest::addColumn<int>("thePort");
    QTest::addColumn<int>("serPort");  // before
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("portChosenAfter");
    QTest::addColumn<int>("serPortAfter");
    QTest::addColumn<bool>("writePrefs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    QTest::newRow("another port") << 3 << 2 << 0 << true << true << 2 << true << "" << true;
    QTest::newRow("the open port again") << 3 << 0 << 0 << true << true << 0 << false << "" << true;
    QTest::newRow("first port chosen") << 3 << 0 << -1 << true << true << 0 << true << "" << true;
    QTest::newRow("fails to open") << 3 << 2 << 0 << false << false << 0 << false << kCantOpen << true;
    QTest::newRow("no choice") << 3 << -1 << 0 << true << true << 0 << false << kSelectFirst << false;
    QTest::newRow("no ports at all") << 0 << -1 << 0 << true << false << 0 << false << kNoPorts << true;
  }
  void ok() {
    QFETCH(int, ports);
    QFETCH(int, thePort);
    QFETCH(int, serPort);
    QFETCH(bool, opens);
    QFETCH(bool, portChosenAfter);
    QFETCH(int, serPortAfter);
    QFETCH(bool, writePrefs);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    SimPortList list(portNames(ports));
    PortChooser c;
    c.ThePort = thePort;
    PortValues port(true, serPort);
    port.opens = opens;
    const PortChooser::OkResult r = c.ok(port, list);
    QCOMPARE(port.opened, thePort >= 0 ? QList<int>{thePort} : QList<int>());
    QCOMPARE(port.portChosen(), portChosenAfter);
    QCOMPARE(port.serPort(), serPortAfter);
    QCOMPARE(r.writePrefs, writePrefs);
    QCOMPARE(r.message, message);
    QCOMPARE(r.closeWindow, closes);
  }

  // After a failed open SerPort still names the old port, so opening it again later does not
  // rewrite the preferences.
  void failedOpenKeepsTheOldIndex() {
    SimPortList list(portNames(3));
    PortChooser c;
    PortValues port(true, 0);
    port.opens = false;
    c.ThePort = 2;
    c.ok(port, list);
    c.ThePort = 0;
    port.opens = true;
    QVERIFY(!c.ok(port, list).writePrefs);
    QVERIFY(port.portChosen());
  }

  // ---- the window

  void designAndControls() {
    openPort(1);
    showChooser();
    PortSelectWindow* c = chooser();
    QVERIFY(c && c->isVisible());
    QCOMPARE(c->windowTitle(), QStringLiteral("Select a Port"));
    QCOMPARE(c->size(), QSize(424, 262));
    QCOMPARE(c->minimumSize(), QSize(64, 64));
    QVERIFY(c->isModal());
    QVERIFY(c->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(c->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(c->windowFlags() & Qt::WindowMaximizeButtonHint));
    for (int k = 1; k <= 6; ++k) {
      QRadioButton* b = button(k);
      QCOMPARE(b->geometry(), QRect(20, 20 + 32 * (k - 1), 200, 20));
      QCOMPARE(b->font(), smallSystemFont());
      QCOMPARE(b->text(), k <= 3 ? QStringLiteral("ttyUSB%1").arg(k - 1) : kNotPresent);
      QCOMPARE(b->isEnabled(), k <= 3);
      QCOMPARE(b->isChecked(), k == 2);
    }
    QCOMPARE(c->RescanButton()->geometry(), QRect(324, 190, 80, 22));
    QCOMPARE(c->PortCancel()->geometry(), QRect(225, 222, 80, 22));
    QCOMPARE(c->PortOK()->geometry(), QRect(324, 222, 80, 22));
    QCOMPARE(c->RescanButton()->text(), QStringLiteral("Rescan"));
    QCOMPARE(c->PortCancel()->text(), QStringLiteral("Cancel"));
    QCOMPARE(c->PortOK()->text(), QStringLiteral("OK"));
    QVERIFY(c->PortOK()->isDefault());
    QVERIFY(!c->PortCancel()->isDefault());
    QWidget* chain[] = {c->RadioButton1(), c->RadioButton2(), c->RadioButton6(),
                        c->RadioButton5(), c->RadioButton4(), c->RadioButton3(),
                        c->PortOK(),       c->PortCancel(),   c->RescanButton()};
    for (size_t i = 1; i < std::size(chain); ++i) QCOMPARE(chain[i - 1]->nextInFocusChain(), chain[i]);
    // One group: choosing a button clears the other.
    c->RadioButton1()->click();
    QVERIFY(!c->RadioButton2()->isChecked());
    QCOMPARE(c->ThePort(), 0);
    QCOMPARE(c->PortName(), QStringLiteral("ttyUSB0"));
  }

  // OK binds, sets the line settings, opens and resets; the connection is closed before it is
  // bound again, so the port already open can be chosen again.
  void okOpensTheChosenPort_data() {
    QTest::addColumn<int>("open");    // the port open before, -1 for none
    QTest::addColumn<int>("choose");  // the button clicked
    QTest::newRow("first choice") << -1 << 3;
    QTest::newRow("another port") << 0 << 2;
    QTest::newRow("the same port again") << 1 << 2;
  }
  void okOpensTheChosenPort() {
    QFETCH(int, open);
    QFETCH(int, choose);
    if (open >= 0) openPort(open);
    const auto& port = static_cast<const SimTransport&>(connection->transport());
    const int settingsBefore = port.lineSettingsApplied;
    showChooser();
    button(choose)->click();
    chooser()->PortOK()->click();
    QVERIFY(!chooser());
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(link->portChosen());
    QCOMPARE(link->serPort(), choose - 1);
    QCOMPARE(connection->openedName(), QStringLiteral("ttyUSB%1").arg(choose - 1));
    QCOMPARE(port.lineSettingsApplied, settingsBefore + 1);
    QVERIFY(connection->isOpen());
    // The preferences are written when the port changed.
    QCOMPARE(prefsWritten, open == choose - 1 ? 0 : 1);
  }

  void okFailures_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("port busy") << "busy" << kCantOpen << false;
    QTest::newRow("port gone since the scan") << "gone" << kCantOpen << false;
    QTest::newRow("nothing chosen") << "none" << kSelectFirst << true;
  }
  void okFailures() {
    QFETCH(QString, how);
    QFETCH(QString, message);
    QFETCH(bool, stillOpen);
    showChooser();
    if (how != "none") button(3)->click();
    if (how == "busy") bench->ports.busy << "ttyUSB2";
    if (how == "gone") bench->ports.names.removeLast();
    chooser()->PortOK()->click();
    QCOMPARE(bench->alerts.texts, QStringList{message});
    QCOMPARE(bool(chooser()), stillOpen);
    QVERIFY(!link->portChosen());
    QCOMPARE(link->serPort(), -1);
    QVERIFY(!connection->isOpen());
    QCOMPARE(prefsWritten, 0);
  }

  // A failed open of another port leaves the old one closed and no port chosen; SerPort keeps
  // the old index.
  void failedOpenDropsTheOldPort() {
    openPort(0);
    bench->ports.busy << "ttyUSB1";
    showChooser();
    button(2)->click();
    chooser()->PortOK()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kCantOpen});
    QVERIFY(!link->portChosen());
    QCOMPARE(link->serPort(), 0);
    QVERIFY(!connection->isOpen());
  }

  void systemWithoutPorts() {
    usePorts({QStringLiteral("ttyUSB0")});
    openPort(0);
    bench->ports.names.clear();  // the open port's adapter went without a trace
    showChooser();
    for (int k = 1; k <= 6; ++k) {
      QCOMPARE(button(k)->text(), kNotPresent);
      QVERIFY(!button(k)->isEnabled());
      QVERIFY(!button(k)->isChecked());
    }
    QVERIFY(!link->portChosen());  // dropped at once on opening
    QCOMPARE(link->serPort(), -1);
    chooser()->PortOK()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kNoPorts});
    QVERIFY(!chooser());
    QVERIFY(!link->portChosen());
  }

  // Cancel, the close box and Escape change nothing; Escape does not even close it.
  void cancelChangesNothing() {
    openPort(1);
    showChooser();
    button(3)->click();
    QTest::keyClick(chooser(), Qt::Key_Escape);
    QVERIFY(chooser() && chooser()->isVisible());
    chooser()->PortCancel()->click();
    QVERIFY(!chooser());
    showChooser();
    button(1)->click();
    chooser()->close();
    QVERIFY(!chooser());
    QVERIFY(link->portChosen());
    QCOMPARE(link->serPort(), 1);
    QCOMPARE(connection->openedName(), QStringLiteral("ttyUSB1"));
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // After the open port's adapter is pulled, Rescan shows what is left and chooses nothing.
  void rescanAfterUnplugging() {
    openPort(2);
    showChooser();
    QVERIFY(button(3)->isChecked());
    bench->sim.pullCable();
    chooser()->RescanButton()->click();
    QCOMPARE(chooser()->ThePort(), -1);
    for (int k = 1; k <= 3; ++k) QVERIFY(!button(k)->isChecked());
    QCOMPARE(button(3)->text(), kNotPresent);
    QVERIFY(!button(3)->isEnabled());
    chooser()->PortOK()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kSelectFirst});
  }
  // A port lost with its cable stays the one chosen, by its name: the chooser opened while it is
  // out shows none chosen and Cancel keeps it; once it is back, wherever the list puts it, the
  // chooser finds it by its name and OK opens it.
  void chooserWhileTheChosenPortIsOut() {
    openPort(2);
    bench->sim.pullCable();
    QCOMPARE(bench->ports.names, QStringList({"ttyUSB0", "ttyUSB1"}));
    showChooser();
    QCOMPARE(chooser()->ThePort(), -1);
    for (int k = 1; k <= 2; ++k) QVERIFY(!button(k)->isChecked());
    chooser()->PortCancel()->click();
    QVERIFY(link->portChosen());
    QCOMPARE(connection->openedName(), QStringLiteral("ttyUSB2"));

    bench->ports.names.prepend("ttyUSB2");
    showChooser();
    QCOMPARE(chooser()->ThePort(), 0);
    QVERIFY(button(1)->isChecked());
    chooser()->PortOK()->click();
    QVERIFY(!chooser());
    QVERIFY(link->portChosen());
    QCOMPARE(link->serPort(), 0);
    QVERIFY(connection->isOpen());
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // Altimeter > CommPort shows the one chooser; a closed chooser is built anew.
  void menuShowsTheOneChooser() {
    Window1* w = bench->openWindow(0);
    w->AltimeterCommPort()->trigger();
    PortSelectWindow* first = chooser();
    QVERIFY(first && first->isVisible());
    QVERIFY(w->_AltimeterCommPort_Action());
    QCOMPARE(chooser(), first);
    first->PortCancel()->click();
    QVERIFY(!chooser());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->AltimeterCommPort()->trigger();
    QVERIFY(chooser() && chooser()->isVisible());
    // It works on the main window's connection and port state.
    button(2)->click();
    chooser()->PortOK()->click();
    QVERIFY(w->PortChosen());
    QCOMPARE(w->SerPort(), 1);
    QCOMPARE(w->Serial1()->openedName(), QStringLiteral("ttyUSB1"));
    bench->sim.serialNumber = 77;
    QCOMPARE(w->GetSN(), 77);
  }
};

QTEST_MAIN(PortChooserTest)
#include "port_chooser_test.moc"
