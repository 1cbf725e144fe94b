#pragma once
// The set-up most link tests share: a desk with a simulated altimeter of a model and the main
// window with its port open on it, made anew for each case.

#include <QStringList>
#include <memory>

#include "app/Window1.h"
#include "sim/SimBench.h"

class MainWindowOnSim {
 protected:
  std::unique_ptr<SimBench> bench;
  Window1* w = nullptr;

  // Drops the previous desk (and its main window) first.
  Window1* useModel(int model, const QStringList& ports = {QStringLiteral("ttyUSB0")}) {
    bench.reset();
    bench = std::make_unique<SimBench>(model, ports);
    w = bench->openWindow();
    return w;
  }
};
