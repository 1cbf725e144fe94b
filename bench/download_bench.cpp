// What a download costs.
//
// 1. A 16000-sample flight from a model-3 altimeter, through the real serial port code and the
//    real tick clock, with the simulated altimeter on a pseudo-terminal in a process of its own
//    that paces every byte both ways as a 57600 bit/s line does. Set against:
//    - the floor: every byte on the wire, both ways, plus the download's fixed waits;
//    - a bare loop, in the same run on the same simulator: the same bytes with the same fixed
//      waits through blocking reads and writes, nothing else.
//    The turnaround is how soon the next "d" comes once a block's last byte has been handed to
//    the host. Then the same download through the USB adapter model (bytes held until 62 are
//    waiting or the adapter's timer ticks), once with the program's low-latency request honoured
//    (1 ms timer) and once at the adapter's own 16 ms.
// 2. The completion stage of a 23000-sample flight: from the end command heard to the download's
//    return (decoding, raw-data table, cut, derivation), with the simulated altimeter in-process
//    on the virtual clock so that no wait of the link counts.
//
// --short: a 400-sample flight, one round, and two completion runs.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "app/Window1.h"
#include "link/logic/DownloadRecords.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "sim/SimPtyProcess.h"
#include "sim/Wire.h"
#include "support/AlertRecorder.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kSlot = 7;
constexpr quint8 kSlotByte = kSlot;

double cpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

SimAltimeter::StoredFlight flightOf(int samples) {
  SimAltimeter::FlightShape shape;
  shape.samples = samples;
  shape.apogee = 12000;
  shape.apogeeAt = qMin(500, samples / 4);
  return SimAltimeter::generateFlight(shape);
}

// Figures in microseconds, in order of size.
struct Spread {
  std::vector<double> us;

  double medianUs() const { return us.empty() ? 0 : us[us.size() / 2]; }
  double p99Us() const { return us.empty() ? 0 : us[us.size() * 99 / 100]; }
  double maxUs() const { return us.empty() ? 0 : us.back(); }
  double sumSeconds() const {
    double sum = 0;
    for (double u : us) sum += u;
    return sum / 1e6;
  }
  void add(const Spread& t) {
    us.insert(us.end(), t.us.begin(), t.us.end());
    std::sort(us.begin(), us.end());
  }
};

// Per block: how soon the host asked for the next one, and how late the simulator handed over
// the block's last byte, which delays the whole download by as much.
struct Turnarounds {
  Spread next;
  Spread late;
  Spread write;  // how long the terminal took to take that byte
  void add(const Turnarounds& t) {
    next.add(t.next);
    late.add(t.late);
    write.add(t.write);
  }
};

// The block requests among what the host said after each answer.
Turnarounds blockTurnarounds(const std::vector<SimPty::Turnaround>& all) {
  Turnarounds f;
  for (const SimPty::Turnaround& t : all)
    if (t.answerLength == DownloadRecords::kBlockLength && t.byte == 'd') {
      f.next.us.push_back(double(t.ns) / 1e3);
      f.late.us.push_back(double(t.lateNs) / 1e3);
      f.write.us.push_back(double(t.writeNs) / 1e3);
    }
  for (Spread* spread : {&f.next, &f.late, &f.write}) std::sort(spread->us.begin(), spread->us.end());
  return f;
}

struct Run {
  bool ok = false;
  double seconds = 0;
  double cpu = 0;
  Turnarounds turnarounds;
};

// ---- the bare loop: the download's bytes and fixed waits, and nothing else

