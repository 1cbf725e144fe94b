#include "link/serial/SerialConnection.h"

#include <QPointer>

#include "link/logic/SerialPortList.h"
#include "link/serial/SystemSerialPorts.h"

SerialConnection::SerialConnection(QObject* parent) : QObject(parent), transport_(SerialTransports::make()) {
  connect(transport_.get(), &SerialTransport::readyRead, this, &SerialConnection::DataAvailable);
  connect(transport_.get(), &SerialTransport::lost, this, &SerialConnection::deviceLost);
}

SerialConnection::~SerialConnection() { transport_->close(); }

void SerialConnection::close() {
  ++generation_;
  lost_ = false;
  transport_->close();
}

void SerialConnection::deviceLost() {
  if (lost_ || !transport_->isOpen()) return;
  lost_ = true;
  ++losses_;
  emit lost();
  // A hung-up line stays readable for ever: left open, it would wake the event loop without end.
  // The port is closed from the event loop, since the loss is told from inside the port's own
  // read; a port closed or opened anew meanwhile is left alone.
  const quint64 generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        if (lost_ && generation_ == generation) transport_->close();
      },
      Qt::QueuedConnection);
}

bool SerialConnection::openPort(int portIndex) {
  // A port cannot be opened twice; close whatever is open before binding another. A failed
  // open, an index past the list included, leaves the connection closed.
  close();
  const SerialPortList& ports = SerialPorts::system();
  if (portIndex < 0 || portIndex >= ports.count()) return false;
  const QString name = ports.name(portIndex);
  transport_->bind(name);
  transport_->applyLineSettings();
  if (!transport_->open()) return false;
  transport_->reset();
  transport_->requestLowLatency();  // a port that refuses is used as it is
  openedName_ = name;
  return true;
}

int SerialConnection::reopen() {
  const QString name = openedName();
  if (name.isEmpty()) return -1;
  const int index = SerialPorts::system().lastIndexOf(name);
  if (index >= 0 && openPort(index)) return index;
  // Still out: the port stays closed and lost, under its name, for the next try.
  transport_->close();
  lost_ = true;
  return -1;
}
