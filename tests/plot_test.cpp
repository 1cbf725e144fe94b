// The screen plot on the main window's canvas, and its series controls.
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <limits>
#include <memory>

#include "app/Canvas.h"
#include "app/Window1.h"
#include "support/AlertRecorder.h"
#include "support/FlightFixtures.h"
#include "support/RecordingSurface.h"
#include "support/TestEnvironment.h"

namespace {

// Colours without their alpha, as at() reads them.
const QRgb kWhite = 0xffffff;
const QRgb kGrey = 0xdcdcdc;  // 220
const QRgb kBlack = 0x000000;
const QRgb kGrid = 0xbebebe;  // 190
// Raw altitude is blue and smoothed altitude magenta, while red serves both the auxiliary series
// and the firing markers.
const QRgb kBlue = 0x0000ff;
const QRgb kMagenta = 0xff00ff;
const QRgb kRed = 0xff0000;

// Paints straight into an image, so the window need not be on screen.
QImage renderCanvas(Window1* w) {
  QImage img(w->Canvas1()->size(), QImage::Format_RGB32);
  img.fill(Qt::cyan);  // whatever the paint leaves untouched shows up
  QPainter p(&img);
  w->Canvas1()->render(p);
  return img;
}

// The image reports its pixels with a full alpha byte, which has to go before a comparison with
// the constants above.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffff; }

// Counts the paints the canvas receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  // Returning false passes the event on, so the canvas still paints while it is being counted.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

// Tests the canvas by painting it in two ways: into an image, for colours at known pixels, and
// onto a recording surface, for the texts, lines and polylines drawn. Most tests build a flight
// with makeFlight, bend its arrays or the window's settings, then paint and compare. The window is
// shared between tests, so init() runs reset() before each function and data row; the pixel
// positions in the tests hold only for the size and settings chosen there. One test shows the
// window for real and counts its paint events.
class PlotTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder alerts_;
  Window1* w = nullptr;

  // The default window: canvas 728 x 416, plot area 648 x 376 at (40, 20), bottom line 396.
  void reset() {
    // Every fixed coordinate below follows from this size, including the time labels' baseline at
    // 626 - 214 = 412 and the right-hand labels at 768 - 71 = 697.
    w->setContentSize(768, 626);
    w->RawAltCheck()->setChecked(true);
    w->SmoothAltCheck()->setChecked(false);
    w->AuxCheck()->setChecked(false);
    w->VelocityButton()->setChecked(true);
    // Tests rely on these values without setting them again: the marker tests need ShowMarkers on,
    // and the first auxiliary captions need the other defaults.
    w->Prefs.ShowMarkers = true;
    w->Prefs.PlotNegAlts = false;
    w->Prefs.Farenheit = false;
    w->ApogeeText()->setText(QString());
    w->PowerLoss = false;
    // Leaves the canvas without a flight until a test makes one, which is the state the no-data
    // test checks.
    w->GotData = false;
  }

  // The surface lives on the heap because the painter keeps its address. The painter is destroyed
  // on return while the surface passes to the caller, so painting has ended before the record is
  // read. Pointers returned by find() are valid only while this object is held.
  std::unique_ptr<RecordingSurface> recordCanvas() {
    auto s = std::make_unique<RecordingSurface>(w->Canvas1()->width(), w->Canvas1()->height(), 96);
    QPainter p(s.get());
    w->Canvas1()->render(p);
    return s;
  }

 private slots:
  // Qt Test calls this before each data row as well, so changes made by one row do not reach the
  // next.
  void init() {
    w = Window1::instance();
    reset();
  }
  void cleanupTestCase() {
    // Looks up a window that is already open and copes with there being none.
    if (Window1* open = Window1::existing()) {
      open->Document.reset();
      open->close();
    }
  }

