// The printed flight report and the plot on it, drawn on the reference page (720 x 540 units at
// 72 dots per inch, so one unit is one point) unless a case says otherwise.
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <limits>
#include <memory>

#include "app/render/Images.h"
#include "plot/render/FlightReport.h"
#include "support/FlightFixtures.h"
#include "support/RecordingSurface.h"

namespace {

// The defaults give a report with only the raw altitude series chosen. The title tests find the
// page heading by the fixed file name, and the fixed comment is replaced where a test needs a long
// one.
ReportInputs inputs(bool raw = true, bool smooth = false, bool aux = false,
                    AuxSeries series = AuxSeries::Velocity) {
  ReportInputs in;
  in.fileName = QStringLiteral("Flight 7.zv2");
  in.comment = QStringLiteral("Calm day.");
  in.choices.rawAlt = raw;
  in.choices.smoothAlt = smooth;
  in.choices.aux = aux;
  in.choices.auxSeries = series;
  return in;
}

// The page is always 10 x 7.5 inches, whatever the resolution: 300 dpi gives a surface of 3000 x
// 2250, so the page scale factors stay 1 and only the dots per point change. Positions in the
// tests are therefore reference units only at the default 72 dpi. The painter ends when the
// function returns, while the surface lives on in the returned pointer.
std::unique_ptr<RecordingSurface> record(const FlightRecord& f, const ReportInputs& in, int dpi = 72) {
  const int W = 720 * dpi / 72, H = 540 * dpi / 72;
  auto s = std::make_unique<RecordingSurface>(W, H, dpi);
  QPainter g(s.get());
  drawFlightReport(g, PageMetrics::of(W, H, dpi), f, in);
  return s;
}

// The metrics are taken for the recording surface, not the screen, so the width is in the same
// dots as the recorded positions and can be added to them.
double width(const RecordingSurface& s, const RecordingSurface::Text& t) {
  return QFontMetricsF(t.font, &s).horizontalAdvance(t.text);
}

// The statistics values, top to bottom, as drawn from the statistics edge.
QStringList statistics(const RecordingSurface& s) {
  QStringList v;
  // The values are left-aligned, so they share x = 79 exactly; the captions are right-aligned up
  // to that edge and start further left. Nothing is sorted: the order is the order of drawing, and
  // an expected list has to follow it.
  for (const auto& t : s.texts)
    if (t.at.x() == 79) v << t.text;
  return v;
}

// The altitude labels of the printed plot: right-aligned to x = 20 + 33.
QStringList altitudeLabels(const RecordingSurface& s) {
  // The y limits leave out the title on baseline 15 and the headings on 428. Right-aligned labels
  // start at different x, so the end of each is tested, with one unit allowed for rounding. The
  // labels come out in drawing order, lowest altitude first, which is why callers read the axis
  // top with last().
  QStringList v;
  for (const auto& t : s.texts)
    if (t.at.y() > 20 && t.at.y() < 420 && qAbs(t.at.x() + width(s, t) - 53) <= 1) v << t.text;
  return v;
}

}  // namespace

// One flight record is shared by the tests. QtTest runs init() before every test function and
// every data row, so a test may change the record freely before drawing it.
class ReportTest : public QObject {
  Q_OBJECT
  FlightRecord f;

 private slots:
  void init() {
    // Starting from a default record keeps a field set by an earlier case, such as PowerLoss or
    // DrogueFired, out of the next one. The flight then has 400 samples and a 1000 foot apogee,
    // the numbers that the expected values below rest on.
    f = FlightRecord();
    makeFlight(f, 2, 400, 1000);
  }

