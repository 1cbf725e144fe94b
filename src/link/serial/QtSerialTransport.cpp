#include "link/serial/QtSerialTransport.h"

QtSerialTransport::QtSerialTransport() {
  connect(&port_, &QSerialPort::readyRead, this, &SerialTransport::readyRead);
  // A hung-up port reports its error again at every poll; the loss is told once per opening.
  connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    if ((e == QSerialPort::ResourceError || e == QSerialPort::DeviceNotFoundError) && !lostReported_) {
      lostReported_ = true;
      emit lost();
    }
  });
}

void QtSerialTransport::bind(const QString& portName) {
  if (port_.isOpen()) port_.close();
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
  return port_.open(QIODevice::ReadWrite);
}
void QtSerialTransport::reset() {
  if (port_.isOpen()) port_.clear(QSerialPort::AllDirections);
}
void QtSerialTransport::close() {
  if (port_.isOpen()) port_.close();
}
bool QtSerialTransport::isOpen() const { return port_.isOpen(); }
qint64 QtSerialTransport::write(const QByteArray& bytes) { return port_.isOpen() ? port_.write(bytes) : -1; }
bool QtSerialTransport::waitForBytesWritten(int msecs) {
  return port_.isOpen() && (port_.bytesToWrite() == 0 || port_.waitForBytesWritten(msecs));
}
void QtSerialTransport::flush() {
  if (port_.isOpen()) port_.flush();
}
void QtSerialTransport::poll() {
  if (port_.isOpen()) port_.waitForReadyRead(0);
}
QByteArray QtSerialTransport::readAll() { return port_.readAll(); }
qint64 QtSerialTransport::bytesAvailable() const { return port_.bytesAvailable(); }
