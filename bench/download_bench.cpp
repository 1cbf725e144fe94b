// What a download costs.
//
// 1. A 16000-sample flight from a model-3 altimeter, through the real serial port code and the
//    real tick clock, with the simulated altimeter on a pseudo-terminal in a process of its own
//    that sends every byte no sooner than a 57600 bit/s line would carry it. The wall time is set
//    against the floor: every byte on the wire (10 bits each, both ways) plus the download's
//    fixed waits. The program's processor time is that of this process alone. How soon the host
//    asks for the next block once a block's last byte is in shows that the block wait wakes on
//    arriving bytes.
// 2. The completion stage of a 23000-sample flight: from the end command heard to the download's
//    return (decoding, raw-data table, cut, derivation), with the simulated altimeter in-process
//    on the virtual clock so that no wait of the link counts.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchProcess.h"
#include "app/Window1.h"
#include "link/logic/DownloadRecords.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "sim/SimPty.h"
#include "support/AlertRecorder.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kSlot = 7;
constexpr double kByteSeconds = 10.0 / 57600;

SimAltimeter::StoredFlight flightOf(int samples) {
  SimAltimeter::FlightShape shape;
  shape.samples = samples;
  shape.apogee = 12000;
  shape.apogeeAt = 500;
  return SimAltimeter::generateFlight(shape);
}

struct GapFigures {
  double medianUs = 0, p99Us = 0, maxUs = 0;
  int blocks = 0;
};

// The altimeter's side: serves the pseudo-terminal until told to stop, then reports how long
// after each block's last byte the host's next "d" came.
[[noreturn]] void altimeterProcess(int argc, char** argv, int pathOut, int stopIn, int figuresOut) {
  QCoreApplication app(argc, argv);
  SimAltimeter sim(3);
  sim.flights[kSlot] = flightOf(16000);
  SimPty pty(&sim);
  const QByteArray path = pty.slavePath().toLocal8Bit() + '\n';
  if (write(pathOut, path.constData(), size_t(path.size())) < 0) _exit(1);
  pty.serve(stopIn);

  // The answers, in order: "*", apogee, "*", currents, "*", header, then the blocks; the heard
  // "d"s after the header's "q" are the block requests.
  std::vector<qint64> requests;
  bool inTransfer = false;
  for (const SimAltimeter::Heard& h : sim.heard()) {
    if (h.byte == 'q')
      inTransfer = true;
    else if (inTransfer && h.byte == 'd')
      requests.push_back(h.us);
  }
  const std::deque<qint64>& ends = pty.answerEnds();
  std::vector<double> gaps;
  const size_t firstBlock = 6;
  for (size_t b = 0; b + 1 < requests.size() && firstBlock + b < ends.size(); ++b)
    gaps.push_back(double(requests[b + 1] - ends[firstBlock + b]));
  std::sort(gaps.begin(), gaps.end());
  GapFigures f;
  f.blocks = int(gaps.size());
  if (!gaps.empty()) {
    f.medianUs = gaps[gaps.size() / 2];
    f.p99Us = gaps[gaps.size() * 99 / 100];
    f.maxUs = gaps.back();
  }
  if (write(figuresOut, &f, sizeof f) < 0) _exit(1);
  _exit(0);
}

