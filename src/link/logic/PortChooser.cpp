#include "link/logic/PortChooser.h"

#include "link/logic/SerialPortList.h"

void PortChooser::open(qint32& serPort, bool& portChosen, const SerialPortList& ports) {
  ThePort = portChosen ? serPort : -1;
  if (ThePort >= 0 && ThePort < ports.count()) {
    PortName = ports.name(ThePort);
  } else if (ThePort >= 0) {
    ThePort = -1;
    serPort = -1;
    portChosen = false;
  } else {
    PortName.clear();
  }
}

PortChooser::Buttons PortChooser::scan(const SerialPortList& ports) {
  ThePort = ports.lastIndexOf(PortName);
  Buttons b;
  const int n = ports.count();
  for (int k = 0; k < kButtons; ++k) {
    // An entry that vanished between the count and its reading stays "Not Present".
    const QString name = k < n ? ports.name(k) : QString();
    const bool present = k < n && !name.isEmpty();
    b.captions << (present ? name : QStringLiteral("Not Present"));
    b.enabled << present;
    if (present && ThePort == k) b.selected = k;
  }
  return b;
}

void PortChooser::choose(int k, const SerialPortList& ports) {
  ThePort = k - 1;
  if (k - 1 < ports.count()) PortName = ports.name(k - 1);
}

PortChooser::OkResult PortChooser::ok(qint32& serPort, bool& portChosen, const SerialPortList& ports,
                                      const std::function<bool(int)>& openPort) {
  OkResult r;
  const qint32 old = serPort;
  if (ThePort >= 0) {
    if (openPort(ThePort)) {
      portChosen = true;
      serPort = ThePort;
      r.writePrefs = ThePort != old;
    } else {
      portChosen = false;
      r.message = QStringLiteral("Can't open selected serial port");
    }
  } else if (ports.count() > 0) {
    r.message = QStringLiteral("Please select a port from the list first!");
    r.closeWindow = false;
  } else {
    r.message = QStringLiteral(
        "No Ports were available, so no port is selected.  Please check your cables and make sure the "
        "USB driver is installed properly.");
    portChosen = false;
  }
  return r;
}
