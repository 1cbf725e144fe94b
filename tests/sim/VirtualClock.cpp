/*
 * Keeps simulated time and a queue of actions sorted by due time, then by scheduling order. Both
 * waits run what is due, let Qt handle its events, then jump to the next due time or their own
 * end.
 */
#include "sim/VirtualClock.h"

#include <QCoreApplication>

VirtualClock::VirtualClock() : previous_(TickClock::install(this)) {}

VirtualClock::~VirtualClock() { TickClock::install(previous_); }

void VirtualClock::schedule(qint64 atUs, std::function<void()> action) {
  due_.emplace(std::make_pair(qMax(atUs, nowUs_), order_++), std::move(action));
}

bool VirtualClock::runDue() {
  bool ran = false;
  while (!due_.empty() && due_.begin()->first.first <= nowUs_) {
    auto action = std::move(due_.begin()->second);
    // Taken out before it runs, since an action may schedule others.
    due_.erase(due_.begin());
    action();
    ran = true;
  }
  return ran;
}

void VirtualClock::sleepUntil(qint64 deadline, const std::function<bool()>& done) {
  // Tick 1 starts at 16667 us, the first microsecond at which ticks() gives 1.
  const qint64 deadlineUs = tickStartUs(deadline);
  for (;;) {
    runDue();
    QCoreApplication::processEvents();
    if (ticks() >= deadline || (done && done())) return;
    qint64 next = deadlineUs;
    if (!due_.empty()) next = qMin(next, due_.begin()->first.first);
    nowUs_ = qMax(nowUs_, next);
  }
}

void VirtualClock::advance(qint64 us) {
  const qint64 end = nowUs_ + us;
  for (;;) {
    runDue();
    QCoreApplication::processEvents();
    if (nowUs_ >= end) return;
    qint64 next = end;
    if (!due_.empty()) next = qMin(next, due_.begin()->first.first);
    nowUs_ = next;
  }
}