class BareLoop {
 public:
  explicit BareLoop(const QString& path) {
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd_ < 0) return;
    termios tio{};
    tcgetattr(fd_, &tio);
    cfmakeraw(&tio);
    cfsetspeed(&tio, B57600);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~tcflag_t(CRTSCTS | CSTOPB | PARENB);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 5;  // a blocking read gives up after half a second
    tcsetattr(fd_, TCSANOW, &tio);
    tcflush(fd_, TCIOFLUSH);
    clock_gettime(CLOCK_MONOTONIC, &epoch_);
  }
  ~BareLoop() {
    if (fd_ >= 0) ::close(fd_);
  }

  // The download of a model-3 flight from slot kSlot: false when a reply was not as expected.
  bool download() {
    if (fd_ < 0) return false;
    if (!exchange('a', 3) || !exchange('d', 8) || !wake()) return false;
    drain();
    put('q');
    tickWait(1);
    put(kSlotByte);
    tickWait(4);
    const QByteArray header = drain();
    if (header.size() != 7) return false;
    const int count = quint8(header[2]) * 256 + quint8(header[3]);
    const int blocks = DownloadRecords::blockCount(count);
    char block[DownloadRecords::kBlockLength];

    for (int b = 0; b < blocks; ++b) {
      put('d');
      int got = 0;
      while (got < DownloadRecords::kBlockLength) {
        const ssize_t n = ::read(fd_, block + got, size_t(DownloadRecords::kBlockLength - got));
        if (n <= 0) return false;
        got += int(n);
      }
    }
    put('e');
    tickWait(5);
    return true;
  }

 private:
  qint64 nowNs() const {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec - epoch_.tv_sec) * 1000000000 + (t.tv_nsec - epoch_.tv_nsec);
  }
  // The tick wait as the program's: until the counter of sixtieths reads its start + N.
  void tickWait(int ticks) {
    const qint64 deadline = nowNs() * 60 / 1000000000 + ticks;
    const qint64 deadlineNs = (deadline * 1000000000 + 59) / 60;
    timespec at;
    at.tv_sec = epoch_.tv_sec + time_t(deadlineNs / 1000000000);
    at.tv_nsec = epoch_.tv_nsec + long(deadlineNs % 1000000000);
    if (at.tv_nsec >= 1000000000) {
      at.tv_nsec -= 1000000000;
      ++at.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
  }
  void put(quint8 byte) {
    const char c = char(byte);
    if (::write(fd_, &c, 1) != 1) std::fprintf(stderr, "write failed\n");
  }
  QByteArray drain() {
    int n = 0;
    ioctl(fd_, FIONREAD, &n);
    QByteArray bytes(n, 0);
    if (n > 0 && ::read(fd_, bytes.data(), size_t(n)) != n) bytes.clear();
    return bytes;
  }
  bool wake() {
    for (int tries = 0; tries < 102; ++tries) {
      drain();
      put(13);
      tickWait(4);
      if (drain() == "*") return true;
    }
    return false;
  }
  bool exchange(char command, int replyLength) {
    if (!wake()) return false;
    drain();
    put(quint8(command));
    tickWait(4);
    put(kSlotByte);
    tickWait(4);
    return drain().size() == replyLength;
  }

  int fd_ = -1;
  timespec epoch_{};
};

Run bareRun(SimPtyProcess& sim) {
  Run r;
  sim.takeTurnarounds();
  QElapsedTimer wall;
  wall.start();
  const double cpuStart = cpuSeconds();
  BareLoop loop(sim.path());
  r.ok = loop.download();
  r.cpu = cpuSeconds() - cpuStart;
  r.seconds = double(wall.nsecsElapsed()) / 1e9;
  r.turnarounds = blockTurnarounds(sim.takeTurnarounds());
  return r;
}

// ---- the program's download

Run programRun(SimPtyProcess& sim, AlertRecorder& alerts, int samples, bool reportLowLatency) {
  Run r;
  SerialTransportFactory old;
  if (reportLowLatency)
    old = SerialTransports::setFactory([&sim] {
      return std::make_unique<LatencyReportingTransport>([&sim](bool on) { sim.setLowLatency(on); });
    });
  SimPortList ports({sim.path()});
  if (Window1* w = mainWindowOnPort(ports, alerts)) {
    w->DeviceID = 3;
    sim.takeTurnarounds();
    QElapsedTimer wall;
    wall.start();
    const double cpuStart = cpuSeconds();
    w->GetAlt(kSlot);
    r.cpu = cpuSeconds() - cpuStart;
    r.seconds = double(wall.nsecsElapsed()) / 1e9;
    r.turnarounds = blockTurnarounds(sim.takeTurnarounds());
    r.ok = alerts.texts.isEmpty() && w->NumSamps == samples && w->GotData;
    if (!r.ok) std::fprintf(stderr, "download failed: %s\n", qPrintable(alerts.texts.join(" / ")));
  }
  SimBench::closeWindow();
  if (reportLowLatency) SerialTransports::setFactory(old);
  return r;
}

