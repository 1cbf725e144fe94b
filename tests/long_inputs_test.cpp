// Long inputs: a flight file's long comment, a long line anywhere in a flight file, long texts
// in the preferences file. None may hold the program: what a file holds beyond the bounds is
// passed over, and the user is told in a few words. The largest inputs are opened by the
// program itself in a child process under a memory limit (not in a sanitizer build), within a
// bound of processor time.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileOpenEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"
#include "app/logic/Alerts.h"
#include "app/logic/FileTypes.h"
#include "app/logic/PrefsFile.h"
#include "files/logic/FlightFile.h"
#include "link/PortSelectWindow.h"
#include "support/AlertRecorder.h"
#include "support/FakeSerialPorts.h"
#include "support/FlightFileFixtures.h"
#include "support/MainWindowTesting.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

// A sanitizer reserves terabytes of address space for its shadow memory at start, so a build
// with one cannot run under the child's address-space limit: there the limit is left out.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZT_SANITIZED 1
#endif
#endif

namespace {

constexpr qsizetype kLimit = 256 * 1024;  // the longest comment kept, in bytes
const QString kCommentCut = QStringLiteral(
    "The comment in this file is longer than 256 KB, so only its first 256 KB was loaded and the rest was "
    "left "
    "out.  The file itself is unchanged; saving this flight writes the shortened comment.");
const QByteArray kHeader = "Zelvane Trovik Preferences File\n";

// A file made of a head, a middle repeated `repeat` times and a tail, made as it is read: a
// large input costs no memory. With `piece` set, no read gives more than that many bytes, so
// line ends fall across every read.
class GeneratedFile : public QIODevice {
 public:
  GeneratedFile(QByteArray head, QByteArray unit, qint64 repeat, QByteArray tail, qint64 piece = 0)
      : head_(std::move(head)),
        unit_(std::move(unit)),
        repeat_(repeat),
        tail_(std::move(tail)),
        piece_(piece) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }
  qint64 length() const { return head_.size() + unit_.size() * repeat_ + tail_.size(); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    if (piece_ > 0) max = std::min(max, piece_);
    qint64 done = 0;
    while (done < max && at_ < length()) {
      const qint64 middleEnd = head_.size() + unit_.size() * repeat_;
      qint64 n;
      if (at_ < head_.size()) {
        n = std::min(max - done, head_.size() - at_);
        std::memcpy(data + done, head_.constData() + at_, size_t(n));
      } else if (at_ < middleEnd) {
        const qint64 in = (at_ - head_.size()) % unit_.size();
        n = std::min({max - done, unit_.size() - in, middleEnd - at_});
        std::memcpy(data + done, unit_.constData() + in, size_t(n));
      } else {
        n = std::min(max - done, length() - at_);
        std::memcpy(data + done, tail_.constData() + (at_ - middleEnd), size_t(n));
      }
      at_ += n;
      done += n;
    }
    return done;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray head_, unit_;
  qint64 repeat_;
  QByteArray tail_;
  qint64 piece_;
  qint64 at_ = 0;
};

// A model 2 flight file as the program writes it, split where its comment goes: the comment
// line comes between the two parts.
struct SplitFile {
  QByteArray beforeComment, afterComment;
};
SplitFile flightFileAroundComment() {
  FlightFixture f = modelTwoFixture();
  f.texts.comment = QStringLiteral("@");
  const QByteArray bytes = FlightFile::format(f.record, f.texts);
  const qsizetype at = bytes.indexOf("Comments: \n@\n") + 11;
  return {bytes.left(at), bytes.mid(at + 1)};
}

// The flight of the fixture, whatever the comment was.
void verifyFixtureFlight(const FlightRecord& r) {
  const FlightRecord& want = modelTwoFixture().record;
  QCOMPARE(r.SerialNumber, want.SerialNumber);
  QCOMPARE(r.FlightNumber, want.FlightNumber);
  QCOMPARE(r.ApogeeDelay, want.ApogeeDelay);
  QCOMPARE(r.NumSamps, want.NumSamps);
  for (int i = 0; i < want.NumSamps; ++i) {
    QCOMPARE(r.AltData[i], want.AltData[i]);
    QCOMPARE(r.VoltData[i], want.VoltData[i]);
  }
}

void writeGenerated(const QString& path, const QByteArray& head, const QByteArray& unit, qint64 repeat,
                    const QByteArray& tail) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(head);
  if (unit.isEmpty()) repeat = 0;
  const qint64 perChunk = unit.isEmpty() ? 1 : std::max<qint64>(1, (1 << 20) / unit.size());
  const QByteArray chunk = unit.repeated(perChunk);
  qint64 left = repeat;
  for (; left >= perChunk; left -= perChunk) f.write(chunk);
  f.write(unit.repeated(left));
  f.write(tail);
  QVERIFY(f.error() == QFileDevice::NoError);
}

