#pragma once
// The simulated altimeter on a pseudo-terminal, in real time, for runs through the real serial
// port code: the host opens the slave side (by its path, or through a device node it is bound
// over, or a link that follows the pseudo-terminal) and the simulator serves the master side.
//
// Every byte is paced as a 57600 bit/s line carries it, both ways: a byte from the host starts
// when it was written (or when the one before it has crossed) and counts as heard one byte time
// later; an answer starts after the last byte of its request has been heard, and each of its
// bytes reaches the host one byte time after the one before. Optionally a USB adapter model
// stands between the line and the host. Pulling the cable closes the master, so the host's port
// hangs up as an unplugged adapter's does; plugIn() gives a new pseudo-terminal.

#include <termios.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "sim/SimAltimeter.h"
#include "sim/Wire.h"

class QSocketNotifier;

class SimPty : public QObject {
  Q_OBJECT
 public:
  // `linkPath`, when given, is a symbolic link kept pointing at the pseudo-terminal while it is
  // plugged in, and removed while the cable is out: a port that stays by its name.
  explicit SimPty(SimAltimeter* sim, const QString& linkPath = {}, QObject* parent = nullptr);
  ~SimPty() override;

  bool isOpen() const { return master_ >= 0; }
  QString slavePath() const { return slavePath_; }
  // The path the host opens: the link when there is one, else the slave.
  QString path() const { return linkPath_.isEmpty() ? slavePath_ : linkPath_; }
  qint64 nowNs() const { return clock_.nsecsElapsed(); }
  void pullCable();
  // A new pseudo-terminal after the cable was pulled, at the same link path; false when none
  // could be had.
  bool plugIn();
  // The line settings the host's port has given the terminal.
  bool lineSettings(termios* settings) const;

  // The USB adapter between the line and the host, when `adapter` is set.
  bool adapter = false;
  UsbAdapterModel adapterModel;

  // Serves the altimeter without an event loop until `onControl` returns false: every byte goes
  // out at the moment it is due, to within the system's wake-up latency rather than a timer's
  // millisecond (the process's timer slack is set to its least). Each byte that becomes readable
  // on `controlFd` is handed to `onControl`; the cable may be pulled and plugged in again
  // meanwhile.
  void serve(int controlFd, const std::function<bool(char)>& onControl);

  // While serving: how long before a due byte the simulator stops sleeping and spins, watching
  // the clock and the host, so that the byte leaves on time rather than a wake-up late. 0 sleeps
  // all the way (the bytes then leave some tens of microseconds late).
  qint64 spinNs = 0;

  // How soon the host spoke after an answer: from the moment the answer's last byte was handed
  // to the host to the moment the host's next byte was read from the terminal. And how late
  // that last byte left the simulator, against the moment it was due, and how long the
  // terminal then took to take it.
  struct Turnaround {
    char byte;         // the host's next byte
    int answerLength;  // the answer's length in bytes
    qint64 ns;
    qint64 lateNs;
    qint64 writeNs;
  };
  std::vector<Turnaround> takeTurnarounds();

 private:
  struct Out {
    char byte;
    qint64 dueNs;      // when it has crossed the line
    int answerLength;  // on an answer's last byte: its length; else 0
  };
  struct In {
    char byte;
    qint64 heardNs;
  };
  bool openTerminal();
  void closeTerminal();
  void readHost();
  void queue(const QByteArray& bytes, qint64 delayUs);
  void hearDue();
  // When the next thing is due, -1 for nothing.
  qint64 nextDueNs() const;
  UsbAdapterModel::Packet nextPacket() const;
  void writeDue();
  void runDue();
  void schedule();

  QPointer<SimAltimeter> sim_;
  QString linkPath_;
  int master_ = -1;
  int slave_ = -1;  // held open so the master never sees a hang-up between the host's opens
  QString slavePath_;
  QSocketNotifier* reader_ = nullptr;
  QElapsedTimer clock_;
  QTimer pacer_;
  std::deque<Out> out_;
  std::deque<In> in_;
  qint64 lastOutNs_ = 0;   // when the last byte to the host has crossed
  qint64 lastInNs_ = 0;    // when the last byte from the host has crossed
  qint64 hearingNs_ = -1;  // while the altimeter hears a byte: when it was heard
  int pendingAnswer_ = 0;  // the length of the answer handed over last, until the host speaks
  qint64 answerHandedNs_ = 0;
  qint64 answerLateNs_ = 0;
  qint64 answerWriteNs_ = 0;
  std::vector<Turnaround> turnarounds_;
  bool serving_ = false;
};
