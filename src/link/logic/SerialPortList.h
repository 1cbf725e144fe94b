#pragma once
// The system's list of serial ports, numbered from 0 in the platform's order. Tests install a
// list of their own.

#include <QString>

class SerialPortList {
 public:
  virtual ~SerialPortList() = default;
  virtual int count() const = 0;
  virtual QString name(int index) const = 0;  // empty past the end of the list

  static SerialPortList& system();
  // Installs a list (nullptr restores the system's); returns the one that was installed.
  static SerialPortList* setSystem(SerialPortList* list);
};
