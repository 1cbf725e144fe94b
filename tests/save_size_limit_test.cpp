// File > Save under a file-size limit (ulimit -f), in a process of its own that starts as the
// program does: the write fails, the save's failure message shows, and the old file and the
// unsaved edits are kept; the limit does not end the program.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QtTest>
#include <cstdio>

#include "app/App.h"
#include "app/Window1.h"
#include "files/logic/FlightFile.h"
#include "link/PortSelectWindow.h"
#include "support/AlertRecorder.h"
#include "support/FlightFileFixtures.h"
#include "support/TestEnvironment.h"

namespace {

const QString kEdit = QString(4000, QChar('x'));  // a comment the limit has no room for

// In the process the test started: opens the flight, edits its comment, saves, and says what
// became of it.
int saveUnderTheLimit(const QString& file, int argc, char** argv) {
  TestEnvironment env;
  App app(argc, argv);
  AlertRecorder alerts;
  Window1* w = Window1::instance();
  if (PortSelectWindow* chooser = PortSelectWindow::existing()) chooser->close();  // the first run's
  w->openDocumentFile(file);
  w->CommentArea()->setPlainText(kEdit);
  alerts.texts.clear();
  w->_FileSave_Action();
  for (const QString& m : alerts.texts)
    std::printf("message: %s\n", qPrintable(QString(m).replace('\n', ' ')));
  std::printf("changed: %s\n", w->FileChanged() ? "yes" : "no");
  std::printf("comment kept: %s\n", w->CommentArea()->toPlainText() == kEdit ? "yes" : "no");
  w->Document.reset();
  w->close();
  return 0;
}

}  // namespace

class SaveSizeLimitTest : public QObject {
  Q_OBJECT

 private slots:
  void saveFailsAndKeepsEverything() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.zv2"));
    const QByteArray old = FlightFile::format(modelThreeFixture().record, modelThreeFixture().texts);
    {
      QFile f(file);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(old);
    }
    QProcess p;
    const rlim_t limit = rlim_t(old.size() + 1024);
    p.setChildProcessModifier([limit] {
      rlimit l{};
      getrlimit(RLIMIT_FSIZE, &l);
      l.rlim_cur = limit;
      setrlimit(RLIMIT_FSIZE, &l);
    });
    p.start(QCoreApplication::applicationFilePath(), {"--save", file});
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);  // not ended by SIGXFSZ
    QCOMPARE(p.exitCode(), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith("message: Could not save the file \"") && lines[0].contains("old.zv2"),
             qPrintable(out));
    QCOMPARE(lines[1], QString("changed: yes"));
    QCOMPARE(lines[2], QString("comment kept: yes"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.zv2"});  // no leftover
  }
};

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc == 3 && qstrcmp(argv[1], "--save") == 0)
    return saveUnderTheLimit(QString::fromLocal8Bit(argv[2]), argc, argv);
  QCoreApplication app(argc, argv);
  SaveSizeLimitTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "save_size_limit_test.moc"