int wireDownload(AlertRecorder& alerts, const QString& path, int stopOut, int figuresIn) {
  SimPortList ports({path});
  Window1* w = SimBench::freshMainWindow(alerts);
  w->PortChosen = w->Serial1()->openPort(0);
  if (!w->PortChosen) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
    return 1;
  }
  w->DeviceID = 3;
  QElapsedTimer wall;
  wall.start();
  const double cpuStart = cpuSeconds();
  w->GetAlt(kSlot);
  const double cpu = cpuSeconds() - cpuStart;
  const double seconds = double(wall.nsecsElapsed()) / 1e9;
  if (write(stopOut, "x", 1) < 0) return 1;
  GapFigures gaps;
  if (read(figuresIn, &gaps, sizeof gaps) != sizeof gaps) return 1;
  if (!alerts.texts.isEmpty() || w->NumSamps != 16000 || !w->GotData) {
    std::fprintf(stderr, "download failed: %s\n", qPrintable(alerts.texts.join(" / ")));
    return 1;
  }

  // Host to altimeter: three wake-ups, "a", "d" and "q" with their slot bytes, a "d" per block
  // and "e". Back: three "*", the apogee (3), currents (8), header (7) and the blocks.
  const int blocks = DownloadRecords::blockCount(16000);
  const int bytesOut = 3 + 2 * 3 + blocks + 1;
  const int bytesIn = 3 + 3 + 8 + 7 + 48 * blocks;
  // Fixed waits: the summary's two exchanges (wake-up try, command, argument: 4 ticks each) and
  // the transfer's wake-up try (4), 1 after "q", 4 after the slot, 5 after "e".
  const int fixedTicks = 2 * 12 + 4 + 1 + 4 + 5;
  const double floor = (bytesOut + bytesIn) * kByteSeconds + fixedTicks / 60.0;
  std::printf("Download of a 16000-sample model-3 flight on %s at 57600 bit/s:\n", qPrintable(path));
  std::printf("  %d bytes on the wire (%.2f s) + %d ticks of fixed waits (%.2f s) = floor %.2f s\n",
              bytesOut + bytesIn, (bytesOut + bytesIn) * kByteSeconds, fixedTicks, fixedTicks / 60.0, floor);
  std::printf("  wall %.2f s = %.3f x the floor (limit 1.03)\n", seconds, seconds / floor);
  std::printf("  processor (user+sys) %.3f s = %.2f%% of the wall time (limit 10%%)\n", cpu,
              100.0 * cpu / seconds);
  std::printf(
      "  next \"d\" after a block's last byte, %d blocks: median %.0f us, 99th %.0f us, max %.0f us\n",
      gaps.blocks, gaps.medianUs, gaps.p99Us, gaps.maxUs);
  SimBench::closeWindow();
  return 0;
}

int completionStage(AlertRecorder&) {
  std::vector<double> ms;
  for (int run = 0; run < 7; ++run) {
    SimBench bench(3);
    bench.sim.flights[kSlot] = flightOf(23000);
    Window1* w = bench.openWindow();
    w->DeviceID = 3;
    QElapsedTimer sinceEnd;
    bench.sim.onCommand(SimAltimeter::kTransfer, 'e', [&sinceEnd](SimAltimeter&) { sinceEnd.start(); });
    w->GetAlt(kSlot);
    if (!bench.alerts.texts.isEmpty() || w->NumSamps != 23000) {
      std::fprintf(stderr, "download failed: %s\n", qPrintable(bench.alerts.texts.join(" / ")));
      return 1;
    }
    ms.push_back(double(sinceEnd.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "Completion stage of a 23000-sample flight, %d runs: min %.1f ms, median %.1f ms, max %.1f ms "
      "(limit 100 ms)\n",
      int(ms.size()), ms.front(), ms[ms.size() / 2], ms.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int pathPipe[2], stopPipe[2], figuresPipe[2];
  if (pipe(pathPipe) != 0 || pipe(stopPipe) != 0 || pipe(figuresPipe) != 0) return 1;
  // The altimeter's process starts before anything of Qt exists in this one.
  const pid_t altimeter = fork();
  if (altimeter < 0) return 1;
  if (altimeter == 0) altimeterProcess(argc, argv, pathPipe[1], stopPipe[0], figuresPipe[1]);

  TestEnvironment env;
  QApplication app(argc, argv);
  AlertRecorder alerts;
  const QString path = readLine(pathPipe[0]);
  int rc = path.isEmpty() ? 1 : wireDownload(alerts, path, stopPipe[1], figuresPipe[0]);
  if (rc != 0) kill(altimeter, SIGTERM);
  waitpid(altimeter, nullptr, 0);
  if (rc == 0 && !app.arguments().contains("--wire-only")) rc = completionStage(alerts);
  return rc;
}
