#include "link/serial/QtSerialTransport.h"

#include <QElapsedTimer>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#endif
#ifdef Q_OS_LINUX
#include <linux/serial.h>
#endif

namespace {

// How often the kernel's output queue is looked at while a byte leaves it.
constexpr int kDrainStepUs = 100;

}  // namespace

QtSerialTransport::QtSerialTransport() {
  connect(&port_, &QSerialPort::readyRead, this, &SerialTransport::readyRead);
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    switch (e) {
      case QSerialPort::ResourceError:
      case QSerialPort::DeviceNotFoundError:
        reportLost();
        break;
      case QSerialPort::ReadError:
      case QSerialPort::WriteError:
        // A line that hung up (an unplugged USB adapter, the other end of a pseudo-terminal
        // closed) reads as end-of-file: the port's read returns 0 bytes, which it reports as a
        // read error with whatever the system's last error was, mostly not one it takes for a
        // lost device. Its read notifier stays on, and the hung-up line is readable for ever, so
        // the port would report it again at every wake-up of the event loop. What the line
        // itself says decides.
        if (hungUp()) reportLost();
        break;
      default:
        break;
    }
  });
}

void QtSerialTransport::reportLost() {
  // Told once per opening: a hung-up port goes on reporting its error until it is closed.
  if (lostReported_ || !port_.isOpen()) return;
  lostReported_ = true;
  emit lost();
}

