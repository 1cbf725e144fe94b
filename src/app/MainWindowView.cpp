/*
 * Carries out the requests of a download or a file reader on the main window's own widgets and
 * data, keeping no copy of either. Text labels are read and written through labelOf(), so both use
 * the same control. Progress goes to a separate window, which showProgress() has to open before
 * setProgress() has any effect.
 */
#include "app/MainWindowView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/Canvas.h"
#include "app/Window1.h"
#include "link/ProgWind.h"

FlightRecord& MainWindowView::flight() { return w_; }
DocumentState& MainWindowView::document() { return w_.Document; }

QLabel* MainWindowView::labelOf(Label label) const {
  switch (label) {
    case Label::Apogee:
      return w_.ApogeeText();
    case Label::Ground:
      return w_.GroundText();
    case Label::NumSamps:
      return w_.NumSampText();
    case Label::MainDep:
      return w_.MainDepText();
    case Label::ApgDel:
      return w_.ApgDelText();
    case Label::Model:
      return w_.ModelText();
    case Label::SerialNumber:
      return w_.SerialNumberText();
    case Label::FlightNum:
      // Leaves the switch for the return below, which also catches a value outside the
      // enumeration, so every path yields a label.
      break;
  }
  return w_.FlightNumText();
}

QString MainWindowView::label(Label label) const { return labelOf(label)->text(); }
void MainWindowView::setLabel(Label label, const QString& text) { labelOf(label)->setText(text); }

void MainWindowView::showCurrents(const QString& drogue, const QString& main) {
  w_.MaxID()->setText(drogue);
  w_.MaxIM()->setText(main);
  // The texts are set before the labels appear, so old figures are not seen.
  for (QLabel* l : {w_.MaxID(), w_.MaxIM(), w_.MaxIDLabel(), w_.MaxIMLabel()}) l->show();
}

void MainWindowView::hideCurrents() {
  for (QLabel* l : {w_.MaxID(), w_.MaxIM(), w_.MaxIDLabel(), w_.MaxIMLabel()}) l->hide();
}

QString MainWindowView::comment() const { return w_.CommentArea()->toPlainText(); }
void MainWindowView::setComment(const QString& text) { w_.CommentArea()->setPlainText(text); }

void MainWindowView::refillRawData(bool fromFile) { w_.refillRawDataTable(fromFile); }
// update() only queues a repaint: calls in a row are merged, and nothing is drawn until the event
// loop runs.
void MainWindowView::refreshWindow() { w_.update(); }
void MainWindowView::refreshPlot() { w_.Canvas1()->update(); }

void MainWindowView::showProgress() {
  // A new window for every download.
  if (ProgWind* old = ProgWind::existing()) old->close();
  ProgWind::instance(&w_);
}

void MainWindowView::setProgress(int value) {
  if (ProgWind* p = ProgWind::existing()) p->ProgBar()->setValue(value);
}
