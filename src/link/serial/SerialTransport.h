#pragma once
// The byte pipe under a serial connection. The real one is a QSerialPort; tests put the
// simulated altimeter here.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class SerialTransport : public QObject {
  Q_OBJECT
 public:
  ~SerialTransport() override = default;

  virtual void bind(const QString& portName) = 0;
  virtual QString boundName() const = 0;
  // The fixed line settings, applied in the order the altimeter's link expects: 57600 bit/s,
  // 8 data bits, CTS off, DTR off, XON/XOFF off, no parity, 1 stop bit.
  virtual void applyLineSettings() = 0;
  virtual bool open() = 0;
  virtual void reset() = 0;  // drops whatever is buffered either way
  // Asks the port to hand received bytes on at once rather than hold small replies back (a USB
  // adapter's latency timer); close() gives the port its own setting back. False when the port
  // has no such mode or refuses it: it is then used as it is.
  virtual bool requestLowLatency() { return false; }
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  virtual qint64 write(const QByteArray& bytes) = 0;
  virtual bool waitForBytesWritten(int msecs) = 0;
  // Whether a line that goes while a byte is on its way makes that byte's waitForBytesWritten()
  // fail. A real port tells of it only some time later: an unplugged USB adapter is noticed at
  // the hub's next look, and the byte it was handed just before may seem to have left, lost on
  // the line or not. Over such a port a byte is only known to have gone out when the line was
  // still there some time after it.
  virtual bool seesLossWhileSending() const { return false; }
  virtual void flush() = 0;
  // Makes the bytes received so far available; readyRead() is emitted when there are any.
  virtual void poll() = 0;
  // Waits up to `msecs` for input without serving events, delivering it through readyRead() as
  // it comes, until `done` holds: for the last bytes of a reply that are due within a few
  // milliseconds, so that the wait ends with the byte itself. A transport that cannot wait
  // this way returns at once.
  virtual void waitForInput(int msecs, const std::function<bool()>& done) {
    Q_UNUSED(msecs);
    Q_UNUSED(done);
  }
  virtual QByteArray readAll() = 0;
  virtual qint64 bytesAvailable() const = 0;

 signals:
  void readyRead();
  // The port reported an error it cannot recover from (the cable was pulled, the device went).
  void lost();
};

using SerialTransportFactory = std::function<std::unique_ptr<SerialTransport>()>;

namespace SerialTransports {
std::unique_ptr<SerialTransport> make();
// Installs a factory (an empty one restores QSerialPort); returns the previous factory.
SerialTransportFactory setFactory(SerialTransportFactory factory);
}  // namespace SerialTransports
