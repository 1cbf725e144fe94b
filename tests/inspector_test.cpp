// The raw-data window and the table the download, the file reader and Data > Inspect fill.
#include "plot/Inspector.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/Window1.h"
#include "plot/render/RawDataTable.h"
#include "support/AlertRecorder.h"
#include "support/FlightFixtures.h"
#include "support/TestEnvironment.h"

// The tests write a flight into the main window's arrays, have refillRawDataTable or the Inspect
// action carry it into the table's model, and read the cells back from there. The main window and
// its flight last through the whole run, while the raw-data window is destroyed after each test. A
// test must therefore set up the flight it needs and cannot count on a table being there.
class InspectorTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder alerts_;  // also takes whatever the main window's open event shows
  Window1* w = nullptr;

  Inspector* inspector() { return Inspector::existing(); }
  // Goes through the window without a check, so it may be called only once a refill, an inspect or
  // a unit change has made one.
  RawDataModel* table() { return Inspector::existing()->rawData(); }
  QStringList row(int r) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << table()->data(table()->index(r, c), Qt::DisplayRole).toString();
    return cells;
  }
  // Asks the first column alone. A cell without a foreground colour gives an invalid QColor, which
  // does not equal red.
  bool isRed(int r) {
    return table()->data(table()->index(r, 0), Qt::ForegroundRole).value<QColor>() == QColor(255, 0, 0);
  }

 private slots:
  void init() {
    w = Window1::instance();
    // The main window is kept between tests, so a unit chosen by the last one would otherwise
    // carry over.
    w->Prefs.Farenheit = false;
  }
  void cleanup() {
    w->closeRawDataWindow();
    // Finishes any deletion still pending, so that the next test starts without a raw-data window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void cleanupTestCase() {
    w->Document.reset();
    w->close();
  }

  void rowsAreFormattedForTheirModelAndUnit_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("alt");
    QTest::addColumn<int>("temp");
    QTest::addColumn<int>("volt");
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("cells");  // sample 20
    auto row = [](const char* tag, int m, int a, int t, int v, bool f, bool file, QStringList cells) {
      QTest::newRow(tag) << m << a << t << v << f << file << cells;
    };
    // Temperatures are recorded in hundredths of a degree C: 2250 is 22.5 C, and 22.5 x 1.8 + 32 =
    // 72.5 F. Sample 20 shows 1.00 because samples are 0.05 s apart.
    row("model 2 in F", 2, 1502, 2250, 84, true, false, {"1.00", "1502", "72.5F", "8.4"});
    row("model 2 in C", 2, 1502, 2250, 84, false, false, {"1.00", "1502", "22.5C", "8.4"});
    // The recorded voltage has no unit of its own. Model 1 counts hundredths, so 445 is 4.45,
    // while the other rows count tenths, so 255 is 25.5.
    row("model 1 power-loss voltage", 1, -1, 2250, 445, false, false, {"1.00", "-1", "22.5C", "4.45"});
    row("model 3 power-loss voltage", 3, 0, 2250, 255, false, false, {"1.00", "", "22.5C", "25.5"});
    row("unknown model takes tenths", 0, 10, 2250, 84, false, false, {"1.00", "10", "22.5C", "8.4"});
    // A firing is marked in a download by moving the temperature 200 degrees: 22250 - 20000 = 2250
    // here, and -17750 + 20000 = 2250 in the next row.
    row("drogue marker removed", 2, 10, 22250, 84, false, false, {"1.00", "10", "22.5C", "8.4"});
    row("main marker removed", 2, 10, -17750, 84, true, false, {"1.00", "10", "72.5F", "8.4"});
    // A flight read from a file carries no markers: its temperatures are shown as they are.
    row("file temperature as it is", 2, 10, 22250, 84, false, true, {"1.00", "10", "222.5C", "8.4"});
  }
  void rowsAreFormattedForTheirModelAndUnit() {
    QFETCH(int, model);
    QFETCH(int, alt);
    QFETCH(int, temp);
    QFETCH(int, volt);
    QFETCH(bool, fahrenheit);
    QFETCH(bool, fromFile);
    QFETCH(QStringList, cells);
    makeFlight(*w, model, 30, 100);
    // Sample 20 is overwritten after makeFlight has set up the flight and before the refill, which
    // copies the arrays into the table.
    w->AltData[20] = alt;
    w->TempData[20] = temp;
    w->VoltData[20] = volt;
    w->Prefs.Farenheit = fahrenheit;
    w->refillRawDataTable(fromFile);
    QVERIFY(inspector() && !inspector()->isVisible());  // filled without being shown
    QCOMPARE(table()->rowCount(), 30);
    QCOMPARE(row(20), cells);
    QCOMPARE(row(0)[0], QStringLiteral(".00"));  // the formatter shows no insignificant digit
  }

  // Every temperature from -50 to 120 C, in both units, from a download and from a file, against
  // rounding half away from zero done on whole numbers: C tenths from hundredths, F tenths from
  // thousandths (hundredths x 18 + 32000).
  void everyTemperatureCellRoundsItsExactValue() {
    // Divides with rounding half up on the magnitude, using whole numbers only; per10th is how
    // many units make a tenth. For 845 hundredths C: (1690 + 10) / 20 = 85, so 8.5. For 64850
    // thousandths F: (129700 + 100) / 200 = 649, so 64.9.
    auto expected = [](qint64 value, qint64 per10th, QChar unit) {
      const qint64 a = value < 0 ? -value : value;
      const qint64 tenths = (2 * a + per10th) / (2 * per10th);
      return QString(value < 0 && tenths ? "-" : "") + QString::number(tenths / 10) + "." +
             QString::number(tenths % 10) + unit;
    };
    for (bool fromFile : {false, true}) {
      // This range lies far from the temperatures shifted by a firing marker, so a download and a
      // file must give the same text.
      for (int h = -5000; h <= 12000; ++h) {
        const RawSample s{0, h, 0};
        RawRowFormat f{2, false, fromFile};
        const QString c = rawDataCell(0, s, f, 2);
        f.fahrenheit = true;
        const QString F = rawDataCell(0, s, f, 2);
        if (c != expected(h, 10, 'C') || F != expected(qint64(h) * 18 + 32000, 100, 'F'))
          QFAIL(qPrintable(QString("%1 hundredths: %2 %3").arg(h).arg(c, F)));
      }
    }
    // The cases a reading at 16 digits got wrong, and their neighbours.
    const std::pair<int, const char*> cases[] = {{845, "8.5C"},     {855, "8.6C"}, {6435, "64.4C"},
                                                 {-1165, "-11.7C"}, {844, "8.4C"}, {-4, "0.0C"}};
    for (const auto& [h, text] : cases)
      QCOMPARE(rawDataCell(0, {0, h, 0}, {2, false, false}, 2), QString(text));
    // 18.25 C is exactly 64.85 F, a tie that has to round up after the conversion.
    QCOMPARE(rawDataCell(0, {0, 1825, 0}, {2, true, false}, 2), QStringLiteral("64.9F"));
  }

  void everyVoltageAndTimeCellIsExact() {
    // The same number is read in both scales: 445 must show 4.45 for model 1 and 44.5 for model 3.
    // Below one volt no zero stands before the point, so 5 shows as .05 and .5.
    for (int v = 0; v <= 2000; ++v) {
      const QString model1 = rawDataCell(0, {0, 0, v}, {1, false, false}, 3);
      const QString tenths = rawDataCell(0, {0, 0, v}, {3, false, false}, 3);
      const QString hundredthsText = (v >= 100 ? QString::number(v / 100) : QString()) + "." +
                                     QString::number(v % 100).rightJustified(2, '0');
      const QString tenthsText =
          (v >= 10 ? QString::number(v / 10) : QString()) + "." + QString::number(v % 10);
      if (model1 != hundredthsText || tenths != tenthsText)
        QFAIL(qPrintable(QString("%1: %2 %3").arg(v).arg(model1, tenths)));
    }
    // The time comes from the row number alone, so an empty sample and format will do: 20001 x
    // 0.05 = 1000.05.
    QCOMPARE(rawDataCell(20001, {}, {}, 0), QStringLiteral("1000.05"));
    QCOMPARE(rawDataCell(7, {}, {}, 0), QStringLiteral(".35"));
  }

  void aRefillReplacesEveryRowAndStaysWithinTheArrays() {
    makeFlight(*w, 2, 500, 1000);
    w->refillRawDataTable(false);
    // Shorter than the first fill, so rows left over from the 500 would show in the count.
    makeFlight(*w, 2, 40, 1000);
    w->refillRawDataTable(false);
    QCOMPARE(table()->rowCount(), 40);
    // The count is held at both ends: above the capacity the table stops at the last sample the
    // arrays have, and a negative count gives no rows.
    w->NumSamps = 40000;  // a count the arrays cannot hold
    w->refillRawDataTable(true);
    QCOMPARE(table()->rowCount(), kSampleCapacity);
    w->NumSamps = -3;
    w->refillRawDataTable(true);
    QCOMPARE(table()->rowCount(), 0);
  }

  // The model keeps its own copy of the samples, so changes to the arrays show only after a
  // refill. The firing indexes differ: firingRowsAreRed moves one without a refill and the colour
  // follows.
  void theRowsKeepTheFlightTheyWereFilledFrom() {
    makeFlight(*w, 2, 100, 1000);
    w->refillRawDataTable(false);
    const QStringList before = row(50);
    w->AltData[50] = 9;  // a later download overwrites the record before it refills the table
    w->TempData[50] = 0;
    QCOMPARE(row(50), before);
  }

  void firingRowsAreRed_data() {
    QTest::addColumn<int>("drogue");
    QTest::addColumn<int>("main");
    QTest::addColumn<QList<int>>("red");
    QTest::newRow("drogue only") << 120 << int(kNotFired) << QList<int>{120};
    QTest::newRow("both") << 120 << 300 << QList<int>{120, 300};
    QTest::newRow("the same sample") << 120 << 120 << QList<int>{120};
    QTest::newRow("neither fired") << int(kNotFired) << int(kNotFired) << QList<int>{};
    // An index of -1 matches no row, so nothing is coloured, not even row 0.
    QTest::newRow("marker on sample 0") << -1 << int(kNotFired) << QList<int>{};
  }
  void firingRowsAreRed() {
    QFETCH(int, drogue);
    QFETCH(int, main);
    QFETCH(QList<int>, red);
    makeFlight(*w, 1, 400, 1000);  // the model does not matter
    w->DrogueFired = drogue;
    w->MainFired = main;
    w->refillRawDataTable(false);
    QList<int> got;
    // Rows are collected from the top down, so the expected lists must be in ascending order, and
    // a sample where both charges fired appears once.
    for (int r = 0; r < table()->rowCount(); ++r)
      if (isRed(r)) got << r;
    QCOMPARE(got, red);
    // The rows are coloured by the firing indexes when they are drawn.
    w->MainFired = 7;
    QVERIFY(isRed(7));
  }

  void redRowsAreDrawnRed() {
    makeFlight(*w, 2, 400, 1000);
    // A row near the top is in view without scrolling, which the picture taken below needs.
    w->DrogueFired = 2;
    w->MainFired = kNotFired;
    w->_DataInspect_Action();
    // The window has to be on screen and laid out before the row rectangles and the grabbed
    // picture mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(inspector()));
    QTableView* view = inspector()->RawDataBox();
    const QImage shot = view->viewport()->grab().toImage();
    // visualRect gives viewport coordinates, the same as in the picture of the viewport at a
    // device pixel ratio of one. Joining the first and last cell covers the whole row.
    const QRect redRow =
        view->visualRect(table()->index(2, 0)).united(view->visualRect(table()->index(2, 3)));
    const QRect plainRow =
        view->visualRect(table()->index(3, 0)).united(view->visualRect(table()->index(3, 3)));
    auto reddish = [&](const QRect& r) {  // the text is smoothed: count the clearly red pixels
      int n = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
      return n;
    };
    // Smoothing leaves few pure red pixels, so a modest number is enough here, while the plain row
    // next to it must have none.
    QVERIFY(reddish(redRow) > 10);
    QCOMPARE(reddish(plainRow), 0);
  }

  void windowDesign() {
    makeFlight(*w, 2, 20, 100);
    w->_DataInspect_Action();
    Inspector* i = inspector();
    QCOMPARE(i->windowTitle(), QStringLiteral("Raw Data"));
    QCOMPARE(i->size(), QSize(308, 481));
    QVERIFY(!(i->windowFlags() & Qt::WindowCloseButtonHint));
    // The table and the buttons keep a margin of 11 on both sides: 11 + 286 and 217 + 80 both end
    // at 297 in a window 308 wide.
    QCOMPARE(i->RawDataBox()->geometry(), QRect(11, 14, 286, 409));
    QCOMPARE(i->InspectorClose()->geometry(), QRect(217, 441, 80, 22));
    QCOMPARE(i->CopyButton()->geometry(), QRect(114, 441, 80, 22));
    QCOMPARE(i->SelectAllButton()->geometry(), QRect(11, 441, 80, 22));
    QCOMPARE(i->InspectorClose()->text(), QStringLiteral("Close"));
    QCOMPARE(i->SelectAllButton()->text(), QStringLiteral("Select All"));
    QStringList headings;
    for (int c = 0; c < 4; ++c)
      headings << table()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(headings, (QStringList{"Time", "Altitude", "Temp.", "Voltage"}));
    QCOMPARE(i->RawDataBox()->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(!i->RawDataBox()->horizontalHeader()->sectionsClickable());
    QCOMPARE(i->RawDataBox()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
  }

  void inspectRefillsOnlyFlightsOfMoreThanTenSamples() {
    makeFlight(*w, 2, 30, 100);
    w->refillRawDataTable(false);
    // Ten samples is the last count that does not refill. The action still returns true and shows
    // the window with the old 30 rows, and eleven samples replace them.
    makeFlight(*w, 2, 10, 100);
    QVERIFY(w->_DataInspect_Action());
    QVERIFY(inspector()->isVisible());
    QCOMPARE(table()->rowCount(), 30);  // ten samples: the rows of the last fill stay
    makeFlight(*w, 2, 11, 100);
    w->_DataInspect_Action();
    QCOMPARE(table()->rowCount(), 11);
  }

  void closeOnlyHidesAndReturnPressesIt() {
    makeFlight(*w, 2, 50, 100);
    w->_DataInspect_Action();
    Inspector* i = inspector();
    i->RawDataBox()->selectRow(4);
    i->InspectorClose()->click();
    QVERIFY(!i->isVisible());
    QCOMPARE(Inspector::existing(), i);
    // With no refill, the 50 rows and the selected row 4 can only have survived in the hidden
    // window, so closing it by the button keeps its state.
    makeFlight(*w, 2, 5, 100);  // too short to refill
    w->_DataInspect_Action();
    QCOMPARE(table()->rowCount(), 50);
    QVERIFY(i->RawDataBox()->selectionModel()->isRowSelected(4, QModelIndex()));
    QTest::keyClick(i->RawDataBox(), Qt::Key_Escape);
    QVERIFY(i->isVisible());  // there is no cancel button
    // The key goes to the table, which has the focus in normal use, and must still reach the Close
    // button from there.
    QTest::keyClick(i->RawDataBox(), Qt::Key_Return);
    QVERIFY(!i->isVisible());
  }

  void copyPutsTheSelectedRowsOnTheClipboard() {
    AlertRecorder& alerts = alerts_;
    // The recorder also holds what the main window showed on opening, so it is emptied before
    // alerts are counted.
    alerts.texts.clear();
    makeFlight(*w, 2, 50, 100);
    w->_DataInspect_Action();
    Inspector* i = inspector();
    QClipboard* clip = QGuiApplication::clipboard();
    // The expected form of a copied row: its cells joined by tabs and a line break after it, the
    // last row included.
    auto line = [&](int r) { return row(r).join(QLatin1Char('\t')) + QLatin1Char('\n'); };

    // Row 2 is selected before row 0, so a copy in the order of selection would fail the
    // comparison below.
    i->RawDataBox()->selectionModel()->select(table()->index(2, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    i->RawDataBox()->selectionModel()->select(table()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    i->CopyButton()->click();
    QCOMPARE(clip->text(), line(0) + line(2));  // in row order, row 1 left out
    QVERIFY(alerts.texts.isEmpty());

    i->SelectAllButton()->click();
    i->CopyButton()->click();
    QString all;
    for (int r = 0; r < 50; ++r) all += line(r);
    QCOMPARE(clip->text(), all);

    // A known text shows whether a copy with nothing selected leaves the clipboard alone.
    clip->setText(QStringLiteral("kept"));
    i->RawDataBox()->clearSelection();
    i->CopyButton()->click();
    QCOMPARE(alerts.texts, QStringList{QStringLiteral("No lines selected!")});
    QCOMPARE(clip->text(), QStringLiteral("kept"));

    table()->clear();
    i->SelectAllButton()->click();  // an empty table: only the focus changes
    i->CopyButton()->click();
    QCOMPARE(alerts.texts.size(), 2);
    QCOMPARE(clip->text(), QStringLiteral("kept"));
  }

  void unitChangesAreWorkedOutFromTheRecordedTemperatures() {
    makeFlight(*w, 2, 20, 100);
    // The value is chosen to expose conversion from the shown text: the rounded 22.6 C would come
    // back as 72.68, shown as 72.7F, whereas the recorded 22.55 C gives 72.6F.
    w->TempData[3] = 2255;  // 22.55 C, 72.59 F
    w->Prefs.Farenheit = true;
    w->refillRawDataTable(false);
    QCOMPARE(row(3)[2], QStringLiteral("72.6F"));
    w->Prefs.Farenheit = false;
    w->updateRawDataTemps();
    QCOMPARE(row(3)[2], QStringLiteral("22.6C"));
    w->Prefs.Farenheit = true;
    w->updateRawDataTemps();
    QCOMPARE(row(3)[2], QStringLiteral("72.6F"));  // back and forth changes nothing
    QCOMPARE(row(3)[1], QStringLiteral("50"));     // only the temperature column changes
    w->updateRawDataTemps();                       // the unit unchanged: nothing to do
    QCOMPARE(row(3)[2], QStringLiteral("72.6F"));
    // A table filled from a file converts its plain temperatures alike.
    w->TempData[3] = 22250;
    // updateRawDataTemps is not told where the rows came from, so the table has to remember it
    // from the fill. Taken for a download, 22250 would lose its 200 degrees and show 22.5C.
    w->refillRawDataTable(true);
    w->Prefs.Farenheit = false;
    w->updateRawDataTemps();
    QCOMPARE(row(3)[2], QStringLiteral("222.5C"));
  }

  // Relies on cleanup having destroyed the last test's window. A unit change makes a window if
  // there is none, but neither shows it nor fills it.
  void unitChangeWithoutAWindowLeavesAnEmptyHiddenOne() {
    QVERIFY(!Inspector::existing());
    w->updateRawDataTemps();
    QVERIFY(inspector());
    QVERIFY(!inspector()->isVisible());
    QCOMPARE(table()->rowCount(), 0);
  }

  void closingWithTheMainWindowCreatesNothing() {
    QVERIFY(!Inspector::existing());
    w->closeRawDataWindow();
    QVERIFY(!Inspector::existing());
    makeFlight(*w, 2, 20, 100);
    w->_DataInspect_Action();
    // Unlike the Close button, which hides the window, this gets rid of it, and existing() must
    // give null at once, before any pending deletes are sent.
    w->closeRawDataWindow();
    QVERIFY(!Inspector::existing());
    // A later reference makes a new, empty window.
    w->updateRawDataTemps();
    QCOMPARE(table()->rowCount(), 0);
  }
};

QTEST_MAIN(InspectorTest)
#include "inspector_test.moc"
