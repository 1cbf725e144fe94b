#pragma once
// What the serial port chooser decides, apart from its window: which of the system's ports its
// six buttons show, which one is chosen, and what OK asks of the port's owner.

#include <QList>
#include <QString>
#include <QStringList>

class PortOwner;
class SerialPortList;

class PortChooser {
 public:
  static constexpr int kButtons = 6;

  // Index in the system's list of the port OK opens, -1 for none; may lie beyond the sixth
  // entry, where no button shows it.
  qint32 ThePort = -1;
  QString PortName;  // the chosen port's name, by which a rescan finds it again

  // The window's opening: starts from the port chosen now. A port index past the end of the
  // list is forgotten at once; a port lost with its cable is looked for by its name.
  void open(PortOwner& port, const SerialPortList& ports);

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
  // OK: asks the owner to open ThePort, or, when the system lists no port, to choose none.
  OkResult ok(PortOwner& port, const SerialPortList& ports);
};
