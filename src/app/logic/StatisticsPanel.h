#pragma once
// The statistics panel's texts, built from plain values in one place: the apogee (or the
// power-loss flag), ground elevation, sample count, main deploy, apogee delay, flight and
// serial numbers, the model and the firing currents. A download fills the panel in two steps
// (the flight header's labels while the samples come, the rest once they are in), the flight
// file reader in one; the printed report shows the same figures in its own way. The apogee
// label of a flight that ended by power loss reads "PWRLOSS"; the flight record carries that
// fact itself (PowerLoss).

#include <QString>

#include "app/logic/FlightRecord.h"

namespace StatisticsPanel {

// ---- the apogee label
// "PWRLOSS", or the apogee with "#####0" and "' AGL".
QString apogeeText(bool powerLoss, qint32 feet);
// The number an apogee text starts with, truncated toward zero; 0 when it starts with none.
qint32 apogeeFromText(const QString& text);

// ---- a firing-current label: "--" for no reading (255), else the amperes with "#0" and "A".
QString currentText(qint32 amps);

// ---- while a download runs: the labels its flight header fills
QString headerGroundText(qint32 ground);   // "-#####" + "' MSL"
QString numSampText(qint32 numSamps);      // "#####", also after a power-loss cut
QString headerMainDepText(qint32 feet);    // "####" + "' AGL"
QString headerApgDelText(qint32 seconds);  // "##" + " SEC"

// The labels that depend on the model: apogee delay, main deploy and model name. "N/A" for the
// two settings of a model without outputs; empty texts for a code outside the model table,
// whose labels the download leaves as its header filled them.
struct ModelLabels {
  QString apgDel, mainDep, model;
};
ModelLabels modelLabels(int deviceId, qint32 apogeeDelay, qint32 mainSetting);

// ---- every label, as the flight file reader fills them from the record it read
struct Texts {
  QString model, serialNumber, apogee, flightNumber, ground, numSamps, mainDeploy, apogeeDelay;
  bool showCurrents = false;  // the firing-current labels are shown, with these texts
  QString maxID, maxIM;
};
Texts ofFlightRead(const FlightRecord& r);

// ---- the printed report's statistics: apogee, ground elevation, samples drawn, main deploy,
// apogee delay and flight number, in the report's own short forms ("'AGL", "'MSL"); the
// model name, empty for a code outside the model table; the two firing currents.
struct ReportTexts {
  QString rows[6];
  QString model;
  QString maxID, maxIM;
};
ReportTexts ofReport(const FlightRecord& r, qint32 drawnSamples);

}  // namespace StatisticsPanel
