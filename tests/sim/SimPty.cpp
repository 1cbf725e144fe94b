#include "sim/SimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>

SimPty::SimPty(SimAltimeter* sim, const QString& linkPath, QObject* parent)
    : QObject(parent), sim_(sim), linkPath_(linkPath) {
  clock_.start();
  pacer_.setTimerType(Qt::PreciseTimer);
  pacer_.setSingleShot(true);
  connect(&pacer_, &QTimer::timeout, this, [this] {
    runDue();
    schedule();
  });
  sim_->transmit = [this](const QByteArray& bytes, qint64 delayUs) { queue(bytes, delayUs); };
  sim_->unplug = [this] { pullCable(); };
  openTerminal();
}

SimPty::~SimPty() {
  pullCable();
  if (sim_) {
    sim_->transmit = nullptr;
    sim_->unplug = nullptr;
  }
}

bool SimPty::openTerminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0) return false;
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ::close(master_);
    master_ = -1;
    return false;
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
  if (!linkPath_.isEmpty()) {
    const QByteArray link = QFile::encodeName(linkPath_);
    ::unlink(link.constData());
    if (::symlink(ptsname(master_), link.constData()) != 0) qWarning("cannot link %s", link.constData());
  }
  // A notifier of an earlier terminal may be the one whose signal is running now.
  if (reader_) reader_->deleteLater();
  reader_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  reader_->setEnabled(!serving_);
  connect(reader_, &QSocketNotifier::activated, this, [this] {
    readHost();
    runDue();
    schedule();
  });
  return true;
}

void SimPty::closeTerminal() {
  if (reader_) reader_->setEnabled(false);
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
}

void SimPty::pullCable() {
  pacer_.stop();
  closeTerminal();
  out_.clear();
  in_.clear();
  pendingAnswer_ = 0;
  if (!linkPath_.isEmpty()) ::unlink(QFile::encodeName(linkPath_).constData());
}

bool SimPty::plugIn() { return isOpen() || openTerminal(); }

bool SimPty::lineSettings(termios* settings) const { return slave_ >= 0 && tcgetattr(slave_, settings) == 0; }

std::vector<SimPty::Turnaround> SimPty::takeTurnarounds() {
  std::vector<Turnaround> t;
  t.swap(turnarounds_);
  return t;
}

void SimPty::readHost() {
  char buf[256];
  while (master_ >= 0) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) break;
    const qint64 now = nowNs();
    if (pendingAnswer_ > 0) {
      turnarounds_.push_back({buf[0], pendingAnswer_, now - answerHandedNs_, answerLateNs_, answerWriteNs_});
      pendingAnswer_ = 0;
    }
    // Each byte starts on the line when it was written, or when the one before has crossed.
    for (ssize_t k = 0; k < n; ++k) {
      lastInNs_ = qMax(now, lastInNs_) + Wire::ns(1);
      in_.push_back({buf[k], lastInNs_});
    }
  }
}

void SimPty::queue(const QByteArray& bytes, qint64 delayUs) {
  if (master_ < 0 || bytes.isEmpty()) return;
  // An answer starts after the request has been heard, not when the simulator got round to it.
  const qint64 base = hearingNs_ >= 0 ? hearingNs_ : nowNs();
  const qint64 start = qMax(base + delayUs * 1000, lastOutNs_);
  for (int k = 0; k < bytes.size(); ++k)
    out_.push_back({bytes.at(k), start + Wire::ns(k + 1), k + 1 == bytes.size() ? int(bytes.size()) : 0});
  lastOutNs_ = start + Wire::ns(bytes.size());
  if (!serving_) schedule();
}

