#include "link/serial/TickClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <QTimer>

namespace {

constexpr qint64 kNsPerSecond = 1000000000;
constexpr qint64 kTicksPerSecond = 60;
constexpr qint64 kLongestRestUs = 10000;

const QElapsedTimer& epoch() {
  static const QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

// The sleepers that wait for something besides their deadline, so that wake() can end the
// sleep of those whose condition now holds. A sleeper whose condition does not hold yet sleeps
// on undisturbed: bytes trickling in one at a time cost no new loop and timer each.
struct Sleeper {
  QEventLoop* loop;
  const std::function<bool()>* done;
};
QList<Sleeper>& wakeableSleepers() {
  static QList<Sleeper> sleepers;
  return sleepers;
}

RealTickClock realClock;
TickClock* installed = &realClock;

}  // namespace

TickClock& TickClock::current() { return *installed; }

TickClock* TickClock::install(TickClock* clock) {
  TickClock* old = installed;
  installed = clock ? clock : &realClock;
  return old;
}

qint64 RealTickClock::ticks() const { return epoch().nsecsElapsed() * kTicksPerSecond / kNsPerSecond; }

void RealTickClock::sleepUntil(qint64 deadline, const std::function<bool()>& done) {
  // The first nanosecond at which the counter reads `deadline`.
  const qint64 deadlineNs = (deadline * kNsPerSecond + kTicksPerSecond - 1) / kTicksPerSecond;
  for (;;) {
    const qint64 now = epoch().nsecsElapsed();
    if (now >= deadlineNs) return;
    if (done && done()) return;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Whole milliseconds, rounded up: the loop is never woken before the deadline by the timer.
    timer.start(int((deadlineNs - now + 999999) / 1000000));
    if (done) wakeableSleepers().append({&loop, &done});
    loop.exec();
    if (done) wakeableSleepers().removeIf([&loop](const Sleeper& s) { return s.loop == &loop; });
  }
}

void RealTickClock::wake() {
  // A copy: a condition may let a sleeper go, or be looked at while another one returns.
  const QList<Sleeper> sleepers = wakeableSleepers();
  for (const Sleeper& s : sleepers)
    if ((*s.done)()) s.loop->quit();
}

void RealTickClock::wakeAll() {
  for (const Sleeper& s : wakeableSleepers()) s.loop->quit();
}

void RealTickClock::rest(qint64 us) {
  // A few milliseconds at most, below anything a user would notice; the events that come
  // meanwhile are served as soon as it ends.
  if (us > 0) QThread::usleep(quint64(qMin<qint64>(us, kLongestRestUs)));
}
