#pragma once
// The simulated altimeter on a pseudo-terminal, in real time, for runs through the real serial
// port code: the host opens the slave side (by its path, or through a device node it is bound
// over) and the simulator serves the master side, sending its answers no faster than a
// 57600 bit/s line would carry them. Pulling the cable closes the master, so the host's port
// hangs up as an unplugged adapter's does.

#include <termios.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>

#include "sim/SimAltimeter.h"

class QSocketNotifier;

class SimPty : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kByteUs = 10 * 1000000 / 57600;

  explicit SimPty(SimAltimeter* sim, QObject* parent = nullptr);
  ~SimPty() override;

  bool isOpen() const { return master_ >= 0; }
  QString slavePath() const { return slavePath_; }
  qint64 nowUs() const { return clock_.nsecsElapsed() / 1000; }
  void pullCable();
  // The line settings the host's port has given the terminal.
  bool lineSettings(termios* settings) const;

  // Serves the altimeter without an event loop, in a process of its own, until `stopFd`
  // becomes readable: every byte goes out at the moment it has crossed the wire, to within the
  // system's wake-up latency rather than a timer's millisecond.
  void serve(int stopFd);
  // When the last byte of each answer was due, in the order of the answers.
  const std::deque<qint64>& answerEnds() const { return answerEnds_; }

 private:
  void readHost();
  void queue(const QByteArray& bytes, qint64 delayUs);
  void sendDue();
  void writeDue();

  QPointer<SimAltimeter> sim_;
  int master_ = -1;
  int slave_ = -1;  // held open so the master never sees a hang-up between the host's opens
  QString slavePath_;
  QSocketNotifier* reader_ = nullptr;
  QElapsedTimer clock_;
  QTimer pacer_;
  struct Out {
    char byte;
    qint64 dueUs;
  };
  std::deque<Out> out_;
  std::deque<qint64> answerEnds_;
  qint64 lastDueUs_ = 0;
  bool serving_ = false;
};
