#pragma once
// Simple flights for the plot, table and report tests.

#include <QImage>

#include "app/logic/FlightRecord.h"

// A flight of n samples climbing in a straight line to `apogee` feet at sample n / 3 and falling
// back to 0 at the last sample; the smoothed altitude runs at 90 percent of it, the velocity is
// the climb per second (steady up, steady down), 20.00 C throughout, battery 8.4 V (8.45 V on model 1). The
// drogue fires at apogee and the main at half the apogee on the way down (models 2 and 3).
inline void makeFlight(FlightRecord& f, int model, int n, int apogee) {
  const int peak = n / 3;
  for (int i = 0; i < n; ++i) {
    const int alt = i <= peak ? int(qint64(apogee) * i / qMax(1, peak))
                              : int(qint64(apogee) * (n - 1 - i) / qMax(1, n - 1 - peak));
    f.AltData[i] = alt;
    f.SmoothAlt[i] = float(alt * 0.9);
    f.TempData[i] = 2000;
    f.VoltData[i] = model == 1 ? 845 : 84;
  }
  for (int i = 0; i < n; ++i)
    f.Velocity[i] = float(i < peak ? apogee * 20.0 / qMax(1, peak) : -apogee * 20.0 / qMax(1, n - 1 - peak));
  f.NumSamps = n;
  f.Apogee = apogee;
  f.Ground = 1234;
  f.MainSetting = 500;
  f.ApogeeDelay = 1;
  f.DeviceID = model;
  f.FlightNumber = 7;
  f.SerialNumber = 4321;
  f.MaxIDrogue = kNoCurrent;
  f.MaxIMain = 12;
  f.DrogueFired = model == 1 ? kNotFired : peak;
  f.MainFired = model == 1 ? kNotFired : n - 1 - (n - 1 - peak) / 2;
  f.GotData = true;
}

// Pixels of one colour inside a rectangle of an image.
inline int countPixels(const QImage& img, const QRect& r, QRgb colour) {
  int count = 0;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x)
      if ((img.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++count;
  return count;
}
