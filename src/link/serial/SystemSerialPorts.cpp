/*
 * Serves one port list to the whole program through a pointer that is never null; an installed
 * list stays owned by its caller.
 */
#include "link/serial/SystemSerialPorts.h"

#include <QSerialPortInfo>

#include "link/logic/SerialPortList.h"

namespace {

class QtPortList : public SerialPortList {
 public:
  int count() const override { return static_cast<int>(QSerialPortInfo::availablePorts().size()); }
  QString name(int index) const override {
    const auto ports = QSerialPortInfo::availablePorts();
    // The ports are queried afresh on each call, so an index taken from an earlier count() may be
    // out of range.
    if (index < 0 || index >= ports.size()) return QString();
    return ports.at(index).portName();
  }
};

QtPortList qtList;
SerialPortList* current = &qtList;

}  // namespace

SerialPortList& SerialPorts::system() { return *current; }

SerialPortList* SerialPorts::setSystem(SerialPortList* list) {
  SerialPortList* old = current;
  current = list ? list : &qtList;
  return old;
}
