// The main window's operations of the altimeter's setup, beeper and test windows: each window
// is handed the link and the values it needs.
#include <QPointer>

#include "altimeter/SetupWindow.h"
#include "altimeter/SoundWindow.h"
#include "altimeter/TestWindow.h"
#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"

void Window1::bindAltimeterHandlers() {
  bindMenu("AltimeterSetup", &Window1::_AltimeterSetup_Action);
  bindMenu("AltimeterTest", &Window1::_AltimeterTest_Action);
}

bool Window1::_AltimeterSetup_Action() {
  // A menu command that comes while the altimeter is being talked to is passed over.
  if (exchangeInProgress()) return true;
  // The window reads the altimeter as it opens; it is gone again when none answered. Its Sound
  // button opens the beeper window over it.
  AltimeterLink* link = link_;
  auto openSound = [link] { SoundWindow::open(*link, SetupWindow::existing()); };
  // The settings sheet's print job is named after this window's document.
  auto documentName = [self = QPointer<Window1>(this)] { return self ? self->CurrentFileName() : QString(); };
  if (SetupWindow* setup =
          SetupWindow::instance(*link, SoftRev, PageSettings, this, openSound, documentName)) {
    setup->show();
    setup->raise();
    setup->activateWindow();
  }
  return true;
}

bool Window1::_AltimeterTest_Action() {
  // A menu command that comes while the altimeter is being talked to is passed over.
  if (!exchangeInProgress()) TestWindow::open(*link_, Prefs.Farenheit, this);
  return true;
}
