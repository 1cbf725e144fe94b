#include "link/logic/FlightSelection.h"

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "link/logic/LinkBytes.h"

namespace FlightSelection {

namespace {

// A window's presence test accepts the models whose flight memory has at least the window's
// slots, asked in the order of the model table: 1, 2, 3 on the 16-slot window, 1, 2 on the
// 31-slot one.
Geometry withSlots(int slotCount) {
  Geometry g{slotCount, {}};
  for (int code : Models::codes())
    if (Models::flightSlots(code) >= slotCount) g.presenceCodes << code;
  return g;
}

}  // namespace

Geometry sixteen() { return withSlots(16); }
Geometry thirtyOne() { return withSlots(31); }

Opening open(const Geometry& g, const Link& link) {
  Opening o;
  // An exchange failed: true when the opening ends there, as lost.
  auto lost = [&o, &link] {
    if (!link.failed()) return false;
    o.result = Opening::Result::Lost;
    return true;
  };
  // One exchange per comparison: a model-1 altimeter is asked once, a model-3 one three times.
  bool present = false;
  for (int code : g.presenceCodes) {
    const qint32 c = link.CheckForAlt();
    if (link.gone()) return o;
    if (c == code) {
      present = true;
      break;
    }
    // Every failure gives 0, which names no model.
    if (c == 0 && lost()) return o;
  }
  if (!present) {
    o.result = Opening::Result::NotFound;
    return o;
  }

  // A failed newest-slot read would read as slot 0 and download the wrong flight under the
  // chosen flight's number: it fails the try just as a failed flight count does.
  for (int tries = 0; tries < kTries && o.SortieBuffer > kHighestSlot; ++tries) {
    o.SortieSerial = link.GetSortieSer();
    if (link.gone()) return o;
    if (o.SortieSerial == -1 && lost()) return o;
    bool slotRead = false;
    o.SortieBuffer = link.GetSortieBuf(&slotRead);
    if (link.gone()) return o;
    if (!slotRead && lost()) return o;
    if (o.SortieSerial == -1 || !slotRead) o.SortieBuffer = kSlotNotRead;
    if (!link.letEventsRun()) return o;
  }
  if (o.SortieBuffer > kHighestSlot) {
    o.result = Opening::Result::NoSlot;
    return o;
  }

  // A byte missing from a short identification counts as 0.
  const QByteArray id = link.GetDevID();
  if (link.gone()) return o;
  if (id.size() != 2 && lost()) return o;
  o.model = LinkBytes::byteAt(id, 1);
  o.firmware = LinkBytes::byteAt(id, 2);
  bool snRead = false;
  o.serialNumber = link.GetSN(&snRead);
  if (link.gone()) return o;
  if (!snRead && lost()) return o;
  o.result = Opening::Result::Ready;
  return o;
}

QString firmwareText(int firmware) {
  return Format(firmware / 16, QStringLiteral("#0")) + QStringLiteral(".") + QString::number(firmware % 16);
}

float firmwareRevision(int firmware) { return float(firmware / 16) + float(firmware % 16) / 10.0f; }

Buttons captions(int slotCount, qint32 flightCount) {
  Buttons b;
  for (int k = 0; k < slotCount; ++k) {
    b.captions << QStringLiteral("Unused");
    b.enabled << false;
  }
  qint32 n = flightCount;
  for (int k = slotCount; k >= 1 && n > 0; --k, --n) {
    b.captions[k - 1] = QString::number(n);
    b.enabled[k - 1] = true;
  }
  return b;
}

qint32 offsetOf(int slotCount, int k) { return slotCount - k; }

qint32 slotOf(int slotCount, qint32 newestSlot, qint32 offset) {
  const qint32 slot = newestSlot - offset;
  return slot < 0 ? slot + slotCount : slot;
}

}  // namespace FlightSelection