// A valid preferences file naming this port.
QByteArray prefsNaming(const QByteArray& port) {
  return kHeader + "Port: " + port +
         "\nTemp In: F\nPrint In: C\nDeploy Marks: S\nPlotNegs: N\nWindow Width: 768\nWindow Height: "
         "626\nPage "
         "Setup: ";
}

// ---- the child: the program as main() starts it, over a fake serial port "ttyS9", with every
// message box answered as soon as it shows. It prints how long the window took to show what
// it was asked to, the processor time it had used by then, and what it showed.

int runChild(int argc, char** argv) {
  const QString mode = QString::fromLocal8Bit(argv[2]);
  const QString file = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  QElapsedTimer clock;
  clock.start();
  App app(argc, argv);
  FakePortList ports({QStringLiteral("ttyS9")});
  FakeTransports transports;
  QTextStream out(stdout);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&out] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box && box->isVisible()) {
        out << "message " << box->text() << "\n";
        box->accept();
      }
    }
  });
  answer.start(5);
  FileTypes::init();
  MenuBar1::instance();
  Window1::instance();
  if (mode == QLatin1String("open")) QCoreApplication::postEvent(&app, new QFileOpenEvent(file));
  QTimer done;
  QObject::connect(&done, &QTimer::timeout, [&] {
    Window1* w = Window1::existing();
    const bool messageUp = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!w || (mode == QLatin1String("open") && !w->GotData) || messageUp) return;
    done.stop();
    w->grab();  // the whole window drawn, the comment field's lines included
    out << "ms " << clock.elapsed() << "\n";
    rusage used;
    getrusage(RUSAGE_SELF, &used);
    out << "cpu "
        << (qint64(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000 +
            (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000)
        << "\n";
    out << "title " << w->windowTitle() << "\n";
    out << "samples " << w->NumSamps << "\n";
    out << "comment " << w->CommentArea()->toPlainText().size() << "\n";
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
      for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith("VmPeak:")) out << "peak " << l.mid(7).trimmed() << "\n";
    out.flush();
    w->Document.reset();
    QCoreApplication::quit();
  });
  done.start(1);
  return app.exec();
}

}  // namespace

class LongInputsTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;

 private slots:
  void cleanup() {
    if (PortSelectWindow* chooser = PortSelectWindow::existing()) chooser->close();
    closeMainWindow();
  }

  // ---- the flight file reader

  void commentsAreKeptUpToTheLimit_data() {
    QTest::addColumn<QByteArray>("lead");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<qint64>("repeat");
    QTest::addColumn<qsizetype>("kept");  // bytes of the comment kept
    QTest::addColumn<bool>("cut");
    QTest::newRow("a person's comment")
        << QByteArray() << QByteArray("Windy, 10 mph\ngusting 20") << 1LL << qsizetype(24) << false;
    QTest::newRow("one line of the limit")
        << QByteArray() << QByteArray("x") << qint64(kLimit) << kLimit << false;
    QTest::newRow("one line a byte longer")
        << QByteArray() << QByteArray("x") << qint64(kLimit + 1) << kLimit << true;
    QTest::newRow("many lines beyond the limit")
        << QByteArray() << QByteArray("nine char\n") << 30000LL << kLimit << true;
    // "a" and then two-byte characters: the limit falls inside one, which is left out whole.
    QTest::newRow("the limit inside a character")
        << QByteArray("a") << QByteArray("\xc3\xa9") << qint64(kLimit) << kLimit - 1 << true;
    QTest::newRow("50 MB on one line, no blank")
        << QByteArray() << QByteArray(64, 'x') << (50LL << 20) / 64 << kLimit << true;
    QTest::newRow("a million lines") << QByteArray() << QByteArray("Line of the comment\n") << 1000000LL
                                     << kLimit << true;
  }
  void commentsAreKeptUpToTheLimit() {
    QFETCH(QByteArray, lead);
    QFETCH(QByteArray, unit);
    QFETCH(qint64, repeat);
    QFETCH(qsizetype, kept);
    QFETCH(bool, cut);
    const SplitFile file = flightFileAroundComment();
    GeneratedFile in(file.beforeComment + lead, unit, repeat, file.afterComment);
    auto r = std::make_unique<FlightRecord>();
    const FlightFile::ReadResult res = FlightFile::read(in, *r);
    QVERIFY(res.loaded);
    QCOMPARE(res.commentCut, cut);
    const QByteArray whole = lead + unit.repeated(int(std::min<qint64>(repeat, kLimit)));
    QCOMPARE(res.comment, QString::fromUtf8(whole.left(kept)));
    verifyFixtureFlight(*r);
  }

  // A line longer than any comment kept, anywhere: it is passed over up to its line end,
  // whichever kind, wherever the reads fall, and the lines after it are read as they stand.
  void aLongHeaderLineShiftsNothing_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<qint64>("extra");  // bytes beyond the longest line kept
    for (const char* end : {"\n", "\r\n", "\r"})
      for (qint64 extra : {0, 1, 2, 3, 4, 5, 6, 7, 100000})
        QTest::addRow("%s, %lld more",
                      end[0] == '\n' ? "LF"
                      : end[1]       ? "CR LF"
                                     : "CR",
                      extra)
            << QByteArray(end) << extra;
  }
  void aLongHeaderLineShiftsNothing() {
    QFETCH(QByteArray, lineEnd);
    QFETCH(qint64, extra);
    const QByteArray bytes = flightFileAroundComment().beforeComment + flightFileAroundComment().afterComment;
    const qsizetype firmware = bytes.indexOf("Firmware: 2.3") + 13;
    const qsizetype next = bytes.indexOf('\n', firmware) + 1;
    GeneratedFile in(bytes.left(firmware), "0", kLimit + 1 + extra, lineEnd + bytes.mid(next), 7);
    auto r = std::make_unique<FlightRecord>();
    const FlightFile::ReadResult res = FlightFile::read(in, *r);
    QVERIFY(res.loaded);
    QCOMPARE(r->FirmRev, 2.3f);
    QCOMPARE(res.comment, QString());
    verifyFixtureFlight(*r);
  }

  // ---- the preferences file

  void preferencesLinesAreBounded_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("pageSetup");
    const int read = int(PrefsFile::Outcome::Read), corrupt = int(PrefsFile::Outcome::Corrupt);
    const QByteArray name(1024 - 6, 'p');  // "Port: " and the name: 1024 bytes
    const QByteArray page(1024 - 12, 's');
    QTest::newRow("port line of 1024 bytes")
        << prefsNaming(name) << read << QString::fromLatin1(name) << QString();
    QTest::newRow("port line of 1025 bytes") << prefsNaming(name + "p") << corrupt << QString() << QString();
    QTest::newRow("port line of 50 MB")
        << prefsNaming(QByteArray(50 << 20, 'p')) << corrupt << QString() << QString();
    QTest::newRow("page setup of 1024 bytes")
        << prefsNaming("ttyS0") + page << read << QStringLiteral("ttyS0") << QString::fromLatin1(page);
    QTest::newRow("page setup of 1025 bytes")
        << prefsNaming("ttyS0") + page + "s" << corrupt << QString() << QString();
    QTest::newRow("a long height line")
        << QByteArray(prefsNaming("ttyS0")).replace("626", QByteArray(2000, '6')) << corrupt << QString()
        << QString();
    // Lines after a line 7 without its label are not read at all.
    QTest::newRow("a long line after a damaged line 7") << QByteArray(prefsNaming("ttyS0"))
                                                               .replace("Window Width", "Damaged")
                                                               .replace("626", QByteArray(2000, '6'))
                                                        << read << QStringLiteral("ttyS0") << QString();
    // 400 invalid bytes would be written back as 1200 bytes of replacement characters.
    QTest::newRow("a port name that would write back too long")
        << prefsNaming(QByteArray(400, '\xff')) << corrupt << QString() << QString();
  }
  void preferencesLinesAreBounded() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    QFETCH(QString, port);
    QFETCH(QString, pageSetup);
    const PrefsFile::Reading r = PrefsFile::parse(bytes);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.portName, port);
    QCOMPARE(r.values.PageSetupString, pageSetup);
    if (r.outcome == PrefsFile::Outcome::Corrupt) QVERIFY(r.values == PrefsFile::Values());
  }

  // ---- texts from a file in messages

  void fileTextsAreShownWholeAndShort_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a port name") << QStringLiteral("ttyUSB0") << QStringLiteral("ttyUSB0");
    QTest::newRow("a NUL inside") << QString::fromUtf8("tty\0USB0", 8) << QStringLiteral("tty\u2400USB0");
    QTest::newRow("tab, CR, LF, DEL")
        << QStringLiteral("a\tb\rc\nd\x7f") << QStringLiteral("a\u2409b\u240dc\u240ad\u2421");
    const QString n300(300, QLatin1Char('n'));
    QTest::newRow("300 characters") << n300 << n300;
    QString long1000;
    for (int i = 0; i < 1000; ++i) long1000 += QChar(u'a' + i % 26);
    QTest::newRow("1000 characters") << long1000
                                     << long1000.left(149) + QStringLiteral("\u2026") + long1000.right(150);
    // Emoji are two UTF-16 units: the cut keeps whole ones only.
    const QString face = QStringLiteral("\U0001F600");
    QTest::newRow("characters beyond 16 bits")
        << face.repeated(1000) << face.repeated(74) + QStringLiteral("\u2026") + face.repeated(75);
  }
  void fileTextsAreShownWholeAndShort() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Alerts::fromFile(text), shown);
  }

  // The saved port's name in the not-present message.
  void thePortNameInItsMessage_data() {
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<QString>("message");
    QTest::newRow("with a NUL") << QByteArray("tty\0S1", 6)
                                << QStringLiteral("tty\u2400S1") + kPortNotPresent;
    const QByteArray p(1000, 'p');
    QTest::newRow("1000 characters") << p
                                     << QString(149, QLatin1Char('p')) + QStringLiteral("\u2026") +
                                            QString(150, QLatin1Char('p')) + kPortNotPresent;
  }
  void thePortNameInItsMessage() {
    QFETCH(QByteArray, port);
    QFETCH(QString, message);
    FakePortList ports({QStringLiteral("ttyS9")});
    FakeTransports transports;
    AlertRecorder alerts;
    QFile f(PrefsFile::filePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(prefsNaming(port));
    f.close();
    Window1::instance();
    QCOMPARE(alerts.texts, QStringList{message});
  }

  // A long comment wraps anywhere: at word boundaries the layout of a long text without blanks
  // takes seconds. Shortened by editing, it wraps at words again only once it is shorter by a
  // margin, not at every keystroke about the limit.
  void aLongCommentWrapsAnywhere() {
    FakePortList ports;
    AlertRecorder alerts;
    QPlainTextEdit* c = Window1::instance()->CommentArea();
    for (const auto& [length, mode] :
         QList<std::pair<int, QTextOption::WrapMode>>{{200, QTextOption::WrapAtWordBoundaryOrAnywhere},
                                                      {16384, QTextOption::WrapAtWordBoundaryOrAnywhere},
                                                      {16385, QTextOption::WrapAnywhere},
                                                      {int(kLimit), QTextOption::WrapAnywhere},
                                                      {200, QTextOption::WrapAtWordBoundaryOrAnywhere}}) {
      c->setPlainText(QString(length, QLatin1Char('x')));
      QVERIFY2(c->wordWrapMode() == mode, qPrintable(QString::number(length)));
    }
    // Edited down and up again.
    c->setPlainText(QString(16385, QLatin1Char('x')));
    QTextCursor cursor(c->document());
    cursor.setPosition(12288);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(c->wordWrapMode(), QTextOption::WrapAnywhere);
    cursor.deletePreviousChar();
    QCOMPARE(c->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    cursor.insertText(QString(16384 - 12287, QLatin1Char('y')));
    QCOMPARE(c->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    c->moveCursor(QTextCursor::End);
    QTest::keyClick(c, Qt::Key_Z);
    QCOMPARE(c->wordWrapMode(), QTextOption::WrapAnywhere);
  }

  // ---- the program itself, in a child under a memory limit (left out under a sanitizer)

  void largeInputsOpenAtOnce_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("prefs");
    QTest::addColumn<QByteArray>("unit");  // of the comment, or of the port name
    QTest::addColumn<qint64>("repeat");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<qint64>("comment");  // characters of the comment shown
    QTest::newRow("a comment of 50 MB on one line, no blank")
        << "open" << prefsNaming("ttyS9") << QByteArray(64, 'x') << (50LL << 20) / 64
        << QStringList{kCommentCut} << qint64(kLimit);
    QTest::newRow("a comment of 2 million lines, 200 MB")
        << "open" << prefsNaming("ttyS9") << QByteArray("Windy, 10 mph, gusting 20; ").repeated(3) + "\n"
        << 2000000LL << QStringList{kCommentCut} << qint64(kLimit);
    QTest::newRow("a port name of 50 MB") << "start" << QByteArray() << QByteArray(64, 'p')
                                          << (50LL << 20) / 64 << QStringList{kCorrupt} << 0LL;
  }
  void largeInputsOpenAtOnce() {
    QFETCH(QString, mode);
    QFETCH(QByteArray, prefs);
    QFETCH(QByteArray, unit);
    QFETCH(qint64, repeat);
    QFETCH(QStringList, messages);
    QFETCH(qint64, comment);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config));
    const QString prefsPath = config + QStringLiteral("/ZeTrovik Preferences");
    const QString flight = dir.filePath(QStringLiteral("long.zv2"));
    if (mode == QLatin1String("open")) {
      const SplitFile file = flightFileAroundComment();
      writeGenerated(flight, file.beforeComment, unit, repeat, file.afterComment);
      writeGenerated(prefsPath, prefs, QByteArray(), 0, QByteArray());
    } else {
      const QByteArray whole = prefsNaming("@");
      const qsizetype at = whole.indexOf('@');
      writeGenerated(prefsPath, whole.left(at), unit, repeat, whole.mid(at + 1));
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
#ifndef ZT_SANITIZED
    child.setChildProcessModifier([] {
      // ulimit -v: far below the gigabytes that a long text once took, far above what the
      // program needs with any of these files.
      const rlim_t limit = rlim_t(1) << 30;
      const struct rlimit r = {limit, limit};
      setrlimit(RLIMIT_AS, &r);
    });
#endif
    QStringList args{QStringLiteral("--child"), mode};
    if (mode == QLatin1String("open")) args << flight;
    child.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(child.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(err));

    QStringList shown;
    QMap<QString, QString> facts;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const qsizetype blank = line.indexOf(QLatin1Char(' '));
      if (line.startsWith(QLatin1String("message ")))
        shown << line.mid(8);
      else if (blank > 0)
        facts[line.left(blank)] = line.mid(blank + 1);
    }
    QCOMPARE(shown, messages);
    qInfo("the window showed it after %s ms (%s ms of processor time), at most %s of address space",
          qPrintable(facts.value("ms")), qPrintable(facts.value("cpu")), qPrintable(facts.value("peak")));
    // The work, counted as the processor time the program took from its start to the window
    // shown, whatever else the machine runs: about a tenth of a second; seconds when a long
    // text is laid out whole. The wall time only has to show that nothing waits for long.
    QVERIFY2(facts.value(QStringLiteral("cpu")).toInt() < 1000,
             qPrintable(facts.value(QStringLiteral("cpu"))));
    QVERIFY2(facts.value(QStringLiteral("ms")).toInt() < 15000,
             qPrintable(facts.value(QStringLiteral("ms"))));
    QCOMPARE(facts.value(QStringLiteral("comment")).toLongLong(), comment);
    if (mode == QLatin1String("open")) {
      QCOMPARE(facts.value(QStringLiteral("title")), QStringLiteral("long.zv2"));
      QCOMPARE(facts.value(QStringLiteral("samples")), QStringLiteral("26"));
      QVERIFY(QFileInfo(flight).size() > 50 << 20);  // the file is as it was
    } else {
      QCOMPARE(facts.value(QStringLiteral("title")), QStringLiteral("Zelvane Trovik"));
    }
  }
};

int main(int argc, char** argv) {
  if (argc > 2 && qstrcmp(argv[1], "--child") == 0) return runChild(argc, argv);
  QApplication app(argc, argv);
  LongInputsTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "long_inputs_test.moc"
