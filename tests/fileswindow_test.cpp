// The main window's flight file commands: Save, Save As, Open and the desktop's open requests,
// through the dialog seam and the alert recorder.
#include <sys/resource.h>

#include <QFileDialog>
#include <QFileOpenEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QtTest>
#include <csignal>

#include "app/App.h"
#include "app/Canvas.h"
#include "app/logic/FileTypes.h"
#include "app/logic/Format.h"
#include "app/Window1.h"
#include "files/FileDialogs.h"
#include "files/logic/OpenDocuments.h"
#include "plot/Inspector.h"
#include "plot/render/RawDataTable.h"
#include "app/WillDelete.h"
#include "support/AlertRecorder.h"
#include "support/FlightFileFixtures.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TestEnvironment.h"

namespace {

// The whole text of the one alert a refused flight file raises; the tests compare it exactly.
const QString kRefused = QStringLiteral("File corrupt or not supported format");

// A file that cannot be opened reads as "<missing>", so a comparison with it fails visibly instead
// of passing for an empty file.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ZT_TEST_DATA has to be a string literal, because it is joined to the file name by literal
// concatenation; golden(2) reads model2.zv2 from that folder.
QByteArray golden(int model) { return readAll(QStringLiteral(ZT_TEST_DATA "/model%1.zv2").arg(model)); }

// Replaces what the file held. The QFile closes as the function returns, so the bytes are on disk
// for the next reader. A failed QVERIFY here returns only from this helper: the calling test is
// marked failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Puts a fixture into the window as a download would leave it.
void load(Window1* w, const FlightFixture& f) {
  // The cast limits the assignment to the FlightRecord part of the window, so its widgets,
  // preferences and document stay as they are. Only the apogee label and the comment are filled
  // below; the other labels do not follow the record.
  static_cast<FlightRecord&>(*w) = f.record;
  w->GotData = true;
  w->ApogeeText()->setText(f.texts.apogeeText);
  w->CommentArea()->setPlainText(f.texts.comment);
  w->Prefs.Farenheit = f.texts.fahrenheit;
  // Leaves the flight unsaved: FileChanged is set and there is no file behind it. Tests that need
  // a clean or a named document change that after this call.
  w->Document.becomeUntitled();
}

}  // namespace

