// The main window's operations that belong to this folder.
#include "app/Window1.h"

void Window1::bindLinkHandlers() {}

void Window1::showPortChooser() {}
bool Window1::exchangeInProgress() const { return false; }
