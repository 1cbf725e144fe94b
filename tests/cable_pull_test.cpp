// The cable pulled out under the program, through the real serial port code, with the simulated
// altimeter on a pseudo-terminal in a process of its own: in the handshake, in the
// flight-selection window's opening, at the first block, at block 1000, at the end command, while
// the program is idle (also with Update Alt pressed while it is out), in the setup window's read
// and in the voltage watch. Pulling closes the terminal's other end, so the program's port hangs
// up as an unplugged adapter's does: reads give end-of-file and the line reports a hang-up. After
// each, the messages; the processor time the idle program then takes over 10 s; and, once the
// altimeter is back on the same path, the next conversation of the window that was open and a
// download without the port chooser.
//
// Each case runs in a process of its own, all of them at once, since each watches its idle
// program for 10 s. The port is a symbolic link that follows the pseudo-terminal, so that a new
// one comes back under the same name, as an adapter plugged in again does.
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <map>
#include <memory>

#include "altimeter/SetupWindow.h"
#include "altimeter/TestWindow.h"
#include "app/Window1.h"
#include "link/PortSelectWindow.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"
#include "sim/SimPtyProcess.h"
#include "support/AlertRecorder.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;

// What the program is doing when the cable goes.
enum class Doing {
  Download,   // the download itself
  Acquire,    // Data > Acquire
  Idle,       // nothing: the main window waits for the user
  UpdateOut,  // Altimeter > Setup with two settings typed in, Update Alt pressed with the cable out
  Setup,      // Altimeter > Setup, reading the altimeter
  Watch,      // Altimeter > Test, the voltage watch running
};

struct Case {
  const char* name;
  int samples;  // of the flight in slot 0
  std::function<void(SimAltimeter&)> pull;
  Doing doing;
};

// From the `n`-th answer to `letter` on, the cable goes as the altimeter hears the command.
std::function<void(SimAltimeter&)> pullAtCommand(char letter, int n) {
  return [letter, n](SimAltimeter& a) {
    auto count = std::make_shared<int>(0);
    a.onCommand(SimAltimeter::kAwake, letter, [letter, n, count](SimAltimeter& s) {
      if (++*count == n) s.setFault(letter, Fault::PullCable, 1, 1);
    });
  };
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"handshake", 200, [](SimAltimeter& a) { a.setFault('\r', Fault::PullCable, 1, 1); }, Doing::Download},
      {"selection", 200, [](SimAltimeter& a) { a.setFault('f', Fault::PullCable, 1, 1); }, Doing::Acquire},
      {"first block", 200, [](SimAltimeter& a) { a.setBlockFault(0, Fault::PullCable); }, Doing::Download},
      {"block 1000", 8100, [](SimAltimeter& a) { a.setBlockFault(1000, Fault::PullCable); }, Doing::Download},
      {"end command", 200, [](SimAltimeter& a) { a.setFault('e', Fault::PullCable, 1, 1); }, Doing::Download},
      {"idle", 200, {}, Doing::Idle},
      // Nothing for the update to correct or ask about.
      {"update while out", 200,
       [](SimAltimeter& a) {
         for (int i = 1; i <= 9; ++i) a.apogeeDelay[i] = 0;
       },
       Doing::UpdateOut},
      {"setup read", 200, pullAtCommand('m', 4), Doing::Setup},
      {"voltage watch", 200, pullAtCommand('v', 5), Doing::Watch},
  };
  return all;
}

// Lets the event loop run for `ms`, as a user who waits.
void runEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

constexpr int kAfterSamples = 120;  // the flight in slot 1, downloaded once the cable is back
constexpr int kIdleMs = 10000;

double cpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void say(const char* key, const QString& value) {
  std::printf("%s: %s\n", key, qPrintable(value));
  std::fflush(stdout);
}

