/*
 * Draws the printed report page, with everything around the plot placed by fractions of the
 * printable area. One call builds a painter object that works out the statistics texts once,
 * paints the page background, lays the texts and legend over it, and finally hands the flight, the
 * choices and a paper style to the shared plot routine. The steps share the painter's pen, so
 * their order matters: the title sets it to black, and the texts after it rely on that. Without
 * flight data the page is still printed, just without the plot.
 */
#include "plot/render/FlightReport.h"

#include <QImage>
#include <QPainter>

#include "app/logic/Models.h"
#include "app/logic/StatisticsPanel.h"
#include "app/render/Images.h"
#include "plot/logic/PlotMath.h"
#include "plot/render/PlotText.h"

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier");

class ReportPainter {
 public:
  // The statistics are taken over drawnSampleCount, the same count the plot uses, so a flight that
  // ended by power loss leaves its last two samples out of both.
  ReportPainter(QPainter& g, const PageMetrics& p, const FlightRecord& f, const ReportInputs& in)
      : g_(g),
        p_(p),
        f_(f),
        in_(in),
        panel_(StatisticsPanel::ofReport(f, drawnSampleCount(f))),
        xs_(Int(0.11 * p.W)) {}

  // page() must come first, because its fill covers the whole area. The plot gets its own save and
  // restore, so it starts from the caller's painter state and not from the fonts and pens left by
  // the texts.
  void run() {
    g_.save();
    page();
    title();
    axisCaptions();
    firingCurrents();
    headings();
    statistics();
    captions();
    comment();
    legend();
    g_.restore();
    if (f_.GotData) {
      g_.save();
      drawFlightPlot(g_, f_, in_.choices, plotStyle());
      g_.restore();
    }
  }

 private:
  int X(double a) const { return Int(a * p_.W); }
  int Y(double b) const { return Int(b * p_.H); }
  void text(double a, double b, const QString& s) { drawTextAt(g_, X(a), Y(b), s); }
  // Text grows by m, the smaller of the two page stretches, so letters keep their proportions on a
  // page of another shape. At 300 units per inch k is about 4.17, so with m = 1 a size of 10
  // becomes about 41.7 units.
  void font(const QString& family, double size, bool bold = false, bool underline = false) {
    setUnitFont(g_, family, size * p_.k * p_.m, bold, underline);
  }
  PlotStyle plotStyle() const { return PlotStyle::paper(p_, f_); }

  void page() {
    const QRect comments(X(0.3994), Y(0.8054), X(0.5738), Y(0.1383));
    const QRect model(X(0.773), Y(0.95678), X(0.1998), Y(0.02824));
    g_.fillRect(QRect(0, 0, p_.W, p_.H), QColor(230, 230, 230));
    g_.fillRect(comments, Qt::white);
    g_.fillRect(model, Qt::white);
    g_.setPen(QPen(Qt::black, 1));
    for (const QRect& r : {QRect(0, 0, p_.W, p_.H), comments, model})
      frameRect(g_, r.x(), r.y(), r.width(), r.height());
  }

  void title() {
    font(kArial, 12, true);
    g_.setPen(Qt::black);
    drawTextAt(g_, Int(p_.W / 2.0 - textWidth(g_, in_.fileName) / 2), Int(15 * p_.k * p_.sy), in_.fileName);
  }

  // The plot's captions stand on the title's baseline, above the ends of its frame.
  void axisCaptions() {
    const QRect frame = plotStyle().frame;
    const PlotChoices& c = in_.choices;
    font(kArial, 12);
    // The plot's frame begins 20 reference points down, so a baseline at 15 leaves 5 points
    // between these captions and the frame.
    const int baseline = Int(15 * p_.k * p_.sy);
    if (c.aux) {
      const QString caption = auxiliaryCaption(c.auxSeries, c.fahrenheit, PlotStyle::Medium::Paper);
      drawTextAt(g_, Int(frame.x() + frame.width() - textWidth(g_, caption)), baseline, caption);
    }
    if (c.rawAlt || c.smoothAlt) drawTextAt(g_, frame.x(), baseline, QStringLiteral("Altitude (Feet)"));
  }

  void firingCurrents() {
    if (!Models::hasFiringCurrents(f_.DeviceID)) return;
    font(kArial, 10);
    text(0.2165, 0.97314, QStringLiteral("PID: "));
    text(0.2765, 0.97314, QStringLiteral("PIM: "));
    font(kCourier, 10);
    text(0.245, 0.97314, panel_.maxID);
    text(0.305, 0.97314, panel_.maxIM);
  }

  void headings() {
    font(kArial, 11, false, true);
    const QString stats = QStringLiteral("Statistics:");
    drawTextAt(g_, Int(xs_ - textWidth(g_, stats)), Y(0.79384), stats);
    text(0.2165, 0.79384, QStringLiteral("Displayed"));
  }

  // Baselines of the six statistics rows, 0.02966 of the page height apart, or about 16 units on a
  // page 540 high. The legend's texts and the firing currents use the same heights as literals, so
  // they must move together.
  static constexpr double kRows[] = {0.82484, 0.8545, 0.88416, 0.91382, 0.94348, 0.97314};

