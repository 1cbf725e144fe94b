/*
 * Turns each byte, in either direction, into an event on the virtual clock. open() points the
 * altimeter's transmit and unplug hooks at this transport. After that, write() schedules the
 * altimeter's receive(), and answers gather in rx_ until readAll() takes them. Scheduled events
 * are never cancelled, so each checks the state it finds when it runs.
 */
#include "sim/SimTransport.h"

#include "link/serial/SystemSerialPorts.h"
#include "sim/VirtualClock.h"
#include "sim/Wire.h"

namespace {

// Rounds up so that no event runs before its byte has crossed: 173600 ns becomes 174 us.
qint64 toUs(qint64 ns) { return (ns + 999) / 1000; }

}  // namespace

SimPortList::SimPortList(QStringList names)
    : names(std::move(names)), previous_(SerialPorts::setSystem(this)) {}

// Lists that overlap must go in reverse order of their making, or a destroyed one is put back.
SimPortList::~SimPortList() { SerialPorts::setSystem(previous_); }

SimTransport::SimTransport(SimAltimeter* sim, VirtualClock* clock, SimPortList* ports)
    : sim_(sim), clock_(clock), ports_(ports) {}

bool SimTransport::open() {
  if (open_ || !sim_ || !ports_->names.contains(name_) || ports_->busy.contains(name_)) return false;
  open_ = true;
  unplugged_ = false;
  ++session_;
  ++opens;
  attach();
  return true;
}

bool SimTransport::requestLowLatency() {
  ++lowLatencyRequests;
  lowLatency = open_ && !ports_->noLowLatency.contains(name_);
  return lowLatency;
}

void SimTransport::close() {
  open_ = false;
  lowLatency = false;
  ++session_;
  rx_.clear();
}

void SimTransport::attach() {
  // The hooks stay on the altimeter after close(), so they hold a guarded pointer and their
  // session's number.
  QPointer<SimTransport> self(this);
  const quint64 session = session_;
  sim_->transmit = [self, session](const QByteArray& bytes, qint64 delayUs) {
    if (!self || self->session_ != session || self->unplugged_) return;
    const qint64 start = qMax((self->clock_->nowUs() + delayUs) * 1000, self->lastOutNs_);
    self->lastOutNs_ = start + Wire::ns(bytes.size());
    for (int k = 0; k < bytes.size(); ++k) {
      const char b = bytes.at(k);
      // Counted from the start in nanoseconds, so rounding doesn't add up: three bytes from 0 land
      // at 174, 348 and 521 us.
      self->clock_->schedule(toUs(start + Wire::ns(k + 1)), [self, session, b] {
        if (!self || self->session_ != session || self->unplugged_) return;
        self->rx_ += b;
        emit self->readyRead();
      });
    }
  };
  sim_->unplug = [self, session] {
    if (self && self->session_ == session) self->pulled();
  };
}

// open_ stays true here, so open() fails until close() has run and the name is listed again.
void SimTransport::pulled() {
  unplugged_ = true;
  ports_->names.removeAll(name_);
  emit lost();
}

qint64 SimTransport::write(const QByteArray& bytes) {
  if (!open_ || unplugged_) return -1;  // a port whose cable went takes nothing, as a hung-up tty
  if (!sim_) return bytes.size();
  // Each byte starts when it is written, or when the one before has crossed, and is heard once
  // it has crossed.
  QPointer<SimAltimeter> sim(sim_);
  for (char b : bytes) {
    SimAltimeter::Pull how = SimAltimeter::Pull::AfterItLeft;
    const bool pull = sim->cableGoesWith(&how);
    if (pull && how == SimAltimeter::Pull::WhileLeaving) {
      // Taken, and lost with the cable before it left: the wait until sent finds the port gone.
      pullWhileLeaving_ = true;
      return bytes.size();
    }
    lastInNs_ = qMax(clock_->nowUs() * 1000, lastInNs_) + Wire::ns(1);
    const qint64 heardUs = toUs(lastInNs_);
    QPointer<SimTransport> self(this);
    clock_->schedule(heardUs, [self, sim, b, heardUs, pull] {
      if (self && !self->unplugged_ && sim) sim->receive(QByteArray(1, b), heardUs);
      // Checked again because receive() may itself have pulled the cable through the unplug hook;
      // lost() is then not repeated.
      if (self && pull && !self->unplugged_) self->pulled();
    });
  }
  return bytes.size();
}

bool SimTransport::waitForBytesWritten(int) {
  if (pullWhileLeaving_) {
    pullWhileLeaving_ = false;
    if (!unplugged_) pulled();
    return false;
  }
  return open_ && !unplugged_;
}

void SimTransport::poll() {
  if (open_ && !rx_.isEmpty()) emit readyRead();
}

QByteArray SimTransport::readAll() {
  QByteArray bytes;
  bytes.swap(rx_);
  return bytes;
}
