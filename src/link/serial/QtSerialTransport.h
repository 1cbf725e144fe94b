#pragma once

#include <QSerialPort>

#include "link/serial/SerialTransport.h"

class QtSerialTransport : public SerialTransport {
  Q_OBJECT
 public:
  QtSerialTransport();

  void bind(const QString& portName) override;
  QString boundName() const override;
  void applyLineSettings() override;
  bool open() override;
  void reset() override;
  void close() override;
  bool isOpen() const override;
  qint64 write(const QByteArray& bytes) override;
  bool waitForBytesWritten(int msecs) override;
  void flush() override;
  void poll() override;
  QByteArray readAll() override;
  qint64 bytesAvailable() const override;

 private:
  QSerialPort port_;
  bool lostReported_ = false;
};
