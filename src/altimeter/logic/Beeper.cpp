/*
 * Turns the beep variable into a frequency text, steps it within the pitch limits and supplies the
 * help text.
 */
#include "altimeter/logic/Beeper.h"

#include <algorithm>

#include "app/logic/Format.h"

namespace Beeper {

QString frequencyText(qint32 value) {
  if (!usable(value)) return QString();
  // The floating-point constant matters: 500000.0 / 228 is 2192.98 and shows as 2193, where
  // integer division would give 2192.
  return Format(500000.0 / value, QStringLiteral("###0")) + QStringLiteral(" Hz");
}

// Pitch rises as the value falls: 168 gives 167, and 167 stays 167.
qint32 higher(qint32 value) { return std::max(value - 1, kHighestPitch); }

// The mirror case: 332 gives 333, and 333 stays 333.
qint32 lower(qint32 value) { return std::min(value + 1, kLowestPitch); }

QString helpText() {
  const QString n = QStringLiteral("\n");
  QString t = QStringLiteral(
                  "This window allows you to adjust the beep frequency  to the individual beeper's resonant "
                  "frequency to achieve the highest volume.") +
              n + n;
  t +=
      QStringLiteral(
          "'Old Frequency' is the beeper frequency before adjustment.  Hit the 'Play Old' button to see what "
          "it sounds like.") +
      n;
  t += QStringLiteral(
           "'New Frequency' is the beeper frequency after adjustment.  Hit the 'Play New' button to see if "
           "the "
           "new frequency sounds louder.") +
       n + n;
  t += QStringLiteral(
           "The 'Higher' and 'Lower' buttons increase and decrease the frequency (pitch) of the beep.  Use "
           "these buttons to adjust the frequency, then use the 'Play New' button to evaluate the change.") +
       n + n;
  t += QStringLiteral(
           "Use the 'Update' button to save the changes to the altimeter and close the window, or the "
           "'Cancel' button to close the window without saving your changes. ") +
       n + n;
  // The 2193 is typed in, not worked out from kFactoryValue, so a change to that constant must be
  // repeated here.
  t += QStringLiteral("Note:  Factory default tone is 2193 Hz. ") + n;
  return t;
}

}  // namespace Beeper
