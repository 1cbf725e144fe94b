#pragma once
// Three small flights, one of each model, that the flight file tests write and read back.
// Each carries the cases that matter in a file: a power-loss end marker, firing markers on the
// temperatures, an output that did not fire, a missing firing current, a negative ground, a
// comment with line breaks of every kind and a line that looks like the data header.

#include <QString>

#include "app/logic/FlightRecord.h"
#include "files/logic/FlightFile.h"

struct FlightFixture {
  FlightRecord record;
  FlightFile::Texts texts;
};

inline FlightFixture modelOneFixture() {
  FlightFixture f;
  FlightRecord& r = f.record;
  r.DeviceID = 1;
  r.FirmRev = 1.0f;
  r.SerialNumber = 77;
  r.Ground = 5280;
  r.FlightNumber = 3;
  r.NumSamps = 5;
  const qint32 alt[] = {0, 12, 30, 29, -1};
  const qint32 temp[] = {-315, -250, 0, 1, 2};
  const qint32 volt[] = {435, 434, 420, 401, 445};  // the last is the power-loss marker
  const float vel[] = {0, 240, 360, -20.5f, -0.4f};
  for (int i = 0; i < 5; ++i) {
    r.AltData[i] = alt[i];
    r.TempData[i] = temp[i];
    r.VoltData[i] = volt[i];
    r.Velocity[i] = vel[i];
  }
  r.PowerLoss = true;
  f.texts.apogeeText = QStringLiteral("PWRLOSS");
  f.texts.comment = QString();
  f.texts.fahrenheit = false;
  return f;
}

inline FlightFixture modelTwoFixture() {
  FlightFixture f;
  FlightRecord& r = f.record;
  r.DeviceID = 2;
  r.FirmRev = 2.3f;
  r.SerialNumber = 1234;
  r.Ground = -35;
  r.FlightNumber = 17;
  r.MainSetting = 500;
  r.ApogeeDelay = 2;
  r.DrogueFired = 247;
  r.MainFired = kNotFired;
  r.NumSamps = 26;
  for (int i = 0; i < 26; ++i) {
    r.AltData[i] = 15 * i - 14;
    r.Velocity[i] = 8.5f * float(i) - 0.1f;
    r.TempData[i] = 2150 + (25 - i) * 7;
    r.VoltData[i] = i == 0 ? 92 : 91;
  }
  f.texts.apogeeText = QStringLiteral("1502' AGL");
  f.texts.comment = QStringLiteral("First flight\nWindy, 10 mph");
  f.texts.fahrenheit = true;
  return f;
}

inline FlightFixture modelThreeFixture() {
  FlightFixture f;
  FlightRecord& r = f.record;
  r.DeviceID = 3;
  r.FirmRev = 3.1f;
  r.SerialNumber = 65535;
  r.Ground = 0;
  r.FlightNumber = 120;
  r.MainSetting = 1000;
  r.ApogeeDelay = 0;
  r.DrogueFired = 0;
  r.MainFired = -1;  // a main marker on the first sample
  r.MaxIDrogue = 7;
  r.MaxIMain = kNoCurrent;
  r.NumSamps = 6;
  const qint32 alt[] = {-3, 100, 2500, 12345, 12000, 900};
  const qint32 temp[] = {2150, 2150 + 20000, 2100 - 20000, 2099, -4999, -5001 + 20000};
  const qint32 volt[] = {95, 94, 90, 89, 255, 0};
  const float vel[] = {0, 2000, 1500.5f, -0.5f, -35.6f, -400};
  for (int i = 0; i < 6; ++i) {
    r.AltData[i] = alt[i];
    r.TempData[i] = temp[i];
    r.VoltData[i] = volt[i];
    r.Velocity[i] = vel[i];
  }
  f.texts.apogeeText = QStringLiteral("12345' AGL");
  f.texts.comment =
      QStringLiteral("Line one\r\nData: (Time, Altitude, Velocity, Temperature notes\rTRQX \u00e9t\u00e9\n");
  f.texts.fahrenheit = false;
  return f;
}