  void withoutAFlightTheCanvasSaysSo() {
    // Hidden beforehand so that the check further down can tell whether painting without data
    // shows it again.
    w->AltitudeLabel()->hide();
    const QImage img = renderCanvas(w);
    QCOMPARE(at(img, 0, 0), kBlack);
    QCOMPARE(at(img, 727, 415), kBlack);
    QCOMPARE(at(img, 5, 5), kGrey);
    QCOMPARE(countPixels(img, img.rect(), kWhite), 0);
    // "NO DATA TO PLOT" in grey 170 on the baseline 213, from x = 154.
    QVERIFY(countPixels(img, QRect(154, 180, 420, 40), 0xaaaaaa) > 300);
    // Nothing of the message may spill to the left of its starting point.
    QCOMPARE(countPixels(img, QRect(0, 0, 154, 416), 0xaaaaaa), 0);
    QVERIFY(!w->AltitudeLabel()->isVisibleTo(w));  // the captions keep their state
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    // An exact list, so a stray axis or time label would fail here.
    QCOMPARE(s.textList(), QStringList{QStringLiteral("NO DATA TO PLOT")});
    QCOMPARE(s.texts[0].at, QPoint(154, 213));
  }

  void aFlightIsDrawnInItsColours() {
    makeFlight(*w, 2, 400, 1000);  // axis 0 to 1000 by 100: 37.6 pixels an interval
    w->SmoothAltCheck()->setChecked(true);
    // Markers are red too and would upset the count of red pixels below.
    w->Prefs.ShowMarkers = false;
    const QImage img = renderCanvas(w);
    QCOMPARE(at(img, 5, 5), kWhite);
    QCOMPARE(at(img, 0, 0), kBlack);
    QCOMPARE(at(img, 600, 30), kGrey);  // inside the plot area
    // The outline stands one pixel outside the plot area: x 39 and 688, y 19 and 396.
    QCOMPARE(at(img, 39, 100), kBlack);
    QCOMPARE(at(img, 688, 100), kBlack);
    QCOMPARE(at(img, 300, 19), kBlack);
    QCOMPARE(at(img, 300, 396), kBlack);
    QCOMPARE(at(img, 40, 100), kGrey);
    QCOMPARE(at(img, 687, 100), kGrey);
    QCOMPARE(at(img, 600, 208), kGrid);  // the fifth grid line, 500 feet
    QCOMPARE(at(img, 36, 208), kBlack);  // its tick
    // Sample 66 at 496 feet: x 146; raw at y 209, smoothed (446.4 feet) at y 228.
    QCOMPARE(at(img, 146, 209), kBlue);
    // At 0.376 pixels a foot, 496 feet stand 186.5 pixels above the bottom line at 396, and 446.4
    // feet stand 167.8 above it.
    QCOMPARE(at(img, 146, 228), kMagenta);
    QCOMPARE(countPixels(img, QRect(40, 20, 648, 376), kRed), 0);  // no auxiliary series yet
    w->AuxCheck()->setChecked(true);
    QVERIFY(countPixels(renderCanvas(w), QRect(40, 20, 648, 376), kRed) > 300);
  }

