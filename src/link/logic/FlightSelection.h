#pragma once
// What the flight-selection windows decide, apart from their windows: the opening's exchanges
// and their tries, the identification they show, the flight numbers on the flight buttons and
// the memory slot a chosen button downloads. One set of rules serves the 16-slot and the
// 31-slot windows; only the sizes in Geometry differ.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace FlightSelection {

constexpr qint32 kNotChosen = 999;  // BuffOff before a flight button is chosen
constexpr qint32 kSlotNotRead = 50;
constexpr qint32 kHighestSlot = 30;  // the highest newest slot believed, on either window
constexpr int kTries = 5;

// The values of one window size.
struct Geometry {
  int slotCount;             // memory slots, and flight buttons
  QList<int> presenceCodes;  // model codes the opening's presence test accepts, in the order asked
};
Geometry sixteen();
Geometry thirtyOne();

// The exchanges the opening runs, on the link. `gone` tells whether the selection window or the
// link's owner went while the last of them waited; the opening then stops at once. `failed` is
// told of every exchange that failed, and says whether the opening stops there: so it does once
// the port was lost within it, since every further exchange would fail the same way.
struct Link {
  std::function<qint32()> CheckForAlt;
  std::function<qint32()> GetSortieSer;
  // The newest slot and whether it was read: a failed read gives 0 like slot 0 does.
  std::function<qint32(bool* ok)> GetSortieBuf;
  std::function<QByteArray()> GetDevID;
  // The serial number and whether it was read: a failed read gives 0 like serial number 0 does.
  std::function<qint32(bool* ok)> GetSN;
  std::function<bool()> letEventsRun;  // false: stop
  std::function<bool()> gone;
  std::function<bool()> failed;
};

struct Opening {
  // Lost: an exchange failed on a port lost within the opening; its message was the last word.
  enum class Result { Ready, NotFound, NoSlot, Lost, Gone };
  Result result = Result::Gone;
  qint32 SortieSerial = -1;
  qint32 SortieBuffer = kSlotNotRead;
  int model = 0;     // byte 1 of the identification
  int firmware = 0;  // byte 2, high nibble major, low nibble minor
  qint32 serialNumber = 0;
};
// The opening's exchanges, in order: the presence test (one exchange per accepted code, until
// one matches), up to five tries of the flight count and the newest slot, the identification
// and the serial number. A try fails when either of its reads fails or the slot lies above 30.
// The opening stops at the first failed exchange that `failed` says it stops at.
Opening open(const Geometry& g, const Link& link);

// What Start hands the download: the identification the opening read, and the chosen flight's
// number and memory slot.
struct Choice {
  int model = 0;
  float firmwareRevision = 0;
  qint32 serialNumber = 0;
  qint32 flightNumber = 0;
  qint32 slot = 0;
};

// "2.3" for the firmware byte 0x23, "2.10" for 0x2A: major with "#0", a point, minor.
QString firmwareText(int firmware);
// major + minor / 10, so 0x2A gives 3.0.
float firmwareRevision(int firmware);

// Captions of flight buttons 1 to `slotCount`: the newest flight on the last button, counting down;
// buttons past the oldest flight recorded read "Unused" (and stay disabled).
struct Buttons {
  QStringList captions;
  QList<bool> enabled;
};
Buttons captions(int slotCount, qint32 flightCount);
// Offset from the newest flight of flight button k (1-based).
qint32 offsetOf(int slotCount, int k);
// The memory slot of the flight at `offset` from the newest slot, wrapped round the memory.
qint32 slotOf(int slotCount, qint32 newestSlot, qint32 offset);
// The flight number of the flight at `offset`.
inline qint32 flightNumberOf(qint32 flightCount, qint32 offset) { return flightCount - offset; }

inline const QString kNoAltimeterMessage = QStringLiteral(
    "No altimeter found.  Check cables, make sure altimeter is ON, and that it is beeping the powerup "
    "settings.  "
    "If you have waited too long and it is silent, turn it OFF, wait 5 seconds, turn it back ON, and try "
    "again.");
inline const QString kNotFoundTitle = QStringLiteral("Altimeter Not Found");
inline const QString kNoSlotMessage = QStringLiteral("Altimeter not found, sorry");
inline const QString kChooseFirstMessage = QStringLiteral("Select a flight button first!");

}  // namespace FlightSelection