// Drives the real main window. Each test gets a new window and an empty folder, while
// ScriptedFileDialogs supplies the file name a user would pick and AlertRecorder collects the
// messages. Both are locals of the tests, so their contents start afresh in each one.
class FilesWindowTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder openEventMessages_;  // whatever a new main window's open event says
  std::unique_ptr<QTemporaryDir> dir_;  // a fresh folder for every test
  // Not owned here. It dangles once a test closes the window and runs the deferred deletes, so
  // code after that point, cleanup included, has to ask Window1::existing().
  Window1* w = nullptr;

  QString path(const QString& name) const { return dir_->filePath(name); }

 private slots:
  // Assigning the new folder destroys the previous QTemporaryDir, which removes that test's files.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    w = Window1::instance();
  }
  void cleanup() {
    // The check may be a lambda holding a reference to a local of the test that has just returned,
    // so it goes before anything below can consult it.
    OpenDocuments::setBusyCheck(nullptr);
    if (Window1* open = Window1::existing()) {
      // Drops the unsaved state a test may have left, so the window closes with no flight pending.
      open->Document.reset();
      open->close();
    }
    // Carries out the delayed deletion now. Otherwise instance() in the next init could hand back
    // the closed window with this test's flight in it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void saveAsWritesTheFileAndMakesItTheDocument() {
    ScriptedFileDialogs dialogs;
    AlertRecorder alerts;
    load(w, modelTwoFixture());
    dialogs.answer = path(QStringLiteral("flight.zv2"));
    QVERIFY(w->_FileSaveAs_Action());
    QCOMPARE(dialogs.asked, QStringList{QStringLiteral("save Untitled")});
    QCOMPARE(readAll(dialogs.answer), golden(2));
    QCOMPARE(w->TheInFile(), dialogs.answer);
    QCOMPARE(w->TheOutFile(), dialogs.answer);
    QCOMPARE(w->CurrentFileName(), QStringLiteral("flight.zv2"));
    QCOMPARE(w->windowTitle(), QStringLiteral("flight.zv2"));
    QVERIFY(!w->FileChanged());
    QVERIFY(alerts.texts.isEmpty());
    // The next Save As offers the file's own name, in its folder.
    dialogs.answer.clear();
    // An empty answer stands for a cancelled dialog, so this call only records what name was
    // offered.
    w->_FileSaveAs_Action();
    QCOMPARE(dialogs.asked.last(), QStringLiteral("save ") + path(QStringLiteral("flight.zv2")));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("flight.zv2")});  // no leftovers
  }

  // The script is given no answer, which counts as Cancel.
  void saveAsCancelledChangesNothing() {
    ScriptedFileDialogs dialogs;
    load(w, modelOneFixture());
    // A document without a name (a fresh start) is offered as "Untitled".
    w->Document.reset();
    // The reset also cleared the changed flag; it is set again so the test can see that cancelling
    // keeps it.
    w->Document.changed();
    w->_FileSaveAs_Action();
    QCOMPARE(dialogs.asked, QStringList{QStringLiteral("save Untitled")});
    QVERIFY(w->TheInFile().isEmpty());
    QVERIFY(w->TheOutFile().isEmpty());
    QVERIFY(w->FileChanged());
    QCOMPARE(w->windowTitle(), QStringLiteral("Zelvane Trovik"));
  }

  void saveWritesOverTheDocumentsFile() {
    ScriptedFileDialogs dialogs;
    load(w, modelThreeFixture());
    const QString file = path(QStringLiteral("doc.zv2"));
    writeFile(file,
              "an older flight, longer than the new one will be ................................."
              "..................................................................................."
              "...................................................................................");
    w->Document.reading(file);  // as if opened from that file, then edited
    w->Document.read();
    w->Document.changed();
    QVERIFY(w->_FileSave_Action());
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(readAll(file), golden(3));
    QCOMPARE(w->TheInFile(), file);
    QCOMPARE(w->windowTitle(), QStringLiteral("doc.zv2"));
    QVERIFY(!w->FileChanged());
    // Brings the actions up to date with the document; the test calls it itself before each look
    // at isEnabled().
    w->Event_EnableMenuItems();
    QVERIFY(!w->FileSave()->isEnabled());  // nothing left to save
    QVERIFY(w->FileSaveAs()->isEnabled());
    // Typing in the comment offers Save again.
    QTest::keyClick(w->CommentArea(), Qt::Key_X);
    w->Event_EnableMenuItems();
    QVERIFY(w->FileSave()->isEnabled());
  }

  // Save returns true here although nothing was written and the flight is still marked changed.
  // True therefore does not mean saved; FileChanged tells that.
  void saveWithoutADocumentFileDoesNothing() {
    load(w, modelTwoFixture());
    AlertRecorder alerts;
    QVERIFY(w->_FileSave_Action());
    QVERIFY(w->FileChanged());
    QVERIFY(alerts.texts.isEmpty());
  }

  // Two failures share one recorder, so the alert count is 1 after the Save As and 2 after the
  // Save. After both, the document must keep its name, its file and its changed flag.
  void failedSaveSaysSoAndKeepsEverything() {
    ScriptedFileDialogs dialogs;
    AlertRecorder alerts;
    load(w, modelTwoFixture());
    const QString doc = path(QStringLiteral("kept.zv2"));
    writeFile(doc, "the previous flight\n");
    w->Document.reading(doc);  // as if opened from that file, then edited
    w->Document.read();
    w->Document.changed();

    // Save As into a folder that does not exist.
    dialogs.answer = path(QStringLiteral("no such folder/new.zv2"));
    w->_FileSaveAs_Action();
    QCOMPARE(alerts.texts.size(), 1);
    QVERIFY2(alerts.texts[0].contains(QStringLiteral("no such folder/new.zv2")), qPrintable(alerts.texts[0]));
    // The name chosen in the dialog must not become the document's before the write has succeeded.
    QCOMPARE(w->TheInFile(), doc);
    QCOMPARE(w->windowTitle(), QStringLiteral("kept.zv2"));
    QCOMPARE(w->CurrentFileName(), QStringLiteral("kept.zv2"));
    QVERIFY(w->FileChanged());

    // Save that runs out of room part-way: the previous file is left whole.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Starts from the old limits so that only the soft one is lowered. An unprivileged process
    // cannot raise a lowered hard limit again, and the restore below would fail.
    rlimit small = old;
    // The saved flight has to be longer than 512 bytes for this to work: the first 512 can be
    // written and the rest is refused.
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    w->_FileSave_Action();
    // Restored before the first check, because a failing QCOMPARE returns at once and would leave
    // the limit on every later test.
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(alerts.texts.size(), 2);
    QVERIFY(alerts.texts[1].contains(QStringLiteral("kept.zv2")));
    QCOMPARE(readAll(doc), QByteArray("the previous flight\n"));
    QVERIFY(w->FileChanged());
    // No partly written file may stay beside the old one either.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.zv2")});
  }

  void flightOfUnknownModelIsNotSaved() {
    ScriptedFileDialogs dialogs;
    AlertRecorder alerts;
    FlightFixture f = modelTwoFixture();
    // The known models are 1, 2 and 3, so 0 has no file format to be saved in.
    f.record.DeviceID = 0;
    load(w, f);
    dialogs.answer = path(QStringLiteral("unknown.zv2"));
    w->_FileSaveAs_Action();
    // Gives the document a file, one that does not exist on disk. Without it Save would return
    // quietly for want of a file, and the second alert, the one about the model, would not come.
    w->Document.reading(dialogs.answer);
    w->Document.read();
    w->Document.changed();
    w->_FileSave_Action();
    QCOMPARE(alerts.texts.size(), 2);
    // The model is checked before the dialog, so the user is not asked for a name that cannot be
    // used.
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(!QFile::exists(dialogs.answer));
    QVERIFY(w->FileChanged());
  }

  void openReadsTheFlightIntoTheWindow() {
    ScriptedFileDialogs dialogs;
    AlertRecorder alerts;
    dialogs.answer = path(QStringLiteral("three.zv2"));
    writeFile(dialogs.answer, golden(3));
    // A value no derived series of this flight holds. The file has 6 samples, so entries 0 to 5
    // are overwritten, and entry 6 must still be -1 below: nothing is written past the last
    // sample.
    w->SmoothAlt.fill(-1);
    QVERIFY(w->_FileOpen_Action());
    QCOMPARE(dialogs.asked, QStringList{QStringLiteral("open")});
    QVERIFY(alerts.texts.isEmpty());
    QVERIFY(w->GotData);
    QVERIFY(!w->FileChanged());
    QCOMPARE(w->TheInFile(), dialogs.answer);
    QCOMPARE(w->CurrentFileName(), QStringLiteral("three.zv2"));
    QCOMPARE(w->windowTitle(), QStringLiteral("three.zv2"));
    QCOMPARE(w->DeviceID, 3);
    QCOMPARE(w->NumSamps, 6);
    QCOMPARE(w->ModelText()->text(), QStringLiteral("TRQX"));
    // 65535 is the largest 16-bit unsigned number; held in a signed 16-bit type it would show as
    // -1.
    QCOMPARE(w->SerialNumberText()->text(), QStringLiteral("65535"));
    QCOMPARE(w->ApogeeText()->text(), QStringLiteral("12345' AGL"));
    QCOMPARE(w->FlightNumText()->text(), QStringLiteral("120"));
    QCOMPARE(w->GroundText()->text(), QStringLiteral("0' MSL"));
    QCOMPARE(w->NumSampText()->text(), QStringLiteral("6"));
    QCOMPARE(w->MainDepText()->text(), QStringLiteral("1000' AGL"));
    QCOMPARE(w->ApgDelText()->text(), QStringLiteral("0 SEC"));
    QCOMPARE(w->MaxID()->text(), QStringLiteral("7A"));
    QCOMPARE(w->MaxIM()->text(), QStringLiteral("--"));
    for (QLabel* l : {w->MaxID(), w->MaxIM(), w->MaxIDLabel(), w->MaxIMLabel()}) QVERIFY(l->isVisibleTo(w));
    // The text widget hands back plain newlines, so the fixture's line ends are converted the same
    // way. The pairs go first: replacing single carriage returns first would turn each pair into
    // two newlines.
    QCOMPARE(w->CommentArea()->toPlainText(),
             modelThreeFixture()
                 .texts.comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                 .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Six samples are too few to smooth: the series are the altitudes and no velocity.
    QCOMPARE(w->SmoothAlt[3], 12345.0f);
    QCOMPARE(w->Velocity[3], 0.0f);
    QCOMPARE(w->SmoothAlt[6], -1.0f);
    w->Event_EnableMenuItems();
    QVERIFY(w->FileSaveAs()->isEnabled());
    QVERIFY(!w->FileSave()->isEnabled());

    // A model 2 file hides the firing currents.
    dialogs.answer = path(QStringLiteral("two.zv2"));
    writeFile(dialogs.answer, golden(2));
    // The flight just opened is unchanged, so OpenDoc goes to the dialog without asking for
    // confirmation.
    w->OpenDoc(true);
    for (QLabel* l : {w->MaxID(), w->MaxIM(), w->MaxIDLabel(), w->MaxIMLabel()}) QVERIFY(!l->isVisibleTo(w));
    QCOMPARE(w->MaxID()->text(), QStringLiteral("7A"));  // left as it was
    QCOMPARE(w->ApgDelText()->text(), QStringLiteral("2 SEC"));
    QCOMPARE(w->MainDepText()->text(), QStringLiteral("500' AGL"));
    QCOMPARE(w->GroundText()->text(), QStringLiteral("-35' MSL"));
    QCOMPARE(w->CommentArea()->toPlainText(), QStringLiteral("First flight\nWindy, 10 mph"));
    QVERIFY(!w->FileChanged());
  }

  void openFillsTheRawDataTableAfterTheCut() {
    ScriptedFileDialogs dialogs;
    dialogs.answer = path(QStringLiteral("three.zv2"));
    writeFile(dialogs.answer, golden(3));
    // In Celsius the table shows the stored hundredths of a degree directly: 2150 reads as 21.5C.
    w->Prefs.Farenheit = false;
    QVERIFY(w->OpenDoc(true));
    RawDataModel* rows = Inspector::instance()->rawData();
    QCOMPARE(rows->rowCount(), w->NumSamps);
    for (int i = 0; i < w->NumSamps; ++i) {
      // There are 20 samples a second, so row 20 stands at 1.00.
      QCOMPARE(rows->cell(i, 0), Format(i / 20.0, QStringLiteral("###.00")));
      QCOMPARE(rows->cell(i, 1), Format(w->AltData[i], QStringLiteral("-#####")));
      // A file's temperatures carry no firing markers: shown as they stand.
      QCOMPARE(rows->cell(i, 2), Format(w->TempData[i] / 100.0, QStringLiteral("-##0.0")) + QLatin1Char('C'));
    }
    QVERIFY(!Inspector::existing()->isVisible());  // filled, not shown
  }

  void declinedConfirmationKeepsTheUnsavedFlight() {
    ScriptedFileDialogs dialogs;
    load(w, modelTwoFixture());  // unsaved: FileChanged is set
    // A readable model 3 file is ready, so if the "no" were ignored it would load and DeviceID
    // would no longer be 2.
    dialogs.answer = path(QStringLiteral("three.zv2"));
    writeFile(dialogs.answer, golden(3));
    // OpenDoc does not return while its confirmation is up, so the click is queued beforehand. The
    // timer fires inside the confirmation's own event loop, when WillDelete exists.
    QTimer::singleShot(0, this, [] {
      if (WillDelete* d = WillDelete::existing()) d->CancelButton()->click();
    });
    QVERIFY(!w->OpenDoc(true));
    QVERIFY(dialogs.asked.isEmpty());  // no open dialog after a "no"
    QCOMPARE(w->DeviceID, 2);
    QVERIFY(w->FileChanged());
    QCOMPARE(w->ApogeeText()->text(), QStringLiteral("1502' AGL"));
  }

  void openedFlightSavesBackByteForByte() {
    ScriptedFileDialogs dialogs;
    for (int model : {1, 2, 3}) {
      dialogs.answer = path(QStringLiteral("m%1.zv2").arg(model));
      writeFile(dialogs.answer, golden(model));
      w->Document.reset();
      w->OpenDoc(true);
      const FlightFixture f = model == 1   ? modelOneFixture()
                              : model == 2 ? modelTwoFixture()
                                           : modelThreeFixture();
      // Opening derives the velocities anew, and flights this short get zeros. The fixture's
      // values go back in because they are part of the golden text that the save must reproduce.
      for (int i = 0; i < f.record.NumSamps; ++i) w->Velocity[i] = f.record.Velocity[i];  // not read back
      w->Prefs.Farenheit = f.texts.fahrenheit;
      w->Document.changed();
      w->_FileSave_Action();
      QCOMPARE(readAll(dialogs.answer), golden(model));
    }
  }

  void openStopsWithoutTouchingAnything() {
    ScriptedFileDialogs dialogs;
    AlertRecorder alerts;
    load(w, modelTwoFixture());
    // The file need not exist, since only its name is checked. read() also clears the changed flag
    // set by load, so OpenDoc reaches the dialog without a confirmation.
    w->Document.reading(path(QStringLiteral("current.zv2")));  // as if opened from that file
    w->Document.read();
    for (const QString& answer : {QString(), path(QStringLiteral("missing.zv2"))}) {
      dialogs.answer = answer;  // cancelled, then a file that cannot be opened
      QVERIFY(!w->OpenDoc(true));
      QCOMPARE(w->TheInFile(), path(QStringLiteral("current.zv2")));
      QCOMPARE(w->windowTitle(), QStringLiteral("current.zv2"));
      QVERIFY(w->GotData);
      QCOMPARE(w->ApogeeText()->text(), QStringLiteral("1502' AGL"));
    }
    QVERIFY(alerts.texts.isEmpty());
  }

  void refusedFileClearsTheFlight_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray ok = golden(2);
    QTest::newRow("not a flight file") << QByteArray("PK\x03\x04 binary");
    QTest::newRow("empty") << QByteArray();
    // Cuts the file after the comment's first line, "First flight", before its second begins.
    QTest::newRow("ends in its comment") << ok.left(ok.indexOf("Windy"));
    // The copy is needed because replace() works in place. The sample arrays end at index 23000,
    // so 23002 samples cannot fit.
    QTest::newRow("too many samples") << QByteArray(ok).replace("NumSamps: 26", "NumSamps: 23002");
  }
  void refusedFileClearsTheFlight() {
    QFETCH(QByteArray, bytes);
    ScriptedFileDialogs dialogs;
    AlertRecorder alerts;
    dialogs.answer = path(QStringLiteral("good.zv2"));
    writeFile(dialogs.answer, golden(3));
    // A good flight comes first, so the test can tell what a refusal clears from what it leaves.
    w->OpenDoc(true);
    const qint32 firstAlt = w->AltData[0];
    dialogs.answer = path(QStringLiteral("bad.zv2"));
    writeFile(dialogs.answer, bytes);
    // True although the file is refused: OpenDoc returns false for a cancelled dialog, a declined
    // confirmation or a file that cannot be opened.
    QVERIFY(w->OpenDoc(true));
    QCOMPARE(alerts.texts, QStringList{kRefused});
    QVERIFY(!w->GotData);
    QVERIFY(!w->FileChanged());
    QCOMPARE(w->DeviceID, 0);
    // With no file behind the document, Save has nothing to overwrite, although CurrentFileName
    // still gives the refused name.
    QVERIFY(w->TheInFile().isEmpty());
    QCOMPARE(w->CurrentFileName(), QStringLiteral("bad.zv2"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Zelvane Trovik"));
    for (QLabel* l : {w->ModelText(), w->ApogeeText(), w->GroundText(), w->NumSampText(), w->MainDepText(),
                      w->ApgDelText()})
      QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
    QVERIFY(w->CommentArea()->toPlainText().isEmpty());
    // The serial number, flight number and currents still show the last flight's.
    QCOMPARE(w->SerialNumberText()->text(), QStringLiteral("65535"));
    QCOMPARE(w->FlightNumText()->text(), QStringLiteral("120"));
    QVERIFY(w->MaxID()->isVisibleTo(w));
    // The sample arrays are not wiped, so old altitudes remain readable; GotData, not the arrays,
    // tells whether a flight is loaded.
    QCOMPARE(w->AltData[0], firstAlt);
    w->Event_EnableMenuItems();
    for (QAction* a : {w->FileSave(), w->FileSaveAs(), w->FilePrint(), w->DataInspect()})
      QVERIFY(!a->isEnabled());
  }

  void powerLossFileIsCutAtItsMarker_data() {
    QTest::addColumn<int>("markerAt");
    QTest::addColumn<int>("expected");
    // The marker counts as a sample: at index 60 it leaves samples 0 to 60, which is 61.
    QTest::newRow("marker") << 60 << 61;
    QTest::newRow("no marker keeps the samples read") << -1 << 100;
  }
  void powerLossFileIsCutAtItsMarker() {
    QFETCH(int, markerAt);
    QFETCH(int, expected);
    FlightFixture f = modelTwoFixture();
    f.record.NumSamps = 100;
    for (int i = 0; i < 100; ++i) {
      f.record.AltData[i] = 1000;
      f.record.VoltData[i] = 90;
    }
    if (markerAt >= 0) {
      // The end marker is altitude -1 together with battery 255 in the same sample.
      f.record.AltData[markerAt] = -1;
      f.record.VoltData[markerAt] = 255;
    }
    // The apogee text is what marks the file as a power-loss flight and starts the search for the
    // marker.
    f.texts.apogeeText = QStringLiteral("PWRLOSS");
    ScriptedFileDialogs dialogs;
    dialogs.answer = path(QStringLiteral("pwrloss.zv2"));
    writeFile(dialogs.answer, FlightFile::format(f.record, f.texts));
    w->OpenDoc(true);
    QCOMPARE(w->ApogeeText()->text(), QStringLiteral("PWRLOSS"));
    // "PWRLOSS" holds no number to take an apogee from.
    QCOMPARE(w->Apogee, 0);
    QCOMPARE(w->NumSamps, expected);
    QCOMPARE(w->NumSampText()->text(), QString::number(expected));
    QCOMPARE(w->SmoothAlt[30], 1000.0f);  // derived: more than 50 samples
    QCOMPARE(Inspector::instance()->rawData()->rowCount(), expected);  // no rows past the marker
  }

  void desktopRequestsGoThroughTheReader() {
    AlertRecorder alerts;
    const QString file = path(QStringLiteral("desktop.zv2"));
    writeFile(file, golden(1));
    QFileOpenEvent open(file);
    // sendEvent delivers directly, so the file has been read by the time it returns.
    QCoreApplication::sendEvent(qApp, &open);
    QCOMPARE(w->TheInFile(), file);
    QCOMPARE(w->windowTitle(), QStringLiteral("desktop.zv2"));
    QCOMPARE(w->ApogeeText()->text(), QStringLiteral("PWRLOSS"));
    QCOMPARE(w->NumSamps, 5);
    // A request for a file that cannot be read leaves the document's file as it was.
    App::Event_OpenDocument(path(QStringLiteral("gone.zv2")));
    QCOMPARE(w->TheInFile(), file);
    QVERIFY(alerts.texts.isEmpty());
  }

  void desktopRequestCreatesTheMainWindow() {
    const QString file = path(QStringLiteral("fresh.zv2"));
    writeFile(file, golden(2));
    // From here w must not be used; the new window is reached through existing().
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Window1::existing());
    App::Event_OpenDocument(file);
    QVERIFY(Window1::existing());
    QCOMPARE(Window1::existing()->windowTitle(), QStringLiteral("fresh.zv2"));
  }

  void desktopRequestsWaitForTheExchange() {
    bool exchange = true;
    // Stands in for a running serial exchange: while it returns true, requests are queued and
    // tried again later.
    OpenDocuments::setBusyCheck([&] { return exchange; });
    const QString a = path(QStringLiteral("a.zv2"));
    const QString b = path(QStringLiteral("b.zv2"));
    writeFile(a, golden(1));
    writeFile(b, golden(3));
    App::Event_OpenDocument(a);
    App::Event_OpenDocument(b);
    QCOMPARE(OpenDocuments::pending(), 2);
    // Three retry periods, so the queue has had time to try again and must have found the exchange
    // still running.
    QTest::qWait(3 * OpenDocuments::kRetryMs);
    QVERIFY(w->TheInFile().isEmpty());  // still held while the exchange waits
    exchange = false;
    // Runs the event loop until a retry empties the queue, rather than counting on one fixed
    // delay.
    QTRY_COMPARE(OpenDocuments::pending(), 0);
    QCOMPARE(w->TheInFile(), b);  // both read, in the order they came
    QCOMPARE(w->DeviceID, 3);
  }

  void realDialogsAreSetUpForFlightFiles() {
    const DocumentType& type = FileTypes::AltDataFile();
    QFileDialog open;
    FileDialogs::configureOpenDialog(open, type);
    QCOMPARE(open.nameFilters(), (QStringList{QStringLiteral("Zelvane Altimeter Data (*.zv2)"),
                                              QStringLiteral("All Files (*)")}));
    QCOMPARE(open.acceptMode(), QFileDialog::AcceptOpen);

    // Accepting a name typed without an extension gives it ".zv2"; one with its own keeps it.
    for (const auto& [typed, want] :
         {std::pair{"launch", "launch.zv2"}, std::pair{"launch.txt", "launch.txt"}}) {
      QFileDialog save;
      // The system's own dialog has no Qt child widgets, so the name field could not be found and
      // typed into.
      save.setOption(QFileDialog::DontUseNativeDialog);
      save.setDirectory(dir_->path());
      FileDialogs::configureSaveDialog(save, QStringLiteral("Untitled"), type);
      QCOMPARE(save.nameFilters(), QStringList{QStringLiteral("Zelvane Altimeter Data (*.zv2)")});
      // Queued before exec(), which blocks until the dialog is closed. The dialog is the timer's
      // context object, so the lambda cannot run after it is gone. The typed name is copied in as
      // a QString.
      QTimer::singleShot(0, &save, [&save, typed = QString::fromLatin1(typed)] {
        auto* edit = save.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Untitled"));
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
      });
      QCOMPARE(save.exec(), int(QDialog::Accepted));
      // value(0) gives an empty string for an empty selection, so that case fails the comparison
      // instead of reading out of range.
      QCOMPARE(save.selectedFiles().value(0), path(QString::fromLatin1(want)));
    }
  }
};

// QTEST_MAIN would create a plain QApplication, but the open-file events sent to qApp need App to
// handle them. App is built before the test object and outlives it, because the fixture's members
// are made in the test's constructor.
int main(int argc, char** argv) {
  App app(argc, argv);
  FilesWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "fileswindow_test.moc"