  void captionsFollowTheSeries_data() {
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<int>("button");  // 0 velocity, 1 temperature, 2 voltage
    QTest::addColumn<bool>("fahrenheit");
    // Zero can stand for hidden because neither of the two series colours is zero.
    QTest::addColumn<QRgb>("altitudeColour");  // 0: hidden
    QTest::addColumn<QString>("auxText");      // empty: hidden
    QTest::newRow("raw only") << true << false << false << 0 << false << kBlue << QString();
    QTest::newRow("both") << true << true << false << 0 << false << kBlue << QString();
    // The caption turns magenta only when the smoothed series stands alone; with both shown it
    // stays blue.
    QTest::newRow("smoothed only") << false << true << false << 0 << false << kMagenta << QString();
    QTest::newRow("neither") << false << false << true << 0 << false << QRgb(0)
                             << QStringLiteral("Velocity (Feet/Second)");
    QTest::newRow("temperature F") << true << false << true << 1 << true << kBlue
                                   << QStringLiteral("Temperature (F)");
    QTest::newRow("temperature C") << true << false << true << 1 << false << kBlue
                                   << QStringLiteral("Temperature (C)");
    QTest::newRow("voltage") << true << false << true << 2 << false << kBlue
                             << QStringLiteral("Battery Voltage");
  }
  void captionsFollowTheSeries() {
    QFETCH(bool, raw);
    QFETCH(bool, smooth);
    QFETCH(bool, aux);
    QFETCH(int, button);
    QFETCH(bool, fahrenheit);
    QFETCH(QRgb, altitudeColour);
    QFETCH(QString, auxText);
    // The axis runs from 0 to 1000 by 100, so the 300-foot grid line falls at 396 - 3 x 37.6,
    // about y 283, and a label "500" exists to look for.
    makeFlight(*w, 2, 400, 1000);
    w->RawAltCheck()->setChecked(raw);
    w->SmoothAltCheck()->setChecked(smooth);
    w->AuxCheck()->setChecked(aux);
    // The order must match the codes of the button column.
    QRadioButton* buttons[] = {w->VelocityButton(), w->TemperatureButton(), w->VoltageButton()};
    buttons[button]->setChecked(true);
    w->Prefs.Farenheit = fahrenheit;
    // Painting comes first, because the captions are checked as the paint leaves them.
    const QImage img = renderCanvas(w);
    // isVisibleTo(w) tells whether the label would show if the window did, so the test works
    // without showing the window.
    QCOMPARE(w->AltitudeLabel()->isVisibleTo(w), altitudeColour != 0);
    if (altitudeColour)
      QCOMPARE(w->AltitudeLabel()->palette().color(QPalette::WindowText).rgb() & 0xffffff, altitudeColour);
    QCOMPARE(w->VelocityLabel()->isVisibleTo(w), !auxText.isEmpty());
    if (!auxText.isEmpty()) {
      QCOMPARE(w->VelocityLabel()->text(), auxText);
      QCOMPARE(w->VelocityLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }
    // Without an altitude series there is no altitude grid, and its labels follow the series shown.
    QCOMPARE(at(img, 600, 283) == kGrid, raw || smooth);
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    const RecordingSurface::Text* label = s.find(QStringLiteral("500"));
    QCOMPARE(label != nullptr, raw || smooth);
    // Unlike the caption, the scale takes the smoothed colour as soon as that series is shown,
    // even beside the raw one.
    if (label) QCOMPARE(label->colour.rgb() & 0xffffff, smooth ? kMagenta : kBlue);
  }

  void markersOnlyOnTwoOutputModelsAndWhenWanted_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("showMarkers");
    QTest::addColumn<bool>("altitudeShown");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("model 2") << 2 << true << true << true;
    QTest::newRow("model 3") << 3 << true << true << true;
    QTest::newRow("model 3, markers off") << 3 << false << true << false;
    QTest::newRow("model 1") << 1 << true << true << false;
    // A marker stands on the altitude curve, so with neither altitude series there is nothing to
    // attach it to.
    QTest::newRow("model 2, no altitude series") << 2 << true << false << false;
  }
  void markersOnlyOnTwoOutputModelsAndWhenWanted() {
    QFETCH(int, model);
    QFETCH(bool, showMarkers);
    QFETCH(bool, altitudeShown);
    QFETCH(bool, drawn);
    makeFlight(*w, model, 400, 1000);
    // The x positions come from 648 / 400 = 1.62 pixels a sample: 40 + 133 x 1.62 is about 255,
    // and 40 + 266 x 1.62 about 470.
    w->DrogueFired = 133;  // apogee: x 255, marker line from y 14 down
    w->MainFired = 266;    // 500 feet on the way down: x 470, line from y 198
    w->Prefs.ShowMarkers = showMarkers;
    // reset() has already switched the smoothed series off, so this alone decides whether an
    // altitude series is shown.
    w->RawAltCheck()->setChecked(altitudeShown);
    const QImage img = renderCanvas(w);
    // The auxiliary series is off, so red here can only be a marker. The probes also avoid the
    // curve: y 17 is above the plot area, and y 200 is above the curve's 208 at that sample.
    QCOMPARE(at(img, 255, 17) == kRed, drawn);
    QCOMPARE(at(img, 470, 200) == kRed, drawn);
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    QCOMPARE(s.find(QStringLiteral("D")) != nullptr, drawn);
    QCOMPARE(s.find(QStringLiteral("M")) != nullptr, drawn);
    if (drawn) {  // the drogue's letter below its line, the main's above
      // Both letters start 3 pixels to the left of their line, at 255 - 3 and 470 - 3.
      QCOMPARE(s.find(QStringLiteral("D"))->at, QPoint(252, 40));
      QCOMPARE(s.find(QStringLiteral("M"))->at, QPoint(467, 193));
    }
  }

