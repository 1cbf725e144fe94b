#pragma once
// The main window's serial connection to the altimeter (the control named Serial1): one
// transport, bound to a port of the system's list, and its data-available event.

#include <QObject>
#include <memory>

#include "link/serial/SerialTransport.h"

class SerialConnection : public QObject {
  Q_OBJECT
 public:
  explicit SerialConnection(QObject* parent);
  ~SerialConnection() override;

  SerialTransport& transport() { return *transport_; }
  bool isOpen() const { return transport_->isOpen(); }
  void close() {
    ++generation_;
    transport_->close();
  }
  // Changes whenever the connection is closed or opened again, so that an exchange can tell
  // that the port it began on is no longer the one it would talk to.
  quint64 generation() const { return generation_; }
  // The name of the port that was last opened successfully, empty when none is open.
  QString openedName() const { return isOpen() ? openedName_ : QString(); }

  // Binds to entry `portIndex` of the system's serial port list, applies the fixed line
  // settings, opens and, when that worked, resets. An index outside the list is a failed open.
  bool openPort(int portIndex);

 signals:
  void DataAvailable();
  void lost();

 private:
  std::unique_ptr<SerialTransport> transport_;
  QString openedName_;
  quint64 generation_ = 0;
};
