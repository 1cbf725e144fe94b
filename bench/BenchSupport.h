#pragma once
// Shared by the benchmark programs: a main window holding a full-length flight or talking over
// a port, timing, the processor time and the load average.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"
#include "sim/SimBench.h"
#include "sim/SimTransport.h"
#include "support/AlertRecorder.h"
#include "support/FlightFixtures.h"
#include "support/TestEnvironment.h"

// A benchmark's application: off screen unless told otherwise, with its own preferences folder
// and every message box recorded rather than shown.
struct BenchSession {
  struct Platform {
    Platform() {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
  } platform;
  TestEnvironment env;
  QApplication app;
  AlertRecorder alerts;
  BenchSession(int& argc, char** argv) : app(argc, argv) {}
};

// `--short`: small sizes and few runs, a few seconds in all, as the tests run every benchmark
// to show that it still works; its figures are not the benchmark's.
inline bool shortMode(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--short") == 0) return true;
  return false;
}

// The machine's load average (1, 5 and 15 minutes) as it stands now, to print beside a figure:
// other work on the machine shows in every timing.
inline std::string loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return "[load ?]";
  const QList<QByteArray> fields = f.readLine().split(' ');
  std::string s = "[load";
  for (int i = 0; i < 3 && i < fields.size(); ++i) s += " " + fields.at(i).toStdString();
  return s + "]";
}

// The median of `runs` timings of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The main window at W x H with a model 3 flight of every sample the arrays hold and all
// three curves on.
inline Window1* windowWithLongFlight(int width, int height) {
  Window1* w = Window1::instance();
  w->setContentSize(width, height);
  makeFlight(*w, 3, kSampleCapacity, 12000);
  w->RawAltCheck()->setChecked(true);
  w->SmoothAltCheck()->setChecked(true);
  w->AuxCheck()->setChecked(true);
  return w;
}

// A fresh main window with the first port of `ports` open, as a benchmark talks to the
// altimeter through it; none, said on stderr, when that port does not open.
inline Window1* mainWindowOnPort(const SimPortList& ports, AlertRecorder& alerts) {
  Window1* w = SimBench::freshMainWindow(alerts);
  if (w->link()->openPort(0)) return w;
  std::fprintf(stderr, "cannot open %s\n", qPrintable(ports.name(0)));
  return nullptr;
}

// The processor time (user and system) of this process so far, in seconds.
inline double cpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One line from a pipe, without its line end.
inline QString readLine(int fd) {
  QByteArray line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return QString::fromLocal8Bit(line);
}

// The simulated altimeter's own process in a benchmark on a pseudo-terminal. It is started
// before anything of Qt exists in the benchmark's process; `child` sends the terminal's path
// as a line on `pathOut`, serves until `stopIn` becomes readable, writes its figures on
// `figuresOut` and exits.
struct AltimeterProcess {
  using Child = void (*)(int argc, char** argv, int pathOut, int stopIn, int figuresOut);
  pid_t pid = -1;
  int pathIn = -1, stopOut = -1, figuresIn = -1;

  bool start(int argc, char** argv, Child child) {
    int path[2], stop[2], figures[2];
    if (pipe(path) != 0 || pipe(stop) != 0 || pipe(figures) != 0) return false;
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      child(argc, argv, path[1], stop[0], figures[1]);
      _exit(1);
    }
    pathIn = path[0];
    stopOut = stop[1];
    figuresIn = figures[0];
    return true;
  }
  // Waits for the process to end, ending it first when the benchmark failed.
  void finish(bool failed) {
    if (failed) kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};
