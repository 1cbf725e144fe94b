#include "link/logic/PortChooser.h"

#include "link/logic/PortOwner.h"
#include "link/logic/SerialPortList.h"

void PortChooser::open(PortOwner& port, const SerialPortList& ports) {
  // A port lost with its cable is still the one chosen, by its name: the scan finds it again
  // when it is back, and shows none chosen while it is out.
  const QString lost = port.lostPortName();
  if (!lost.isEmpty()) {
    ThePort = -1;
    PortName = lost;
    return;
  }
  ThePort = port.portChosen() ? port.serPort() : -1;
  if (ThePort >= 0 && ThePort < ports.count()) {
    PortName = ports.name(ThePort);
  } else if (ThePort >= 0) {
    ThePort = -1;
    port.forgetPort();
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
    // With ThePort at 6 or more no button matches, so selected stays -1 although a port is chosen.
    if (present && ThePort == k) b.selected = k;
  }
  return b;
}

void PortChooser::choose(int k, const SerialPortList& ports) {
  ThePort = k - 1;
  if (k - 1 < ports.count()) PortName = ports.name(k - 1);
}

PortChooser::OkResult PortChooser::ok(PortOwner& port, const SerialPortList& ports) {
  OkResult r;
  // Read before openPort, which replaces the owner's index on success.
  const qint32 old = port.serPort();
  if (ThePort >= 0) {
    if (port.openPort(ThePort))
      r.writePrefs = ThePort != old;
    else
      r.message = PortOwner::kCantOpenMessage;
  } else if (ports.count() > 0) {
    r.message = QStringLiteral("Please select a port from the list first!");
    r.closeWindow = false;
  } else {
    r.message = QStringLiteral(
        "No Ports were available, so no port is selected.  Please check your cables and make sure the "
        "USB driver is installed properly.");
    // The owner keeps its old index here, so opening that same port later leaves writePrefs false.
    port.dropPort();
  }
  return r;
}
