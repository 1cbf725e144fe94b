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
  const QString name = CurrentFileName.isEmpty() ? QStringLiteral("Untitled") : CurrentFileName;
  // Offer the folder of the document's file when it has one.
  const QString proposed = TheInFile.isEmpty() ? name : QFileInfo(TheInFile).dir().filePath(name);
  TheOutFile = FileDialogs::provider().saveFile(this, proposed, FileTypes::AltDataFile());
  if (TheOutFile.isEmpty()) return true;
  // The chosen file becomes the document's only once the flight is safely in it.
  MainWindowView view(*this);
  if (FlightDocument::write(view, Farenheit, SoftRev)) TheInFile = TheOutFile;
  return true;
}

bool Window1::_FileSave_Action() {
  TheOutFile = TheInFile;
  if (TheOutFile.isEmpty()) return true;
  MainWindowView view(*this);
  if (FlightDocument::savable(DeviceID)) FlightDocument::write(view, Farenheit, SoftRev);
  return true;
}

bool Window1::_EditPreferences_Action() {
  Preferences::Choices current{Farenheit, ShowMarkers, PrintInColor, PlotNegAlts};
  QPointer<Window1> self(this);
  Preferences* p = Preferences::instance(current, [self](const Preferences::Choices& chosen) {
    if (self)
      self->applyDisplayChoices(chosen.Farenheit, chosen.ShowMarkers, chosen.PrintInColor,
                                chosen.PlotNegAlts);
  });
  p->show();
  p->raise();
  p->activateWindow();
  return true;
}

void Window1::applyDisplayChoices(bool fahrenheit, bool showMarkers, bool printInColor, bool plotNegAlts) {
  Farenheit = fahrenheit;
  ShowMarkers = showMarkers;
  PrintInColor = printInColor;
  PlotNegAlts = plotNegAlts;
  Canvas1()->update();
  updateRawDataTemps();
  WritePrefs();
}

void Window1::openDocumentFile(const QString& path) {
  // The file goes through the reader by way of TheInFile; when the reader stops before opening
  // it, the document keeps the file it had.
  QPointer<Window1> self(this);
  const QString before = TheInFile;
  TheInFile = path;
  if (!OpenDoc(false) && self) TheInFile = before;
}

bool Window1::OpenDoc(bool ask) {
  if (!confirmDiscard()) return false;
  const QString remembered = TheInFile;
  if (ask) TheInFile = FileDialogs::provider().openFile(this, FileTypes::AltDataFile());
  QFile file(TheInFile);
  if (TheInFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    TheInFile = remembered;
    return false;
  }
  MainWindowView view(*this);
  FlightDocument::read(file, TheInFile, view);
  file.close();
  Canvas1()->update();
  update();
  return true;
}
