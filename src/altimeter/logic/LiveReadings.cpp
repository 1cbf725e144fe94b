/*
 * Turns the raw bytes of one sensor reading into three counts, then into units, a self-test
 * verdict or a line of text. Both text builders go through decode first, so a reading of the wrong
 * length ends there and no scale is applied to misplaced bytes. The model matters only for the
 * battery, whose counts per volt come from the Models table.
 */
#include "altimeter/logic/LiveReadings.h"

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/logic/Temperature.h"
#include "link/logic/LinkBytes.h"

namespace LiveReadings {

std::optional<Counts> decode(const QByteArray& reading) {
  if (reading.size() != kSensorReadingLength) return std::nullopt;
  Counts c;
  c.V = qint32(LinkBytes::bigEndian(reading, 1, 2));
  c.T = qint32(LinkBytes::bigEndian(reading, 3, 2));
  // The two bytes arrive as 0 to 65535, so the upper half stands for negative values: 65436
  // becomes -100, which is -1.00 degree.
  if (c.T > 32767) c.T -= 65536;
  c.P = qint32(LinkBytes::bigEndian(reading, 5, 3));
  return c;
}

double batteryVolts(int model, qint32 V) { return V / double(Models::of(model).liveCountsPerVolt); }
// Cut, not rounded: on model 1 a count of 418 gives 41 tenths, and so does 209 at 50 counts per
// volt.
qint32 batteryTenths(int model, qint32 V) { return qint32(V / (Models::of(model).liveCountsPerVolt / 10.0)); }
double celsius(qint32 T) { return T / 100.0; }
double inchesOfMercury(qint32 P) { return P / 108364.437; }
qint32 pascals(qint32 P) { return qint32(P / 32.0); }

Range batteryRange(int model) { return Range{33, Models::of(model).selfTestMaxTenths}; }

bool selfTestPasses(int model, const Counts& c) {
  const bool battery = batteryRange(model).holds(batteryTenths(model, c.V));
  const bool temperature = kTemperatureRange.holds(c.T);
  const bool pressure = kPressureRange.holds(pascals(c.P));
  return battery && temperature && pressure;
}

QString selfTestResult(int model, const QByteArray& reading) {
  const std::optional<Counts> c = decode(reading);
  if (!c) return kSelfTestNoReading;
  if (selfTestPasses(model, *c)) return kSelfTestPassed;
  // The numbers are in the units the ranges are tested in, so 21.50 degrees appears as 2150.
  return QStringLiteral("FAIL: ") + QString::number(c->T) + QLatin1Char(' ') +
         QString::number(pascals(c->P)) + QLatin1Char(' ') + QString::number(batteryTenths(model, c->V));
}

QString dataLine(int model, const QByteArray& reading, bool farenheit) {
  const std::optional<Counts> c = decode(reading);
  if (!c) return QString();
  const QString unit = farenheit ? QStringLiteral("F") : QStringLiteral("C");
  return QStringLiteral("Temp: ") +
         Format(celsiusToShown(celsius(c->T), farenheit), QStringLiteral("-#0.00")) + unit +
         QStringLiteral("     Pressure: ") + Format(inchesOfMercury(c->P), QStringLiteral("#0.000")) +
         QStringLiteral("\" Hg     Voltage: ") + Format(batteryVolts(model, c->V), QStringLiteral("#0.00")) +
         QStringLiteral(" Volts");
}

}  // namespace LiveReadings
