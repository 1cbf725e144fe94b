#pragma once
// The printed flight report: one landscape page with the file name as its title, the flight's
// statistics, a legend of the series shown, the firing currents of the model that records
// them, the comment, the model box and, while a flight is loaded, the flight plot.

#include <QString>

#include "app/logic/FlightRecord.h"
#include "plot/render/FlightPlot.h"
#include "plot/logic/PageMetrics.h"

class QPainter;

struct ReportInputs {
  QString fileName;  // the document's name, the report's title
  QString comment;
  PlotChoices choices;
};

// Draws the whole page on a surface whose printable area the metrics describe.
void drawFlightReport(QPainter& g, const PageMetrics& page, const FlightRecord& flight,
                      const ReportInputs& in);
