/*
 * Assembles the test window's help as one string, adding line ends by hand between the entries.
 */
#include "altimeter/logic/TestHelp.h"

namespace TestHelp {

QString text() {
  // One line end closes an entry, and two also leave an empty line before the next group.
  const QString n = QStringLiteral("\n");
  QString t = QStringLiteral("SelfTest:  Runs an internal selftest on altimeter and reports results.") + n;
  t += QStringLiteral("Get Data:  Displays current temperature, pressure, and voltage.") + n;
  t += QStringLiteral("Volt Test:  Reads battery voltage constantly to check for loose connections.") + n + n;
  t += QStringLiteral(
           "Wiggle all power and switch wiring with the Volt Test running to check for loose connections.  "
           "Even momemtary power interruptions will be caught immediately.  ") +
       n + n;
  t += QStringLiteral(
           "Fire Drogue:  Turns on the Drogue deployment output for 1 second to test fire ematch.") +
       n;
  t +=
      QStringLiteral("Fire Main:  Turns on the Main deployment output for 1 second to to test fire ematch.") +
      n + n;
  t += QStringLiteral(
           "If you use nonstandard ematches and/or batteries, be sure to test several on the ground before "
           "commiting to flight.  ") +
       n + n;
  // This paragraph is built from two appends with no line end between them. The blank after "on
  // the " is what separates it from "ground" in the next piece.
  t += QStringLiteral(
      "A more rigorous test can be had by connecting multiple ematches in parallel to each of the outputs; "
      "if "
      "your battery will fire two matches simultaneously on the ");
  // Nothing is added after this piece, so the help ends without a line end.
  t += QStringLiteral(
      "ground then you can be sure that it will have no trouble firing one in flight.  If you use two in "
      "flight for redundancy, then do your ground tests with three or four in parallel.");
  return t;
}

}  // namespace TestHelp
