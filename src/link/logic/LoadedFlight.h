#pragma once
// The last steps of showing a flight whose samples and figures are in the view's record, the
// same for a download and for a flight file: the power-loss cut (its new count in the
// statistics panel), the raw-data table, the derived series, and the panel's model labels,
// serial number and flight number. What comes before (the header's labels, the firing
// indices, the apogee) and after (the document, the redraw) is each caller's own.

class FlightView;

namespace LoadedFlight {

// `fromFile`: the flight was read from a file, so the raw-data table shows its temperatures
// without the firing-marker steps.
void show(FlightView& view, bool fromFile);

}  // namespace LoadedFlight