void printTurnarounds(const Turnarounds& t, double floor) {
  std::printf(
      "    next \"d\" after a block's last byte, %d blocks: median %.0f us, 99th %.0f us, max %.0f us  %s\n",
      int(t.next.us.size()), t.next.medianUs(), t.next.p99Us(), t.next.maxUs(), loadAverage().c_str());
  std::printf(
      "    simulator's own lateness, a block's last byte leaving against its due time: median %.1f us, 99th "
      "%.1f us, max %.0f us; %.4f s in all = %.3f%% of the floor (the terminal then takes it in a median "
      "%.1f us)  %s\n",
      t.late.medianUs(), t.late.p99Us(), t.late.maxUs(), t.late.sumSeconds(),
      100.0 * t.late.sumSeconds() / floor, t.write.medianUs(), loadAverage().c_str());
}

int wireDownloads(SimPtyProcess& sim, AlertRecorder& alerts, int samples, int rounds) {
  // Host to altimeter: three wake-ups, "a", "d" and "q" with their slot bytes, a "d" per block
  // and "e". Back: three "*", the apogee (3), currents (8), header (7) and the blocks.
  const int blocks = DownloadRecords::blockCount(samples);
  const int bytesOut = 3 + 2 * 3 + blocks + 1;
  const int bytesIn = 3 + 3 + 8 + 7 + DownloadRecords::kBlockLength * blocks;
  // Fixed waits: the summary's two exchanges (wake-up try, command, argument: 4 ticks each) and
  // the transfer's wake-up try (4), 1 after "q", 4 after the slot, 5 after "e".
  const int fixedTicks = 2 * 12 + 4 + 1 + 4 + 5;
  const double wire = Wire::seconds(bytesOut + bytesIn);
  const double floor = wire + fixedTicks / 60.0;
  std::printf("Download of a %d-sample model-3 flight (%d blocks) on %s at 57600 bit/s:\n", samples, blocks,
              qPrintable(sim.path()));
  std::printf("  floor: %d bytes both ways (%.3f s) + %d ticks of fixed waits (%.3f s) = %.3f s\n",
              bytesOut + bytesIn, wire, fixedTicks, fixedTicks / 60.0, floor);
  // Below the floor, strictly: a tick wait of N ticks lasts more than N - 1; the waits before the
  // blocks follow one another, so only the first of them can be short, as can the one after
  // "e"; and the bytes that cross during a wait cost nothing more.
  const int blockBytes = blocks * (1 + DownloadRecords::kBlockLength);
  const double least = Wire::seconds(blockBytes) + (fixedTicks - 2) / 60.0;
  std::printf("  (no host can take less than the blocks' %d bytes both ways and %d ticks: %.3f s)\n",
              blockBytes, fixedTicks - 2, least);

  // The bare loop and the program take turns, so that both see the machine alike.
  double bareSeconds = 0, programSeconds = 0;
  Turnarounds bareTurns, programTurns;
  for (int round = 1; round <= rounds; ++round) {
    const Run bare = bareRun(sim);
    if (!bare.ok) {
      std::fprintf(stderr, "the bare loop's download failed\n");
      return 1;
    }
    std::printf("  round %d, bare loop (blocking reads and writes): wall %.3f s = %.4f x the floor  %s\n",
                round, bare.seconds, bare.seconds / floor, loadAverage().c_str());
    printTurnarounds(bare.turnarounds, floor);
    const Run program = programRun(sim, alerts, samples, false);
    if (!program.ok) return 1;
    std::printf("  round %d, program: wall %.3f s = %.4f x the floor, %.4f x the bare loop  %s\n", round,
                program.seconds, program.seconds / floor, program.seconds / bare.seconds,
                loadAverage().c_str());
    std::printf("    processor (user+sys) %.3f s = %.2f%% of the wall time  %s\n", program.cpu,
                100.0 * program.cpu / program.seconds, loadAverage().c_str());
    printTurnarounds(program.turnarounds, floor);
    bareSeconds += bare.seconds;
    programSeconds += program.seconds;
    bareTurns.add(bare.turnarounds);
    programTurns.add(program.turnarounds);
  }
  std::printf(
      "  all %d rounds: program %.4f x the floor, %.4f x the bare loop (limit 1.01); median turnaround "
      "%.0f us against the bare loop's %.0f us: %+.0f us (limit 30 us)  %s\n",
      rounds, programSeconds / (rounds * floor), programSeconds / bareSeconds, programTurns.next.medianUs(),
      bareTurns.next.medianUs(), programTurns.next.medianUs() - bareTurns.next.medianUs(),
      loadAverage().c_str());
  // What of the floor ratio is the simulator's: its lateness counted in the program's rounds.
  const double simLate = programTurns.late.sumSeconds() / rounds;
  std::printf(
      "  of which the simulator's own lateness: %.4f s a download = %.3f%% of the floor; program against the "
      "floor plus that lateness: %.4f  %s\n",
      simLate, 100.0 * simLate / floor, programSeconds / (rounds * (floor + simLate)), loadAverage().c_str());

  // Through the USB adapter model: the program's request for low latency honoured, then the
  // adapter left at its own 16 ms.
  if (!sim.setAdapter(true)) return 1;
  const Run low = programRun(sim, alerts, samples, true);
  const Run slow = low.ok ? programRun(sim, alerts, samples, false) : Run();
  sim.setAdapter(false);
  if (!low.ok || !slow.ok) return 1;
  std::printf(
      "  program through a USB adapter, low latency (1 ms timer): wall %.3f s = %.4f x the floor  %s\n",
      low.seconds, low.seconds / floor, loadAverage().c_str());
  printTurnarounds(low.turnarounds, floor);
  std::printf(
      "  program through a USB adapter, its own 16 ms timer:       wall %.3f s = %.4f x the floor  %s\n",
      slow.seconds, slow.seconds / floor, loadAverage().c_str());
  printTurnarounds(slow.turnarounds, floor);
  return 0;
}

