/*
 * Puts the output's own name into a fixed warning, so one text serves both the drogue and the main
 * output.
 */
#include "altimeter/logic/TestFiring.h"

namespace TestFiring {

QString offFailedWarning(const Output& output) {
  return QStringLiteral("The ") + QString::fromLatin1(output.name) +
         QStringLiteral(
             " output could not be switched off and may still be on.  Turn the altimeter OFF before you "
             "touch the ematch or the wiring.");
}

}  // namespace TestFiring
