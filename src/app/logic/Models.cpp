#include "app/logic/Models.h"

namespace Models {

QString name(int code) {
  switch (code) {
    case 1: return QStringLiteral("Wisp");
    case 2: return QStringLiteral("TR300");
    case 3: return QStringLiteral("TRQX");
    default: return QStringLiteral("?????");
  }
}

int flightSlots(int code) {
  switch (code) {
    case 1:
    case 2: return 31;
    case 3: return 16;
    default: return 0;
  }
}

bool hasOutputs(int code) { return code == 2 || code == 3; }
bool hasFiringCurrents(int code) { return code == 3; }
bool hasBeeper(int code) { return code == 3; }
double voltsPerUnit(int code) { return code == 1 ? 0.01 : 0.1; }

}  // namespace Models
