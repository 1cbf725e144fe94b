#pragma once
// Small numeric helpers shared by the plot, the report and the raw-data table.

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/logic/FlightRecord.h"
#include "app/logic/TextNumbers.h"

// The number of samples a plot or report draws: a flight that ended by power loss leaves out
// its last two samples. Never beyond the sample arrays, never negative.
inline int drawnSampleCount(const FlightRecord& f) {
  const qint64 n = qint64(f.NumSamps) - (f.PowerLoss ? 2 : 0);
  return int(std::clamp<qint64>(n, 0, kSampleCapacity));
}
