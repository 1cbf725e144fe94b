// The Preferences window: its layout, its opening from the choices it is handed, and OK, on its
// own and from the main window's Edit > Preferences.
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/Canvas.h"
#include "app/Window1.h"
#include "app/render/Fonts.h"
#include "files/Preferences.h"
#include "support/AlertRecorder.h"
#include "support/TestEnvironment.h"

// Tests reach the window in two ways. open() hands it choices and a callback that fills accepted,
// while openFromMenu() goes through a main window, whose own Prefs are then checked. The window is
// a single instance, so cleanup() must get rid of it before the next test or data row.
class PreferencesWindowTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder openEventMessages_;  // whatever a new main window's open event says
  // Set by the tests that need a main window. cleanup() closes that window, so init() clears the
  // pointer before it could be used again.
  Window1* w = nullptr;
  // Gets one entry for each OK in a window made by open(); choices accepted through the main
  // window do not arrive here.
  QList<PrefsFile::Values> accepted;

  // The window on its own, opened on `current`.
  static PrefsFile::Values choices(bool farenheit, bool colour, bool markers, bool negatives) {
    // Size and page setup stay at their defaults, as the window has no controls for them.
    PrefsFile::Values v;
    v.Farenheit = farenheit;
    v.PrintInColor = colour;
    v.ShowMarkers = markers;
    v.PlotNegAlts = negatives;
    return v;
  }
  // The callback captures this test object and runs when OK is clicked, which may be as late as
  // cleanup().
  Preferences* open(const PrefsFile::Values& current = {}) {
    Preferences* p = Preferences::instance(current, [this](const PrefsFile::Values& c) { accepted << c; });
    p->show();
    return p;
  }
  // From the main window's menu.
  Preferences* openFromMenu() {
    // A second call within a test uses the same main window, so it can find the choices accepted
    // or the window left open by the first.
    if (!w) w = Window1::instance();
    w->_EditPreferences_Action();
    return Preferences::existing();
  }

 private slots:
  void init() {
    w = nullptr;
    accepted.clear();
  }
  void cleanup() {
    // The window refuses close(), so OK is the way to end it. This runs its callback once more,
    // after the test's checks and while the main window still exists.
    if (Preferences* p = Preferences::existing()) p->CloseButton()->click();
    if (Window1* open = Window1::existing()) open->close();
    // Deferred deletions would otherwise wait for an event loop; sending them here destroys the
    // closed windows before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");  // in window coordinates
    QTest::addColumn<QString>("caption");
    auto row = [](const char* n, QRect r, const char* c) {
      QTest::newRow(n) << QString::fromLatin1(n) << r << QString::fromLatin1(c);
    };
    row("TempDispGroup", {37, 37, 148, 67}, "Temperature Display");
    row("FarenheitButton", {44, 53, 100, 20}, "Farenheit");
    row("CelsiusButton", {44, 75, 100, 20}, "Celsius");
    row("PrintColorGroup", {37, 131, 148, 67}, "Print In");
    row("ColorButton", {44, 147, 100, 20}, "Color");
    // Qt takes a single ampersand for a shortcut mark, so the caption doubles it to show one;
    // text() returns both.
    row("BWButton", {44, 169, 100, 20}, "B&&W");
    row("MarkersGroup", {269, 37, 148, 67}, "Deployment Markers");
    row("MarkerShowButton", {276, 53, 100, 20}, "Show");
    row("MarkerHideButton", {276, 75, 100, 20}, "Hide");
    row("MarkersGroup1", {269, 131, 148, 67}, "Plot Negative Alts?");
    row("NegsYesButton", {276, 147, 100, 20}, "Yes");
    row("NegsNoButton", {276, 169, 100, 20}, "No");
    row("CloseButton", {347, 218, 70, 22}, "OK");
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    Preferences* p = open();
    QWidget* c = p->findChild<QWidget*>(name);
    QVERIFY(c);
    // A radio button's own position is relative to its group box. FarenheitButton, for example,
    // lies at 7,16 in a box at 37,37, which mapTo() turns into 44,53.
    QCOMPARE(QRect(c->mapTo(p, QPoint(0, 0)), c->size()), geometry);
    if (auto* g = qobject_cast<QGroupBox*>(c)) QCOMPARE(g->title(), caption);
    if (auto* b = qobject_cast<QAbstractButton*>(c)) QCOMPARE(b->text(), caption);
    QCOMPARE(c->font(), name == QLatin1String("BWButton") ? systemFont() : smallSystemFont());
    // Each radio button stands in its group box.
    if (qobject_cast<QRadioButton*>(c)) QVERIFY(qobject_cast<QGroupBox*>(c->parentWidget()));
  }

  void windowItself() {
    Preferences* p = open();
    QCOMPARE(p->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(p->size(), QSize(456, 269));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(p->minimumSize(), p->maximumSize());
    QVERIFY(p->isVisible());
    QVERIFY(!p->isModal());
    const Qt::WindowFlags f = p->windowFlags();
    QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(p->CloseButton()->isDefault());
    // Neither Escape nor a close request from the desktop leaves it.
    QTest::keyClick(p, Qt::Key_Escape);
    // close() returns false when the window turns the close event down.
    QVERIFY(!p->close());
    QCOMPARE(Preferences::existing(), p);
    QVERIFY(p->isVisible());
  }

  void opensWithTheChoicesHanded_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("all set") << true;
    QTest::newRow("all clear") << false;
  }
  void opensWithTheChoicesHanded() {
    QFETCH(bool, on);
    // Both rows are needed: with one alone, a button that ignored the choices and kept a fixed
    // state could still pass.
    Preferences* p = open(choices(on, on, on, on));
    QCOMPARE(p->Farenheit(), on);
    QCOMPARE(p->MarkerShow(), on);
    QCOMPARE(p->PrintColor(), on);
    QCOMPARE(p->PlotNegs(), on);
    QCOMPARE(p->FarenheitButton()->isChecked(), on);
    QCOMPARE(p->CelsiusButton()->isChecked(), !on);
    QCOMPARE(p->MarkerShowButton()->isChecked(), on);
    QCOMPARE(p->MarkerHideButton()->isChecked(), !on);
    QCOMPARE(p->ColorButton()->isChecked(), on);
    QCOMPARE(p->BWButton()->isChecked(), !on);
    QCOMPARE(p->NegsYesButton()->isChecked(), on);
    QCOMPARE(p->NegsNoButton()->isChecked(), !on);
  }

  void okHandsTheChoicesOver() {
    Preferences* p = open(choices(true, true, true, false));
    p->CelsiusButton()->click();
    p->NegsYesButton()->click();
    QVERIFY(accepted.isEmpty());
    p->CloseButton()->click();
    QCOMPARE(accepted.size(), 1);
    // Two choices were clicked and two left alone, so true, true, true, false becomes false for
    // Fahrenheit and true for the rest. The untouched ones must be handed over as well.
    QVERIFY(!accepted[0].Farenheit && accepted[0].ShowMarkers && accepted[0].PrintInColor &&
            accepted[0].PlotNegAlts);
    QVERIFY(!Preferences::existing());
  }

  void okFromTheMenuChangesTheMainWindow() {
    w = Window1::instance();
    // Set by hand so that the clicks below change all four choices, whatever the main window
    // started with.
    w->Prefs.Farenheit = true;
    w->Prefs.ShowMarkers = true;
    w->Prefs.PrintInColor = true;
    w->Prefs.PlotNegAlts = false;
    w->show();
    int paints = 0;
    w->Canvas1()->setPaintHandler([&paints](QPainter&) { ++paints; });
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Preferences* p = openFromMenu();
    // The main window is untouched until OK.
    p->CelsiusButton()->click();
    p->MarkerHideButton()->click();
    p->BWButton()->click();
    p->NegsYesButton()->click();
    QVERIFY(!p->Farenheit() && !p->MarkerShow() && !p->PrintColor() && p->PlotNegs());
    QVERIFY(w->Prefs.Farenheit && w->Prefs.ShowMarkers && w->Prefs.PrintInColor && !w->Prefs.PlotNegAlts);
    // Paints still pending from showing the windows are dealt with first; counted later, they
    // would pass for the redraw that OK must cause.
    QCoreApplication::processEvents();
    paints = 0;
    QTest::keyClick(p, Qt::Key_Return);  // OK is the default button
    QVERIFY(!w->Prefs.Farenheit);
    QVERIFY(!w->Prefs.ShowMarkers);
    QVERIFY(!w->Prefs.PrintInColor);
    QVERIFY(w->Prefs.PlotNegAlts);
    QVERIFY(!Preferences::existing());
    // A repaint may be queued and not done at once, so the check runs the event loop until the
    // count rises or the time is up.
    QTRY_VERIFY(paints > 0);  // the plot is drawn again with the new choices
    // The next opening starts from the main window's choices again.
    QVERIFY(openFromMenu()->CelsiusButton()->isChecked());
  }

  void menuShowsTheOpenWindowAsItIs() {
    Preferences* p = openFromMenu();
    // The starting choice comes from the main window and is not fixed here, so the test clicks
    // whichever button changes it. If the second menu call loaded the choices again, the click
    // would be undone and the last check would fail.
    const bool was = p->Farenheit();
    (was ? p->CelsiusButton() : p->FarenheitButton())->click();
    QCOMPARE(openFromMenu(), p);
    QCOMPARE(p->Farenheit(), !was);
  }
};

// Widgets need an application object, which this macro creates before the test object and its
// members.
QTEST_MAIN(PreferencesWindowTest)
#include "preferences_window_test.moc"