  void statisticsFollowTheModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("currents");
    // Model 1 shows N/A for the fourth and fifth statistics, where the other models show 500'AGL
    // and 1 SEC.
    QTest::newRow("model 1") << 1 << QStringList{"1000'AGL", "1234'MSL", "400", "N/A", "N/A", "7"} << "Wisp"
                             << false;
    QTest::newRow("model 2") << 2 << QStringList{"1000'AGL", "1234'MSL", "400", "500'AGL", "1 SEC", "7"}
                             << "TR300" << false;
    QTest::newRow("model 3") << 3 << QStringList{"1000'AGL", "1234'MSL", "400", "500'AGL", "1 SEC", "7"}
                             << "TRQX" << true;
    // A model number without a name still gets the full statistics; just the name is left blank,
    // and no firing currents are shown.
    QTest::newRow("unknown model") << 9 << QStringList{"1000'AGL", "1234'MSL", "400", "500'AGL", "1 SEC", "7"}
                                   << "" << false;
  }
  void statisticsFollowTheModel() {
    QFETCH(int, model);
    QFETCH(QStringList, values);
    QFETCH(QString, name);
    QFETCH(bool, currents);
    f.DeviceID = model;
    const auto s = record(f, inputs());
    QCOMPARE(statistics(*s), values);
    // On a 720 x 540 page at 72 dpi the statistics edge is x = 79, the apogee row at y = 445.
    QCOMPARE(s->find(values[0])->at, QPoint(79, 445));
    const RecordingSurface::Text* caption = s->find(QStringLiteral("Apogee Alt.:"));
    QVERIFY(caption);
    // The caption is looked up without a trailing space but measured with one: caption and space
    // together end at the statistics edge, which leaves a gap of one space before the value.
    QFontMetricsF fm(caption->font, s.get());
    QVERIFY(qAbs(caption->at.x() + fm.horizontalAdvance(QStringLiteral("Apogee Alt.: ")) - 79) <= 1);
    QCOMPARE(s->find(values[0])->font.family(), QFont(QStringLiteral("Courier")).family());
    // The filter keeps strings of at least one character. For the unknown model the name is empty
    // and no text is recorded for it, so the expected row shrinks to "Model:", "Serial #:" and
    // "4321".
    QCOMPARE(s->textsOnBaseline(527),
             (QStringList{"Model:", name, "Serial #:", "4321"}).filter(QRegularExpression(".")));
    // Firing currents on the flight number row: a missing reading shows "--".
    const QStringList flightRow = s->textsOnBaseline(525);
    QCOMPARE(flightRow.contains(QStringLiteral("PID: ")), currents);
    if (currents) QCOMPARE(flightRow, (QStringList{"FlightNum:", "7", "PID: ", "--", "PIM: ", "12A"}));
  }

  // Power loss replaces the apogee with PWRLOSS and leaves the last two samples out of the count,
  // 400 - 2 = 398. The list has five values instead of six because flight number 0 comes out
  // blank.
  void aPowerLossFlightShowsItAndTheSamplesDrawn() {
    f.FlightNumber = 0;
    f.PowerLoss = true;
    const auto s = record(f, inputs());
    // The flight number 0 has no significant digit.
    QCOMPARE(statistics(*s), (QStringList{"PWRLOSS", "1234'MSL", "398", "500'AGL", "1 SEC"}));
    // The cut applies to the drawing alone; the flight keeps its full count.
    QCOMPARE(f.NumSamps, 400);
  }

  void titleHeadingsAndComment() {
    ReportInputs in = inputs();
    // The text is repeated so that it overflows the box whatever the exact widths of the installed
    // font.
    in.comment =
        QStringLiteral(
            "A long comment that the box cannot hold on one line, so the text is wrapped to the box's width; "
            "and it goes on, and on, and on, and on, and on, and on, and on, and on, and on, and on, and on, "
            "line after line, and on, and on, and on, and on, and on, and on, and on, and on, and on, and "
            "on, "
            "and on, and on, until it runs past the box, which does not clip it: and on, and on, and on, and "
            "on. ")
            .repeated(3);
    const auto s = record(f, in);
    const RecordingSurface::Text* title = s->find(in.fileName);
    QVERIFY(title && title->font.bold());
    QCOMPARE(title->at.y(), 15);
    // Centred text has its middle at half the page width, 720 / 2 = 360.
    QVERIFY(qAbs(title->at.x() + width(*s, *title) / 2 - 360) <= 1);
    const RecordingSurface::Text* stats = s->find(QStringLiteral("Statistics:"));
    QVERIFY(stats->font.underline());
    QVERIFY(qAbs(stats->at.x() + width(*s, *stats) - 79) <= 1);
    QCOMPARE(s->find(QStringLiteral("Displayed"))->at, QPoint(155, 428));
    QCOMPARE(s->find(QStringLiteral("Comments"))->at, QPoint(287, 428));
    // The comment starts at (291, 446), wraps to 403 units and runs on below the box (bottom 508).
    std::vector<RecordingSurface::Text> lines;
    for (const auto& t : s->texts)
      if (t.at.x() == 291) lines.push_back(t);
    // This check also guards front() and back() below, which need a line to exist.
    QVERIFY(lines.size() >= 5);
    QCOMPARE(lines.front().at.y(), 446);
    for (const auto& l : lines) QVERIFY(width(*s, l) <= 403);
    // A baseline below 508 shows that the overflow is drawn and not cut off.
    QVERIFY(lines.back().at.y() > 508);
  }

  void legendPicturesShowTheSeries_data() {
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("smooth");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<int>("series");
    // The first three letters are the raw, smoothed and auxiliary check boxes, the last three the
    // velocity, temperature and voltage buttons. "UCCOSO" is thus smoothed and auxiliary ticked,
    // with temperature selected.
    QTest::addColumn<QString>("pictures");  // C checked, U unchecked, S selected, O not selected
    QTest::newRow("raw") << true << false << false << 0 << "CUUOOO";
    // Series 1 is chosen here, yet its button stays clear because the auxiliary series is off.
    QTest::newRow("aux off keeps the buttons clear") << true << true << false << 1 << "CCUOOO";
    QTest::newRow("velocity") << false << false << true << 0 << "UUCSOO";
    QTest::newRow("temperature") << false << true << true << 1 << "UCCOSO";
    QTest::newRow("voltage") << true << false << true << 2 << "CUCOOS";
  }
  void legendPicturesShowTheSeries() {
    QFETCH(bool, raw);
    QFETCH(bool, smooth);
    QFETCH(bool, aux);
    QFETCH(int, series);
    QFETCH(QString, pictures);
    const auto s = record(f, inputs(raw, smooth, aux, AuxSeries(series)));
    // The count is checked first, since a failed QCOMPARE leaves the test before the loop can
    // index a missing picture.
    QCOMPARE(s->images.size(), size_t(6));
    const QPoint at[] = {{155, 434}, {155, 450}, {155, 465}, {177, 467}, {177, 482}, {177, 498}};
    for (int i = 0; i < 6; ++i) {
      const auto& img = s->images[size_t(i)];
      const QChar kind = pictures[i];
      QCOMPARE(img.target.topLeft(), at[i]);
      QCOMPARE(img.target.size(), i < 3 ? QSize(15, 15) : QSize(14, 14));
      QCOMPARE(img.source, i < 3 ? QRect(0, 0, 15, 15) : QRect(0, 0, 14, 14));
      const QImage want = kind == 'C'   ? Checked()
                          : kind == 'U' ? UnChecked()
                          : kind == 'S' ? ButtonSelected()
                                        : ButtonUnSelected();
      // QImage equality depends on the pixel format too, so both sides are brought to one format
      // before they are compared.
      QCOMPARE(img.image.convertToFormat(QImage::Format_ARGB32), want.convertToFormat(QImage::Format_ARGB32));
    }
    // The legend texts in their series' colours.
    QCOMPARE(s->find(QStringLiteral("Raw Altitude"))->colour, QColor(0, 0, 255));
    QCOMPARE(s->find(QStringLiteral("Smoothed Alt"))->colour, QColor(255, 0, 255));
    QCOMPARE(s->find(QStringLiteral("Voltage"))->colour, QColor(255, 0, 0));
  }

  void missingPicturesHaveStandIns() {
    QTemporaryDir empty;
    // Pictures may already have been loaded by an earlier case, so changing the folder is not
    // enough: they must be forgotten as well before the report is drawn.
    setResourcesFolder(empty.path());
    forgetLoadedImages();
    const auto s = record(f, inputs(true, false, true));
    QVERIFY(s->images.empty());
    // Counts the lines with both ends inside the box. The result 0 for the clear box shows that
    // its outline is not recorded as lines, so the 2 in the ticked box are the strokes of the
    // cross alone.
    auto linesIn = [&](const QRect& box) {
      int n = 0;
      for (const auto& l : s->lines) n += box.contains(l.line.p1()) && box.contains(l.line.p2());
      return n;
    };
    QCOMPARE(linesIn(QRect(155, 434, 15, 15)), 2);  // the ticked box has its cross
    QCOMPARE(linesIn(QRect(155, 450, 15, 15)), 0);  // the clear one none
    // The folder and the loaded pictures outlive this test, so both are reset for the cases that
    // follow.
    setResourcesFolder(QString());
    forgetLoadedImages();
  }

  void axisCaptionsStandOnTheTitleBaseline_data() {
    QTest::addColumn<bool>("altitude");
    QTest::addColumn<int>("series");  // -1: no auxiliary series
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<QString>("caption");
    QTest::newRow("velocity") << true << 0 << false << "Velocity (Feet/Sec)";
    QTest::newRow("temperature in F") << true << 1 << true << "Temperature (F)";
    QTest::newRow("temperature in C") << false << 1 << false << "Temperature (C)";
    QTest::newRow("voltage") << true << 2 << false << "Battery Voltage";
    QTest::newRow("none") << false << -1 << false << "";
  }
  void axisCaptionsStandOnTheTitleBaseline() {
    QFETCH(bool, altitude);
    QFETCH(int, series);
    QFETCH(bool, fahrenheit);
    QFETCH(QString, caption);
    // The row without an auxiliary series passes -1, which is no enum value; qMax turns it into 0,
    // and the series is switched off anyway.
    ReportInputs in = inputs(altitude, false, series >= 0, AuxSeries(qMax(0, series)));
    in.choices.fahrenheit = fahrenheit;
    f.GotData = false;  // drawn with the report, with or without a flight
    const auto s = record(f, in);
    // The expected row reads from left to right: altitude caption at the left edge, file name in
    // the centre, auxiliary caption at the right.
    QStringList want{in.fileName};
    if (altitude) want.prepend(QStringLiteral("Altitude (Feet)"));
    if (!caption.isEmpty()) want << caption;
    QCOMPARE(s->textsOnBaseline(15), want);
    if (altitude) QCOMPARE(s->find(QStringLiteral("Altitude (Feet)"))->at.x(), 20);
    if (!caption.isEmpty()) {  // ends exactly at the frame's right edge, x = 700
      const RecordingSurface::Text* t = s->find(caption);
      QVERIFY(qAbs(t->at.x() + width(*s, *t) - 700) <= 1);
      QVERIFY(!t->font.bold());
    }
    QVERIFY(s->polylines.empty());  // no plot without a flight
  }

  void thePageInColours() {
    QImage page(720, 540, QImage::Format_RGB32);
    // QImage stores its resolution in dots per metre: 72 / 0.0254 is cut to 2834, which Qt rounds
    // back to 72 dpi. Without it, fonts sized in points would follow the image's default
    // resolution.
    page.setDotsPerMeterX(int(72 / 0.0254));
    page.setDotsPerMeterY(int(72 / 0.0254));
    ReportInputs in = inputs(true, false, true);
    {
      // The inner block ends the painter before the pixels are read.
      QPainter g(&page);
      drawFlightReport(g, PageMetrics::of(720, 540, 72), f, in);
    }
    // The mask drops the alpha byte, so a pixel can be compared with a plain 0xRRGGBB number.
    auto at = [&](int x, int y) { return page.pixel(x, y) & 0xffffff; };
    QCOMPARE(at(0, 0), 0x000000u);      // the page's outline
    QCOMPARE(at(5, 500), 0xe6e6e6u);    // the page, 230
    QCOMPARE(at(600, 500), 0xffffffu);  // the comments box
    QCOMPARE(at(287, 480), 0x000000u);  // its left edge
    QCOMPARE(at(558, 520), 0xffffffu);  // the model box
    QCOMPARE(at(25, 30), 0xf5f5f5u);    // the plot frame, 245
    QCOMPARE(at(20, 30), 0x000000u);    // its outline
    QCOMPARE(at(600, 50), 0xdcdcdcu);   // the plot area, 220
    QCOMPARE(at(60, 200), 0x000000u);   // its outline, on its own edge
    // These are lower bounds, not exact counts, because the number of coloured pixels depends on
    // how the curves are rasterised.
    QVERIFY(countPixels(page, QRect(60, 40, 600, 340), qRgb(0, 0, 255)) > 300);
    QVERIFY(countPixels(page, QRect(60, 40, 600, 340), qRgb(255, 0, 0)) > 100);
  }

  void theAltitudeAxisReachesTheApogee_data() {
    QTest::addColumn<int>("apogee");
    QTest::addColumn<bool>("powerLoss");
    QTest::addColumn<QString>("top");
    // The axis covers the larger of the highest sample, about 1000, and the recorded apogee: 1500
    // needs a top label of 1,600. After a power loss the recorded apogee is ignored, and an apogee
    // of 900 does not lower the axis below the samples.
    QTest::newRow("apogee above the samples") << 1500 << false << "1,600";
    QTest::newRow("power loss: the samples alone") << 1500 << true << "1,000";
    QTest::newRow("apogee below the samples") << 900 << false << "1,000";
  }
  void theAltitudeAxisReachesTheApogee() {
    QFETCH(int, apogee);
    QFETCH(bool, powerLoss);
    QFETCH(QString, top);
    f.Apogee = apogee;
    f.PowerLoss = powerLoss;
    const auto s = record(f, inputs());
    QCOMPARE(altitudeLabels(*s).last(), top);
  }

  // The printed auxiliary axis counts its intervals as the screen's does: 2.6 to 4.8 V by 0.2
  // is eleven of them, its lowest label 2.6.
  void thePrintedAuxiliaryAxisIsAWholeNumberOfIntervals() {
    makeFlight(f, 1, 400, 1000);
    // The samples are hundredths of a volt, 4.62 V and then 2.62 V. In floating point (4.8 - 2.6)
    // / 0.2 can come out just under 11, and plain truncation would then lose an interval. Eleven
    // intervals need twelve labels.
    for (int i = 0; i < 400; ++i) f.VoltData[i] = i < 200 ? 462 : 262;
    const auto s = record(f, inputs(true, false, true, AuxSeries::Voltage));
    QStringList labels;
    // The x limit leaves out the red legend text on the left. These labels are drawn from the top
    // down, so the first is the highest, the reverse of the altitude axis.
    for (const auto& t : s->texts)
      if (t.colour == QColor(255, 0, 0) && t.at.x() > 650) labels << t.text;
    QCOMPARE(labels.size(), 12);
    QCOMPARE(labels.first(), QStringLiteral("4.8"));
    QCOMPARE(labels.last(), QStringLiteral("2.6"));
  }

  void withoutAltitudeSeriesTheAxisStaysInBlack() {
    const auto s = record(f, inputs(false, false, true));
    const QStringList labels = altitudeLabels(*s);
    QCOMPARE(labels.last(), QStringLiteral("1,000"));
    QCOMPARE(s->find(QStringLiteral("500"))->colour, QColor(Qt::black));
    QVERIFY(!s->find(QStringLiteral("Altitude (Feet)")));
    QVERIFY(!s->find(QStringLiteral("D")));
    QCOMPARE(s->polylines.size(), size_t(1));  // the auxiliary curve only
    // With both altitude series on, the labels take the smoothed series' magenta, not the raw
    // series' blue.
    const auto both = record(f, inputs(true, true));
    QCOMPARE(both->find(QStringLiteral("500"))->colour, QColor(255, 0, 255));
  }

  void markersAreAlwaysPrintedOnTwoOutputModels_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("drogue");
    QTest::addColumn<bool>("powerLoss");
    QTest::addColumn<bool>("marked");
    QTest::newRow("model 2") << 2 << 133 << false << true;
    QTest::newRow("model 3") << 3 << 133 << false << true;
    QTest::newRow("model 1") << 1 << 133 << false << false;
    // The fired value is a sample index. With power loss 398 of the 400 samples are drawn, indices
    // 0 to 397, so a firing at 398 has no place on the curve and one at 397 is the last to be
    // marked.
    QTest::newRow("within the cut-off samples") << 3 << 398 << true << false;
    QTest::newRow("last drawn sample") << 3 << 397 << true << true;
  }
  void markersAreAlwaysPrintedOnTwoOutputModels() {
    QFETCH(int, model);
    QFETCH(int, drogue);
    QFETCH(bool, powerLoss);
    QFETCH(bool, marked);
    f.DeviceID = model;
    f.DrogueFired = drogue;
    f.MainFired = kNotFired;
    f.PowerLoss = powerLoss;
    const auto s = record(f, inputs());
    const RecordingSurface::Text* d = s->find(QStringLiteral("D"));
    QCOMPARE(d != nullptr, marked);
    if (d) {
      QCOMPARE(d->colour, QColor(255, 0, 0));
      QCOMPARE(d->font.family(), QFont(QStringLiteral("Arial")).family());
    }
    // MainFired is kNotFired in all rows, so no main marker may appear even where the drogue's
    // does.
    QVERIFY(!s->find(QStringLiteral("M")));
  }

  void linesGrowWithTheResolution_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qreal>("pen");
    // The pen grows more slowly than the resolution: 2 dots at 150 dpi are 0.96 point, 3 at 300
    // dpi are 0.72 and 5 at 600 dpi are 0.6.
    QTest::newRow("72") << 72 << 1.0;
    QTest::newRow("150") << 150 << 2.0;
    QTest::newRow("300") << 300 << 3.0;
    QTest::newRow("600") << 600 << 5.0;
  }
  void linesGrowWithTheResolution() {
    QFETCH(int, dpi);
    QFETCH(qreal, pen);
    const auto s = record(f, inputs(), dpi);
    QVERIFY(!s->polylines.empty());
    for (const auto& run : s->polylines) QCOMPARE(run.width, pen);
    // The text keeps its size in points.
    const RecordingSurface::Text* title = s->find(QStringLiteral("Flight 7.zv2"));
    QCOMPARE(title->font.pointSizeF(), 12.0);
  }

  void wideLinesAreDrawnInShortRuns() {
    // A jagged series with a wide pen: one polyline of it takes minutes to fill on a raster.
    makeFlight(f, 3, 2000, 1000);
    // The velocity swings from one extreme to the other at every sample, so each segment crosses
    // the full height of the curve's range.
    for (int i = 0; i < 2000; ++i) f.Velocity[i] = (i & 1) ? 1000.0f : -1000.0f;
    // At 150 dpi the pen is 2 dots wide, which brings in the short runs; at 72 dpi, with a pen of
    // 1, a whole curve is a single polyline.
    const auto s = record(f, inputs(false, false, true), 150);
    QVERIFY(s->polylines.size() > 1);
    QPolygon joined;
    for (const auto& run : s->polylines) {
      QVERIFY(run.points.size() <= 32);
      QCOMPARE(run.width, 2.0);
      if (!joined.isEmpty())
        QCOMPARE(run.points.first(), joined.last());  // each run starts where the last ended
      // Neighbouring runs share their joining point, so the first point of each later run is
      // skipped. The total then equals the 2000 samples exactly, and a lost or doubled point would
      // show.
      joined << (joined.isEmpty() ? QList<QPoint>(run.points) : run.points.mid(1));
    }
    QCOMPARE(joined.size(), 2000);
  }

  void timeAxisStep_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("minorTicks");
    QTest::newRow("199 samples: every second")
        << 199 << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"} << 50;
    // A single sample more doubles the label step and halves the minor ticks from 50 to 25, so the
    // two rows pin the exact switching point.
    QTest::newRow("200 samples: every 2 seconds") << 200 << QStringList{"0", "2", "4", "6", "8", "10"} << 25;
  }
  void timeAxisStep() {
    QFETCH(int, n);
    QFETCH(QStringList, labels);
    QFETCH(int, minorTicks);
    makeFlight(f, 2, n, 1000);
    const auto s = record(f, inputs());
    QCOMPARE(s->textsOnBaseline(20 + 380 - 4), labels);
    int minor = 0;  // from just above the plot area's bottom edge (y 380) to 2 below it
    // Minor ticks are recognised by their exact ends, 379 to 382; lines with other ends are not
    // counted. Each comparison adds 0 or 1.
    for (const auto& l : s->lines) minor += l.line.y1() == 379 && l.line.y2() == 382;
    QCOMPARE(minor, minorTicks);
  }

  void aFlatAuxiliarySeriesIsWidened() {
    // A constant series has a range of zero height, which gives the axis nothing to scale by. The
    // range is widened by one degree each way, so 20.0 is drawn between 19.0 and 21.0.
    const auto s = record(f, inputs(true, false, true, AuxSeries::Temperature));  // 20.0 C throughout
    QStringList right;
    for (const auto& t : s->texts)
      if (t.at.x() == 700 - 31) right << t.text;
    QCOMPARE(right.first(), QStringLiteral("21.0"));
    QCOMPARE(right.last(), QStringLiteral("19.0"));
  }

  void oddFlightsPrintWithoutFault_data() {
    QTest::addColumn<std::function<void(FlightRecord&)>>("setup");
    // QtTest checks the type of each value against its column, so a bare lambda would not fit. The
    // parameter turns it into the std::function that the column declares.
    auto row = [](const char* tag, std::function<void(FlightRecord&)> fn) { QTest::newRow(tag) << fn; };
    row("no samples", [](FlightRecord& f) { makeFlight(f, 2, 0, 0); });
    row("two samples", [](FlightRecord& f) { makeFlight(f, 2, 2, 3); });
    row("never left the ground", [](FlightRecord& f) { makeFlight(f, 2, 300, 0); });
    row("every sample the arrays hold", [](FlightRecord& f) { makeFlight(f, 3, kSampleCapacity, 30000); });
    row("a count beyond the arrays", [](FlightRecord& f) {
      makeFlight(f, 3, 100, 300);
      // The count claims far more samples than were made or than the arrays hold, so the drawing
      // has to limit it before it indexes them.
      f.NumSamps = std::numeric_limits<qint32>::max();
      f.MainFired = 200000;
    });
    row("extreme values", [](FlightRecord& f) {
      makeFlight(f, 3, 100, 300);
      // The apogee and the sample below are the two ends of the 32-bit range; their difference,
      // 4294967295, does not fit in a qint32.
      f.Apogee = std::numeric_limits<qint32>::max();
      f.AltData[3] = std::numeric_limits<qint32>::min();
      // Comparisons with NaN are false, so a search for the smallest and largest velocity finds
      // neither.
      f.Velocity.fill(std::numeric_limits<float>::quiet_NaN());
    });
  }
  void oddFlightsPrintWithoutFault() {
    QFETCH(std::function<void(FlightRecord&)>, setup);
    setup(f);
    // All three curves are on, so the odd values reach both altitude series and the auxiliary one.
    // The test is mainly that drawing finishes; the checks below only confirm that the page was
    // drawn.
    const auto s = record(f, inputs(true, true, true));
    QVERIFY(s->find(QStringLiteral("Statistics:")));
    QVERIFY(!s->rects.empty());
  }
};

QTEST_MAIN(ReportTest)
#include "report_test.moc"
