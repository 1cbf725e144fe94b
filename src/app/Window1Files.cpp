// The main window's operations of the flight files and the Preferences window: the dialogs and
// the discard confirmation are the window's; reading and writing are FlightDocument's.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "app/Canvas.h"
#include "app/MainWindowView.h"
#include "app/Window1.h"
#include "app/logic/FileTypes.h"
#include "files/FileDialogs.h"
#include "files/Preferences.h"
#include "files/logic/FlightDocument.h"
#include "files/logic/OpenDocuments.h"

void Window1::bindFileHandlers() {
  QPointer<Window1> self(this);
  OpenDocuments::setBusyCheck([self] { return self && self->exchangeInProgress(); });
  bindMenu("FileOpen", &Window1::_FileOpen_Action);
  bindMenu("FileSave", &Window1::_FileSave_Action);
  bindMenu("FileSaveAs", &Window1::_FileSaveAs_Action);
  bindMenu("EditPreferences", &Window1::_EditPreferences_Action);
}

bool Window1::_FileOpen_Action() {
  OpenDoc(true);
  return true;
}

bool Window1::_FileSaveAs_Action() {
  if (!FlightDocument::savable(DeviceID)) return true;
  const QString name = CurrentFileName().isEmpty() ? QStringLiteral("Untitled") : CurrentFileName();
  // Offer the folder of the document's file when it has one.
  const QString proposed = TheInFile().isEmpty() ? name : QFileInfo(TheInFile()).dir().filePath(name);
  const QString chosen = FileDialogs::provider().saveFile(this, proposed, FileTypes::AltDataFile());
  if (chosen.isEmpty()) return true;
  // The chosen file becomes the document's only once the flight is safely in it.
  Document.writing(chosen);
  MainWindowView view(*this);
  FlightDocument::write(view, Prefs.Farenheit, SoftRev);
  return true;
}

bool Window1::_FileSave_Action() {
  if (TheInFile().isEmpty()) return true;
  Document.writing(TheInFile());
  MainWindowView view(*this);
  if (FlightDocument::savable(DeviceID)) FlightDocument::write(view, Prefs.Farenheit, SoftRev);
  return true;
}

bool Window1::_EditPreferences_Action() {
  QPointer<Window1> self(this);
  Preferences* p = Preferences::instance(Prefs, [self](const PrefsFile::Values& chosen) {
    if (self) self->applyDisplayChoices(chosen);
  });
  p->show();
  p->raise();
  p->activateWindow();
  return true;
}

void Window1::applyDisplayChoices(const PrefsFile::Values& chosen) {
  // Only the choices the window edits: the page setup may have changed while it was open.
  Prefs.takeDisplayChoices(chosen);
  Canvas1()->update();
  updateRawDataTemps();
  WritePrefs();
}

void Window1::openDocumentFile(const QString& path) {
  readFlightFile([path] { return path; });
}

bool Window1::OpenDoc(bool ask) {
  auto dialog = [this] { return FileDialogs::provider().openFile(this, FileTypes::AltDataFile()); };
  if (ask) return readFlightFile(dialog);
  return readFlightFile([this] { return TheInFile(); });
}

bool Window1::readFlightFile(const std::function<QString()>& pick) {
  if (!confirmDiscard()) return false;
  // The file becomes the document's once it is open: a cancelled dialog or a file that cannot
  // be read leaves the document's file as it was.
  const QString path = pick();
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
  MainWindowView view(*this);
  FlightDocument::read(file, path, view);
  file.close();
  Canvas1()->update();
  update();
  return true;
}
