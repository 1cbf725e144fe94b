#pragma once
// The port state, as those who choose or open a port see it: whether one of the system's serial
// ports is chosen and which, and the requests that change it. Its owner changes it only from
// what became of the port, so a caller asks and then reads the result.

#include <QString>
#include <QtGlobal>

class PortOwner {
 public:
  virtual ~PortOwner() = default;

  // A port is chosen: open, or lost with its device and to be opened again by its name.
  virtual bool portChosen() const = 0;
  // The chosen port's index in the system's list, -1 for none; meaningful only while one is
  // chosen.
  virtual qint32 serPort() const = 0;
  // The name of the chosen port while it is lost with its device (its index may name another
  // port now, or none); empty otherwise.
  virtual QString lostPortName() const { return QString(); }

  // Opens entry `index` of the system's list. Opened: it is the chosen port. Not opened: none
  // is chosen, and serPort() keeps the index chosen before, so that opening that port again
  // later is no change of port.
  virtual bool openPort(int index) = 0;
  // None is chosen; the index and the connection are left as they are.
  virtual void dropPort() = 0;
  // None is chosen and none is remembered: the index is -1.
  virtual void forgetPort() = 0;

  // What a port that does not open is told with.
  inline static const QString kCantOpenMessage = QStringLiteral("Can't open selected serial port");
};
