// What the link's waits cost, through the real serial port code and the real tick clock with
// the simulated altimeter on a pseudo-terminal: the processor time of a handshake that is never
// answered (its waits must sleep, not spin), and the ticks of an exchange answered at the first
// try (its fixed waits and no more). --short: a few exchanges, and no silent handshake (it
// takes its 6.8 s whatever the machine).
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "link/serial/TickClock.h"
#include "sim/SimBench.h"
#include "sim/SimPty.h"
#include "support/AlertRecorder.h"
#include "support/TestEnvironment.h"

namespace {}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestEnvironment env;
  QApplication app(argc, argv);
  AlertRecorder alerts;
  SimAltimeter sim(3);
  SimPty pty(&sim);
  if (!pty.isOpen()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  SimPortList ports({pty.slavePath()});
  Window1* w = mainWindowOnPort(ports, alerts);
  if (!w) return 1;
  TickClock& clock = TickClock::current();

  // An exchange answered at the first try: a 4-tick handshake try and a 4-tick reply wait.
  const bool quick = shortMode(argc, argv);
  const int runs = quick ? 5 : 30;
  std::vector<qint64> ticks;
  std::vector<double> ms;
  const double cpuBefore = cpuSeconds();
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer wall;
    wall.start();
    const qint64 start = clock.ticks();
    if (w->GetSN() != sim.serialNumber) {
      std::fprintf(stderr, "GetSN failed: %s\n", qPrintable(alerts.texts.join(" / ")));
      return 1;
    }
    ticks.push_back(clock.ticks() - start);
    ms.push_back(double(wall.nsecsElapsed()) / 1e6);
  }
  const double cpuAnswered = (cpuSeconds() - cpuBefore) / runs;
  std::sort(ticks.begin(), ticks.end());
  std::sort(ms.begin(), ms.end());
  std::printf("GetSN answered at the first try, %d runs on %s:\n", runs, qPrintable(pty.slavePath()));
  const std::string load = loadAverage();
  std::printf("  ticks: min %lld, median %lld, max %lld (nominal 8, limit 10)  %s\n", ticks.front(),
              ticks[ticks.size() / 2], ticks.back(), load.c_str());
  std::printf("  wall: min %.1f ms, median %.1f ms, max %.1f ms  %s\n", ms.front(), ms[ms.size() / 2],
              ms.back(), load.c_str());
  std::printf("  processor time: %.2f ms per exchange  %s\n", cpuAnswered * 1e3, load.c_str());
  if (quick) {
    w->close();
    return 0;
  }

  // A handshake nobody answers: 102 tries of 4 ticks.
  sim.setSilent(true);
  alerts.texts.clear();
  QElapsedTimer wall;
  wall.start();
  const double cpuStart = cpuSeconds();
  const qint32 sn = w->GetSN();
  const double cpu = cpuSeconds() - cpuStart;
  const double seconds = double(wall.nsecsElapsed()) / 1e9;
  std::printf("GetSN with a silent altimeter: result %d, message \"%s\", %d bytes 13 sent\n", sn,
              qPrintable(alerts.texts.value(0)), int(sim.received().count('\r')) - runs);
  std::printf("  wall %.2f s, processor (user+sys) %.3f s = %.2f%% of one core (limit 5%%)  %s\n", seconds,
              cpu, 100.0 * cpu / seconds, loadAverage().c_str());
  w->close();
  return 0;
}
