#include "link/logic/LoadedFlight.h"

#include "app/logic/FlightView.h"
#include "app/logic/StatisticsPanel.h"
#include "link/logic/FlightSeries.h"

namespace LoadedFlight {

void show(FlightView& view, bool fromFile) {
  using Label = FlightView::Label;
  FlightRecord& r = view.flight();
  // The table is filled after the cut: a power-loss flight shows no rows past its end marker.
  if (FlightSeries::powerLossCut(r)) view.setLabel(Label::NumSamps, StatisticsPanel::numSampText(r.NumSamps));
  view.refillRawData(fromFile);
  FlightSeries::deriveSeries(r);
  const StatisticsPanel::ModelLabels labels =
      StatisticsPanel::modelLabels(r.DeviceID, r.ApogeeDelay, r.MainSetting);
  if (!labels.model.isEmpty()) {
    view.setLabel(Label::ApgDel, labels.apgDel);
    view.setLabel(Label::MainDep, labels.mainDep);
    view.setLabel(Label::Model, labels.model);
  }
  view.setLabel(Label::SerialNumber, QString::number(r.SerialNumber));
  view.setLabel(Label::FlightNum, QString::number(r.FlightNumber));
}

}  // namespace LoadedFlight
