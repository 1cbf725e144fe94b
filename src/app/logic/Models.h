#pragma once
// The three altimeter models, told apart by the model code the altimeter reports, and every
// fact the program knows of each. A code outside the table gets the facts of `unknown`: it has
// no name ("?????"), no flight slots and no outputs, and its numbers are those of models 2
// and 3 (a tenth of a volt a unit, a 7-byte flight header with the deployment settings). Only
// model 1 is known to keep no selected preset, so the setup window still asks an unknown code for
// one, and it puts no floor under such a code's launch detect altitude.

#include <QList>
#include <QString>

namespace Models {

struct Model {
  int code;
  QString name;              // "Wisp", "TR300", "TRQX"; "?????" for an unknown code
  int flightSlots;           // the altimeter's flight memory: 31, 31, 16; 0 for an unknown code
  bool hasOutputs;           // deployment outputs, main deploy, apogee delay, presets
  bool hasFiringCurrents;    // peak firing currents are recorded
  bool hasBeeper;            // the beeper frequency can be set
  bool hasPresetChoice;      // keeps a selected preset ("#"): the setup window enables the preset
                             // rows and asks for it; every code but 1
  int launchDetectFloor;     // the lowest launch detect altitude Update Alt lets through, feet:
                             // 40, 160, 160 (models 2 and 3 arm their outputs at it); 0 for an
                             // unknown code, no floor but the 0 below which nothing is sent
  int unitsPerVolt;          // a stored battery value's unit: 100 a volt on model 1, 10 otherwise
  QString voltsPattern;      // how the raw-data table shows a voltage: "#.00" on model 1, "#.0"
  int batteryOffset;         // added to a downloaded battery byte: 190 on model 1
  int headerLength;          // bytes of the flight header reply: 4 on model 1, 7 otherwise
  qint32 believedSamples;    // a header's sample count above this is not believed...
  qint32 largestFlight;      // ...and the largest flight the memory holds is taken instead
  int powerLossScanLimit;    // how far the power-loss end marker is looked for
  int powerLossMarkerVolts;  // the end marker's battery value
  int liveCountsPerVolt;     // the live voltage reading: 100 counts a volt on model 1, 50 otherwise
  int selfTestMaxTenths;     // the self test's highest battery, tenths of a volt: 5.0 V on model 1
};

// The facts of a model code; `unknown` ones for a code outside the table.
const Model& of(int code);
// True for the three codes of the table.
bool isKnown(int code);
// The codes of the table, in its order.
QList<int> codes();

inline QString name(int code) { return of(code).name; }
inline int flightSlots(int code) { return of(code).flightSlots; }
inline bool hasOutputs(int code) { return of(code).hasOutputs; }
inline bool hasFiringCurrents(int code) { return of(code).hasFiringCurrents; }
inline bool hasBeeper(int code) { return of(code).hasBeeper; }
inline bool hasPresetChoice(int code) { return of(code).hasPresetChoice; }
// The decimal places of a stored battery value in volts: 2 on model 1, 1 otherwise.
inline int voltsDecimals(int code) {
  int places = 0;
  for (int u = of(code).unitsPerVolt; u > 1; u /= 10) ++places;
  return places;
}
// A stored battery value in volts, divided as the displays divide it.
inline double volts(int code, qint32 stored) { return stored / double(of(code).unitsPerVolt); }
// The flight header carries the main deploy altitude and apogee delay (every code but 1).
inline bool headerHasDeployment(int code) { return of(code).headerLength == 7; }

}  // namespace Models
