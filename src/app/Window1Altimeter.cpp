// The main window's operations of the altimeter's setup, beeper and test windows: each window
// is handed the link and the values it needs.
#include "altimeter/SetupWindow.h"
#include "app/Window1.h"

void Window1::bindAltimeterHandlers() {
  bindMenu("AltimeterSetup", &Window1::_AltimeterSetup_Action);
  bindMenu("AltimeterTest", &Window1::_AltimeterTest_Action);
}

bool Window1::_AltimeterSetup_Action() {
  // A menu command that comes while the altimeter is being talked to is passed over.
  if (exchangeInProgress()) return true;
  // The window reads the altimeter as it opens; it is gone again when none answered. There is
  // no beeper window to open from it yet: its Sound button does nothing.
  if (SetupWindow* setup =
          SetupWindow::instance(*link_, SoftRev, PageSettings, this, std::function<void()>())) {
    setup->show();
    setup->raise();
    setup->activateWindow();
  }
  return true;
}

bool Window1::_AltimeterTest_Action() { return true; }
