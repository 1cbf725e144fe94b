#pragma once
// The two computations that run once a flight's samples are in place, whether they came from
// the altimeter or from a flight data file: the power-loss cut, then the derived series.
// Both are pure functions of the flight record; they show nothing and let no events run, so a
// caller that wants the window to stay responsive refreshes around them itself.

#include <QString>
#include <vector>

#include "app/logic/FlightRecord.h"

namespace FlightSeries {

// How far the end marker is looked for: 16000 samples on model 3, 8000 on every other code.
int powerLossScanLimit(int deviceId);
// The battery value of the end marker: 445 on model 1, 255 on every other code.
int powerLossMarkerVolts(int deviceId);

// The power-loss cut. Does nothing unless the flight ended by power loss (r.PowerLoss).
// Otherwise looks for the end marker (altitude -1 with the marker's battery value) among
// samples 0 to min(scan limit, NumSamps) - 1 and, when found, sets NumSamps to its index + 1
// so the marker stays the last sample; a marker beyond the limit is never looked at. Without
// a marker in reach NumSamps becomes min(NumSamps, scan limit): the count never grows beyond
// the samples the caller actually holds. Returns r.PowerLoss, i.e. whether the caller should show the
// (possibly new) count.
bool powerLossCut(FlightRecord& r);

// The derived series for samples 0 to NumSamps - 1: spike removal on a working copy of
// AltData (AltData itself is never changed), SmoothAlt from that copy, Velocity from
// SmoothAlt. A flight of 50 samples or fewer gets SmoothAlt equal to its altitudes and
// Velocity 0. NumSamps is held to 0..kSampleCapacity.
void deriveSeries(FlightRecord& r);

// The working copy of the altitudes after spike removal (NumSamps entries; for a flight of 50
// samples or fewer, the altitudes unrepaired). deriveSeries smooths this copy.
std::vector<qint32> repairedAltitudes(const FlightRecord& r);

}  // namespace FlightSeries