bool QtSerialTransport::hungUp() const {
  if (!port_.isOpen()) return false;
#ifdef Q_OS_UNIX
  // On Linux a tty whose line went reports POLLHUP (with POLLERR once it is hung up), also when
  // it asks for no event; a live one reports neither.
  pollfd p{int(port_.handle()), 0, 0};
  if (::poll(&p, 1, 0) < 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
  return false;
#endif
}

QtSerialTransport::~QtSerialTransport() { close(); }

void QtSerialTransport::bind(const QString& portName) {
  close();
  port_.setPortName(portName);
}

QString QtSerialTransport::boundName() const { return port_.portName(); }

void QtSerialTransport::applyLineSettings() {
  port_.setBaudRate(57600);
  port_.setDataBits(QSerialPort::Data8);
  // Neither CTS nor DTR nor XON/XOFF handshaking: QSerialPort has one flow-control setting
  // for all of them. (The DTR line itself is left as opening the port sets it.)
  port_.setFlowControl(QSerialPort::NoFlowControl);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
}

bool QtSerialTransport::open() {
  lostReported_ = false;
  savedFlags_ = -1;
  return port_.open(QIODevice::ReadWrite);
}
void QtSerialTransport::reset() {
  if (port_.isOpen()) port_.clear(QSerialPort::AllDirections);
}

// Most altimeter cables are USB serial adapters, and the common ones hold received bytes until
// 62 are waiting or their latency timer (16 ms by default) runs out: every 48-byte sample block
// would wait in the adapter after its last byte. On Linux the low-latency flag makes such a
// driver use a 1 ms timer. Pseudo-terminals and built-in UARTs refuse the request or ignore
// the flag; they are used as they are. On other systems the adapter keeps its own setting: their
// serial drivers offer no such request through the port (the timer is a driver setting there).
bool QtSerialTransport::requestLowLatency() {
#ifdef Q_OS_LINUX
  if (!port_.isOpen() || savedFlags_ >= 0) return savedFlags_ >= 0;
  serial_struct ss{};
  if (ioctl(int(port_.handle()), TIOCGSERIAL, &ss) != 0) return false;
  if (ss.flags & ASYNC_LOW_LATENCY) return true;  // already so: nothing to give back
  const int own = ss.flags;
  ss.flags |= ASYNC_LOW_LATENCY;
  if (ioctl(int(port_.handle()), TIOCSSERIAL, &ss) != 0) return false;
  savedFlags_ = own;
  return true;
#else
  return false;
#endif
}

void QtSerialTransport::giveBackLatency() {
#ifdef Q_OS_LINUX
  if (savedFlags_ < 0) return;
  serial_struct ss{};
  // A device that has gone takes nothing back; that is no fault of the close.
  if (ioctl(int(port_.handle()), TIOCGSERIAL, &ss) == 0) {
    ss.flags = int(savedFlags_);
    ioctl(int(port_.handle()), TIOCSSERIAL, &ss);
  }
#endif
  savedFlags_ = -1;
}

void QtSerialTransport::close() {
  if (!port_.isOpen()) return;
  giveBackLatency();
  port_.close();
}
bool QtSerialTransport::isOpen() const { return port_.isOpen(); }

qint64 QtSerialTransport::write(const QByteArray& bytes) {
  if (!port_.isOpen()) return -1;
#ifdef Q_OS_UNIX
  // Straight to the device, so that a command leaves at once rather than when the event loop
  // next serves the port's write notifier. Whatever the device does not take now, and anything
  // queued before, goes through the port's own buffer, in order.
  if (port_.bytesToWrite() == 0) {
    ssize_t n;
    do {
      n = ::write(int(port_.handle()), bytes.constData(), size_t(bytes.size()));
    } while (n < 0 && errno == EINTR);
    if (n == bytes.size()) return n;
    // A device that has hung up takes nothing more (a hung-up tty answers EIO); only a full
    // one is written to later.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      const int error = errno;
      if (error == EIO || error == ENXIO || error == ENODEV || hungUp()) reportLost();
      return -1;
    }
    const qint64 taken = n > 0 ? n : 0;
    const qint64 rest = port_.write(bytes.constData() + taken, bytes.size() - taken);
    return rest < 0 ? (taken > 0 ? taken : -1) : taken + rest;
  }
#endif
  return port_.write(bytes);
}
bool QtSerialTransport::waitForBytesWritten(int msecs) {
  QElapsedTimer waited;
  waited.start();
  if (!port_.isOpen() || lostReported_) return false;
  if (port_.bytesToWrite() > 0 && !port_.waitForBytesWritten(msecs)) return false;
#ifdef Q_OS_UNIX
  // Handed to the system is not yet sent: the driver's output queue (an adapter's buffer, a
  // UART's) has to be empty too. A hung-up line answers no such question, and a byte that was
  // in the queue when it went cannot be known to have left.
  for (;;) {
    int queued = 0;
    if (::ioctl(int(port_.handle()), TIOCOUTQ, &queued) != 0) {
      if (hungUp()) reportLost();
      return false;
    }
    if (queued == 0) break;
    if (waited.elapsed() >= msecs) return false;
    ::usleep(kDrainStepUs);
  }
  if (hungUp()) {
    reportLost();
    return false;
  }
#endif
  return port_.isOpen() && !lostReported_;
}
void QtSerialTransport::flush() {
  if (port_.isOpen()) port_.flush();
}
void QtSerialTransport::poll() {
  if (!port_.isOpen()) return;
#ifdef Q_OS_UNIX
  // Nothing received, nothing to deliver: the port's own poll would also set and report a
  // time-out error each time, which costs more than the question.
  int waiting = 0;
  if (ioctl(int(port_.handle()), FIONREAD, &waiting) == 0) {
    if (waiting == 0) return;
  } else if (hungUp()) {
    // A hung-up line answers no question; it will never deliver anything again.
    reportLost();
    return;
  }
#endif
  port_.waitForReadyRead(0);
}

void QtSerialTransport::waitForInput(int msecs, const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  // readyRead() is emitted from inside each wait, so `done` sees every byte as it comes.
  while (port_.isOpen() && !lostReported_ && !done()) {
    const qint64 left = msecs - waited.elapsed();
    if (left <= 0 || !port_.waitForReadyRead(int(left))) return;
  }
}

QByteArray QtSerialTransport::readAll() { return port_.readAll(); }
qint64 QtSerialTransport::bytesAvailable() const { return port_.bytesAvailable(); }
