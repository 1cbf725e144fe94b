#include "app/logic/Models.h"

namespace Models {

namespace {

// clang-format off
//  code name                    slots outputs currents beeper choice floor units pattern             offset header believed largest scan   marker live selftest
const Model kModels[] = {
    {1, QStringLiteral("Wisp"),  31,   false,  false,   false, false, 40,   100,  QStringLiteral("#.00"), 190, 4,     11000,   8000,   8000,  445,   100, 50},
    {2, QStringLiteral("TR300"), 31,   true,   false,   false, true,  160,  10,   QStringLiteral("#.0"),  0,   7,     11000,   8000,   8000,  255,   50,  200},
    {3, QStringLiteral("TRQX"),  16,   true,   true,    true,  true,  160,  10,   QStringLiteral("#.0"),  0,   7,     23000,   16000,  16000, 255,   50,  200},
};
const Model kUnknown =
    {0, QStringLiteral("?????"), 0,    false,  false,   false, true,  0,    10,   QStringLiteral("#.0"),  0,   7,     11000,   8000,   8000,  255,   50,  200};
// clang-format on

}  // namespace

const Model& of(int code) {
  for (const Model& m : kModels)
    if (m.code == code) return m;
  return kUnknown;
}

bool isKnown(int code) { return &of(code) != &kUnknown; }

QList<int> codes() {
  QList<int> list;
  for (const Model& m : kModels) list << m.code;
  return list;
}

}  // namespace Models
