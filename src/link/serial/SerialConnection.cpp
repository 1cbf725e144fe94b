#include "link/serial/SerialConnection.h"

#include "link/logic/SerialPortList.h"

SerialConnection::SerialConnection(QObject* parent)
    : QObject(parent), transport_(SerialTransports::make()) {
  connect(transport_.get(), &SerialTransport::readyRead, this, &SerialConnection::DataAvailable);
  connect(transport_.get(), &SerialTransport::lost, this, &SerialConnection::lost);
}

SerialConnection::~SerialConnection() { transport_->close(); }

bool SerialConnection::openPort(int portIndex) {
  // A port cannot be opened twice; close whatever is open before binding another. A failed
  // open, an index past the list included, leaves the connection closed.
  close();
  const SerialPortList& ports = SerialPortList::system();
  if (portIndex < 0 || portIndex >= ports.count()) return false;
  const QString name = ports.name(portIndex);
  transport_->bind(name);
  transport_->applyLineSettings();
  if (!transport_->open()) return false;
  transport_->reset();
  openedName_ = name;
  return true;
}
