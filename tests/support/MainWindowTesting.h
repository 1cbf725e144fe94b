#pragma once
// Window tests end each case with no main window: it is closed without the discard
// confirmation, and its deferred deletion is carried out.

#include <QCoreApplication>

#include "app/Window1.h"

inline void closeMainWindow() {
  if (Window1* open = Window1::existing()) {
    open->Document.reset();
    open->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
