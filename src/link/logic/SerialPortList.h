#pragma once
// A list of serial ports, numbered from 0 in the platform's order: the system's (SerialPorts, in
// the serial layer) or a test's.

#include <QString>

class SerialPortList {
 public:
  virtual ~SerialPortList() = default;
  virtual int count() const = 0;
  virtual QString name(int index) const = 0;  // empty past the end of the list
  // The last entry whose name equals `portName`, letter case aside; -1 for none. The count is
  // read again before every entry, as the list may change while it is read.
  int lastIndexOf(const QString& portName) const {
    int found = -1;
    for (int i = 0; i < count(); ++i)
      if (name(i).compare(portName, Qt::CaseInsensitive) == 0) found = i;
    return found;
  }
};
