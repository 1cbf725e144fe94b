// The main window's design: controls, resize rule, menus and their enabling.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QtTest>

#include "app/Canvas.h"
#include "app/render/Fonts.h"
#include "app/render/Images.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"
#include "support/AlertRecorder.h"
#include "support/FakeSerialPorts.h"
#include "support/MainWindowTesting.h"
#include "support/TestEnvironment.h"

// Builds a real main window on fake serial ports and compares its layout, starting values, menus
// and item enabling with fixed tables. Before each test function, and before each row of a
// data-driven one, init() obtains the window; cleanup() then closes it and insists that none is
// left, so window state does not carry over. The environment, alert recorder, port list and
// transports are members of the test object instead, so they last for the whole run, and a test
// that alters them has to put them back. Methods ending in _data fill the table from which the
// method of the same name fetches one row per run.
class Window1Test : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder alerts_;  // the open event's first-run and port messages
  // Names listed here are the ports the program finds. The list outlives every window, so a name
  // left in it would still be there for the next test.
  FakePortList ports_;
  FakeTransports transports_;

  // Valid only between init() and cleanup(). A test that closes the window itself must store the
  // new one here, since the old pointer then dangles.
  Window1* w = nullptr;

 private slots:
  // QtTest calls this before every test function and every data row, so a table of seven rows
  // opens seven windows in turn.
  void init() {
    w = Window1::instance();
    QVERIFY(w);
  }
  void cleanup() {
    // The check that follows matters as much as the closing: Window1::instance() hands back a
    // window that still exists, so a survivor would bring its state into the next test.
    closeMainWindow();
    QVERIFY(!Window1::existing());
  }

  void freshWindowHoldsAnEmptyFlightRecord() {
    QCOMPARE(w->windowTitle(), QStringLiteral("Zelvane Trovik"));
    // 23001 entries make 23000 the last valid index. The loop probes the first, the middle and the
    // last entry of each array rather than all of them.
    QCOMPARE(w->AltData.size(), 23001);
    for (int i : {0, 11500, 23000}) {
      QCOMPARE(w->AltData[i], 0);
      QCOMPARE(w->TempData[i], 0);
      QCOMPARE(w->VoltData[i], 0);
      QCOMPARE(w->SmoothAlt[i], 0.0f);
      QCOMPARE(w->Velocity[i], 0.0f);
    }
    QCOMPARE(w->NumSamps, 0);
    QCOMPARE(w->DrogueFired, 0);
    QVERIFY(!w->GotData);
    QCOMPARE(Window1::instance(), w);  // one main window
  }

  // Positions are relative to the parent widget, with the content area at 512 by 466. Controls
  // without a caption, such as the canvas, have an empty text; the last argument is false for
  // those that start hidden.
  void controlsAtDesignSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    auto row = [](const char* n, QRect r, const char* t, bool vis = true) {
      QTest::newRow(n) << QString::fromLatin1(n) << r << QString::fromUtf8(t) << vis;
    };
    row("Rectangle1", {305, 430, 187, 22}, "");
    row("SmoothAltCheck", {175, 339, 100, 20}, "Smoothed Alt");
    row("Label1", {15, 339, 77, 20}, "Ground Elev:");
    row("Label2", {15, 362, 77, 20}, "NumSamps:");
    row("GroundText", {97, 339, 70, 20}, "");
    row("NumSampText", {97, 362, 70, 20}, "");
    row("Canvas1", {20, 30, 472, 256}, "");
    row("CommentArea", {302, 315, 190, 100}, "");
    row("CommentLabel", {302, 295, 100, 20}, "Comments");
    row("ApogeeText", {97, 316, 70, 20}, "");
    row("Label4", {15, 316, 77, 20}, "Apogee Alt:");
    row("Label5", {15, 385, 77, 20}, "Main Deploy:");
    row("MainDepText", {97, 385, 70, 20}, "");
    row("ApgDelText", {97, 408, 70, 20}, "");
    row("Label6", {15, 408, 77, 20}, "Apogee Delay:");
    row("Label7", {175, 295, 60, 20}, "Displayed");
    row("RawAltCheck", {175, 316, 100, 20}, "Raw Altitude");
    row("AuxCheck", {175, 362, 15, 20}, "");
    row("VelocityButton", {196, 362, 86, 20}, "Velocity");
    row("TemperatureButton", {196, 385, 98, 20}, "Temperature");
    row("VoltageButton", {196, 408, 73, 20}, "Voltage");
    row("Label8", {15, 295, 75, 20}, "Statistics:");
    row("Label9", {15, 431, 77, 20}, "FlightNum:");
    row("FlightNumText", {97, 431, 70, 20}, "");
    row("MaxID", {204, 430, 25, 20}, "", false);
    row("MaxIM", {261, 430, 25, 20}, "", false);
    row("MaxIDLabel", {175, 430, 25, 20}, "PID:", false);
    row("MaxIMLabel", {232, 430, 25, 20}, "PIM:", false);
    row("AltitudeLabel", {20, 7, 92, 20}, "Altitude (Feet)", false);
    row("VelocityLabel", {352, 7, 140, 20}, "Velocity (Feet/Second)", false);
    row("PushButton1", {432, 291, 60, 20}, "Help");
  }
  void controlsAtDesignSize() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    // The geometry depends on the content size, so the size is fixed before anything is measured.
    w->setContentSize(512, 466);
    QWidget* c = w->content()->findChild<QWidget*>(name);
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(c->geometry(), geometry);
    // Stays empty for a widget that is neither a label nor a button, which matches the empty text
    // in the rows for the canvas, the comment area and the box.
    QString shown;
    if (auto* l = qobject_cast<QLabel*>(c)) shown = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) shown = b->text();
    QCOMPARE(shown, text);
    // isVisibleTo() tells whether the control would show if the window did, so the check holds
    // even when the window itself is not on screen.
    QCOMPARE(c->isVisibleTo(w), visible);
  }

  // These four labels are children of the box, so their own coordinates start at its corner.
  // Adding the box position gives content coordinates: the box stands at x 305, so Label11 at 405
  // lies 100 inside it. The serial number ends at 455 + 37 = 492, exactly the right edge of the
  // box, 305 + 187.
  void modelBoxHoldsItsLabels() {
    QFrame* box = w->Rectangle1();
    QCOMPARE(w->ModelText()->parentWidget(), box);
    QCOMPARE(w->SerialNumberText()->parentWidget(), box);
    QCOMPARE(w->Label10()->text(), QStringLiteral("Model:"));
    QCOMPARE(w->Label11()->text(), QStringLiteral("Serial #:"));
    w->setContentSize(512, 466);
    QCOMPARE(w->Label11()->geometry().translated(box->pos()), QRect(405, 431, 43, 20));
    QCOMPARE(w->SerialNumberText()->geometry().translated(box->pos()), QRect(455, 431, 37, 20));
    QCOMPARE(w->Label10()->geometry().translated(box->pos()), QRect(309, 431, 38, 20));
    QCOMPARE(w->ModelText()->geometry().translated(box->pos()), QRect(352, 431, 38, 20));
  }

  void fontsAndInitialStates() {
    QCOMPARE(w->CommentArea()->font(), systemFont());
    QCOMPARE(w->PushButton1()->font(), systemFont());
    QCOMPARE(w->Label1()->font(), smallSystemFont());
    QVERIFY(w->Label7()->font().bold() && w->Label7()->font().underline());
    QVERIFY(w->Label8()->font().bold() && w->Label8()->font().underline());
    QVERIFY(w->AltitudeLabel()->font().bold());
    QVERIFY(w->Label1()->alignment() & Qt::AlignRight);
    QVERIFY(w->VelocityLabel()->alignment() & Qt::AlignRight);
    QVERIFY(w->RawAltCheck()->isChecked());
    QVERIFY(!w->SmoothAltCheck()->isChecked());
    QVERIFY(!w->AuxCheck()->isChecked());
    QVERIFY(w->VelocityButton()->isChecked());
    // All three start disabled although Velocity is already checked: the choice is preset before
    // it can be changed.
    for (QRadioButton* b : {w->VelocityButton(), w->TemperatureButton(), w->VoltageButton()})
      QVERIFY(!b->isEnabled());
    QVERIFY(!w->PushButton1()->isDefault());
    QCOMPARE(w->Canvas1()->focusPolicy(), Qt::NoFocus);
    QVERIFY(w->CommentArea()->tabChangesFocus());
    // The radio buttons are one group.
    for (QRadioButton* b : {w->VelocityButton(), w->TemperatureButton(), w->VoltageButton()})
      b->setEnabled(true);
    // click() does nothing on a disabled button, hence the enabling just before. Velocity was
    // checked at the start, so its losing the check shows that the buttons exclude one another.
    w->VoltageButton()->click();
    QVERIFY(w->VoltageButton()->isChecked());
    QVERIFY(!w->VelocityButton()->isChecked());
  }

  // With content width W and height H, the rows follow one rule. The canvas is W - 40 by H - 210,
  // the comment area starts at H - 151 and is W - 322 wide, the help button is at (W - 80, H -
  // 175), the model box at (W - 207, H - 36), the velocity label at x W - 160 and the statistics
  // label at y H - 171. For 768 by 626 that gives a canvas of 728 by 416 and a comment area at
  // 475, 446 wide. A change to the rule means recomputing every row.
  void resizeRule_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("canvas");
    QTest::addColumn<QRect>("comment");
    QTest::addColumn<QPoint>("help");
    QTest::addColumn<QPoint>("modelBox");
    QTest::addColumn<QPoint>("velocityLabel");
    QTest::addColumn<QPoint>("statistics");
    QTest::newRow("design") << QSize(512, 466) << QRect(20, 30, 472, 256) << QRect(302, 315, 190, 100)
                            << QPoint(432, 291) << QPoint(305, 430) << QPoint(352, 7) << QPoint(15, 295);
    QTest::newRow("default") << QSize(768, 626) << QRect(20, 30, 728, 416) << QRect(302, 475, 446, 100)
                             << QPoint(688, 451) << QPoint(561, 590) << QPoint(608, 7) << QPoint(15, 455);
    QTest::newRow("1024x700") << QSize(1024, 700) << QRect(20, 30, 984, 490) << QRect(302, 549, 702, 100)
                              << QPoint(944, 525) << QPoint(817, 664) << QPoint(864, 7) << QPoint(15, 529);
    QTest::newRow("largest restored") << QSize(1999, 1999) << QRect(20, 30, 1959, 1789)
                                      << QRect(302, 1848, 1677, 100) << QPoint(1919, 1824)
                                      << QPoint(1792, 1963) << QPoint(1839, 7) << QPoint(15, 1828);
  }
  void resizeRule() {
    QFETCH(QSize, size);
    QFETCH(QRect, canvas);
    QFETCH(QRect, comment);
    QFETCH(QPoint, help);
    QFETCH(QPoint, modelBox);
    QFETCH(QPoint, velocityLabel);
    QFETCH(QPoint, statistics);
    w->setContentSize(size.width(), size.height());
    w->applyResizeRule();  // applying it twice changes nothing
    QCOMPARE(w->contentSize(), size);
    QCOMPARE(w->Canvas1()->geometry(), canvas);
    QCOMPARE(w->CommentArea()->geometry(), comment);
    // Derived from the comment area instead of having a column: in the default row 475 - 20 = 455,
    // level with the statistics label.
    QCOMPARE(w->CommentLabel()->pos(), QPoint(302, comment.top() - 20));
    QCOMPARE(w->PushButton1()->pos(), help);
    QCOMPARE(w->Rectangle1()->pos(), modelBox);
    QCOMPARE(w->VelocityLabel()->pos(), velocityLabel);
    QCOMPARE(w->Label8()->pos(), statistics);
    // The one position here that is the same for every size.
    QCOMPARE(w->AltitudeLabel()->pos(), QPoint(20, 7));
  }

  void userResizeFollowsTheRuleAndStopsAtTheMinimum() {
    w->show();
    // What the window needs beyond its content area. QWidget::size() leaves out the window
    // manager's frame, so this is only space inside the window; adding it to a wanted content size
    // gives the size to pass to resize().
    const QSize frame = w->size() - w->contentSize();
    w->resize(QSize(1024, 700) + frame);
    QCoreApplication::processEvents();
    QCOMPARE(w->contentSize(), QSize(1024, 700));
    QCOMPARE(w->Canvas1()->size(), QSize(984, 490));
    // Below the minimum in both directions, so the content stops at 512 by 466 and the canvas at
    // 512 - 40 = 472 by 466 - 210 = 256.
    w->resize(QSize(300, 200) + frame);
    QCoreApplication::processEvents();
    QCOMPARE(w->contentSize(), QSize(512, 466));
    QCOMPARE(w->Canvas1()->size(), QSize(472, 256));
    QCOMPARE(w->CommentArea()->width(), 190);
  }

  // Each step starts from a reset document, so a mark left by the step before cannot satisfy its
  // check. The order counts too: Backspace needs the letter typed first, or it would have nothing
  // to delete.
  void everyCommentChangeSetsFileChanged() {
    w->Document.reset();
    QTest::keyClick(w->CommentArea(), Qt::Key_A);
    QVERIFY(w->FileChanged());
    w->Document.reset();
    QTest::keyClick(w->CommentArea(), Qt::Key_Backspace);
    QVERIFY(w->FileChanged());
    w->Document.reset();
    w->CommentArea()->setPlainText(QStringLiteral("set by code"));
    QVERIFY(w->FileChanged());
    w->Document.reset();
    w->CommentArea()->clear();
    QVERIFY(w->FileChanged());
  }

  void menusHaveTheirCaptionsOrderShortcutsAndIcons() {
    // A caption of "-" stands for a separator, and an empty shortcut means that the item must have
    // none.
    struct Item { const char* name; const char* caption; const char* shortcut; bool icon; };
    const std::vector<std::pair<const char*, std::vector<Item>>> menus = {
        {"&File",
         {{"FileOpen", "Open", "", true}, {"UntitledSeparator1", "-", "", false},
          {"FileSave", "Save", "", true}, {"FileSaveAs", "Save As", "", false},
          {"UntitledSeparator0", "-", "", false}, {"FilePageSetup", "Page Setup", "", false},
          {"FilePrint", "Print", "", true}, {"UntitledSeparator", "-", "", false},
          {"FileQuit", "&Quit", "Ctrl+Q", false}}},
        {"&Edit",
         {{"EditUndo", "&Undo", "Ctrl+Z", false}, {"UntitledMenu1", "-", "", false},
          {"EditCut", "Cu&t", "Ctrl+X", false}, {"EditCopy", "&Copy", "Ctrl+C", false},
          {"EditPaste", "&Paste", "Ctrl+V", false}, {"EditClear", "&Delete", "", false},
          {"UntitledMenu0", "-", "", false}, {"EditSelectAll", "Select &All", "Ctrl+A", false},
          {"UntitledSeparator2", "-", "", false}, {"EditPreferences", "Preferences", "", false}}},
        {"Altimeter",
         {{"AltimeterCommPort", "CommPort", "", false}, {"AltimeterSetup", "Setup", "", false},
          {"AltimeterTest", "Test", "", false}}},
        {"Data", {{"DataAcquire", "Acquire", "", false}, {"DataInspect", "Inspect", "", false}}},
    };
    const QList<QAction*> bar = w->menuBar()->actions();
    QCOMPARE(bar.size(), int(menus.size()));
    for (size_t m = 0; m < menus.size(); ++m) {
      QCOMPARE(bar[int(m)]->text(), QString::fromLatin1(menus[m].first));
      const QList<QAction*> items = bar[int(m)]->menu()->actions();
      // The counts are compared before any indexing. QCOMPARE leaves the function on a mismatch,
      // so a missing item is reported here and the loop below stays within the list.
      QCOMPARE(items.size(), int(menus[m].second.size()));
      for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& want = menus[m].second[i];
        QAction* a = items[int(i)];
        QCOMPARE(a->objectName(), QString::fromLatin1(want.name));
        if (QLatin1String(want.caption) == QLatin1String("-")) {
          // Only the name and the kind of a separator are compared; caption, shortcut and icon are
          // passed over.
          QVERIFY(a->isSeparator());
          continue;
        }
        QCOMPARE(a->text(), QString::fromLatin1(want.caption));
        QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(want.shortcut)));
        QCOMPARE(!a->icon().isNull(), want.icon);
      }
    }
    // On macOS, Qt uses these roles to move Quit and Preferences into the application menu;
    // elsewhere they stay where the table lists them.
    QCOMPARE(w->FileQuit()->menuRole(), QAction::QuitRole);
    QCOMPARE(w->EditPreferences()->menuRole(), QAction::PreferencesRole);
  }

  // In these rows a chosen port enables the three altimeter and acquire items, and a held flight
  // enables Save As, Page Setup, Print and Inspect. Save needs flight, change and file together: a
  // fresh download has no file and a file just opened has no change, so both leave it disabled.
  void enablingFollowsTheState_data() {
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<bool>("gotData");
    QTest::addColumn<bool>("fileChanged");
    QTest::addColumn<bool>("inFile");
    QTest::addColumn<QString>("enabled");  // the items of interest that are enabled
    const QString always = QStringLiteral("FileOpen AltimeterCommPort EditPreferences FileQuit");
    auto row = [&](const char* tag, bool p, bool g, bool c, bool f, const char* more) {
      // Trimming drops the blank left at the end when a row adds no items, which split() would
      // otherwise turn into an empty name.
      QTest::newRow(tag) << p << g << c << f << (always + QLatin1Char(' ') + QLatin1String(more)).trimmed();
    };
    row("start-up", false, false, false, false, "");
    row("port open, no flight", true, false, false, false, "DataAcquire AltimeterSetup AltimeterTest");
    row("after a download", false, true, true, false, "FileSaveAs FilePageSetup FilePrint DataInspect");
    row("file just opened", false, true, false, true, "FileSaveAs FilePageSetup FilePrint DataInspect");
    row("opened file edited", false, true, true, true,
        "FileSave FileSaveAs FilePageSetup FilePrint DataInspect");
    row("download failed part-way over an opened file", true, false, true, true,
        "DataAcquire AltimeterSetup AltimeterTest");
    row("refused file", false, false, false, false, "");
    row("changed, no file, no flight", false, false, true, false, "");
  }
  void enablingFollowsTheState() {
    QFETCH(bool, portChosen);
    QFETCH(bool, gotData);
    QFETCH(bool, fileChanged);
    QFETCH(bool, inFile);
    QFETCH(QString, enabled);
    // The port must be listed before openPort(0) can pick it by its index.
    ports_.names = QStringList{QStringLiteral("ttyUSB0")};
    if (portChosen) QVERIFY(w->link()->openPort(0));
    w->GotData = gotData;
    // The document goes through the states in the order of real use: empty, then read from a file,
    // then changed.
    w->Document.reset();
    if (inFile) {  // as if opened from that file
      w->Document.reading(QStringLiteral("/tmp/flight.zv2"));
      w->Document.read();
    }
    if (fileChanged) w->Document.changed();
    // The enabling is worked out each time a menu is about to show.
    for (QAction* m : w->menuBar()->actions()) emit m->menu()->aboutToShow();
    // Split into whole names because contains() on a list compares complete entries. A search in
    // the plain text would find FileSave inside FileSaveAs and expect Save to be enabled after a
    // download.
    const QStringList want = enabled.split(QLatin1Char(' '));
    for (const char* n : {"FileOpen", "FileSave", "FileSaveAs", "FilePageSetup", "FilePrint", "FileQuit",
                          "EditPreferences", "AltimeterCommPort", "AltimeterSetup", "AltimeterTest",
                          "DataAcquire", "DataInspect"}) {
      const QString name = QString::fromLatin1(n);
      // Compares both ways, so an item that is enabled without being listed fails as well; the
      // message is the item's name.
      QVERIFY2(w->menuElement(name)->isEnabled() == want.contains(name), n);
    }
    w->link()->dropPort();
    ports_.names.clear();
    w->GotData = false;
    w->Document.reset();
  }

  void menuIconsAreMissingWhenTheirFilesAre() {
    // Closing the window releases its menu bar; the next one is built with the images absent.
    w->close();
    // Deferred deletions normally wait for the event loop. Running them here makes sure the old
    // window is gone, so that instance() builds a new one instead of returning it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTemporaryDir empty;
    setResourcesFolder(empty.path());
    // Images already loaded would otherwise still supply the icons, and the empty folder would
    // never be consulted.
    forgetLoadedImages();
    w = Window1::instance();
    QVERIFY(w->FileOpen()->icon().isNull());
    QVERIFY(w->FileSave()->icon().isNull());
    QVERIFY(w->FilePrint()->icon().isNull());
    // Undone before the temporary folder is deleted at the end of the function. The images are
    // forgotten once more so that later windows do not inherit the failed lookups.
    setResourcesFolder(QString());
    forgetLoadedImages();
  }
};

// Creates the QApplication that widgets need before it constructs the test object, and so before
// the members above.
QTEST_MAIN(Window1Test)
#include "window1_test.moc"
