#pragma once
// The simulated altimeter behind the transport seam, in-process and on the virtual clock. Bytes
// cross as on a 57600 bit/s line, both ways, one every 10 bit times (173.6 microseconds): the
// altimeter hears a byte of the host's one byte time after it started, and its answers are
// delivered through readyRead() as the clock passes them, as a serial port's notifier would.
// Pulling the cable takes the port out of the simulated list, emits lost() and carries nothing
// more either way; the cable can go at a chosen byte of the host's (SimAltimeter::Pull).

#include <QPointer>
#include <QStringList>

#include "link/logic/SerialPortList.h"
#include "link/serial/SerialTransport.h"
#include "sim/SimAltimeter.h"

class VirtualClock;

// The system's list of serial ports as a test sets it; installs itself while it lives.
class SimPortList : public SerialPortList {
 public:
  explicit SimPortList(QStringList names = {QStringLiteral("ttyUSB0")});
  ~SimPortList() override;
  int count() const override { return int(names.size()); }
  QString name(int index) const override { return names.value(index); }

  QStringList names;
  QStringList busy;          // listed, but they cannot be opened
  QStringList noLowLatency;  // they refuse the low-latency mode

 private:
  SerialPortList* previous_;
};

class SimTransport : public SerialTransport {
  Q_OBJECT
 public:
  SimTransport(SimAltimeter* sim, VirtualClock* clock, SimPortList* ports);

  void bind(const QString& portName) override { name_ = portName; }
  QString boundName() const override { return name_; }
  void applyLineSettings() override { ++lineSettingsApplied; }
  bool open() override;
  void reset() override { rx_.clear(); }
  bool requestLowLatency() override;
  void close() override;
  bool isOpen() const override { return open_; }
  qint64 write(const QByteArray& bytes) override;
  // Every byte written has left, unless the cable went meanwhile.
  bool waitForBytesWritten(int) override;
  // The simulated cable that goes with a byte fails that byte's wait until sent; one pulled
  // later went after the altimeter had heard it.
  bool seesLossWhileSending() const override { return true; }
  void flush() override {}
  void poll() override;
  QByteArray readAll() override;
  qint64 bytesAvailable() const override { return rx_.size(); }

  int lineSettingsApplied = 0;
  int opens = 0;
  // Low latency: how often it was asked for, and whether it is on now (given back at close);
  // the port list says which ports refuse it.
  int lowLatencyRequests = 0;
  bool lowLatency = false;

 private:
  void attach();
  void pulled();

  QPointer<SimAltimeter> sim_;
  VirtualClock* clock_;
  SimPortList* ports_;
  QString name_;
  bool open_ = false;
  bool unplugged_ = false;
  bool pullWhileLeaving_ = false;  // the byte just taken goes with the cable before it leaves
  quint64 session_ = 0;            // bumped on every open and close; bytes in flight from before are dropped
  QByteArray rx_;
  qint64 lastInNs_ = 0;   // when the host's last byte has crossed to the altimeter
  qint64 lastOutNs_ = 0;  // when the altimeter's last byte has crossed to the host
};
