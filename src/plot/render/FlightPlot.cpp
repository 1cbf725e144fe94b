#include "plot/render/FlightPlot.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <vector>

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/logic/Temperature.h"
#include "plot/logic/NiceNumbers.h"
#include "plot/logic/PageMetrics.h"
#include "plot/logic/PlotMath.h"
#include "plot/render/PlotText.h"

namespace {

const QColor kPlotArea(220, 220, 220);
const QColor kNoDataText(170, 170, 170);
const QColor kGrid(190, 190, 190);
const QColor kPaperFrame(245, 245, 245);
const QColor kRaw(0, 0, 255);
const QColor kSmooth(255, 0, 255);
const QColor kAux(255, 0, 0);
const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier");

// Drawing positions stay well inside the integer range, so sums of two never overflow however
// wild a damaged flight's values are; anything this far out is off the surface anyway.
constexpr int kCoordLimit = 1 << 24;
int coord(double v) { return std::clamp(Int(v), -kCoordLimit, kCoordLimit); }

// Seconds between labelled time ticks, by the number of samples drawn. The table ends below
// 23000 samples; longer flights keep its last step.
int timeStep(int n) {
  static const int below[] = {200, 400, 1000, 2000, 3000, 4000, 5000, 10000};
  static const int step[] = {1, 2, 5, 10, 15, 20, 25, 50};
  for (size_t i = 0; i < std::size(below); ++i)
    if (n < below[i]) return step[i];
  return 100;
}

class PlotPainter {
 public:
  PlotPainter(QPainter& g, const FlightRecord& f, const PlotChoices& c, const PlotStyle& s)
      : g_(g), f_(f), c_(c), s_(s), screen_(s.medium == PlotStyle::Medium::Screen) {
    fx_ = s.frame.x();
    fy_ = s.frame.y();
    fw_ = s.frame.width();
    fh_ = s.frame.height();
    ox_ = Int(40 * s.ux);
    oy_ = Int(20 * s.uy);
    pw_ = Int(fw_ - 80 * s.ux);
    ph_ = Int(fh_ - 40 * s.uy);
    yt_ = fy_ + oy_;
    yb_ = fy_ + oy_ + ph_;
    n_ = drawnSampleCount(f);
  }

  PlotCaptions run() {
    const QString startFamily = g_.font().family();
    if (!f_.GotData) {
      if (screen_) noDataBackground();  // paper shows nothing without a flight
      return PlotCaptions();
    }
    frameAndPlotArea();
    const PlotCaptions captions = screenCaptions();
    // A flight with no drawable sample, or a surface too small for a plot area, shows the empty
    // plot area: there is no scale to draw anything with.
    if (n_ <= 0 || pw_ <= 0 || ph_ <= 0) return captions;
    if (!altitudeScale()) return captions;

    const bool altitudeSeries = c_.rawAlt || c_.smoothAlt;
    if (screen_) {
      if (altitudeSeries) altitudeAxis();
      timeAxis();
    } else {
      timeAxis();
      altitudeAxis();
    }
    const bool auxDrawn = c_.aux && auxiliaryAxis();
    if (c_.rawAlt) altitudeCurve(kRaw, [this](int i) { return double(f_.AltData[i]); });
    if (c_.smoothAlt) altitudeCurve(kSmooth, [this](int i) { return double(f_.SmoothAlt[i]); });
    if (auxDrawn) auxiliaryCurve();
    if (altitudeSeries && s_.markers && Models::hasOutputs(f_.DeviceID)) {
      // On the screen the letters take the font the labels left set: the auxiliary labels' when
      // they were drawn, else the canvas's own face at the time labels' size.
      if (!screen_)
        setUnitFont(g_, kArial, 9.5 * s_.textScale);
      else if (auxDrawn)
        setUnitFont(g_, kArial, auxLabelSize_ * s_.textScale);
      else
        setUnitFont(g_, startFamily, 9.5 * s_.textScale);
      marker(f_.DrogueFired, 5, QStringLiteral("D"));
      marker(f_.MainFired, 10, QStringLiteral("M"));
    }
    return captions;
  }

 private:
  QPen pen(const QColor& colour) const { return QPen(colour, s_.penWidth, Qt::SolidLine, Qt::SquareCap); }
  void line(int x1, int y1, int x2, int y2) { g_.drawLine(x1, y1, x2, y2); }
  // x of a point `v` reference units right of the frame's left edge, or left of its right edge.
  int fromLeft(double v) const { return coord(fx_ + v * s_.ux); }
  int fromRight(double v) const { return coord(fx_ + fw_ - v * s_.ux); }
  // x of sample position s (a sample index, possibly fractional in between).
  double sampleX(double s) const { return fx_ + s * pw_ / n_ + ox_; }
  int yOfAltitude(double v) const { return fy_ + std::min(coord(ph_ + oy_ - (v - gmin_) / fpp_), ph_ + oy_); }

