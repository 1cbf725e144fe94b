#include "link/logic/SerialPortList.h"

#include <QSerialPortInfo>

namespace {

class QtPortList : public SerialPortList {
 public:
  int count() const override { return static_cast<int>(QSerialPortInfo::availablePorts().size()); }
  QString name(int index) const override {
    const auto ports = QSerialPortInfo::availablePorts();
    if (index < 0 || index >= ports.size()) return QString();
    return ports.at(index).portName();
  }
};

QtPortList qtList;
SerialPortList* current = &qtList;

}  // namespace

SerialPortList& SerialPortList::system() { return *current; }

SerialPortList* SerialPortList::setSystem(SerialPortList* list) {
  SerialPortList* old = current;
  current = list ? list : &qtList;
  return old;
}
