#pragma once
// Temperatures are stored in hundredths of a degree Celsius. After a download a drogue firing
// is marked by +200 C and a main firing by -200 C on the sample that carries it.

inline double celsiusToShown(double celsius, bool fahrenheit) {
  return fahrenheit ? celsius * 1.8 + 32.0 : celsius;
}

// The reading every display uses: strips a firing marker, then converts to the unit chosen.
inline double decodeTemperature(int raw, bool fahrenheit) {
  double v = raw / 100.0;
  if (v > 100) v -= 200;
  if (v < -50) v += 200;
  return celsiusToShown(v, fahrenheit);
}

// A flight read from a file carries no markers, so its table shows the plain value.
inline double plainTemperature(int raw, bool fahrenheit) {
  return celsiusToShown(raw / 100.0, fahrenheit);
}
