// The main window's life: opening with the saved settings and port, the discard confirmation,
// and closing, which writes the preferences file and releases the port.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include "app/App.h"
#include "app/Canvas.h"
#include "app/MessageBoxAlerts.h"
#include "app/WillDelete.h"
#include "app/Window1.h"
#include "app/logic/Alerts.h"
#include "app/logic/PrefsFile.h"
#include "link/PortSelectWindow.h"
#include "link/serial/SerialConnection.h"
#include "support/AlertRecorder.h"
#include "support/FakeSerialPorts.h"
#include "support/MainWindowTesting.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

const QString kFirstRun = QStringLiteral(
    "This appears to be your first time running this program.  If you will be accessing an altimeter, make "
    "sure "
    "your Linkbridge USB cable is plugged in, the USB driver is installed, and select it in the next "
    "window.");
const QString kNoPorts = QStringLiteral("No ports are available -- Is your Linkbridge USB cable unplugged?");
const QString kNotSaved = QStringLiteral(
    "Port Not Saved | No port was chosen last time you used the program.  Select OK if you want to choose a "
    "port, "
    "or cancel if you will just be working with saved files.");

const QByteArray kNoFile = "<no file>";
const QByteArray kFolder = "<a folder in its place>";

// A valid file saved at 1024 x 700 in Celsius.
QByteArray savedWith(const QByteArray& port) {
  return "Zelvane Trovik Preferences File\nPort: " + port +
         "\nTemp In: C\nPrint In: C\nDeploy Marks: S\nPlotNegs: N\nWindow Width: 1024\nWindow Height: "
         "700\nPage "
         "Setup: ";
}

QString path() { return PrefsFile::filePath(); }

// The path may hold a file or a folder, depending on the last putPrefs(). Each call fails quietly
// on the other kind, so running both clears either one, and a missing path is fine too. The folder
// goes because it is empty; rmdir does not remove one with contents.
void removePrefs() {
  QFile::remove(path());
  QDir().rmdir(path());
}