  void statistics() {
    // Paired by index with panel_.rows, so the order here must match the order there.
    static const char* const captions[] = {
        "Apogee Alt.:", "Ground Elev.:", "NumSamps:", "Main Deploy:", "Apogee Delay:", "FlightNum:"};
    font(kArial, 10);
    for (int r = 0; r < 6; ++r) {
      const QString caption = QString::fromLatin1(captions[r]);
      // One blank's width stands between a caption and its value.
      drawTextAt(g_, Int(xs_ - textWidth(g_, caption + QLatin1Char(' '))), Y(kRows[r]), caption);
    }
    font(kCourier, 10);
    for (int r = 0; r < 6; ++r) drawTextAt(g_, xs_, Y(kRows[r]), panel_.rows[r]);
  }

  void captions() {
    font(kArial, 10);
    text(0.399113, 0.79384, QStringLiteral("Comments"));
    text(0.7795, 0.9763, QStringLiteral("Model:"));
    text(0.821, 0.9763, panel_.model);
    text(0.878, 0.9763, QStringLiteral("Serial #:"));
    text(0.9284, 0.9763, QString::number(f_.SerialNumber));
  }

  // Wrapped to the box's width and never clipped: a long comment runs on below the box.
  void comment() {
    font(kArial, 10);
    // drawText with a rectangle places the top of the text, while the other texts are placed by
    // baseline. Taking off the ascent puts the comment's first baseline at 0.826 of the height.
    const double ascent = QFontMetricsF(g_.font(), g_.device()).ascent();
    const QRectF area(X(0.405), Y(0.826) - ascent, Int(0.56 * p_.W), 1e6);
    g_.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, in_.comment);
  }

  void legend() {
    const PlotChoices& c = in_.choices;
    font(kArial, 10);
    // The legend's colours repeat those of the plot's curves: blue raw, magenta smoothed, red
    // auxiliary. A change to one needs the same change in the other.
    g_.setPen(QColor(0, 0, 255));
    text(0.2441, 0.82484, QStringLiteral("Raw Altitude"));
    g_.setPen(QColor(255, 0, 255));
    text(0.2441, 0.8545, QStringLiteral("Smoothed Alt"));
    g_.setPen(QColor(255, 0, 0));
    text(0.2697, 0.88416, QStringLiteral("Velocity"));
    text(0.2697, 0.91382, QStringLiteral("Temperature"));
    text(0.2697, 0.94348, QStringLiteral("Voltage"));
    g_.setPen(Qt::black);

    checkBox(0.2165, 0.80454, c.rawAlt);
    checkBox(0.2165, 0.83384, c.smoothAlt);
    checkBox(0.2165, 0.86244, c.aux);
    // auxSeries holds a value even when the auxiliary series is off, so c.aux is tested too; with
    // it off, all three buttons show unselected.
    radioButton(0.246, 0.86504, c.aux && c.auxSeries == AuxSeries::Velocity);
    radioButton(0.246, 0.89404, c.aux && c.auxSeries == AuxSeries::Temperature);
    radioButton(0.246, 0.92294, c.aux && c.auxSeries == AuxSeries::Voltage);
  }

  void checkBox(double a, double b, bool on) { picture(a, b, 15, on ? Checked() : UnChecked(), false, on); }
  void radioButton(double a, double b, bool on) {
    picture(a, b, 14, on ? ButtonSelected() : ButtonUnSelected(), true, on);
  }

  // The top-left size x size pixels of a picture, scaled into its box on the page. Without its
  // picture file a plain box or circle stands in, a cross or a dot marking it on.
  void picture(double a, double b, int size, const QImage& img, bool round, bool on) {
    // Width and height stretch separately, so the box keeps step with the page fractions and is
    // not square on a page of other proportions.
    const QRect box(X(a), Y(b), Int(size * p_.k * p_.sx), Int(size * p_.k * p_.sy));
    if (!img.isNull()) {
      g_.drawImage(box, img, QRect(0, 0, size, size));
      return;
    }
    // The mark fills the middle half of the box.
    const int x0 = box.x() + box.width() / 4, y0 = box.y() + box.height() / 4;
    // A box at x = 100 that is 40 wide gets a mark from 110 to 129.
    const int x1 = box.x() + box.width() - 1 - box.width() / 4,
              y1 = box.y() + box.height() - 1 - box.height() / 4;
    g_.setPen(QPen(Qt::black, 1));
    g_.setBrush(Qt::white);
    if (round)
      g_.drawEllipse(box.x(), box.y(), box.width() - 1, box.height() - 1);
    else
      g_.drawRect(box.x(), box.y(), box.width() - 1, box.height() - 1);
    if (on && round) {
      g_.setBrush(Qt::black);
      g_.drawEllipse(x0, y0, x1 - x0, y1 - y0);
    } else if (on) {
      g_.drawLine(x0, y0, x1, y1);
      g_.drawLine(x0, y1, x1, y0);
    }
    // Clears the fill so that shapes drawn later are not filled with the mark's colour.
    g_.setBrush(Qt::NoBrush);
  }

  // These four are references, so the caller's objects must outlive the painter object, which
  // lasts for a single statement in drawFlightReport.
  QPainter& g_;
  const PageMetrics& p_;
  const FlightRecord& f_;
  const ReportInputs& in_;
  const StatisticsPanel::ReportTexts panel_;
  const int xs_;  // the statistics edge: captions end and values begin here
};

}  // namespace

void drawFlightReport(QPainter& g, const PageMetrics& page, const FlightRecord& flight,
                      const ReportInputs& in) {
  ReportPainter(g, page, flight, in).run();
}
