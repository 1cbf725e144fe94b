// Flight files with long comments: the time from asking the main window to open one (as the
// desktop does) until the window has drawn the flight, against its lower bound: opening the
// same flight with a one-line comment, plus a bare loop that reads the long file and finds its
// line ends (the least any reader must do to reach the samples after the comment). And a
// keystroke in the comment that was loaded, against one in a one-line comment.
// Comments of 100 KB, 1 MB and 50 MB, on one line without blanks and on lines of 60 bytes.
// --short: 100 KB and 1 MB only, fewer runs.
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "BenchSupport.h"
#include "files/logic/FlightFile.h"
#include "link/PortSelectWindow.h"
#include "support/FakeSerialPorts.h"
#include "support/FlightFileFixtures.h"

namespace {

// A model 2 flight whose comment is `bytes` long, made of `unit` repeated.
void writeFlight(const QString& path, const QByteArray& unit, qint64 bytes) {
  FlightFixture f = modelTwoFixture();
  f.texts.comment = QStringLiteral("@");
  const QByteArray file = FlightFile::format(f.record, f.texts);
  const qsizetype at = file.indexOf("Comments: \n@\n") + 11;
  QFile out(path);
  out.open(QIODevice::WriteOnly);
  out.write(file.left(at));
  const QByteArray chunk = unit.repeated(qsizetype((1 << 20) / unit.size()));
  qint64 left = bytes;
  for (; left >= chunk.size(); left -= chunk.size()) out.write(chunk);
  out.write(unit.repeated(qsizetype(left / unit.size())));
  out.write(unit.left(qsizetype(left % unit.size())));
  out.write(file.mid(at + 1));
}

// The bare loop: the file read in chunks, its line ends counted.
qint64 countLines(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  static char buf[1 << 16];
  qint64 lines = 0;
  for (qint64 got; (got = f.read(buf, sizeof buf)) > 0;)
    for (const char* p = buf; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buf + got - p))));
         ++p)
      ++lines;
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const bool shortRun = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  BenchSession session(argc, argv);
  FakePortList ports;
  QTemporaryDir dir;
  const int runs = shortRun ? 3 : 7;

  Window1* w = Window1::instance();
  if (PortSelectWindow* chooser = PortSelectWindow::existing()) chooser->close();
  w->show();
  QPlainTextEdit* comment = w->CommentArea();
  auto open = [&](const QString& path) {
    return medianMs(runs, [&] {
      w->Document.reset();
      w->openDocumentFile(path);
      QCoreApplication::processEvents();
      w->grab();  // the whole window drawn, the comment's lines on screen included
    });
  };
  auto keystroke = [&] {
    QTest::keyClick(comment, Qt::Key_A);
    comment->repaint();
  };
  auto typing = [&] {
    comment->setFocus();
    comment->moveCursor(QTextCursor::End);
    return medianMs(shortRun ? 5 : 21, keystroke);
  };
  const QString shortPath = dir.filePath(QStringLiteral("short.zv2"));
  writeFlight(shortPath, "Windy, 10 mph", 13);
  const double shortOpen = open(shortPath);
  const double shortKey = typing();

  struct Shape {
    const char* name;
    QByteArray unit;
  };
  const Shape shapes[] = {
      {"one line", QByteArray(64, 'x')},
      {"lines of 60 bytes", QByteArray("Windy, 10 mph, gusting 20; launched at 10:42, recovered.\n")}};
  std::vector<qint64> sizes = {100 << 10, 1 << 20};
  if (!shortRun) sizes.push_back(50 << 20);

  std::printf("a comment of 13 bytes: open to drawn %.1f ms, keystroke %.2f ms   load average %s\n\n",
              shortOpen, shortKey, loadAverage().c_str());
  std::printf(
      "comment                      open to drawn   bound: short open + bare read   ratio   keystroke  ratio"
      "   load average\n");
  for (qint64 size : sizes) {
    for (const Shape& shape : shapes) {
      const QString path = dir.filePath(QStringLiteral("long.zv2"));
      writeFlight(path, shape.unit, size);
      qint64 lines = 0;
      const double bare = medianMs(runs, [&] { lines = countLines(path); });
      const double opened = open(path);
      if (!w->GotData || w->NumSamps != 26 || lines < 30) {
        std::printf("the flight did not load\n");
        return 1;
      }
      const double key = typing();
      char label[64];
      std::snprintf(label, sizeof label, "%lld KB, %s", static_cast<long long>(size >> 10), shape.name);
      const double bound = shortOpen + bare;
      std::printf("%-27s  %9.1f ms   %9.1f + %7.1f = %7.1f ms   %6.1f  %7.2f ms  %5.0f   %s\n", label, opened,
                  shortOpen, bare, bound, opened / bound, key, key / shortKey, loadAverage().c_str());
    }
  }
  w->Document.reset();
  w->close();
  return 0;
}
