#include "app/App.h"

#include <QFileOpenEvent>

#include "app/Window1.h"

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Zelvane Trovik"));
  setOrganizationName(QStringLiteral("Zelvane"));
  setApplicationVersion(QStringLiteral("1.16"));
#ifdef Q_OS_MACOS
  // The menu bar stays when the main window closes; Quit ends the program.
  setQuitOnLastWindowClosed(false);
#endif
}

void App::quitRequested() {
  if (Window1* w = Window1::existing()) {
    if (!w->closeToQuit()) return;  // the user kept the unsaved flight, or an exchange waits
  }
  QCoreApplication::quit();
}

bool App::event(QEvent* e) {
  if (e->type() == QEvent::FileOpen) {
    auto* open = static_cast<QFileOpenEvent*>(e);
    Event_OpenDocument(open->file().isEmpty() ? open->url().toLocalFile() : open->file());
    return true;
  }
  return QApplication::event(e);
}
