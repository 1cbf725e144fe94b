#pragma once
// The serial connection to the altimeter: one transport, bound to a port of the system's list,
// and its data-available event.

#include <QObject>
#include <memory>

#include "link/serial/SerialTransport.h"

class SerialConnection : public QObject {
  Q_OBJECT
 public:
  explicit SerialConnection(QObject* parent);
  ~SerialConnection() override;

  SerialTransport& transport() { return *transport_; }
  const SerialTransport& transport() const { return *transport_; }
  // Open and usable: not closed, and not lost with its device.
  bool isOpen() const { return !lost_ && transport_->isOpen(); }
  // The device went (the cable was pulled): the port is closed, so that nothing waits on a
  // hung-up line, and its name is kept for reopen().
  bool isLost() const { return lost_; }
  // How often the port has been lost with its device, so that whoever began something on it can
  // tell whether it went since.
  quint64 losses() const { return losses_; }
  void close();
  // Changes whenever the connection is closed or opened again, so that an exchange can tell
  // that the port it began on is no longer the one it would talk to. Losing the device does not
  // change it: the exchange in progress finds a line that carries nothing more.
  quint64 generation() const { return generation_; }
  // The name of the port that was last opened successfully, while it is open or lost; empty
  // when none is.
  QString openedName() const { return isOpen() || lost_ ? openedName_ : QString(); }

  // Binds to entry `portIndex` of the system's serial port list, applies the fixed line
  // settings, opens, and when that worked resets the port and asks it for low latency. An
  // index outside the list is a failed open.
  bool openPort(int portIndex);
  // Opens the lost port again by its name, at the last entry of the system's list that bears
  // it: its index, or -1 when no such port is listed or it does not open, and the port stays
  // lost under its name.
  int reopen();

 signals:
  void DataAvailable();
  void lost();

 private:
  void deviceLost();

  std::unique_ptr<SerialTransport> transport_;
  QString openedName_;
  quint64 generation_ = 0;
  quint64 losses_ = 0;
  bool lost_ = false;
};
