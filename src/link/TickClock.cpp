#include "link/TickClock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QTimer>

namespace {

constexpr qint64 kNsPerSecond = 1000000000;
constexpr qint64 kTicksPerSecond = 60;

const QElapsedTimer& epoch() {
  static const QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

// The loops of the sleepers that wait for something besides their deadline, so that wake()
// can end their sleep.
QList<QEventLoop*>& wakeableLoops() {
  static QList<QEventLoop*> loops;
  return loops;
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
    if (done) wakeableLoops().append(&loop);
    loop.exec();
    if (done) wakeableLoops().removeOne(&loop);
  }
}

void RealTickClock::wake() {
  for (QEventLoop* loop : wakeableLoops()) loop->quit();
}
