#pragma once
// The test window's live readings of the altimeter's battery, temperature and pressure, with
// their own scales (not those of a recorded flight), the self test's limits and the lines the
// window shows for them.
//
// The sensor reading is the link's GetVTP result: 7 bytes when both of its exchanges were
// answered, the battery count (bytes 1-2, unsigned), the temperature (3-4, signed, hundredths
// of a degree Celsius) and the pressure (5-7, unsigned, thirty-seconds of a pascal). A reading
// of another length had one of its exchanges fail, and its bytes stand at other places, so it
// is not decoded at all.
//
// The model code picks the battery scale: 1 counts 0.01 V, every other code 0.02 V.

#include <QByteArray>
#include <QString>
#include <optional>

namespace LiveReadings {

constexpr int kSensorReadingLength = 7;

struct Counts {
  qint32 V = 0;  // battery
  qint32 T = 0;  // temperature
  qint32 P = 0;  // pressure
};
// The three counts of a complete sensor reading; none for a reading of another length.
std::optional<Counts> decode(const QByteArray& reading);

double batteryVolts(int model, qint32 V);   // V / 100 on model 1, V / 50 otherwise
qint32 batteryTenths(int model, qint32 V);  // V / 10 or V / 5, cut toward zero
double celsius(qint32 T);                   // T / 100
double inchesOfMercury(qint32 P);           // P / 108364.437
qint32 pascals(qint32 P);                   // P / 32, cut toward zero

// The self test's ranges, every bound inclusive.
struct Range {
  qint32 low, high;
  bool holds(qint32 v) const { return v >= low && v <= high; }
};
Range batteryRange(int model);                   // tenths of a volt: 33-50 on model 1, 33-200 otherwise
constexpr Range kTemperatureRange{-1000, 8500};  // hundredths of a degree Celsius
constexpr Range kPressureRange{64000, 110000};   // pascals

bool selfTestPasses(int model, const Counts& c);
// "Self test passed!", or "FAIL: " with T, the pascals and the battery tenths; for a reading
// that could not be decoded, the line that says none came.
QString selfTestResult(int model, const QByteArray& reading);
inline const QString kSelfTestInProgress = QStringLiteral("Self test in progress...");
inline const QString kSelfTestPassed = QStringLiteral("Self test passed!");
inline const QString kSelfTestNoReading = QStringLiteral("FAIL: no reading from the altimeter");

// Get Data's line: temperature in the unit chosen, pressure in inches of mercury and battery
// volts. Empty for a reading that could not be decoded: the window then keeps its line.
QString dataLine(int model, const QByteArray& reading, bool farenheit);

}  // namespace LiveReadings
