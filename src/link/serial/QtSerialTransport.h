#pragma once

#include <QSerialPort>

#include "link/serial/SerialTransport.h"

class QtSerialTransport : public SerialTransport {
  Q_OBJECT
 public:
  QtSerialTransport();
  ~QtSerialTransport() override;

  void bind(const QString& portName) override;
  QString boundName() const override;
  void applyLineSettings() override;
  bool open() override;
  void reset() override;
  bool requestLowLatency() override;
  void close() override;
  bool isOpen() const override;
  qint64 write(const QByteArray& bytes) override;
  bool waitForBytesWritten(int msecs) override;
  void flush() override;
  void poll() override;
  void waitForInput(int msecs, const std::function<bool()>& done) override;
  QByteArray readAll() override;
  qint64 bytesAvailable() const override;

  // The low-latency mode was granted at this opening (and is given back at close).
  bool lowLatency() const { return savedFlags_ >= 0; }

 private:
  void giveBackLatency();
  // The line hung up or the device went: the port is told lost, once per opening.
  void reportLost();
  bool hungUp() const;

  QSerialPort port_;
  bool lostReported_ = false;
  // The port's own serial flags while low latency is on, to be put back at close; -1 for none.
  qint64 savedFlags_ = -1;
};
