/*
 * Compares two successive battery readings and returns both the decision to halt and the status
 * line for it.
 */
#include "altimeter/logic/VoltWatch.h"

#include "app/logic/Format.h"

namespace VoltWatch {

Verdict judge(qint32 previousTenths, qint32 tenths) {
  const qint32 d = tenths - previousTenths;
  const QString volts = Format(tenths / 10.0, QStringLiteral("#0.0"));
  // Both bounds are exclusive: from 41 tenths, 38 goes on but 37 halts.
  if (d > -kHaltTenths && d < kHaltTenths)
    return {false, QStringLiteral("Test in progress:  Status good, voltage constant at ") + volts +
                       QStringLiteral(" volts...")};
  return {true, QStringLiteral("Test halted:  Status FAIL: ") + volts + QStringLiteral(" volts detected.")};
}

}  // namespace VoltWatch
