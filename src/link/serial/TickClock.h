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
  // Something a sleeper may be waiting for has happened (bytes arrived): the sleepers whose
  // condition now holds return.
  virtual void wake() = 0;
  // Every sleeper that waits for a condition returns to look at it, whatever it holds: for
  // when the objects a condition reads are going away.
  virtual void wakeAll() = 0;
  // Sleeps `us` microseconds, up to 10 ms, serving no events: for a wait that knows its bytes
  // cannot all be in before then, so that it need not wake for each of them as it comes.
  virtual void rest(qint64 us) { Q_UNUSED(us); }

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
  void wakeAll() override;
  void rest(qint64 us) override;
};