  void noDataBackground() {
    const int W = fw_ + 40, H = fh_ + 210;  // the size the screen style was made for
    g_.fillRect(QRect(fx_, fy_, fw_, fh_), kPlotArea);
    g_.setPen(QPen(Qt::black, 1));
    frameRect(g_, fx_, fy_, fw_, fh_);
    setUnitFont(g_, kCourier, 42 * s_.textScale);
    g_.setPen(kNoDataText);
    drawTextAt(g_, Int((W - 120) / 2.0 - 170), Int((H - 250) / 2.0 + 25), QStringLiteral("NO DATA TO PLOT"));
  }

  void frameAndPlotArea() {
    if (screen_) {
      g_.fillRect(QRect(fx_, fy_, fw_, fh_), Qt::white);
      g_.fillRect(QRect(fx_ + ox_, yt_, pw_, ph_), kPlotArea);
      g_.setPen(QPen(Qt::black, 1));
      frameRect(g_, fx_, fy_, fw_, fh_);
      frameRect(g_, fx_ + ox_ - 1, yt_ - 1, pw_ + 2, ph_ + 2);  // one pixel outside the area
    } else {
      g_.fillRect(QRect(fx_, fy_, fw_, fh_), kPaperFrame);
      g_.fillRect(QRect(fx_ + ox_, yt_, pw_, ph_), kPlotArea);
      g_.setPen(QPen(Qt::black, 1));
      frameRect(g_, fx_, fy_, fw_, fh_);
      g_.setPen(pen(Qt::black));
      frameRect(g_, fx_ + ox_, yt_, pw_, ph_);
    }
  }

  PlotCaptions screenCaptions() const {
    PlotCaptions cap;
    cap.withFlight = true;
    cap.altitudeShown = c_.rawAlt || c_.smoothAlt;
    cap.altitudeColour = c_.rawAlt ? kRaw : kSmooth;
    cap.auxShown = c_.aux;
    cap.auxText = auxiliaryCaption(c_.auxSeries, c_.fahrenheit, s_.medium);
    return cap;
  }

  // The altitude axis's bottom, spacing and number of intervals, in whole feet.
  bool altitudeScale() {
    qint64 highest = 0, lowest = 9999;
    for (int i = 0; i < n_; ++i) {
      const qint32 v = f_.AltData[i];
      if (v > highest) highest = v;
      if (v < lowest) lowest = v;
    }
    highest = std::max(highest, s_.altitudeAtLeast);
    const double start = (c_.plotNegAlts && lowest < -3) ? double(lowest) : 0.0;
    double top = double(highest);
    // A whole-foot spacing needs a span of at least 6 feet: a flatter flight (one that never
    // left the ground, say) gets an axis 10 feet high.
    if (top - start < 6) top = start + 10;
    const auto r = NiceNumbers::LooseLabel(start, top);
    d_ = Int(r[2]);
    gmin_ = Int(r[0]);
    const int gmax = Int(r[1]);
    if (d_ < 1) return false;
    T_ = Int(NiceNumbers::intervalCount(gmin_, gmax, d_));
    if (T_ < 1) return false;
    span_ = double(T_) * d_;
    fpp_ = span_ / ph_;
    return true;
  }

  void altitudeAxis() {
    const double tick = d_ / fpp_;  // one interval, in device units
    g_.setPen(pen(Qt::black));
    if (T_ < 10) {
      const double limit = 5.0 * ph_ / tick;
      for (int i = 0; i <= limit; ++i) {
        const int y = coord(yb_ - i * (tick / 5));
        line(fromLeft(38), y, fromLeft(40), y);
      }
    }
    setUnitFont(g_, kArial, (span_ > 9999 ? 8.5 : 9.5) * s_.textScale);
    QColor labelColour = Qt::black;
    if (c_.rawAlt) labelColour = kRaw;
    if (c_.smoothAlt) labelColour = kSmooth;
    const int gridEnd = screen_ ? fromRight(41) : fromRight(42);
    const double drop = screen_ ? 4 : 3;
    for (int i = 0; i <= T_; ++i) {
      const int y = coord(yb_ - i * tick);
      if (i > 0 && i < T_) {
        g_.setPen(pen(kGrid));
        line(fromLeft(35), y, gridEnd, y);
      }
      g_.setPen(pen(Qt::black));
      line(fromLeft(35), y, fromLeft(40), y);
      const QString label = Format(double(i) * d_ + gmin_, QStringLiteral("-###,###"));
      g_.setPen(labelColour);
      drawTextAt(g_, coord(fx_ + 33 * s_.ux - textWidth(g_, label)),
                 coord(fy_ + ph_ + oy_ + drop * s_.uy - i * tick), label);
    }
    g_.setPen(pen(Qt::black));
  }

