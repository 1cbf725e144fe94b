// What the voltage watch costs, through the real serial port code and the real tick clock,
// with the simulated altimeter on a pseudo-terminal in a process of its own that sends every
// byte no sooner than a 57600 bit/s line would carry it.
//
// 1. The test window's voltage watch, its 50 ms timer driving one battery reading after
//    another: how many readings it takes and the program's processor time as a share of one
//    core (limit 5%), against the ceiling of readings that the reading's fixed waits allow.
// 2. The lower bound for the same work: a bare loop of the same readings back to back, with no
//    window and no timer.
// Afterwards the altimeter's log of every byte it heard is checked for an exchange begun inside
// another: every command byte must follow its own "*".
//
// --short runs each part for a few seconds instead of a minute.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "BenchSupport.h"
#include "altimeter/TestWindow.h"
#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "sim/SimPty.h"
#include "support/AlertRecorder.h"
#include "support/TestEnvironment.h"

namespace {

constexpr double kByteSeconds = 10.0 / 57600;
// One reading: a wake-up try (the byte 13, 4 ticks, "*") and "v" with its 4 ticks and 2 bytes.
constexpr int kReadingTicks = 8;
constexpr int kReadingBytes = 5;

struct LogFigures {
  int bytesHeard = 0;
  int readings = 0;  // "v" commands heard
  int problems = 0;
  char first[200] = {};
};

// The altimeter's side: serves the pseudo-terminal until told to stop, then checks its log.
[[noreturn]] void altimeterProcess(int argc, char** argv, int pathOut, int stopIn, int figuresOut) {
  QCoreApplication app(argc, argv);
  SimAltimeter sim(3);
  // The battery wavers by a tenth or so, as a real one does.
  for (int i = 0; i < 100000; ++i) sim.voltageReadings << quint16(450 + (i % 3));
  SimPty pty(&sim);
  const QByteArray path = pty.slavePath().toLocal8Bit() + '\n';
  if (write(pathOut, path.constData(), size_t(path.size())) < 0) _exit(1);
  pty.serve(stopIn, [](char) { return false; });
  LogFigures f;
  f.bytesHeard = int(sim.heard().size());
  for (const SimAltimeter::Taken& t : sim.taken())
    if (t.role == SimAltimeter::Role::Command && t.byte == 'v') ++f.readings;
  const QStringList problems = sim.exchangeOverlaps();
  f.problems = int(problems.size());
  if (!problems.isEmpty()) std::strncpy(f.first, qPrintable(problems.first()), sizeof f.first - 1);
  if (write(figuresOut, &f, sizeof f) < 0) _exit(1);
  _exit(0);
}

void runEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

struct Run {
  double seconds = 0, cpu = 0;
  int readings = 0;
  QString load;
};

void print(const char* what, const Run& r) {
  const double ceiling = r.seconds * 60 / kReadingTicks;
  std::printf(
      "  %-34s %5.1f s, %4d readings (%.1f a second; the waits allow at most %.0f), processor %.3f s = "
      "%.2f%% of one core   [load %s]\n",
      what, r.seconds, r.readings, r.readings / r.seconds, ceiling, r.cpu, 100.0 * r.cpu / r.seconds,
      qPrintable(r.load));
}

int measure(AlertRecorder& alerts, const QString& path, int seconds, int stopOut, int figuresIn) {
  SimPortList ports({path});
  Window1* w = mainWindowOnPort(ports, alerts);
  if (!w) return 1;
  AltimeterLink& link = *w->link();
  TestWindow::open(link, false, w);
  TestWindow* t = TestWindow::existing();
  if (!t || !alerts.texts.isEmpty()) {
    std::fprintf(stderr, "the test window did not open: %s\n", qPrintable(alerts.texts.join(" / ")));
    return 1;
  }

  // 1. The watch on its timer.
  Run watch;
  QElapsedTimer wall;
  wall.start();
  double cpu0 = cpuSeconds();
  t->VoltTestButton()->click();
  runEventsFor(seconds * 1000);
  const QString running = t->VoltTestResult()->text();
  t->VoltTestButton()->click();
  watch.seconds = double(wall.nsecsElapsed()) / 1e9;
  watch.cpu = cpuSeconds() - cpu0;
  watch.load = QString::fromStdString(loadAverage());
  const QString stopped = t->VoltTestResult()->text();
  t->CloseButton()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // 2. The bare loop: the same readings back to back.
  Run bare;
  wall.restart();
  cpu0 = cpuSeconds();
  int bareReadings = 0;
  bool ok = true;
  while (wall.elapsed() < qint64(seconds) * 1000 && ok) {
    link.GetVolts(&ok);
    ++bareReadings;
  }
  bare.seconds = double(wall.nsecsElapsed()) / 1e9;
  bare.cpu = cpuSeconds() - cpu0;
  bare.readings = bareReadings;
  bare.load = QString::fromStdString(loadAverage());

  if (write(stopOut, "x", 1) < 0) return 1;
  LogFigures log;
  if (read(figuresIn, &log, sizeof log) != sizeof log) return 1;
  // The altimeter heard the watch's readings, then the bare loop's, besides the "v" of none.
  watch.readings = log.readings - bareReadings;
  SimBench::closeWindow();

  std::printf(
      "Voltage watch on %s at 57600 bit/s, a reading being %d ticks of fixed waits and %d bytes "
      "(%.1f ms) on the wire:\n",
      qPrintable(path), kReadingTicks, kReadingBytes, kReadingBytes * kByteSeconds * 1000);
  print("the watch (test window, 50 ms timer)", watch);
  print("bare loop of readings (lower bound)", bare);
  std::printf("  the watch's processor share, limit 5%% of one core: %s   [load %s]\n",
              100.0 * watch.cpu / watch.seconds <= 5.0 ? "within" : "OVER", qPrintable(watch.load));
  std::printf("  status line at the end: \"%s\"; after Stop Test: \"%s\"; messages: %d\n",
              qPrintable(running), qPrintable(stopped), int(alerts.texts.size()));
  std::printf(
      "  altimeter's log: %d bytes heard, %d readings, exchanges begun inside another: %d%s%s   [load %s]\n",
      log.bytesHeard, log.readings, log.problems, log.problems ? " - first: " : "", log.first,
      loadAverage().c_str());
  return log.problems == 0 && alerts.texts.isEmpty() && ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  bool shortRun = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--short") == 0) shortRun = true;
  AltimeterProcess altimeter;
  if (!altimeter.start(argc, argv, altimeterProcess)) return 1;

  TestEnvironment env;
  QApplication app(argc, argv);
  AlertRecorder alerts;
  const QString path = readLine(altimeter.pathIn);
  const int rc =
      path.isEmpty() ? 1 : measure(alerts, path, shortRun ? 4 : 60, altimeter.stopOut, altimeter.figuresIn);
  altimeter.finish(rc != 0);
  return rc;
}
