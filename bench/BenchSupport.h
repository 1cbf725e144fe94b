#pragma once
// Shared by the benchmark programs: a main window holding a full-length flight, and timing.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/Window1.h"
#include "support/AlertRecorder.h"
#include "support/FlightFixtures.h"
#include "support/TestEnvironment.h"

// A benchmark's application: off screen unless told otherwise, with its own preferences folder
// and every message box recorded rather than shown.
struct BenchSession {
  struct Platform {
    Platform() {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
  } platform;
  TestEnvironment env;
  QApplication app;
  AlertRecorder alerts;
  BenchSession(int& argc, char** argv) : app(argc, argv) {}
};

// The median of `runs` timings of `work`, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The main window at W x H with a model 3 flight of every sample the arrays hold and all
// three curves on.
inline Window1* windowWithLongFlight(int width, int height) {
  Window1* w = Window1::instance();
  w->setContentSize(width, height);
  makeFlight(*w, 3, kSampleCapacity, 12000);
  w->RawAltCheck()->setChecked(true);
  w->SmoothAltCheck()->setChecked(true);
  w->AuxCheck()->setChecked(true);
  return w;
}