  void timeAxis() {
    const int step = timeStep(n_);
    // Whole steps in the drawn duration, counted in whole samples so that an exact fit keeps
    // its last label.
    const qint64 M = n_ / (qint64(step) * 20);
    g_.setPen(pen(Qt::black));
    for (qint64 i = 0; i * step * 4 < n_; ++i) {
      const int x = coord(sampleX(double(i * step * 4)));
      line(x, coord(yb_ - s_.uy), x, coord(yb_ + 2 * s_.uy));
    }
    setUnitFont(g_, kArial, 9.5 * s_.textScale);
    const int baseline = coord(fy_ + fh_ - 4 * s_.uy);
    for (qint64 i = 0; i <= M; ++i) {
      const double xd = sampleX(double(i * step * 20));
      const int x = coord(xd);
      line(x, coord(yb_ - s_.uy), x, coord(yb_ + 5 * s_.uy));
      const QString label = QString::number(i * step);
      drawTextAt(g_, coord(xd - textWidth(g_, label) / 2), baseline, label);
    }
  }

  // Fills the auxiliary values and draws their axis; false when they give no usable axis.
  bool auxiliaryAxis() {
    values_.assign(size_t(n_), 0.0f);
    for (int i = 0; i < n_; ++i) {
      switch (c_.auxSeries) {
        case AuxSeries::Temperature:
          values_[size_t(i)] = float(decodeTemperature(f_.TempData[i], c_.fahrenheit));
          break;
        case AuxSeries::Voltage:
          values_[size_t(i)] = float(Models::volts(f_.DeviceID, f_.VoltData[i]));
          break;
        case AuxSeries::Velocity:
          values_[size_t(i)] = f_.Velocity[i];
          break;
      }
    }
    double hi = -99999, lo = 99999;
    for (float v : values_) {
      if (v > hi) hi = v;
      if (v < lo) lo = v;
    }
    if (hi - lo < 2) {  // a flat series is widened before labelling
      lo -= 1;
      hi += 1;
    }
    const auto r = NiceNumbers::LooseLabel(lo, hi);
    a0_ = r[0];
    a1_ = r[1];
    const double s = r[2];
    // Only a series with values beyond any real range (infinite ones) gives no axis.
    if (!(s > 0) || !(a1_ > a0_) || !std::isfinite(a1_ - a0_)) return false;
    upp_ = (a1_ - a0_) / ph_;
    const int AT = Int(NiceNumbers::intervalCount(a0_, a1_, s));
    const double tick = s / upp_;

    g_.setPen(pen(Qt::black));
    if (AT < 10) {
      const double limit = 5.0 * ph_ / tick;
      for (int i = 0; i <= limit; ++i) {
        const int y = coord(yb_ - i * (tick / 5));
        line(screen_ ? fromRight(39) : fromRight(40), y, screen_ ? fromRight(41) : fromRight(43), y);
      }
    }
    const double bottom = a1_ - AT * s;
    auxLabelSize_ = (bottom < -9999 || a1_ > 9999) ? 8.5 : 9.5;
    setUnitFont(g_, kArial, auxLabelSize_ * s_.textScale);
    // Labels of four integer digits or more take the grouped pattern: "1000.0" would overrun the
    // three places of the other and run into the frame.
    const QString pattern =
        (bottom <= -1000 || a1_ >= 1000) ? QStringLiteral("-###,###") : QStringLiteral("-###.0#");
    for (int i = 0; i <= AT; ++i) {
      const double down = double(qint64(i) * ph_) / AT;
      const int y = coord(yt_ + down);
      g_.setPen(pen(Qt::black));
      line(fromRight(36), y, screen_ ? fromRight(41) : fromRight(43), y);
      g_.setPen(kAux);
      drawTextAt(g_, fromRight(31), coord(yt_ + 3 * s_.uy + down), Format(a1_ - i * s, pattern));
    }
    g_.setPen(pen(Qt::black));
    return true;
  }

