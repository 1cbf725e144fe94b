#pragma once
// The highest firing currents a model 3 altimeter has recorded, as the test window reads them:
// the firing-current record asked for with "d" and the byte 0, of which bytes 3 to 8 hold the
// highest drogue current (amperes), the flight it came from (16 bits), the highest main current
// and its flight. The flight number 30000 stands for a test firing on the ground.

#include <QByteArray>
#include <QString>
#include <optional>

namespace FiringCurrents {

constexpr char kCommand = 'd';
constexpr quint8 kArgument = 0;
constexpr int kRecordLength = 8;
constexpr qint32 kTestFiring = 30000;
inline const QString kTag = QStringLiteral("FICGI");

struct Highest {
  qint32 drogueCurrent = 0;
  qint32 drogueFlight = 0;
  qint32 mainCurrent = 0;
  qint32 mainFlight = 0;
};
// Bytes 3 to 8 of a whole record; none for a record of another length.
std::optional<Highest> decode(const QByteArray& record);

// The four value labels: drogue current, its flight, main current, its flight.
struct Texts {
  QString drogueCurrent, drogueFlight, mainCurrent, mainFlight;
};
// "12 Amps" and "57" or "Firing Test"; a current byte of 255 is shown as it came. With no
// record (the handshake or the reply failed) every label reads "--", not a reading of 0.
Texts texts(const std::optional<Highest>& highest);
// Models without firing currents: "NA" and "Not Supported".
Texts notSupported();

}  // namespace FiringCurrents
