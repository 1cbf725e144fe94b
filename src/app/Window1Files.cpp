// The main window's operations that belong to this folder: the flight file commands and the
// Preferences window's menu item. The file format itself lives in FlightFile.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/logic/Alerts.h"
#include "app/Canvas.h"
#include "app/logic/FileTypes.h"
#include "app/logic/Format.h"
#include "app/Window1.h"
#include "files/FileDialogs.h"
#include "files/logic/FlightFile.h"
#include "files/Preferences.h"
#include "files/logic/OpenDocuments.h"
#include "link/logic/FlightSeries.h"

namespace {

const QString kProgramTitle = QStringLiteral("Zelvane Trovik");

// A flight just read counts as saved, so closing asks nothing and the file keeps its whole
// comment; only saving this flight writes the shortened one.
QString commentCutMessage() {
  const QString size = QStringLiteral("%1 KB").arg(FlightFile::kCommentLimit / 1024);
  return QStringLiteral(
             "The comment in this file is longer than %1, so only its first %1 was loaded and the rest "
             "was left out.  The file itself is unchanged; saving this flight writes the shortened "
             "comment.")
      .arg(size);
}

// Writes the flight to TheOutFile; on success it becomes the document's name and is saved.
bool writeDocument(Window1& w) {
  const FlightFile::Texts texts{w.ApogeeText()->text(), w.CommentArea()->toPlainText(), w.Farenheit,
                                w.SoftRev};
  QString error;
  if (!FlightFile::save(w.TheOutFile, w, texts, &error)) {
    MsgBox(QStringLiteral("Could not save the file \"%1\": %2.\nNo file was changed, and the flight keeps "
                          "its unsaved changes.")
               .arg(QDir::toNativeSeparators(w.TheOutFile), error));
    return false;
  }
  w.CurrentFileName = QFileInfo(w.TheOutFile).fileName();
  w.setWindowTitle(w.CurrentFileName);
  w.FileChanged = false;
  return true;
}

// The reader would refuse a file without a model line, so such a flight is not written.
bool savable(const Window1& w) {
  if (FlightFile::canWrite(w.DeviceID)) return true;
  MsgBox(QStringLiteral("This flight can't be saved: its altimeter model is unknown."));
  return false;
}

void showFlightRead(Window1& w, const FlightRecord& read, const FlightFile::ReadResult& res) {
  static_cast<FlightRecord&>(w) = read;
  FlightFile::PanelTexts p = FlightFile::panelTexts(w, res.powerLoss);
  w.ModelText()->setText(p.model);
  w.SerialNumberText()->setText(p.serialNumber);
  w.ApogeeText()->setText(p.apogee);
  w.FlightNumText()->setText(p.flightNumber);
  w.CommentArea()->setPlainText(res.comment);
  if (p.showCurrents) {
    w.MaxID()->setText(p.maxID);
    w.MaxIM()->setText(p.maxIM);
  }
  for (QLabel* l : {w.MaxID(), w.MaxIM(), w.MaxIDLabel(), w.MaxIMLabel()}) l->setVisible(p.showCurrents);

  if (FlightSeries::powerLossCut(w, FlightSeries::isPowerLossText(w.ApogeeText()->text())))
    w.NumSampText()->setText(Format(w.NumSamps, QStringLiteral("#####")));
  w.refillRawDataTable(true);
  FlightSeries::deriveSeries(w);

  p = FlightFile::panelTexts(w, res.powerLoss);  // the count after the cut
  w.GotData = true;
  w.FileChanged = false;
  w.setWindowTitle(w.CurrentFileName);
  w.GroundText()->setText(p.ground);
  w.NumSampText()->setText(p.numSamps);
  w.ApgDelText()->setText(p.apogeeDelay);
  w.MainDepText()->setText(p.mainDeploy);
}

void refuseFile(Window1& w) {
  w.DeviceID = 0;
  w.GotData = false;
  for (QLabel* l :
       {w.ModelText(), w.ApogeeText(), w.GroundText(), w.NumSampText(), w.MainDepText(), w.ApgDelText()})
    l->clear();
  w.CommentArea()->clear();
  w.setWindowTitle(kProgramTitle);
  w.TheInFile.clear();
  w.FileChanged = false;
  MsgBox(QStringLiteral("File corrupt or not supported format"));
}

}  // namespace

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
  if (!savable(*this)) return true;
  const QString name = CurrentFileName.isEmpty() ? QStringLiteral("Untitled") : CurrentFileName;
  // Offer the folder of the document's file when it has one.
  const QString proposed = TheInFile.isEmpty() ? name : QFileInfo(TheInFile).dir().filePath(name);
  TheOutFile = FileDialogs::provider().saveFile(this, proposed, FileTypes::AltDataFile());
  if (TheOutFile.isEmpty()) return true;
  // The chosen file becomes the document's only once the flight is safely in it.
  if (writeDocument(*this)) TheInFile = TheOutFile;
  return true;
}

bool Window1::_FileSave_Action() {
  TheOutFile = TheInFile;
  if (TheOutFile.isEmpty()) return true;
  if (savable(*this)) writeDocument(*this);
  return true;
}

bool Window1::_EditPreferences_Action() {
  Preferences* p = Preferences::instance();
  p->show();
  p->raise();
  p->activateWindow();
  return true;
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
  CurrentFileName = QFileInfo(file).fileName();
  // Read into a copy, so that a refused file leaves the loaded flight's record as it was.
  FlightRecord read = *this;
  const FlightFile::ReadResult res = FlightFile::read(file, read);
  file.close();
  if (res.loaded)
    showFlightRead(*this, read, res);
  else
    refuseFile(*this);
  Canvas1()->update();
  update();
  if (res.loaded && res.commentCut) MsgBox(commentCutMessage());
  return true;
}
