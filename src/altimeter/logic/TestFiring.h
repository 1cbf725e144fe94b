#pragma once
// A test firing switches one deployment output on for a second to fire an ematch on the
// ground: the on code, 60 ticks, the off code.

#include <QString>

namespace TestFiring {

struct Output {
  qint32 onCode;
  qint32 offCode;
  const char* name;
};
constexpr Output kDrogue{1, 2, "drogue"};
constexpr Output kMain{3, 4, "main"};
constexpr int kOnTicks = 60;
// How often the off code is sent at most before the user is warned.
constexpr int kOffTries = 2;

// When the off code could not be sent, the output may still be live.
QString offFailedWarning(const Output& output);

}  // namespace TestFiring
