#pragma once
// The flight plot: altitude against time on a left-hand axis, optionally one auxiliary series on
// a right-hand axis, and the deployment markers. One routine draws it on the screen's canvas and
// on the printed report; what differs between the two (geometry, pen, text sizes, markers, the
// altitude maximum, a few placements) comes in a PlotStyle. The routine reads only the flight
// record and the choices it is given, and returns what the screen's axis captions should show.

#include <QColor>
#include <QRect>
#include <QString>

#include "app/logic/FlightRecord.h"

class QPainter;
struct PageMetrics;

enum class AuxSeries { Velocity, Temperature, Voltage };

// The window's series controls and display choices, as the plot needs them.
struct PlotChoices {
  bool rawAlt = true;
  bool smoothAlt = false;
  bool aux = false;
  AuxSeries auxSeries = AuxSeries::Velocity;
  bool fahrenheit = false;
  bool plotNegAlts = false;
};

struct PlotStyle {
  enum class Medium { Screen, Paper };
  Medium medium = Medium::Screen;
  QRect frame;                 // the screen's canvas, or the plot's frame on the page
  double ux = 1, uy = 1;       // one reference point across and down, in device units
  double textScale = 1;        // a text size S is drawn S x textScale device units high
  int penWidth = 1;            // every line of the plot proper
  bool markers = false;        // deployment markers wanted (still only on models 2 and 3)
  qint64 altitudeAtLeast = 0;  // the altitude axis reaches at least this high

  // The screen plot for a window content of W x H, whose canvas is W - 40 by H - 210.
  static PlotStyle screen(int windowWidth, int windowHeight, bool showMarkers);
  // The printed plot on a page; its axis reaches the apogee unless the flight lost power.
  static PlotStyle paper(const PageMetrics& page, const FlightRecord& flight);
};

// The printed plot's line width: 1, 2 or 3 units up to 300 dots per inch, and beyond that
// growing with the resolution so that lines keep their width on paper.
int paperPenWidth(double k);

// What the screen's two axis captions show after a paint.
struct PlotCaptions {
  bool withFlight = false;  // false: no flight was drawn, the captions keep their state
  bool altitudeShown = false;
  QColor altitudeColour;
  bool auxShown = false;
  QString auxText;
};

// The auxiliary axis caption; the paper's velocity caption is the shorter one.
QString auxiliaryCaption(AuxSeries series, bool fahrenheit, PlotStyle::Medium medium);

PlotCaptions drawFlightPlot(QPainter& g, const FlightRecord& flight, const PlotChoices& choices,
                            const PlotStyle& style);
