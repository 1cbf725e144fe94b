#pragma once
// A tick clock for tests: time stands still until a wait asks for it, then jumps straight to
// the next thing scheduled or to the wait's deadline, running pending events on every step. A
// 102-try handshake takes no real time, and every wait lasts exactly as many ticks as asked.

#include <QtGlobal>
#include <functional>
#include <map>

#include "link/serial/TickClock.h"

class VirtualClock : public TickClock {
 public:
  VirtualClock();  // installs itself
  ~VirtualClock() override;

  static constexpr qint64 kUsPerSecond = 1000000;
  qint64 ticks() const override { return nowUs_ * 60 / kUsPerSecond; }
  qint64 nowUs() const { return nowUs_; }
  static qint64 tickStartUs(qint64 tick) { return (tick * kUsPerSecond + 59) / 60; }

  void sleepUntil(qint64 deadline, const std::function<bool()>& done = {}) override;
  void wake() override {}
  void wakeAll() override {}

  // Runs `action` when the clock reaches `atUs` (at once inside the next wait if that has
  // passed). Actions due at the same moment run in the order they were scheduled.
  void schedule(qint64 atUs, std::function<void()> action);
  void scheduleAtTick(qint64 tick, std::function<void()> action) {
    schedule(tickStartUs(tick), std::move(action));
  }
  // Moves the clock on by `us`, running what falls due, as time passing between exchanges.
  void advance(qint64 us);

 private:
  bool runDue();

  qint64 nowUs_ = 0;
  quint64 order_ = 0;
  std::multimap<std::pair<qint64, quint64>, std::function<void()>> due_;
  TickClock* previous_;
};