  // A line wider than one unit is stroked as an outline, and the outline of one long jagged
  // polyline (a noisy velocity, thousands of full-height swings) takes minutes to fill; in short
  // runs each outline stays small. Their square caps cover the joins.
  void curve(const QPolygon& pts) {
    if (s_.penWidth <= 1) {
      g_.drawPolyline(pts);
      return;
    }
    constexpr int kRun = 32;
    for (int i = 0; i + 1 < pts.size(); i += kRun - 1)
      g_.drawPolyline(pts.constData() + i, std::min(kRun, int(pts.size()) - i));
  }

  template <class Value>
  void altitudeCurve(const QColor& colour, Value value) {
    if (n_ < 2) return;
    QPolygon pts(n_);
    for (int i = 0; i < n_; ++i) pts[i] = QPoint(coord(sampleX(i)), yOfAltitude(value(i)));
    g_.setPen(pen(colour));
    curve(pts);
  }

  void auxiliaryCurve() {
    if (n_ < 2) return;
    QPolygon pts(n_);
    for (int i = 0; i < n_; ++i)
      pts[i] = QPoint(coord(sampleX(i)), fy_ + coord(oy_ + (a1_ - values_[size_t(i)]) / upp_));
    g_.setPen(pen(kAux));
    curve(pts);
  }

  // A firing marker at the raw altitude of its sample: the drogue's letter below its line, the
  // main's above. An index outside the drawn samples (not fired, -1, cut off) has none.
  void marker(qint32 index, double lift, const QString& letter) {
    if (index == kNotFired || index < 0 || index >= n_) return;
    const int x = coord(double(index) * pw_ / n_ + ox_);
    const int y0 = coord(ph_ + oy_ - (double(f_.AltData[index]) - gmin_) / fpp_ - lift * s_.uy);
    g_.setPen(pen(kAux));
    line(fx_ + x, fy_ + y0, fx_ + x, fy_ + coord(y0 + 15 * s_.uy));
    const int tx = coord(fx_ + x - 3 * s_.ux);
    const int ty = letter == QLatin1String("D") ? coord(fy_ + y0 + 25 * s_.uy) : coord(fy_ + y0 - 5 * s_.uy);
    drawTextAt(g_, tx, ty, letter);
  }

  QPainter& g_;
  const FlightRecord& f_;
  const PlotChoices& c_;
  const PlotStyle& s_;
  const bool screen_;
  int fx_, fy_, fw_, fh_, ox_, oy_, pw_, ph_, yt_, yb_;
  int n_ = 0;
  // altitude scale
  int d_ = 0, gmin_ = 0, T_ = 0;
  double span_ = 0, fpp_ = 1;
  // auxiliary scale
  std::vector<float> values_;
  double a0_ = 0, a1_ = 0, upp_ = 1, auxLabelSize_ = 9.5;
};

}  // namespace

PlotStyle PlotStyle::screen(int windowWidth, int windowHeight, bool showMarkers) {
  PlotStyle s;
  s.medium = Medium::Screen;
  s.frame = QRect(0, 0, windowWidth - 40, windowHeight - 210);
  s.markers = showMarkers;
  return s;
}

int paperPenWidth(double k) {
  if (k < 1.1) return 1;
  if (k < 2.2) return 2;
  if (k < 4.2) return 3;
  return std::max(3, Int(k * 3 / 4.2));
}

PlotStyle PlotStyle::paper(const PageMetrics& p, const FlightRecord& flight) {
  PlotStyle s;
  s.medium = Medium::Paper;
  s.ux = p.k * p.sx;
  s.uy = p.k * p.sy;
  s.textScale = p.k * p.m;
  s.frame = QRect(Int(20 * s.ux), Int(20 * s.uy), Int(p.W - 40 * s.ux), Int(p.H - 160 * s.uy));
  s.penWidth = paperPenWidth(p.k);
  s.markers = true;
  s.altitudeAtLeast = flight.PowerLoss ? 0 : flight.Apogee;
  return s;
}

QString auxiliaryCaption(AuxSeries series, bool fahrenheit, PlotStyle::Medium medium) {
  switch (series) {
    case AuxSeries::Temperature:
      return QStringLiteral("Temperature (") + (fahrenheit ? QLatin1Char('F') : QLatin1Char('C')) +
             QLatin1Char(')');
    case AuxSeries::Voltage:
      return QStringLiteral("Battery Voltage");
    case AuxSeries::Velocity:
      break;
  }
  return medium == PlotStyle::Medium::Screen ? QStringLiteral("Velocity (Feet/Second)")
                                             : QStringLiteral("Velocity (Feet/Sec)");
}

PlotCaptions drawFlightPlot(QPainter& g, const FlightRecord& flight, const PlotChoices& choices,
                            const PlotStyle& style) {
  return PlotPainter(g, flight, choices, style).run();
}
