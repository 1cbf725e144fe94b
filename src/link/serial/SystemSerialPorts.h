#pragma once
// The system's list of serial ports, as Qt SerialPort reports it. Tests install a list of their
// own.

class SerialPortList;

namespace SerialPorts {

SerialPortList& system();
// Installs a list (nullptr restores the system's); returns the one that was installed.
SerialPortList* setSystem(SerialPortList* list);

}  // namespace SerialPorts
