// The main window's operations of the altimeter's setup, beeper and test windows: each window
// is handed the link and the values it needs.
#include "altimeter/TestWindow.h"
#include "app/Window1.h"

void Window1::bindAltimeterHandlers() {
  bindMenu("AltimeterSetup", &Window1::_AltimeterSetup_Action);
  bindMenu("AltimeterTest", &Window1::_AltimeterTest_Action);
}

bool Window1::_AltimeterSetup_Action() { return true; }

bool Window1::_AltimeterTest_Action() {
  // A menu command that comes while the altimeter is being talked to is passed over.
  if (!exchangeInProgress()) TestWindow::open(*link_, Farenheit, this);
  return true;
}
