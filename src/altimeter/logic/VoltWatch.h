#pragma once
// The voltage watch looks for loose power and switch wiring: it reads the battery over and
// over and halts as soon as one reading differs from the one before it by 0.4 V or more,
// either way. Readings are compared in whole tenths of a volt (LiveReadings::batteryTenths).

#include <QString>

namespace VoltWatch {

constexpr qint32 kHaltTenths = 4;

struct Verdict {
  bool halt = false;
  QString text;  // the status line
};
// The tick's rule: `tenths` against the reading just before it.
Verdict judge(qint32 previousTenths, qint32 tenths);

inline const QString kStartCaption = QStringLiteral("Volt Test");
inline const QString kStopCaption = QStringLiteral("Stop Test");
inline const QString kStopped = QStringLiteral("Voltage test stopped.");
// A reading that did not come stops the watch: it says nothing of the wiring.
inline const QString kNoReading = QStringLiteral("Test halted:  no voltage reading from the altimeter.");

}  // namespace VoltWatch