  void firingIndexesOutsideTheDrawnSamplesGetNoMarker_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("not fired") << int(kNotFired);
    QTest::newRow("marker on sample 0") << -1;
    // The drawn samples are 0 to 997, so 998 lies within the recorded flight but is the first
    // index past the curve.
    QTest::newRow("within the cut-off samples") << 998;
    QTest::newRow("beyond the arrays") << 30000;
  }
  void firingIndexesOutsideTheDrawnSamplesGetNoMarker() {
    QFETCH(int, index);
    // Model 3 with markers switched on would draw both letters for a usable index, so their
    // absence is due to the index alone.
    makeFlight(*w, 3, 1000, 1000);
    w->PowerLoss = true;
    w->DrogueFired = index;
    w->MainFired = index;
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    QVERIFY(!s.find(QStringLiteral("D")));
    QVERIFY(!s.find(QStringLiteral("M")));
    // A power-loss flight of 1000 samples is drawn as 998: the curve ends at sample 997.
    QCOMPARE(s.polylines.size(), size_t(1));
    QCOMPARE(s.polylines[0].points.size(), 998);
    // The shortening applies to the drawing only; the window's own sample count must survive a
    // paint.
    QCOMPARE(w->NumSamps, 1000);
  }

  void timeLabels_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("last");
    // Twenty samples make a second, so 150 samples last 7.5 seconds and the last whole label is 7.
    QTest::newRow("150") << 150 << 1 << 7;
    QTest::newRow("199") << 199 << 1 << 9;
    QTest::newRow("200") << 200 << 2 << 10;  // counted in whole steps: the 10 is not lost
    // 1999 samples last 99.95 seconds; by tens, the last label that fits is 90.
    QTest::newRow("1999") << 1999 << 10 << 90;
    QTest::newRow("22999") << 22999 << 100 << 1100;
    // 23000 samples are 1150 seconds, and the last multiple of 100 within them is 1100.
    QTest::newRow("23000 keeps the last step") << 23000 << 100 << 1100;
    QTest::newRow("23001") << 23001 << 100 << 1100;
  }
  void timeLabels() {
    QFETCH(int, n);
    QFETCH(int, step);
    QFETCH(int, last);
    makeFlight(*w, 1, n, 1000);
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    QStringList want;
    // Builds the full expected row from 0, so a missing, extra or misplaced label shows up as a
    // difference between the lists.
    for (int t = 0; t <= last; t += step) want << QString::number(t);
    QCOMPARE(s.textsOnBaseline(626 - 214), want);
    // When the steps fit exactly, the last label is centred on the plot's right end.
    if (n == 200) {
      const RecordingSurface::Text* ten = s.find(QStringLiteral("10"));
      // The recorded x is the text's left edge; half its advance, measured with the same font and
      // surface, gives the centre. The plot's right end is 40 + 648 = 688.
      QVERIFY(qAbs(ten->at.x() + QFontMetricsF(ten->font, &s).horizontalAdvance(ten->text) / 2 - 688) <= 1);
    }
  }

  void altitudeAxis_data() {
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<QStringList>("labels");  // bottom to top; 0 shows no digit
    // Where minor ticks are drawn, the expected number is five to an interval plus one: 7
    // intervals give 36 and 6 give 31.
    QTest::addColumn<int>("minorTicks");
    QTest::newRow("0..1000: ten intervals, no minor ticks")
        << 0 << 1000 << false
        << QStringList{"100", "200", "300", "400", "500", "600", "700", "800", "900", "1,000"} << 0;
    QTest::newRow("0..1234 by 200 with minor ticks")
        << 0 << 1234 << false << QStringList{"200", "400", "600", "800", "1,000", "1,200", "1,400"} << 36;
    // With negatives off the axis starts at 0 although the flight dips to -250, leaving 6
    // intervals of 500.
    QTest::newRow("negatives hidden")
        << -250 << 3000 << false << QStringList{"500", "1,000", "1,500", "2,000", "2,500", "3,000"} << 31;
    QTest::newRow("negatives shown") << -250 << 3000 << true
                                     << QStringList{"-500",  "500",   "1,000", "1,500",
                                                    "2,000", "2,500", "3,000"}
                                     << 36;
    // An altitude has to lie below -3 before the axis extends under zero, so small dips around the
    // ground do not cost an interval.
    QTest::newRow("-3 is not below -3")
        << -3 << 3000 << true << QStringList{"500", "1,000", "1,500", "2,000", "2,500", "3,000"} << 31;
  }
  void altitudeAxis() {
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(bool, negatives);
    QFETCH(QStringList, labels);
    QFETCH(int, minorTicks);
    makeFlight(*w, 2, 400, highest);
    // The last of the 400 samples becomes the lowest point, which leaves the peak in the middle of
    // the flight alone.
    w->AltData[399] = lowest;
    w->Prefs.PlotNegAlts = negatives;
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    QStringList drawn;
    // Texts are collected in drawing order and the expected lists read upwards, so the scale has
    // to be labelled from the bottom up.
    for (const auto& t : s.texts)
      if (t.at.x() + 0 < 33 && t.at.y() > 20) drawn << t.text;  // labels end at x = 33
    QCOMPARE(drawn, labels);
    int minor = 0;
    // Adds 1 for each line that runs exactly from x 38 to 40. The ticks at the labelled grid lines
    // reach further left, to x 36, and are not counted.
    for (const auto& l : s.lines) minor += l.line.x1() == 38 && l.line.x2() == 40;
    // One tick more or less is accepted, for rounding at an end of the axis.
    QVERIFY2(qAbs(minor - minorTicks) <= 1, qPrintable(QString::number(minor)));
    // Every label ends at x = 33.
    for (const auto& t : s.texts)
      if (labels.contains(t.text)) {
        // Labels differ in width, so the check is on left edge plus advance, the right edge they
        // share.
        QFontMetricsF fm(t.font, &s);
        QVERIFY(qAbs(t.at.x() + fm.horizontalAdvance(t.text) - 33) <= 1);
      }
  }

  void auxiliaryAxis_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    // The voltage is flat at 8.4 (a single just below it): widened by 1 each way, by 0.2.
    QTest::newRow("flat voltage") << 2 << 1500 << "9.4"
                                  << "7.2";
    // A fast flight's velocity, above 1000, takes the grouped pattern.
    QTest::newRow("velocity") << 0 << 1500 << "1,500"
                              << "-1,500";
    // So does an axis that reaches 1000 itself: "1000.0" would overrun the pattern's places.
    QTest::newRow("velocity to 1000") << 0 << 950 << "1,000"
                                      << "-1,000";
    // Below 1000 the labels carry one decimal and no grouping comma.
    QTest::newRow("velocity below 1000") << 0 << 750 << "800.0"
                                         << "-800.0";
    // A flat 20 is widened by 1 each way, which gives the ends 19 and 21.
    QTest::newRow("flat temperature at 20 C") << 1 << 1500 << "21.0"
                                              << "19.0";
  }
  void auxiliaryAxis() {
    QFETCH(int, button);
    QFETCH(int, speed);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    makeFlight(*w, 2, 400, 5000);  // 37.6 feet a sample: 752 ft/s up
    // Replaces the fixture's velocities with equal climb and descent speeds, so the axis comes out
    // symmetrical about zero.
    for (int i = 0; i < 400; ++i) w->Velocity[i] = float(i < 200 ? speed : -speed);
    w->AuxCheck()->setChecked(true);
    QRadioButton* buttons[] = {w->VelocityButton(), w->TemperatureButton(), w->VoltageButton()};
    buttons[button]->setChecked(true);
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    std::vector<RecordingSurface::Text> right;  // labels start at x = W - 71, top down
    for (const auto& t : s.texts)
      if (t.at.x() == 768 - 71) right.push_back(t);
    // Five intervals are the least an axis has, which makes six labels. The check also keeps
    // front() and back() below off an empty vector.
    QVERIFY(right.size() >= 6);
    QCOMPARE(right.front().text, top);
    QCOMPARE(right.back().text, bottom);
    // A label's baseline is 3 pixels below its tick: the top tick is at y 20 and the bottom one at
    // 396.
    QCOMPARE(right.front().at.y(), 23);
    QCOMPARE(right.back().at.y(), 23 + 376);
    for (const auto& t : right) QCOMPARE(t.colour, QColor(255, 0, 0));
  }

  // A model 1 battery from 2.62 to 4.62 V is labelled 2.6 to 4.8 by 0.2: eleven intervals, so
  // that the labels and the curve share one scale and a 3.70 V line sits on the 3.7 label's
  // level, not on "3.6".
  void auxiliaryLabelsAndCurveShareTheirScale() {
    makeFlight(*w, 1, 400, 1000);
    // Voltages are stored in hundredths, so 370 is 3.70 V. Samples 100 to 299 form the flat
    // stretch that is measured below.
    for (int i = 0; i < 400; ++i) w->VoltData[i] = i < 100 ? 462 : i < 300 ? 370 : 262;
    w->AuxCheck()->setChecked(true);
    w->VoltageButton()->setChecked(true);
    const auto record = recordCanvas();
    const RecordingSurface& s = *record;
    QStringList labels;
    for (const auto& t : s.texts)
      if (t.at.x() == 768 - 71) labels << t.text;
    // Eleven intervals need twelve labels; a count one short would stretch the scale and move the
    // labels off the curve.
    QCOMPARE(labels, (QStringList{"4.8", "4.6", "4.4", "4.2", "4.0", "3.8", "3.6", "3.4", "3.2", "3.0", "2.8",
                                  "2.6"}));
    // Labels every 0.2 V; the 3.70 V stretch lies half way between the 3.8 and 3.6 ticks.
    const RecordingSurface::Text* t38 = s.find(QStringLiteral("3.8"));
    const RecordingSurface::Text* t36 = s.find(QStringLiteral("3.6"));
    QVERIFY(t38 && t36);
    const int mid = (t38->at.y() + t36->at.y()) / 2 - 3;  // a label's baseline stands 3 below its tick
    // Without this flag the test would pass even if no red curve had been drawn.
    bool found = false;
    for (const auto& p : s.polylines)
      if (p.colour == QColor(255, 0, 0) && p.points.size() > 150) {
        // Sample 200 is in the middle of the 3.70 V stretch. That voltage is 5.5 of 11 intervals
        // above 2.6, so the expected y is about 396 - 188 = 208.
        const int y = p.points[200].y();
        QVERIFY2(qAbs(y - mid) <= 1, qPrintable(QString("%1 against %2").arg(y).arg(mid)));
        found = true;
      }
    QVERIFY(found);
  }

  void oddFlightsAreDrawnWithoutFault_data() {
    QTest::addColumn<std::function<void(Window1*)>>("setup");
    // The typed parameter turns each lambda into the std::function the column holds before it is
    // streamed.
    auto row = [](const char* tag, std::function<void(Window1*)> f) { QTest::newRow(tag) << f; };
    row("no samples", [](Window1* w) { makeFlight(*w, 2, 0, 0); });
    row("one sample", [](Window1* w) { makeFlight(*w, 2, 1, 100); });
    row("two samples", [](Window1* w) { makeFlight(*w, 2, 2, 100); });
    // A power-loss flight is drawn two samples short, as 998 of 1000, so a single sample would
    // bring the count to -1.
    row("power loss with one sample", [](Window1* w) {
      makeFlight(*w, 3, 1, 0);
      w->ApogeeText()->setText(QStringLiteral("PWRLOSS"));
      w->PowerLoss = true;
    });
    row("never left the ground", [](Window1* w) {
      makeFlight(*w, 2, 500, 0);
      w->AuxCheck()->setChecked(true);
    });
    row("five feet", [](Window1* w) { makeFlight(*w, 2, 500, 5); });
    // At -4 the altitudes are just below the -3 limit, so this flat series does ask for an axis
    // under zero.
    row("negative and flat", [](Window1* w) {
      makeFlight(*w, 2, 500, 0);
      w->AltData.fill(-4);
      w->Prefs.PlotNegAlts = true;
    });
    row("every sample the arrays hold", [](Window1* w) {
      makeFlight(*w, 3, kSampleCapacity, 20000);
      w->AuxCheck()->setChecked(true);
    });
    // DrogueFired lies within the claimed 50000 samples but past the arrays, so a check against
    // NumSamps alone would not stop it.
    row("a count beyond the arrays", [](Window1* w) {
      makeFlight(*w, 3, kSampleCapacity, 20000);
      w->NumSamps = 50000;
      w->DrogueFired = 40000;
    });
    row("a negative count", [](Window1* w) {
      makeFlight(*w, 2, 10, 100);
      w->NumSamps = -5;
    });
    // The span between these two altitudes does not fit in 32 bits, and 1e30 is outside the range
    // of an int, where the conversion from float is undefined.
    row("extreme altitudes", [](Window1* w) {
      makeFlight(*w, 2, 100, 1000);
      w->AltData[10] = std::numeric_limits<qint32>::max();
      w->AltData[20] = std::numeric_limits<qint32>::min();
      w->SmoothAlt[30] = 1e30f;
      w->Prefs.PlotNegAlts = true;
      w->DrogueFired = 20;
    });
    // NaN makes every ordering comparison false, and a span with an infinite end gets step 0 from
    // LooseLabel, so neither gives a usable scale.
    row("velocity not finite", [](Window1* w) {
      makeFlight(*w, 2, 100, 1000);
      w->Velocity[5] = std::numeric_limits<float>::infinity();
      w->Velocity[6] = std::numeric_limits<float>::quiet_NaN();
      w->AuxCheck()->setChecked(true);
    });
    row("extreme temperatures and voltages", [](Window1* w) {
      makeFlight(*w, 1, 100, 1000);
      w->TempData.fill(std::numeric_limits<qint32>::min());
      w->VoltData.fill(std::numeric_limits<qint32>::max());
      w->AuxCheck()->setChecked(true);
      w->VoltageButton()->setChecked(true);
    });
  }
  void oddFlightsAreDrawnWithoutFault() {
    QFETCH(std::function<void(Window1*)>, setup);
    setup(w);
    const QImage img = renderCanvas(w);
    // White in this corner shows that the flight picture was painted; the no-data picture is grey
    // here.
    QCOMPARE(at(img, 5, 5), kWhite);
    QCOMPARE(at(img, 39, 200), kBlack);  // the outline
    // Cyan is the fill laid down before painting, so a single pixel of it would mean that the
    // paint stopped early or left a gap.
    QCOMPARE(countPixels(img, img.rect(), 0x00ffff), 0);
  }

  void seriesControlsRepaintAndAuxEnablesTheButtons() {
    makeFlight(*w, 2, 400, 1000);
    w->show();
    // A hidden widget gets no paint events, so counting has to wait until the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    PaintCounter counter;
    w->Canvas1()->installEventFilter(&counter);
    // The first processEvents() delivers paints still pending from earlier steps, and only then is
    // the counter cleared. The second delivers the repaint that the action has merely scheduled.
    auto paintsAfter = [&](const std::function<void()>& action) {
      QCoreApplication::processEvents();
      counter.paints = 0;
      action();
      QCoreApplication::processEvents();
      return counter.paints;
    };
    QVERIFY(paintsAfter([&] { w->RawAltCheck()->click(); }) > 0);
    QVERIFY(paintsAfter([&] { w->SmoothAltCheck()->click(); }) > 0);
    // reset() left this box unchecked, so the click turns the auxiliary series on and should
    // enable the three buttons.
    QVERIFY(paintsAfter([&] { w->AuxCheck()->click(); }) > 0);
    for (QRadioButton* b : {w->VelocityButton(), w->TemperatureButton(), w->VoltageButton()})
      QVERIFY(b->isEnabled());
    // Velocity is selected at the start, so beginning with temperature makes each of the three
    // clicks a real change of selection.
    QVERIFY(paintsAfter([&] { w->TemperatureButton()->click(); }) > 0);
    QVERIFY(paintsAfter([&] { w->VoltageButton()->click(); }) > 0);
    QVERIFY(paintsAfter([&] { w->VelocityButton()->click(); }) > 0);
    // Picks a button other than the default, so that a selection falling back to velocity would be
    // noticed at the end.
    w->TemperatureButton()->click();
    w->AuxCheck()->click();
    for (QRadioButton* b : {w->VelocityButton(), w->TemperatureButton(), w->VoltageButton()})
      QVERIFY(!b->isEnabled());
    w->AuxCheck()->click();  // enabling again keeps the selection
    QVERIFY(w->TemperatureButton()->isChecked());
    // The counter is a local object and the canvas outlives this function, so the filter is taken
    // off first.
    w->Canvas1()->removeEventFilter(&counter);
  }

  // The window offers the same functions as members; one known answer from each shows that they
  // agree with the NiceNumbers results.
  void niceNumbersAreOnTheWindowToo() {
    const auto r = w->LooseLabel(0, 1234);
    QCOMPARE(r[1], 1400.0);
    QCOMPARE(w->nicenum(6, true), 5.0);
    QCOMPARE(w->exp10(-2.5), (1.0 / 10) / 10);
    QCOMPARE(std::floor(w->log10(1000)), 2.0);
  }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(PlotTest)
#include "plot_test.moc"
