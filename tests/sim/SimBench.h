#pragma once
// A test's altimeter on its desk: the virtual clock, a list of serial ports, the simulated
// altimeter, a recorder of the message boxes, and every main window's connection going to it
// through SimTransport. Create one per test (after the program's TestEnvironment); it closes the
// main window when it goes.

#include <QStringList>

#include "sim/SimAltimeter.h"
#include "sim/SimTransport.h"
#include "sim/VirtualClock.h"
#include "support/AlertRecorder.h"

class AltimeterLink;
class QWidget;
class Window1;

class SimBench {
 public:
  explicit SimBench(int model = 3, QStringList portNames = {QStringLiteral("ttyUSB0")});
  ~SimBench();
  SimBench(const SimBench&) = delete;
  SimBench& operator=(const SimBench&) = delete;

  AlertRecorder alerts;
  VirtualClock clock;
  SimPortList ports;
  SimAltimeter sim;

  // The main window with no port open, whatever its open event asked (a first run's message,
  // the port chooser) dismissed, and no message recorded.
  Window1* mainWindow() { return freshMainWindow(alerts); }
  static Window1* freshMainWindow(AlertRecorder& alerts);
  // The main window with port `index` opened and recorded as its open event leaves it.
  Window1* openWindow(int index = 0);
  // Closes the main window if one is open and lets it be destroyed.
  static void closeWindow();

  // A link of its own, as the main window holds one, for the link's tests and for the windows
  // and classes that are handed the link: over a connection of its own, opened on port `index`
  // (0 when link() comes first) with the port chosen, and owned by a stand-in for the main
  // window. host() is that stand-in as a hidden widget, for windows that take it as their
  // parent. Dropping it (dropHost) is the main window going.
  AltimeterLink& link();
  QWidget* host(int index = 0);
  void dropHost();
  // The virtual ticks that `work` takes.
  qint64 ticksOf(const std::function<void()>& work);

 private:
  // Makes the link and its owner when there are none yet.
  void makeLink(int index);

  QObject* owner_ = nullptr;  // owns the link and its connection; a child of host_ once there is one
  QWidget* host_ = nullptr;
  AltimeterLink* link_ = nullptr;
};
