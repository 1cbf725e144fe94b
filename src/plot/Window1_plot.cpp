// The main window's operations that belong to this folder.
#include "app/Window1.h"

void Window1::bindPlotHandlers() {}

void Window1::refillRawDataTable(bool) {}
void Window1::updateRawDataTemps() {}
void Window1::closeRawDataWindow() {}