int completionStage(int runs) {
  std::vector<double> ms;
  for (int run = 0; run < runs; ++run) {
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
      "(limit 100 ms)  %s\n",
      int(ms.size()), ms.front(), ms[ms.size() / 2], ms.back(), loadAverage().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const bool quick = shortMode(argc, argv);
  const int samples = quick ? 400 : 16000;
  // How long before each due byte the simulator spins rather than sleeps (--spin-us N; 0 sleeps
  // all the way), so that its bytes leave on time and the ratios speak of the program.
  qint64 spinUs = 80;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--spin-us") == 0) spinUs = std::atoll(argv[i + 1]);
  // The altimeter's process starts before anything of Qt exists in this one.
  SimPtyProcess sim(3, [samples, spinUs](SimAltimeter& a, SimPty& pty) {
    a.flights[kSlot] = flightOf(samples);
    pty.spinNs = spinUs * 1000;
  });
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TestEnvironment env;
  QApplication app(argc, argv);
  AlertRecorder alerts;
  if (!sim.started()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  std::printf("The simulator spins %lld us before each due byte.\n", static_cast<long long>(spinUs));
  int rc = wireDownloads(sim, alerts, samples, quick ? 1 : 2);
  sim.stop();
  if (rc == 0 && !app.arguments().contains("--wire-only")) rc = completionStage(quick ? 2 : 7);
  return rc;
}
