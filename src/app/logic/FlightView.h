#pragma once
// What shows a flight, as the download and the flight file reader fill it: the flight record,
// the statistics panel's labels, the firing-current labels, the comment, the raw-data table and
// the document. The window that shows the flight implements it over its controls; tests
// implement it over plain values.

#include <QString>

#include "app/logic/DocumentState.h"
#include "app/logic/FlightRecord.h"

class FlightView {
 public:
  virtual ~FlightView() = default;

  virtual FlightRecord& flight() = 0;
  virtual DocumentState& document() = 0;

  // The statistics panel's labels.
  enum class Label { Apogee, Ground, NumSamps, MainDep, ApgDel, Model, SerialNumber, FlightNum };
  virtual QString label(Label label) const = 0;
  virtual void setLabel(Label label, const QString& text) = 0;
  // The firing-current labels and their captions: shown with these texts, or hidden (their
  // texts kept).
  virtual void showCurrents(const QString& drogue, const QString& main) = 0;
  virtual void hideCurrents() = 0;

  virtual QString comment() const = 0;
  virtual void setComment(const QString& text) = 0;

  // The raw-data table from the flight as it now stands; a flight read from a file shows its
  // temperatures without the firing-marker steps.
  virtual void refillRawData(bool fromFile) = 0;
  // Redraws the whole window, or only the plot.
  virtual void refreshWindow() = 0;
  virtual void refreshPlot() = 0;
};
