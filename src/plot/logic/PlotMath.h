#pragma once
// Small numeric helpers shared by the plot, the report and the raw-data table.

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/logic/FlightRecord.h"

// A real converted to a 32-bit integer, truncating toward zero. Values beyond the integer
// range (from a damaged flight, say) stop at its ends, and NaN gives 0, instead of the
// undefined result of a plain cast.
inline int Int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// The number of samples a plot or report draws: a flight that ended by power loss leaves out
// its last two samples. Never beyond the sample arrays, never negative.
inline int drawnSampleCount(qint32 numSamps, bool powerLoss) {
  const qint64 n = qint64(numSamps) - (powerLoss ? 2 : 0);
  return int(std::clamp<qint64>(n, 0, kSampleCapacity));
}
