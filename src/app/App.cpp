#include "app/App.h"

#include <QFileOpenEvent>
#include <csignal>

#include "app/MessageBoxAlerts.h"
#include "app/Window1.h"
#include "app/logic/DocumentState.h"
#include "app/render/Fonts.h"
#include "files/logic/OpenDocuments.h"

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(DocumentState::kProgramTitle);
  setOrganizationName(QStringLiteral("Zelvane"));
  setApplicationVersion(QStringLiteral("1.16"));
  installMessageBoxAlerts();
  useMetricCompatibleFaces();
#ifdef SIGXFSZ
  // Under a file-size limit a write past it would end the program, and the flight with it.
  // Ignored, the write fails instead and the save reports it, the old file kept.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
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

void App::Event_OpenDocument(const QString& path) {
  // The main window reads it; a request made while none is open opens one.
  OpenDocuments::setReader([](const QString& file) { Window1::instance()->openDocumentFile(file); });
  OpenDocuments::request(path);
}
