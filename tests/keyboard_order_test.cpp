// How the keyboard and assistive technology move through the flight-selection windows, and the
// frames the windows are given: a title bar without a close box on the movable modal dialogs
// and on the discard confirmation.
#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/WillDelete.h"
#include "app/Window1.h"
#include "link/FlightSelectWindow.h"
#include "sim/SimBench.h"
#include "support/TestEnvironment.h"

namespace {

FlightSelectWindow* openSelection() {
  if (DataWindow16* w = DataWindow16::existing()) return w;
  return DataWindow31::existing();
}

// The names of the controls that Tab reaches, from the first focus on, until it comes round.
QStringList tabStops(QWidget* window, QWidget* first) {
  first->setFocus(Qt::TabFocusReason);
  QStringList names;
  for (int i = 0; i < 80; ++i) {
    QWidget* now = QApplication::focusWidget();
    if (!now || (i > 0 && now == first)) break;
    names << now->objectName();
    QTest::keyClick(window, Qt::Key_Tab);
  }
  return names;
}

QStringList buttons(std::initializer_list<std::pair<int, int>> runs) {
  QStringList names{"CancelData", "StartData"};
  for (auto [from, to] : runs)
    for (int k = from; from <= to ? k <= to : k >= to; k += from <= to ? 1 : -1)
      names << QStringLiteral("BufSel%1").arg(k);
  return names;
}

}  // namespace

class KeyboardOrderTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;

 private slots:
  void cleanup() {
    bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Every flight button is a Tab stop of its own, after Cancel and Start.
  void everyFlightButtonIsATabStop_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("16 slots") << 3 << buttons({{1, 16}});
    // The right column runs from its bottom up, its last button coming last.
    QTest::newRow("31 slots") << 2 << buttons({{1, 21}, {30, 22}, {31, 31}});
  }
  void everyFlightButtonIsATabStop() {
    QFETCH(int, model);
    QFETCH(QStringList, order);
    bench = std::make_unique<SimBench>(model);
    Window1* w = bench->openWindow();
    bench->sim.flightCount = 100;  // every button stands for a flight
    QVERIFY(w->_DataAcquire_Action());
    FlightSelectWindow* s = openSelection();
    QVERIFY(s && s->isVisible());
    QApplication::setActiveWindow(s);
    QCOMPARE(tabStops(s, s->CancelData()), order);
    // Space on a flight button chooses it; choosing leaves the order as it was.
    s->BufSel(3)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s->BufSel(3), Qt::Key_Space);
    QVERIFY(s->BufSel(3)->isChecked());
    QCOMPARE(s->BuffOff, s->flightButtons() - 3);
    s->BufSel(5)->click();
    QVERIFY(!s->BufSel(3)->isChecked());
    QCOMPARE(tabStops(s, s->CancelData()), order);
    s->CancelData()->click();
  }

  // Assistive technology reads the controls in the order the window made them, which is the
  // order of the window's getters; Tab keeps its own order.
  void controlsReadInGetterOrder_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("controls");
    const QStringList labels{"Label4", "Label5",       "Label1", "Label2", "Label3",
                             "Model",  "TotalFlights", "SN",     "Label6", "FWRev"};
    QTest::newRow("16 slots") << 3 << buttons({{1, 16}}) + labels;
    QTest::newRow("31 slots") << 1 << buttons({{1, 11}, {21, 21}, {12, 20}, {30, 22}, {31, 31}}) + labels;
  }
  void controlsReadInGetterOrder() {
    QFETCH(int, model);
    QFETCH(QStringList, controls);
    bench = std::make_unique<SimBench>(model);
    Window1* w = bench->openWindow();
    bench->sim.flightCount = 100;
    QVERIFY(w->_DataAcquire_Action());
    FlightSelectWindow* s = openSelection();
    QVERIFY(s && s->isVisible());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(s);
    QVERIFY(window);
    QStringList read;
    for (int i = 0; i < window->childCount(); ++i) read << window->child(i)->object()->objectName();
    QCOMPARE(read.size(), model == 3 ? 28 : 43);
    QCOMPARE(read, controls);
    QApplication::setActiveWindow(s);
    QCOMPARE(tabStops(s, s->CancelData()),
             model == 3 ? buttons({{1, 16}}) : buttons({{1, 21}, {30, 22}, {31, 31}}));
    s->CancelData()->click();
  }

  void windowFrames() {
    bench = std::make_unique<SimBench>(3);
    Window1* w = bench->openWindow();
    // The flight-selection window: a movable modal dialog, with a title bar but no close box.
    QVERIFY(w->_DataAcquire_Action());
    FlightSelectWindow* s = openSelection();
    QVERIFY(s);
    const Qt::WindowFlags selection = s->windowFlags();
    QCOMPARE(selection & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(selection.testFlag(Qt::WindowTitleHint));
    QVERIFY(!selection.testFlag(Qt::WindowCloseButtonHint));
    s->CancelData()->click();

    // The discard confirmation: a modal dialog with a title bar and no buttons on it (that it
    // cannot be moved is said to the window manager on X11: will_delete_test).
    Qt::WindowFlags confirmation;
    bool modal = false;
    QTimer::singleShot(0, [&] {
      WillDelete* d = WillDelete::existing();
      QVERIFY(d);
      confirmation = d->windowFlags();
      modal = d->isModal();
      d->CancelButton()->click();
    });
    w->Document.changed();
    QVERIFY(!w->_DataAcquire_Action());
    QVERIFY(modal);
    QCOMPARE(confirmation & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(confirmation.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(confirmation.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
      QVERIFY2(!confirmation.testFlag(hint), qPrintable(QString::number(int(hint), 16)));
    w->Document.reset();
  }
};

QTEST_MAIN(KeyboardOrderTest)
#include "keyboard_order_test.moc"