void SimPty::hearDue() {
  while (!in_.empty() && in_.front().heardNs <= nowNs()) {
    const In b = in_.front();
    in_.pop_front();
    SimAltimeter::Pull how = SimAltimeter::Pull::AfterItLeft;
    const bool pull = sim_ && sim_->cableGoesWith(&how);
    hearingNs_ = b.heardNs;
    if (sim_ && !(pull && how == SimAltimeter::Pull::WhileLeaving))
      sim_->receive(QByteArray(1, b.byte), b.heardNs / 1000);
    hearingNs_ = -1;
    if (pull) return pullCable();
  }
}

UsbAdapterModel::Packet SimPty::nextPacket() const {
  if (!adapter) return {out_.front().dueNs, 1};
  return adapterModel.next(int(qMin<size_t>(out_.size(), UsbAdapterModel::kPacketBytes)),
                           [this](int k) { return out_[size_t(k)].dueNs; });
}

qint64 SimPty::nextDueNs() const {
  qint64 next = -1;
  if (!in_.empty()) next = in_.front().heardNs;
  if (!out_.empty()) {
    const qint64 at = nextPacket().atNs;
    next = next < 0 ? at : qMin(next, at);
  }
  return next;
}

void SimPty::writeDue() {
  const qint64 now = nowNs();
  QByteArray chunk;
  int answerEnd = 0;
  qint64 answerDueNs = 0;  // when the packet with an answer's last byte was due to leave
  while (!out_.empty()) {
    const UsbAdapterModel::Packet p = nextPacket();
    if (p.atNs > now) break;
    for (int k = 0; k < p.count; ++k) {
      chunk += out_.front().byte;
      if (out_.front().answerLength > 0) {
        answerEnd = out_.front().answerLength;
        answerDueNs = p.atNs;
      }
      out_.pop_front();
    }
  }
  if (chunk.isEmpty() || master_ < 0) return;
  const qint64 leaving = nowNs();
  const ssize_t n = ::write(master_, chunk.constData(), size_t(chunk.size()));
  Q_UNUSED(n);  // a pty takes a few bytes at a time without fail
  if (answerEnd > 0) {
    pendingAnswer_ = answerEnd;
    answerHandedNs_ = nowNs();
    answerLateNs_ = leaving - answerDueNs;
    answerWriteNs_ = answerHandedNs_ - leaving;
  }
}

void SimPty::runDue() {
  hearDue();
  writeDue();
}

void SimPty::schedule() {
  const qint64 next = nextDueNs();
  if (next < 0) {
    pacer_.stop();
    return;
  }
  pacer_.start(int(qMax<qint64>(0, next - nowNs() + 999999) / 1000000));
}

void SimPty::serve(int controlFd, const std::function<bool(char)>& onControl) {
  serving_ = true;
  pacer_.stop();
  if (reader_) reader_->setEnabled(false);
  // The kernel may otherwise let a sleep run on by 50 microseconds to group wake-ups.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  for (;;) {
    const int master = master_;
    pollfd fds[2] = {{controlFd, POLLIN, 0}, {master, POLLIN, 0}};
    timespec wait{};
    timespec* timeout = nullptr;
    const qint64 next = nextDueNs();
    if (next >= 0) {
      // Sleeps until shortly before the next byte is due, then spins: looks at the host and
      // the control without waiting until the byte is due or something arrives.
      const qint64 left = next - nowNs();
      const qint64 ns = left > spinNs ? left - spinNs : 0;
      wait.tv_sec = time_t(ns / 1000000000);
      wait.tv_nsec = long(ns % 1000000000);
      timeout = &wait;
    }
    if (ppoll(fds, master >= 0 ? 2 : 1, timeout, nullptr) < 0 && errno != EINTR) break;
    if (fds[0].revents) {
      char commands[16];
      const ssize_t n = ::read(controlFd, commands, sizeof commands);
      if (n <= 0) break;  // nobody left to serve
      bool goOn = true;
      for (ssize_t k = 0; k < n && goOn; ++k) goOn = onControl(commands[k]);
      if (!goOn) break;
    }
    if (master >= 0 && master == master_ && (fds[1].revents & POLLIN)) readHost();
    runDue();
  }
  serving_ = false;
}
