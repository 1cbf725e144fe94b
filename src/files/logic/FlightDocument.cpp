#include "files/logic/FlightDocument.h"

#include <QDir>

#include "app/logic/Alerts.h"
#include "app/logic/FlightView.h"
#include "app/logic/StatisticsPanel.h"
#include "files/logic/FlightFile.h"
#include "link/logic/LoadedFlight.h"

namespace FlightDocument {

namespace {

using Label = FlightView::Label;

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

void showFlightRead(FlightView& view, const FlightRecord& read, const FlightFile::ReadResult& res) {
  FlightRecord& r = view.flight();
  r = read;
  StatisticsPanel::Texts p = StatisticsPanel::ofFlightRead(r);
  view.setLabel(Label::Apogee, p.apogee);
  view.setComment(res.comment);
  if (p.showCurrents)
    view.showCurrents(p.maxID, p.maxIM);
  else
    view.hideCurrents();
  LoadedFlight::show(view, true);

  p = StatisticsPanel::ofFlightRead(r);  // the count after the cut
  r.GotData = true;
  view.document().read();
  view.setLabel(Label::Ground, p.ground);
  view.setLabel(Label::NumSamps, p.numSamps);
}

void refuseFile(FlightView& view) {
  view.flight().DeviceID = 0;
  view.flight().GotData = false;
  view.flight().PowerLoss = false;  // its apogee label is emptied
  for (Label l : {Label::Model, Label::Apogee, Label::Ground, Label::NumSamps, Label::MainDep, Label::ApgDel})
    view.setLabel(l, QString());
  view.setComment(QString());
  view.document().refused();
  MsgBox(QStringLiteral("File corrupt or not supported format"));
}

}  // namespace

bool read(QIODevice& file, const QString& path, FlightView& view) {
  view.document().reading(path);
  // Read into a copy, so that a refused file leaves the loaded flight's record as it was.
  FlightRecord read = view.flight();
  const FlightFile::ReadResult res = FlightFile::read(file, read);
  if (!res.loaded) {
    refuseFile(view);
    return false;
  }
  showFlightRead(view, read, res);
  if (res.commentCut) {
    // Said over the flight as it now shows.
    view.refreshWindow();
    view.refreshPlot();
    MsgBox(commentCutMessage());
  }
  return true;
}

bool savable(int deviceId) {
  if (FlightFile::canWrite(deviceId)) return true;
  MsgBox(QStringLiteral("This flight can't be saved: its altimeter model is unknown."));
  return false;
}

bool write(FlightView& view, bool fahrenheit, float softRev) {
  DocumentState& doc = view.document();
  const FlightFile::Texts texts{view.label(Label::Apogee), view.comment(), fahrenheit, softRev};
  QString error;
  if (!FlightFile::save(doc.TheOutFile(), view.flight(), texts, &error)) {
    MsgBox(QStringLiteral("Could not save the file \"%1\": %2.\nNo file was changed, and the flight keeps "
                          "its unsaved changes.")
               .arg(QDir::toNativeSeparators(doc.TheOutFile()), error));
    return false;
  }
  doc.written();
  return true;
}

}  // namespace FlightDocument
