// Start-up: the file type, the application object with its menu bar, the main window, then
// the event loop; afterwards the menu bar and the file type are released.

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QUrl>

#include "app/App.h"
#include "app/logic/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/Window1.h"

namespace {

void _InitFileTypes() { FileTypes::init(); }

void _MakeDefaultView() { Window1::instance(); }

}  // namespace

int main(int argc, char** argv) {
  App app(argc, argv);
  _InitFileTypes();
  MenuBar1::instance();  // built now, so the menu icons are loaded at start-up
  _MakeDefaultView();
  // Files given by the desktop launcher arrive as the desktop's open-document requests do.
  for (const QString& arg : app.arguments().mid(1)) {
    const QUrl url(arg);
    const QString path = url.isLocalFile() ? url.toLocalFile() : QFileInfo(arg).absoluteFilePath();
    QCoreApplication::postEvent(&app, new QFileOpenEvent(path));
  }
  const int status = app.exec();
  delete MenuBar1::existing();
  return status;
}
