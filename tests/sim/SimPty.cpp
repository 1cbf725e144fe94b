#include "sim/SimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>

SimPty::SimPty(SimAltimeter* sim, QObject* parent) : QObject(parent), sim_(sim) {
  clock_.start();
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0) return;
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  slavePath_ = QString::fromLocal8Bit(ptsname(master_));
  slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slave_ >= 0) {
    // No echo and no line editing until the host's port sets its own raw mode.
    termios tio;
    if (tcgetattr(slave_, &tio) == 0) {
      cfmakeraw(&tio);
      tcsetattr(slave_, TCSANOW, &tio);
    }
  }
  reader_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(reader_, &QSocketNotifier::activated, this, &SimPty::readHost);
  pacer_.setTimerType(Qt::PreciseTimer);
  pacer_.setSingleShot(true);
  connect(&pacer_, &QTimer::timeout, this, &SimPty::sendDue);
  sim_->transmit = [this](const QByteArray& bytes, qint64 delayUs) { queue(bytes, delayUs); };
  sim_->unplug = [this] { pullCable(); };
}

SimPty::~SimPty() {
  pullCable();
  if (sim_) {
    sim_->transmit = nullptr;
    sim_->unplug = nullptr;
  }
}

void SimPty::pullCable() {
  pacer_.stop();
  out_.clear();
  if (reader_) reader_->setEnabled(false);
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
}

bool SimPty::lineSettings(termios* settings) const { return slave_ >= 0 && tcgetattr(slave_, settings) == 0; }

void SimPty::readHost() {
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    if (sim_) sim_->receive(QByteArray(buf, int(n)), nowUs());
  }
}

void SimPty::queue(const QByteArray& bytes, qint64 delayUs) {
  if (master_ < 0) return;
  qint64 due = qMax(nowUs() + delayUs, lastDueUs_);
  for (char b : bytes) {
    due += kByteUs;
    out_.push_back({b, due});
  }
  lastDueUs_ = due;
  if (!bytes.isEmpty()) answerEnds_.push_back(due);
  if (!serving_ && !pacer_.isActive()) sendDue();
}

void SimPty::writeDue() {
  const qint64 now = nowUs();
  QByteArray chunk;
  while (!out_.empty() && out_.front().dueUs <= now) {
    chunk += out_.front().byte;
    out_.pop_front();
  }
  if (!chunk.isEmpty() && master_ >= 0) {
    const ssize_t n = ::write(master_, chunk.constData(), size_t(chunk.size()));
    Q_UNUSED(n);  // a pty takes a few bytes at a time without fail
  }
}

void SimPty::sendDue() {
  writeDue();
  if (!out_.empty()) pacer_.start(int(qMax<qint64>(0, out_.front().dueUs - nowUs() + 999) / 1000));
}

void SimPty::serve(int stopFd) {
  serving_ = true;
  pacer_.stop();
  if (reader_) reader_->setEnabled(false);
  while (master_ >= 0) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stopFd, POLLIN, 0}};
    timespec wait{};
    timespec* timeout = nullptr;
    if (!out_.empty()) {
      const qint64 us = qMax<qint64>(0, out_.front().dueUs - nowUs());
      wait.tv_sec = time_t(us / 1000000);
      wait.tv_nsec = long(us % 1000000) * 1000;
      timeout = &wait;
    }
    if (ppoll(fds, 2, timeout, nullptr) < 0 && errno != EINTR) break;
    if (fds[1].revents) break;
    if (fds[0].revents & POLLIN) readHost();
    writeDue();
  }
  serving_ = false;
}
