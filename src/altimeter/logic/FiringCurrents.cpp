/*
 * Decodes the altimeter's record of highest firing currents and words it for four labels, with
 * separate placeholders for a missing record and an unsupported model.
 */
#include "altimeter/logic/FiringCurrents.h"

#include "link/logic/LinkBytes.h"

using LinkBytes::bigEndian;

namespace FiringCurrents {

std::optional<Highest> decode(const QByteArray& record) {
  // Any other length is rejected whole, so the fixed offsets below are not applied to a partial
  // record.
  if (record.size() != kRecordLength) return std::nullopt;
  Highest h;
  h.drogueCurrent = qint32(bigEndian(record, 3, 1));
  // Currents take one byte, flight numbers two with the high byte first: 1 and 44 give 300.
  h.drogueFlight = qint32(bigEndian(record, 4, 2));
  h.mainCurrent = qint32(bigEndian(record, 6, 1));
  h.mainFlight = qint32(bigEndian(record, 7, 2));
  return h;
}

namespace {

QString amps(qint32 current) { return QString::number(current) + QStringLiteral(" Amps"); }
QString flight(qint32 number) {
  return number == kTestFiring ? QStringLiteral("Firing Test") : QString::number(number);
}

}  // namespace

Texts texts(const std::optional<Highest>& highest) {
  if (!highest) {
    const QString none = QStringLiteral("--");
    return {none, none, none, none};
  }
  return {amps(highest->drogueCurrent), flight(highest->drogueFlight), amps(highest->mainCurrent),
          flight(highest->mainFlight)};
}

Texts notSupported() {
  const QString na = QStringLiteral("NA"), ns = QStringLiteral("Not Supported");
  return {na, ns, na, ns};
}

}  // namespace FiringCurrents