// One case, in the process the test started for it; what it saw goes to the standard output.
int runCase(const Case& c, const QString& linkPath, int argc, char** argv) {
  SimPtyProcess sim(
      3,
      [&c](SimAltimeter& a, SimPty&) {
        SimAltimeter::FlightShape shape;
        shape.samples = c.samples;
        a.flights[0] = SimAltimeter::generateFlight(shape);
        shape.samples = kAfterSamples;
        a.flights[1] = SimAltimeter::generateFlight(shape);
        a.flightCount = 20;
        a.newestSlot = 3;
        if (c.pull) c.pull(a);
      },
      linkPath);
  TestEnvironment env;
  QApplication app(argc, argv);
  AlertRecorder alerts;
  if (!sim.started()) return 2;
  SimPortList ports({linkPath});
  Window1* w = SimBench::freshMainWindow(alerts);
  w->link()->openPort(0);
  if (!w->PortChosen()) return 3;

  w->Event_EnableMenuItems();
  switch (c.doing) {
    case Doing::Download:
      w->DeviceID = 3;
      w->GetAlt(0);
      break;
    case Doing::Acquire:
      w->DataAcquire()->trigger();
      break;
    case Doing::Idle:
      QCoreApplication::processEvents();
      sim.pullCable();
      break;
    case Doing::Setup:
      w->AltimeterSetup()->trigger();
      if (SetupWindow* s = SetupWindow::existing()) say("status", s->StatusMsg()->text());
      break;
    case Doing::UpdateOut: {
      w->AltimeterSetup()->trigger();
      SetupWindow* s = SetupWindow::existing();
      if (!s) return 6;
      s->LDTBox()->setText("200");
      s->Main1(1)->setText("1001");
      sim.pullCable();
      runEvents(300);
      s->UpdateButton()->click();
      say("status", s->StatusMsg()->text());
      break;
    }
    case Doing::Watch: {
      w->AltimeterTest()->trigger();
      TestWindow* t = TestWindow::existing();
      if (!t) return 6;
      t->VoltTestButton()->click();
      QElapsedTimer watching;
      watching.start();
      while (TestWindow::existing() && t->DoVoltTest && watching.elapsed() < 10000) runEvents(10);
      if (TestWindow::existing()) say("status", t->VoltTestResult()->text());
      break;
    }
  }
  // Time for the hang-up to be seen by a program that is not talking to the altimeter.
  runEvents(300);
  for (const QString& m : alerts.texts) say("message", m);
  say("port", w->Serial1()->transport().isOpen() ? "open" : "closed");
  say("chosen", w->PortChosen() ? "yes" : "no");

  const double cpuBefore = cpuSeconds();
  QElapsedTimer idle;
  idle.start();
  QEventLoop loop;
  QTimer::singleShot(kIdleMs, &loop, &QEventLoop::quit);
  loop.exec();
  say("idle", QString::number(100.0 * (cpuSeconds() - cpuBefore) / (idle.nsecsElapsed() / 1e9), 'f', 3));

  if (!sim.plugIn()) return 4;
  alerts.texts.clear();
  // The next conversation of the window that is open, then that window closed.
  if (SetupWindow* s = SetupWindow::existing()) {
    // What the user had typed is written now; otherwise the window reads the altimeter again.
    (c.doing == Doing::UpdateOut ? s->UpdateButton() : s->RefreshButton())->click();
    say("next", s->StatusMsg()->text());
    s->CancelButton()->click();
  }
  if (TestWindow* t = TestWindow::existing()) {
    t->VoltTestButton()->click();
    runEvents(500);
    say("next", t->VoltTestResult()->text());
    t->CloseButton()->click();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w->DeviceID = 3;
  w->GetAlt(1);
  for (const QString& m : alerts.texts) say("after", m);
  say("downloaded", w->GotData ? QString::number(w->NumSamps) : QStringLiteral("nothing"));
  say("chooser", PortSelectWindow::existing() ? "shown" : "not shown");
  SimBench::closeWindow();
  say("done", "");
  return 0;
}

}  // namespace

class CablePullTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  struct Seen {
    std::multimap<QString, QString> lines;
    QString output;
    QStringList all(const QString& key) const {
      QStringList v;
      for (auto [k, e] = lines.equal_range(key); k != e; ++k) v << k->second;
      return v;
    }
    QString one(const QString& key) const { return all(key).value(0); }
  };
  std::map<QString, Seen> seen_;

 private slots:
  void initTestCase() {
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Case& c : cases()) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::SeparateChannels);
      // A name of its own for each port: the serial lock files lie outside this test.
      const QString link = dir_.filePath(QStringLiteral("ttyZT%1-%2").arg(getpid()).arg(runs.size()));
      p->start(QCoreApplication::applicationFilePath(), {"--case", c.name, link});
      runs.push_back(std::move(p));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
      QProcess& p = *runs[i];
      QVERIFY2(p.waitForFinished(120000), cases()[i].name);
      Seen& s = seen_[cases()[i].name];
      s.output = QString::fromLocal8Bit(p.readAllStandardOutput());
      for (const QString& line : s.output.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon > 0) s.lines.emplace(line.left(colon), line.mid(colon + 2));
      }
      s.output += QString::fromLocal8Bit(p.readAllStandardError()) +
                  QStringLiteral("\nexit %1, status %2").arg(p.exitCode()).arg(p.exitStatus());
    }
  }

  void cablePulled_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("status");  // of the window that was open, once the cable went
    QTest::addColumn<QString>("next");    // its status after its next conversation
    const QStringList blockLost = {"only got 0 in 1/2 sec", "Error in GAD data length: 0", kNotResponding};
    // The opening stops at its one failure on the lost port.
    const QStringList selection = {"Error in GFSN data length: 0"};
    QTest::newRow("handshake") << "handshake" << QStringList{kNotFound} << QString() << QString();
    QTest::newRow("selection") << "selection" << selection << QString() << QString();
    QTest::newRow("first block") << "first block" << blockLost << QString() << QString();
    QTest::newRow("block 1000") << "block 1000" << blockLost << QString() << QString();
    QTest::newRow("end command") << "end command" << QStringList() << QString()
                                 << QString();  // every block was in
    QTest::newRow("idle") << "idle" << QStringList() << QString() << QString();
    // The port stays chosen by its name: the update says once that it cannot open it, and
    // writes what was typed once the cable is back.
    QTest::newRow("update while out")
        << "update while out" << QStringList{kCantOpen} << "Update incomplete: 2 settings not written."
        << "Updating Complete.";
    // The read stops at its one failure on the lost port.
    QTest::newRow("setup read") << "setup read" << QStringList{"Error in GS data length: 0"}
                                << "Not read: Main 4-9, Apogee Delay 4-9"
                                << "Ready to accept changes.";
    QTest::newRow("voltage watch") << "voltage watch" << QStringList{"Error in GV data length: 0"}
                                   << "Test halted:  no voltage reading from the altimeter."
                                   << "Test in progress:  Status good, voltage constant at 9.0 volts...";
  }
  // The messages as on a line that went silent, one failure for an action of a window; the port
  // closed at once but still chosen; the idle program asleep (at most 1 % of a core); and the
  // next conversation opens the port again by its name and works.
  void cablePulled() {
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QFETCH(QString, status);
    QFETCH(QString, next);
    const Seen& s = seen_[name];
    QVERIFY2(s.lines.count("done"), qPrintable(s.output));
    QCOMPARE(s.all("message"), messages);
    QCOMPARE(s.one("status"), status);
    QCOMPARE(s.one("next"), next);
    QCOMPARE(s.one("port"), QString("closed"));
    QCOMPARE(s.one("chosen"), QString("yes"));
    const double idle = s.one("idle").toDouble();
    qInfo("idle: %s%% of a core", qPrintable(s.one("idle")));
    QVERIFY2(idle < 1.0, qPrintable(s.one("idle") + "% of a core"));
    QCOMPARE(s.all("after"), QStringList());
    QCOMPARE(s.one("downloaded"), QString::number(kAfterSamples));
    QCOMPARE(s.one("chooser"), QString("not shown"));
  }
};

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc == 4 && qstrcmp(argv[1], "--case") == 0) {
    for (const Case& c : cases())
      if (qstrcmp(argv[2], c.name) == 0) return runCase(c, QString::fromLocal8Bit(argv[3]), argc, argv);
    return 5;
  }
  QCoreApplication app(argc, argv);
  CablePullTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "cable_pull_test.moc"
