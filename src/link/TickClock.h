#pragma once
// The tick counter the link waits by: sixtieths of a second from a monotonic clock. A wait
// sleeps in a nested event loop, so the data-available event, timers and the user's actions
// are served meanwhile, and wakes at its deadline or, when it waits for bytes, as soon as they
// have come. Tests install a virtual clock that jumps ahead instead of sleeping.

#include <QtGlobal>
#include <functional>

class TickClock {
 public:
  virtual ~TickClock() = default;

  virtual qint64 ticks() const = 0;
  // Lets events run until ticks() reaches `deadline` or `done` (when given) holds. `done` is
  // looked at again whenever wake() is called and after every pass of the events.
  virtual void sleepUntil(qint64 deadline, const std::function<bool()>& done = {}) = 0;
  // Something a sleeper may be waiting for has happened (bytes arrived).
  virtual void wake() = 0;

  static TickClock& current();
  // Installs a clock (nullptr restores the real one); returns the one that was installed.
  static TickClock* install(TickClock* clock);
};

// 60 ticks a second from the system's monotonic clock.
class RealTickClock : public TickClock {
 public:
  qint64 ticks() const override;
  void sleepUntil(qint64 deadline, const std::function<bool()>& done = {}) override;
  void wake() override;
};
