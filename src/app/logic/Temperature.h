#pragma once
// Temperatures are stored in hundredths of a degree Celsius. After a download a drogue firing
// is marked by +200 C and a main firing by -200 C on the sample that carries it.

#include <QtGlobal>

// The stored value with a firing marker taken off, still in whole hundredths: above 100 C
// loses 200, then below -50 C gains 200.
inline qint64 unmarkedHundredths(qint32 raw) {
  qint64 c = raw;
  if (c > 10000) c -= 20000;
  if (c < -5000) c += 20000;
  return c;
}

// Hundredths of a degree Celsius as thousandths of the unit chosen, exactly:
// degrees F x 1000 = hundredths C x 18 + 32000.
inline qint64 shownThousandths(qint64 hundredthsC, bool fahrenheit) {
  return fahrenheit ? hundredthsC * 18 + 32000 : hundredthsC * 10;
}

inline double celsiusToShown(double celsius, bool fahrenheit) {
  return fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}

// The reading every display uses: strips a firing marker, then converts to the unit chosen.
inline double decodeTemperature(qint32 raw, bool fahrenheit) {
  return celsiusToShown(unmarkedHundredths(raw) / 100.0, fahrenheit);
}
