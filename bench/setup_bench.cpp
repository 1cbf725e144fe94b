// What the setup window costs against a model-3 altimeter on a 57600 bit/s line.
//
// Through the real serial port code and the real tick clock, with the simulated altimeter on a
// pseudo-terminal in a process of its own that sends every byte no sooner than the line would
// carry it:
//   1. the opening: the presence test (three identifications) and the 26 reads;
//   2. an Update Alt that writes every field: the second's wait, then 23 setting exchanges.
// Each wall time is set against its floor: the fixed waits the exchanges are made of (wake-up,
// command, index byte and each value byte written back, 3 ticks each in a setting exchange and
// 4 in the others; the update's 60 ticks) plus every byte both ways at 10 bits each. The
// processor time is that of this process alone (the altimeter's process is not counted). The
// load average stands beside each figure.
//
// --short: one round instead of three.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "altimeter/SetupWindow.h"
#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "sim/SimPty.h"
#include "support/AlertRecorder.h"
#include "support/TestEnvironment.h"

namespace {

constexpr double kByteSeconds = 10.0 / 57600;

// The fixed waits and the bytes both ways of a run of exchanges.
struct Cost {
  int ticks = 0;
  int out = 0;  // bytes to the altimeter
  int in = 0;   // bytes back
  int bytes() const { return out + in; }
  Cost& operator+=(const Cost& o) {
    ticks += o.ticks;
    out += o.out;
    in += o.in;
    return *this;
  }
};
// An exchange of one command letter and a 2-byte reply ("i", "s", "f"): the wake-up try and
// the command, 4 ticks each; "\r" and the letter out, "*" and the reply in.
Cost plainExchange() { return {8, 2, 1 + 2}; }
// The setting exchange: 3 ticks after the wake-up, the letter, the index byte and each value
// byte written back; out "\r", the letter, the index and the value, in "*" and the reply.
Cost settingExchange(bool indexed, int width) {
  const int sent = 1 + 1 + (indexed ? 1 : 0) + width;
  return {3 * sent, sent, 1 + width};
}
Cost presetExchanges() {
  Cost c;
  for (int i = 1; i <= 9; ++i) c += settingExchange(true, 2), c += settingExchange(true, 1);
  return c;
}
Cost openingCost() {
  Cost c;
  for (int k = 0; k < 3; ++k) c += plainExchange();            // the presence test
  for (int k = 0; k < 3; ++k) c += settingExchange(false, 2);  // "k", "p", "l"
  c += settingExchange(false, 1);                              // "t"
  c += plainExchange();                                        // identification
  c += settingExchange(false, 1);                              // "#"
  c += plainExchange(), c += plainExchange();                  // "s", "f"
  c += presetExchanges();
  return c;
}
Cost updateCost() {
  Cost c{60, 0, 0};
  for (int k = 0; k < 3; ++k) c += settingExchange(false, 2);  // "l", "k", "p"
  c += settingExchange(false, 1);                              // "t"
  c += settingExchange(false, 1);                              // "#"
  c += presetExchanges();
  return c;
}

struct Heard {
  qint64 fromHost = 0;
  qint64 toHost = 0;
};

// The altimeter's side: serves the pseudo-terminal until told to stop, then reports how many
// bytes went each way.
[[noreturn]] void altimeterProcess(int argc, char** argv, int pathOut, int stopIn, int figuresOut) {
  QCoreApplication app(argc, argv);
  SimAltimeter sim(3);
  for (int i = 1; i <= 9; ++i) sim.apogeeDelay[i] = 0;
  SimPty pty(&sim);
  qint64 toHost = 0;
  auto carry = sim.transmit;
  sim.transmit = [&toHost, carry](const QByteArray& bytes, qint64 delayUs) {
    toHost += bytes.size();
    carry(bytes, delayUs);
  };
  const QByteArray path = pty.slavePath().toLocal8Bit() + '\n';
  if (write(pathOut, path.constData(), size_t(path.size())) < 0) _exit(1);
  pty.serve(stopIn, [](char) { return false; });
  const Heard h{sim.heard().size(), toHost};
  if (write(figuresOut, &h, sizeof h) < 0) _exit(1);
  _exit(0);
}

struct Figure {
  double wall = 0, cpu = 0;
  QString load;
};

template <class F>
Figure measure(F work) {
  QElapsedTimer wall;
  wall.start();
  const double cpuStart = cpuSeconds();
  work();
  Figure f;
  f.cpu = cpuSeconds() - cpuStart;
  f.wall = double(wall.nsecsElapsed()) / 1e9;
  f.load = QString::fromStdString(loadAverage());
  return f;
}

void print(const char* what, const Figure& f, const Cost& c) {
  const double waits = c.ticks / 60.0;
  const double floor = waits + c.bytes() * kByteSeconds;
  // The bytes cross the wire while the host waits its ticks, so the waits alone are a lower
  // bound as well, and the closer one.
  std::printf(
      "  %s: wall %.3f s, floor %.3f s (%d ticks + %d bytes) = %.3f x the floor (limit 1.03), "
      "%.3f x the waits alone; processor %.3f s = %.2f%% of the wall (limit 5%%); %s\n",
      what, f.wall, floor, c.ticks, c.bytes(), f.wall / floor, f.wall / waits, f.cpu, 100.0 * f.cpu / f.wall,
      qPrintable(f.load));
}

// Every field of the window given a new value, the preset choice too, all within their limits.
void changeEverything(SetupWindow* s, int round) {
  s->LDTBox()->setText(QString::number(200 + round));
  s->SirenDelayBox()->setText(QString::number(30 + round));
  s->PowerupDelayBox()->setText(QString::number(10 + round));
  s->TelemStat()->setCurrentIndex((s->TelemStat()->currentIndex() + 1) % 3);
  s->Prof(s->Profile == 5 ? 6 : 5)->click();
  for (int i = 1; i <= 9; ++i) {
    s->Main1(i)->setText(QString::number(1000 + 10 * round + i));
    s->AD1(i)->setText(QString::number((i + round) % 2));
  }
}

int runRounds(AlertRecorder& alerts, const QString& path, int rounds, Heard* expected) {
  SimPortList ports({path});
  Window1* w = mainWindowOnPort(ports, alerts);
  if (!w) return 1;
  const Cost open = openingCost(), update = updateCost();
  std::printf("Setup window on a model-3 altimeter on %s at 57600 bit/s, %d round%s:\n", qPrintable(path),
              rounds, rounds == 1 ? "" : "s");
  for (int round = 0; round < rounds; ++round) {
    SetupWindow* s = nullptr;
    const Figure opening = measure([&] {
      w->_AltimeterSetup_Action();
      s = SetupWindow::existing();
    });
    if (!s || !alerts.texts.isEmpty() ||
        s->StatusMsg()->text() != QLatin1String("Ready to accept changes.")) {
      std::fprintf(stderr, "opening failed: %s\n", qPrintable(alerts.texts.join(" / ")));
      return 1;
    }
    print("opening (presence test and 26 reads)", opening, open);
    changeEverything(s, round);
    const Figure writing = measure([&] { s->UpdateButton()->click(); });
    // The only message is the apogee delay warning, answered OK.
    if (alerts.texts.size() != 1 || s->StatusMsg()->text() != QLatin1String("Updating Complete.")) {
      std::fprintf(stderr, "update failed: %s / %s\n", qPrintable(alerts.texts.join(" / ")),
                   qPrintable(s->StatusMsg()->text()));
      return 1;
    }
    alerts.texts.clear();
    print("Update Alt writing all 23 settings", writing, update);
    s->CancelButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    expected->fromHost += open.out + update.out;
    expected->toHost += open.in + update.in;
  }
  SimBench::closeWindow();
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
  const bool brief = app.arguments().contains(QStringLiteral("--short"));
  const QString path = readLine(pathPipe[0]);
  Heard expected;
  int rc = path.isEmpty() ? 1 : runRounds(alerts, path, brief ? 1 : 3, &expected);
  if (rc == 0 && write(stopPipe[1], "x", 1) < 0) rc = 1;
  if (rc != 0) kill(altimeter, SIGTERM);
  Heard heard;
  if (rc == 0 && read(figuresPipe[0], &heard, sizeof heard) != sizeof heard) rc = 1;
  waitpid(altimeter, nullptr, 0);
  if (rc == 0) {
    // The floors count the bytes that the altimeter heard and sent.
    std::printf("  bytes on the wire: %lld to the altimeter, %lld back (the floors count %lld and %lld)\n",
                qint64(heard.fromHost), qint64(heard.toHost), qint64(expected.fromHost),
                qint64(expected.toHost));
    if (heard.fromHost != expected.fromHost || heard.toHost != expected.toHost) rc = 1;
  }
  return rc;
}
