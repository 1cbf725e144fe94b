// The main window's operations that belong to this folder.
#include "app/Window1.h"

void Window1::bindLinkHandlers() {}
