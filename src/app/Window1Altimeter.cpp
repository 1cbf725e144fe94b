// The main window's operations of the altimeter's setup, beeper and test windows: each window
// is handed the link and the values it needs.
#include "app/Window1.h"

void Window1::bindAltimeterHandlers() {
  bindMenu("AltimeterSetup", &Window1::_AltimeterSetup_Action);
  bindMenu("AltimeterTest", &Window1::_AltimeterTest_Action);
}

bool Window1::_AltimeterSetup_Action() { return true; }

bool Window1::_AltimeterTest_Action() { return true; }
