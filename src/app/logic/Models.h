#pragma once
// The three altimeter models, told apart by the model code the altimeter reports.

#include <QString>

namespace Models {

QString name(int code);            // "Wisp", "TR300", "TRQX", else "?????"
int flightSlots(int code);         // 31 on models 1 and 2, 16 on model 3, 0 otherwise
bool hasOutputs(int code);         // deployment outputs, main deploy, apogee delay, presets
bool hasFiringCurrents(int code);  // model 3 only
bool hasBeeper(int code);          // model 3 only
double voltsPerUnit(int code);     // 0.01 on model 1, 0.1 on the others

}  // namespace Models