// Puts the disk into one of three states: nothing at the path, an empty folder there, or a file
// with exactly these bytes. The old state is cleared first, because a folder left in place would
// make opening the file fail.
void putPrefs(const QByteArray& bytes) {
  removePrefs();
  if (bytes == kNoFile) return;
  if (bytes == kFolder) {
    QDir().mkdir(path());
    return;
  }
  QFile f(path());
  // In a helper, a failed QVERIFY marks the test as failed but returns from this function alone;
  // the calling test carries on.
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A missing file or a folder gives the marker text rather than empty bytes, so a failed read
// cannot pass for an empty file.
QByteArray prefsOnDisk() {
  QFile f(path());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

// Each test sets up a preferences file and a list of fake ports, opens the real main window over
// them, and then checks three records: the alerts shown, the port log and the bytes on disk.
// Window1 and WillDelete are reached through instance() and existing(), so a window left over from
// one test would be picked up by the next; cleanup() therefore insists that both are gone.
class MainWindowLifeTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  // Takes the place of the message boxes: the texts shown are kept in order and questions are
  // answered from the answers list, so no alert blocks a test.
  AlertRecorder alerts_;
  FakePortList ports_;
  // Its log counts and names what was done to ports. Names put in log.refused fail to open.
  FakeTransports transports_;

  // Opens the main window over this preferences file and these system ports.
  Window1* openWith(const QByteArray& prefs, const QStringList& ports, const QStringList& refused = {}) {
    // File, ports and refusals must be in place before instance(), since the window reads the
    // preferences and tries the port while it is being opened.
    putPrefs(prefs);
    ports_.names = ports;
    transports_.log.refused = refused;
    return Window1::instance();
  }

  // Answers the next discard confirmation once it waits, and notes that it asked. An answer
  // left unused is dropped before the next test.
  QTimer answerer_;
  bool answer_ = false;
  bool asked_ = false;
  // Call this before the code that asks. The confirmation blocks its caller in an event loop of
  // its own, and the zero-delay timer fires inside that loop to press the button.
  void answerConfirmation(bool ok) {
    answer_ = ok;
    asked_ = false;
    answerer_.start(0);
  }
  // Kept out of the private slots, since Qt Test would run it as a test there.
  void answerNow() {
    WillDelete* d = WillDelete::existing();
    // With no confirmation on screen the shot is spent and asked_ stays false, which is how tests
    // prove that nothing was asked.
    if (!d) return;
    // Noted before the click, because the click ends the dialog and it would no longer be visible.
    asked_ = d->isVisible() && d->isModal();
    (answer_ ? d->OKButton() : d->CancelButton())->click();
  }

 private slots:
  void initTestCase() {
    answerer_.setSingleShot(true);
    connect(&answerer_, &QTimer::timeout, this, &MainWindowLifeTest::answerNow);
  }
  // Runs before every test and before every row of openPaths, so counts such as log.closes start
  // from zero each time.
  void init() {
    answerer_.stop();
    alerts_.texts.clear();
    alerts_.answers.clear();
    transports_.log = PortLog{};
  }
  void cleanup() {
    closeMainWindow();
    QVERIFY(!Window1::existing());
    QVERIFY(!WillDelete::existing());
    // Comes after the window is closed, because closing writes the preferences file again.
    removePrefs();
  }

  // ---- open

  void openPaths_data() {
    QTest::addColumn<QByteArray>("prefs");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<bool>("answer");  // to "Port Not Saved"
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<QString>("bound");  // the port the connection was bound to, if any
    QTest::addColumn<bool>("portChosen");
    QTest::addColumn<int>("serPort");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("chooser");  // the port chooser is shown
    const QStringList two{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    // The first size is what the window takes when no saved size is read; the second is the one
    // written by savedWith(). The size expected in a row thus also tells whether the saved choices
    // were taken over.
    const QSize fresh(768, 626), saved(1024, 700);

    // A folder at the path counts neither as a first run nor as a corrupt file: no alert, no
    // chooser, default size.
    QTest::newRow("preferences unavailable") << kFolder << two << QStringList() << true << QStringList()
                                             << QString() << false << -1 << fresh << false;
    QTest::newRow("first run") << kNoFile << two << QStringList() << true << QStringList{kFirstRun}
                               << QString() << false << -1 << fresh << true;
    // mid(32) cuts off the good header, 31 characters and its newline, and a header with one extra
    // space replaces it. The rest still says 1024 x 700, yet the window must open at 768 x 626.
    QTest::newRow("file corrupt, saved size ignored")
        << QByteArray("Zelvane Trovik Preferences File \n") + savedWith("ttyUSB0").mid(32) << two
        << QStringList() << true << QStringList{kCorrupt} << QString() << false << -1 << fresh << true;
    QTest::newRow("read, no serial port")
        << savedWith("ttyUSB0") << QStringList() << QStringList() << true << QStringList{kNoPorts}
        << QString() << false << -1 << saved << true;
    QTest::newRow("read, NoPortSelected, OK")
        << savedWith("NoPortSelected") << two << QStringList() << true << QStringList{kNotSaved} << QString()
        << false << -1 << saved << true;
    // The marker is matched without regard to case. Cancel leaves the chooser closed, where OK in
    // the row above opens it.
    QTest::newRow("read, NoPortSelected in other letters, Cancel")
        << savedWith("noportselected") << two << QStringList() << false << QStringList{kNotSaved} << QString()
        << false << -1 << saved << false;
    QTest::newRow("read, saved port missing") << savedWith("ttyUSB9") << two << QStringList() << true
                                              << QStringList{QStringLiteral("ttyUSB9") + kPortNotPresent}
                                              << QString() << false << -1 << saved << true;
    // With no Port line the saved name is empty, so the alert is the bare message with nothing in
    // front. The missing size lines leave the default size.
    QTest::newRow("read, file ends after its header")
        << QByteArray("Zelvane Trovik Preferences File\n") << two << QStringList() << true
        << QStringList{kPortNotPresent} << QString() << false << -1 << fresh << true;
    QTest::newRow("read, saved port opened")
        << savedWith("ttyUSB0") << two << QStringList() << true << QStringList() << QStringLiteral("ttyUSB0")
        << true << 1 << saved << false;
    // The name stands at indexes 0 and 2, and the expected index is 2.
    QTest::newRow("read, two ports bear the name: the last")
        << savedWith("ttyUSB0")
        << QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")}
        << QStringList() << true << QStringList() << QStringLiteral("ttyUSB0") << true << 2 << saved << false;
    // TTYUSB0 in the file matches ttyUSB0 in the list, and the connection is bound to the spelling
    // from the list.
    QTest::newRow("read, name in other letters")
        << savedWith("TTYUSB0") << two << QStringList() << true << QStringList() << QStringLiteral("ttyUSB0")
        << true << 1 << saved << false;
    // The port is bound and its line settings applied before the open is refused, so bound is
    // filled while the index stays -1. The chooser does not come up here.
    QTest::newRow("read, open failed")
        << savedWith("ttyUSB0") << two << QStringList{QStringLiteral("ttyUSB0")} << true
        << QStringList{kCantOpen} << QStringLiteral("ttyUSB0") << false << -1 << saved << false;
  }
  void openPaths() {
    QFETCH(QByteArray, prefs);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, refused);
    QFETCH(bool, answer);
    QFETCH(QStringList, alerts);
    QFETCH(QString, bound);
    QFETCH(bool, portChosen);
    QFETCH(int, serPort);
    QFETCH(QSize, size);
    QFETCH(bool, chooser);
    // Every row supplies an answer, though it matters just to the two rows that expect the "Port
    // Not Saved" question.
    alerts_.answers = {answer};
    Window1* w = openWith(prefs, ports, refused);

    QCOMPARE(alerts_.texts, alerts);
    QCOMPARE(w->PortChosen(), portChosen);
    QCOMPARE(w->SerPort(), serPort);
    const PortLog& log = transports_.log;
    QCOMPARE(log.bound, bound.isEmpty() ? QStringList() : QStringList{bound});
    QCOMPARE(log.opened, portChosen ? QStringList{bound} : QStringList());
    QCOMPARE(log.lineSettings, bound.isEmpty() ? 0 : 1);
    QCOMPARE(log.resets, portChosen ? 1 : 0);  // reset right after a successful open only
    QCOMPARE(w->Serial1()->isOpen(), portChosen);
    QVERIFY(w->isVisible());
    QCOMPARE(PortSelectWindow::existing() != nullptr && PortSelectWindow::existing()->isVisible(), chooser);
    QCOMPARE(w->contentSize(), size);
    // Only a file that was read sets the choices: the saved ones are in Celsius.
    QCOMPARE(w->Prefs.Farenheit, size != QSize(1024, 700));
    if (size == QSize(1024, 700)) {
      // The canvas follows the window size: 40 less than the width and 210 less than the height.
      QCOMPARE(w->Canvas1()->size(), QSize(984, 490));
      QCOMPARE(w->CommentArea()->width(), 702);
    }
  }

  void portNameFromTheFileIsShownAsPlainText() {
    // With the real message boxes: a name that looks like markup is shown as it stands.
    installMessageBoxAlerts();
    // setSink() hands back the sink it replaces. It is put back before the comparisons, because a
    // failed QCOMPARE leaves the function at once and later tests would run without the recorder.
    AlertSink* recorder = Alerts::setSink(nullptr);
    // Starts at a value other than the expected one, so the test fails if no box ever appears.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer poll;
    // Opening the window blocks inside the modal box, so the box has to be read and accepted from
    // a timer that runs in its event loop.
    connect(&poll, &QTimer::timeout, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        format = box->textFormat();
        shown = box->text();
        box->accept();
      }
    });
    poll.start(5);
    openWith(savedWith("<b>ttyUSB9</b>"), {QStringLiteral("ttyUSB0")});
    Alerts::setSink(recorder);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, QStringLiteral("<b>ttyUSB9</b>") + kPortNotPresent);
  }

  void openSetsTheStartingValues() {
    Window1* w = openWith(kNoFile, {});
    QCOMPARE(w->SoftRev, 1.16f);
    QVERIFY(w->CurrentFileName().isEmpty());
    QVERIFY(!w->FileChanged() && !w->GotData && !w->Prefs.PlotNegAlts);
    QVERIFY(w->Prefs.Farenheit && w->Prefs.PrintInColor && w->Prefs.ShowMarkers);
    QCOMPARE(w->NumSamps, 0);
    QVERIFY(w->Prefs.PageSetupString.isEmpty());
    QVERIFY(w->acceptDrops());
  }

  // B, H and Y are each the opposite of the default, so a choice that is not read shows up. Page
  // Setup is the last entry and takes the rest of the file, line breaks included.
  void openRestoresEverySavedChoice() {
    Window1* w = openWith(
        "Zelvane Trovik Preferences File\nPort: x\nTemp In: F\nPrint In: B\nDeploy Marks: H\nPlotNegs: "
        "Y\nWindow "
        "Width: 600\nWindow Height: 500\nPage Setup: line 1\nline 2",
        {});
    QVERIFY(w->Prefs.Farenheit && !w->Prefs.PrintInColor && !w->Prefs.ShowMarkers && w->Prefs.PlotNegAlts);
    QCOMPARE(w->contentSize(), QSize(600, 500));
    QCOMPARE(w->Prefs.PageSetupString, QStringLiteral("line 1\nline 2"));
  }

  // ---- close

  void closeWithoutChangesSavesAndReleases() {
    Window1* w = openWith(savedWith("ttyUSB0"), {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    QVERIFY(w->PortChosen());
    w->Prefs.Farenheit = true;
    w->Prefs.PlotNegAlts = true;
    w->Prefs.PageSetupString = QStringLiteral("setup");
    w->setContentSize(900, 600);
    // An answer is armed although none should be needed: if the close did ask, asked_ would become
    // true instead of the test hanging.
    answerConfirmation(true);
    QVERIFY(w->close());
    QVERIFY(!asked_);
    QCOMPARE(transports_.log.closes, 1);  // by the close itself, before the window goes
    QVERIFY(!Window1::existing());
    QCOMPARE(
        prefsOnDisk(),
        QByteArray("Zelvane Trovik Preferences File\nPort: ttyUSB0\nTemp In: F\nPrint In: C\nDeploy Marks: "
                   "S\nPlotNegs: Y\nWindow Width: 900\nWindow Height: 600\nPage Setup: setup"));
    // The next main window starts from what was saved.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deferred deletions wait for an event loop, so they are run by hand above. The old window is
    // then really gone and instance() builds a new one from the file.
    w = Window1::instance();
    QCOMPARE(w->contentSize(), QSize(900, 600));
    QVERIFY(w->Prefs.PlotNegAlts);
  }

  void declinedCloseKeepsEverything() {
    Window1* w = openWith(savedWith("ttyUSB0"), {QStringLiteral("ttyUSB0")});
    // A comment edit alone is an unsaved change.
    QTest::keyClicks(w->CommentArea(), QStringLiteral("windy"));
    QVERIFY(w->FileChanged());
    // Taken after the edit and before the close, so the later comparison shows that a declined
    // close writes nothing.
    const QByteArray before = prefsOnDisk();
    answerConfirmation(false);
    QVERIFY(!w->close());
    QVERIFY(asked_);
    QVERIFY(!w->DeleteOK());
    QCOMPARE(Window1::existing(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->CommentArea()->toPlainText(), QStringLiteral("windy"));
    QCOMPARE(prefsOnDisk(), before);
    QVERIFY(w->Serial1()->isOpen());
    QCOMPARE(transports_.log.closes, 0);
  }

  void acceptedCloseDropsTheFlight() {
    Window1* w = openWith(savedWith("ttyUSB0"), {QStringLiteral("ttyUSB0")});
    w->Document.changed();
    // The file was saved with C, so finding F afterwards proves that the close wrote it anew.
    w->Prefs.Farenheit = true;
    answerConfirmation(true);
    QVERIFY(w->close());
    QVERIFY(asked_);
    QVERIFY(!Window1::existing());
    QVERIFY(prefsOnDisk().contains("\nTemp In: F\n"));
    QCOMPARE(transports_.log.closes, 1);
  }

  void declinedQuitKeepsTheProgramRunning() {
    Window1* w = openWith(kNoFile, {});
    w->Document.changed();
    answerConfirmation(false);
    App::quitRequested();
    QVERIFY(asked_);
    QCOMPARE(Window1::existing(), w);
    QVERIFY(w->isVisible());
    // The test began with no file, so its absence shows that the declined quit stopped before
    // saving.
    QVERIFY(!QFileInfo::exists(path()));
  }

  void firstStartThenCloseWritesTheDefaults() {
    Window1* w = openWith(kNoFile, {});
    QCOMPARE(alerts_.texts, QStringList{kFirstRun});
    QVERIFY(w->close());
    // The expected bytes come from a file in the test data folder and must match exactly, line
    // ends included.
    QFile golden(QStringLiteral(ZT_TEST_DATA "/first-start-preferences"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(prefsOnDisk(), golden.readAll());
  }

  void portThatFailedToOpenIsNotSaved() {
    Window1* w = openWith(savedWith("ttyUSB0"), {QStringLiteral("ttyUSB0")}, {QStringLiteral("ttyUSB0")});
    QVERIFY(w->close());
    // A port that never opened is not closed either. The saved name becomes NoPortSelected, which
    // leads to the "Port Not Saved" question at the next start.
    QCOMPARE(transports_.log.closes, 0);
    QVERIFY(prefsOnDisk().contains("\nPort: NoPortSelected\n"));
  }

  void unpluggedPortKeepsItsName() {
    // The port's index in the list now names another device: the file keeps the open port's name.
    Window1* w = openWith(savedWith("ttyUSB0"), {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    // The open port had index 1, which is now ttyACM0; a name looked up by index at saving time
    // would be the wrong one. Once the list is emptied below, index 1 does not exist at all.
    ports_.names = {QStringLiteral("ttyS0"), QStringLiteral("ttyACM0")};
    w->WritePrefs();
    QVERIFY(prefsOnDisk().contains("\nPort: ttyUSB0\n"));
    ports_.names.clear();
    QVERIFY(w->close());
    QVERIFY(prefsOnDisk().contains("\nPort: ttyUSB0\n"));
  }

  void unwritableFileDoesNotStopTheClose() {
    Window1* w = openWith(savedWith("ttyUSB0"), {QStringLiteral("ttyUSB0")});
    // The folder is swapped in after the window has opened, so opening succeeds and just the write
    // at closing fails. The close still goes through, with no alert, and releases the port once.
    putPrefs(kFolder);
    QVERIFY(w->close());
    QVERIFY(alerts_.texts.isEmpty());
    QVERIFY(QFileInfo(path()).isDir());
    QCOMPARE(transports_.log.closes, 1);
  }

  // ---- the discard confirmation

  void confirmationAsksOnlyWithUnsavedChanges() {
    Window1* w = openWith(kNoFile, {});
    // Leaves an earlier "no" behind. With nothing unsaved, confirmDiscard() must turn it into a
    // yes without showing a window.
    w->Document.answerDiscard(false);
    QVERIFY(w->confirmDiscard());
    QVERIFY(!WillDelete::existing());
    QVERIFY(w->DeleteOK());
    w->Document.changed();
    // Two yeses in a row show that an earlier yes is not reused: the document still counts as
    // changed, so the second call asks again. The final no shows that DeleteOK() follows the
    // latest answer.
    for (bool ok : {true, true, false}) {  // each answer in a window of its own
      answerConfirmation(ok);
      QCOMPARE(w->confirmDiscard(), ok);
      QVERIFY(asked_);
      QCOMPARE(w->DeleteOK(), ok);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!WillDelete::existing());
    }
  }

  void secondCallerWhileConfirmationAsksDoesNotGoOn() {
    Window1* w = openWith(kNoFile, {});
    w->Document.changed();
    WillDelete* asking = WillDelete::instance(w);
    // No answer is armed here, so the call must return false by itself. It neither waits on the
    // window already open nor replaces it.
    QVERIFY(!w->confirmDiscard());
    QCOMPARE(WillDelete::existing(), asking);
    // cleanup() requires that no confirmation is left, so this one is answered before the test
    // ends.
    asking->OKButton()->click();
  }
};

// Creates the QApplication that widgets need and runs the private slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowLifeTest)
#include "main_window_life_test.moc"
