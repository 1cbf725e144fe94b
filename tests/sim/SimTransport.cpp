#include "sim/SimTransport.h"

#include "sim/VirtualClock.h"

SimPortList::SimPortList(QStringList names)
    : names(std::move(names)), previous_(SerialPortList::setSystem(this)) {}

SimPortList::~SimPortList() { SerialPortList::setSystem(previous_); }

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

void SimTransport::close() {
  open_ = false;
  ++session_;
  rx_.clear();
}

void SimTransport::attach() {
  QPointer<SimTransport> self(this);
  const quint64 session = session_;
  sim_->transmit = [self, session](const QByteArray& bytes, qint64 delayUs) {
    if (!self || self->session_ != session || self->unplugged_) return;
    const qint64 start = self->clock_->nowUs() + delayUs;
    for (int k = 0; k < bytes.size(); ++k) {
      const char b = bytes.at(k);
      self->clock_->schedule(start + (k + 1) * kByteUs, [self, session, b] {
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

void SimTransport::pulled() {
  unplugged_ = true;
  ports_->names.removeAll(name_);
  emit lost();
}

qint64 SimTransport::write(const QByteArray& bytes) {
  if (!open_) return -1;
  if (!unplugged_ && sim_) sim_->receive(bytes, clock_->nowUs());
  return bytes.size();
}

void SimTransport::poll() {
  if (open_ && !rx_.isEmpty()) emit readyRead();
}

QByteArray SimTransport::readAll() {
  QByteArray bytes;
  bytes.swap(rx_);
  return bytes;
}
