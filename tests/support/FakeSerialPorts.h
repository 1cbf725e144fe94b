#pragma once
// A system port list and a serial transport of the test's own, so that a window test never
// enumerates or opens the machine's real ports. Both install themselves for their lifetime;
// create them before the main window, whose connection takes its transport when it is built.

#include <QStringList>
#include <memory>

#include "link/logic/SerialPortList.h"
#include "link/serial/SerialTransport.h"
#include "link/serial/SystemSerialPorts.h"

class FakePortList : public SerialPortList {
 public:
  explicit FakePortList(QStringList names = {})
      : names(std::move(names)), previous_(SerialPorts::setSystem(this)) {}
  ~FakePortList() override { SerialPorts::setSystem(previous_); }
  int count() const override { return int(names.size()); }
  QString name(int index) const override { return index >= 0 && index < names.size() ? names[index] : QString(); }

  QStringList names;

 private:
  SerialPortList* previous_;
};

// What the transports made while the factory was installed did to their ports.
struct PortLog {
  QStringList refused;  // names whose open fails (held by another program)
  QStringList bound;
  QStringList opened;
  int lineSettings = 0;
  int resets = 0;
  int closes = 0;  // closes of an open port
};

class FakeTransport : public SerialTransport {
 public:
  explicit FakeTransport(PortLog& log) : log_(log) {}
  void bind(const QString& portName) override {
    name_ = portName;
    log_.bound << portName;
  }
  QString boundName() const override { return name_; }
  void applyLineSettings() override { ++log_.lineSettings; }
  bool open() override {
    if (log_.refused.contains(name_)) return false;
    open_ = true;
    log_.opened << name_;
    return true;
  }
  void reset() override { ++log_.resets; }
  void close() override {
    if (open_) ++log_.closes;
    open_ = false;
  }
  bool isOpen() const override { return open_; }
  qint64 write(const QByteArray& bytes) override { return bytes.size(); }
  bool waitForBytesWritten(int) override { return true; }
  void flush() override {}
  void poll() override {}
  QByteArray readAll() override { return {}; }
  qint64 bytesAvailable() const override { return 0; }

 private:
  PortLog& log_;
  QString name_;
  bool open_ = false;
};

// Installs FakeTransport as the factory for its lifetime; `log` collects what they did.
class FakeTransports {
 public:
  FakeTransports()
      : previous_(SerialTransports::setFactory([this] { return std::make_unique<FakeTransport>(log); })) {}
  ~FakeTransports() { SerialTransports::setFactory(previous_); }
  PortLog log;

 private:
  SerialTransportFactory previous_;
};
