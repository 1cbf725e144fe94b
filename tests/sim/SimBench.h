#pragma once
// A test's altimeter on its desk: the virtual clock, a list of serial ports, the simulated
// altimeter, a recorder of the message boxes, and every connection made while it lives going to
// it through SimTransport. Create one per test (after the program's TestEnvironment).
//
// It works without any window: the link's tests use it as it is. The members under "window
// tests" are defined in SimBenchWindows.cpp, in the window tests' support library; a bench that
// made the main window closes it when it goes.

#include <QPointer>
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

  // A link of its own, as the main window holds one, for the link's tests and for the windows
  // and classes that are handed the link: over a connection of its own, opened on port `index`
  // (0 when link() comes first) with the port chosen, and owned by a stand-in for the main
  // window. Dropping it (dropHost) is the main window going.
  AltimeterLink& link();
  void dropHost();
  // The virtual ticks that `work` takes.
  qint64 ticksOf(const std::function<void()>& work);

  // ---- window tests
  // The link's owner as a hidden widget, for windows that take it as their parent.
  QWidget* host(int index = 0);
  // The main window with no port open, whatever its open event asked (a first run's message,
  // the port chooser) dismissed, and no message recorded.
  Window1* mainWindow();
  static Window1* freshMainWindow(AlertRecorder& alerts);
  // The main window with port `index` opened and recorded as its open event leaves it.
  Window1* openWindow(int index = 0);
  // Closes the main window if one is open and lets it be destroyed.
  static void closeWindow();

 private:
  // Makes the link and its owner when there are none yet.
  void makeLink(int index);

  QObject* owner_ = nullptr;  // owns the link and its connection
  QPointer<QObject> top_;     // what dropHost destroys: the owner, or the host that holds it
  QWidget* host_ = nullptr;
  AltimeterLink* link_ = nullptr;
  void (*closeMainWindow_)() = nullptr;  // set once the bench has made the main window
};
