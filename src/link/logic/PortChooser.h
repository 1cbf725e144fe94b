#pragma once
// What the serial port chooser decides, apart from its window: which of the system's ports its
// six buttons show, which one is chosen, and what OK does to the main window's link state.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SerialPortList;

class PortChooser {
 public:
  static constexpr int kButtons = 6;

  // Index in the system's list of the port OK opens, -1 for none; may lie beyond the sixth
  // entry, where no button shows it.
  qint32 ThePort = -1;
  QString PortName;  // the chosen port's name, by which a rescan finds it again

  // The window's opening: starts from the main window's open port. A port index past the end
  // of the list (the adapter went) is dropped from the link state at once.
  void open(qint32& serPort, bool& portChosen, const SerialPortList& ports);

  struct Buttons {
    QStringList captions;  // six of them
    QList<bool> enabled;   // the buttons that stand for a port
    int selected = -1;     // 0-based button, -1 for none
  };
  // Finds PortName in the list again (the last equal name, letter case aside) and lays out the
  // six buttons.
  Buttons scan(const SerialPortList& ports);

  // Button k (1 to 6) chosen by the user.
  void choose(int k, const SerialPortList& ports);

  struct OkResult {
    QString message;          // shown when not empty
    bool writePrefs = false;  // the port's index changed
    bool closeWindow = true;
  };
  // OK: opens ThePort with `openPort` and records it in the link state.
  OkResult ok(qint32& serPort, bool& portChosen, const SerialPortList& ports,
              const std::function<bool(int)>& openPort);
};
