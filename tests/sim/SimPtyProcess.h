#pragma once
// The simulated altimeter on a pseudo-terminal in a process of its own, served without an event
// loop (SimPty::serve): its bytes go out when they are due, and its time is not this process's.
// It forks: make it first thing in main(), before anything of Qt exists in this process.
//
// LatencyReportingTransport is the program's own serial port code, telling the simulated USB
// adapter when it asks for low latency and when it gives it back: a pseudo-terminal has no such
// mode and refuses the request, so the request is carried to the adapter model beside it.

#include <sys/types.h>

#include <QString>
#include <functional>
#include <vector>

#include "link/serial/QtSerialTransport.h"
#include "sim/SimPty.h"

class SimPtyProcess {
 public:
  // `setup` runs in the altimeter's process, before it serves. With a `linkPath` the host opens
  // the pseudo-terminal through that link, which stays the port's path across a pulled cable.
  SimPtyProcess(int model, std::function<void(SimAltimeter&, SimPty&)> setup, const QString& linkPath = {});
  ~SimPtyProcess();
  SimPtyProcess(const SimPtyProcess&) = delete;
  SimPtyProcess& operator=(const SimPtyProcess&) = delete;

  bool started() const { return !path_.isEmpty(); }
  QString path() const { return path_; }

  // The USB adapter model between the line and the host, on or off.
  bool setAdapter(bool on);
  // The host asked for low latency (true) or gave it back (false).
  bool setLowLatency(bool on);
  // After the cable was pulled: a new pseudo-terminal at the same link path.
  bool plugIn();
  // The cable pulled now: the host's port hangs up.
  bool pullCable();
  // How soon the host spoke after each answer, since the last call.
  std::vector<SimPty::Turnaround> takeTurnarounds();
  // Stops the altimeter's process and waits for it.
  void stop();

 private:
  bool ask(char command);

  pid_t pid_ = -1;
  int control_ = -1;  // commands to the altimeter's process
  int answers_ = -1;  // its answers
  QString path_;
};

class LatencyReportingTransport : public QtSerialTransport {
 public:
  explicit LatencyReportingTransport(std::function<void(bool)> tell) : tell_(std::move(tell)) {}
  ~LatencyReportingTransport() override { close(); }

  bool requestLowLatency() override {
    QtSerialTransport::requestLowLatency();
    if (!isOpen()) return false;
    told_ = true;
    tell_(true);
    return true;
  }
  void close() override {
    if (told_) tell_(false);
    told_ = false;
    QtSerialTransport::close();
  }

 private:
  std::function<void(bool)> tell_;
  bool told_ = false;
};
