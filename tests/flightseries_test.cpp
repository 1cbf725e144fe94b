// The power-loss cut and the derived series, against hand-computed flights.
#include "link/logic/FlightSeries.h"

#include <QtTest>
#include <functional>

namespace {

// A flight of n samples whose altitudes come from f; battery values all 100.
FlightRecord flight(int n, const std::function<qint32(int)>& f, int model = 2) {
  FlightRecord r;
  r.DeviceID = model;
  r.NumSamps = n;
  for (int i = 0; i < n; ++i) {
    r.AltData[i] = f(i);
    r.VoltData[i] = 100;
  }
  return r;
}

}  // namespace

class FlightSeriesTest : public QObject {
  Q_OBJECT

 private slots:
  void powerLossCut_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("markerAt");  // -1: none
    QTest::addColumn<int>("markerVolts");
    QTest::addColumn<bool>("powerLoss");
    QTest::addColumn<int>("expected");
    QTest::newRow("marker kept as last sample") << 2 << 500 << 120 << 255 << true << 121;
    QTest::newRow("marker on first sample") << 2 << 500 << 0 << 255 << true << 1;
    QTest::newRow("no power loss: never cut") << 2 << 500 << 120 << 255 << false << 500;
    QTest::newRow("model 1 marker is 445") << 1 << 500 << 120 << 445 << true << 121;
    QTest::newRow("model 1: 255 is no marker") << 1 << 500 << 120 << 255 << true << 500;
    QTest::newRow("model 2: 445 is no marker") << 2 << 500 << 120 << 445 << true << 500;
    QTest::newRow("model 3: 445 is no marker") << 3 << 500 << 120 << 445 << true << 500;
    QTest::newRow("unknown model scans for 255") << 7 << 500 << 120 << 255 << true << 121;
    QTest::newRow("model 2 last sample in reach") << 2 << 9000 << 7999 << 255 << true << 8000;
    // A marker past the limit is not looked for: the flight ends at the limit.
    QTest::newRow("model 2 marker out of reach") << 2 << 9000 << 8000 << 255 << true << 8000;
    QTest::newRow("model 3 last sample in reach") << 3 << 20000 << 15999 << 255 << true << 16000;
    QTest::newRow("model 3 marker out of reach") << 3 << 20000 << 16000 << 255 << true << 16000;
    QTest::newRow("model 1 no marker, longer than the limit") << 1 << 23001 << -1 << 445 << true << 8000;
    QTest::newRow("model 3 no marker, longer than the limit") << 3 << 16001 << -1 << 255 << true << 16000;
    QTest::newRow("no marker, exactly the limit") << 2 << 8000 << -1 << 255 << true << 8000;
    QTest::newRow("longer than the limit, not power loss") << 2 << 9000 << -1 << 255 << false << 9000;
    // Samples past the count are left over from an earlier flight: never raise the count.
    QTest::newRow("marker past the count") << 2 << 100 << 200 << 255 << true << 100;
    QTest::newRow("no marker keeps a short count") << 3 << 300 << -1 << 255 << true << 300;
    QTest::newRow("empty flight") << 2 << 0 << 0 << 255 << true << 0;
  }
  void powerLossCut() {
    QFETCH(int, model);
    QFETCH(int, count);
    QFETCH(int, markerAt);
    QFETCH(int, markerVolts);
    QFETCH(bool, powerLoss);
    QFETCH(int, expected);
    FlightRecord r = flight(
        count, [](int i) { return 100 + i; }, model);
    if (markerAt >= 0) {
      r.AltData[markerAt] = -1;
      r.VoltData[markerAt] = markerVolts;
    }
    r.PowerLoss = powerLoss;
    const FlightRecord before = r;
    QCOMPARE(FlightSeries::powerLossCut(r), powerLoss);
    QCOMPARE(r.NumSamps, expected);
    for (int i = 0; i < kSampleCapacity; ++i) {  // no sample is touched
      QCOMPARE(r.AltData[i], before.AltData[i]);
      QCOMPARE(r.VoltData[i], before.VoltData[i]);
    }
  }

  void firstMarkerEndsTheScan() {
    FlightRecord r = flight(1000, [](int) { return 500; });
    for (int at : {300, 100}) {
      r.AltData[at] = -1;
      r.VoltData[at] = 255;
    }
    r.PowerLoss = true;
    FlightSeries::powerLossCut(r);
    QCOMPARE(r.NumSamps, 101);
  }

  void countBeyondTheArraysIsHeld() {
    FlightRecord r = flight(kSampleCapacity, [](int i) { return i % 500; });
    r.NumSamps = 1'000'000;
    r.PowerLoss = true;
    FlightSeries::powerLossCut(r);  // scans only what the arrays hold, up to the limit
    QCOMPARE(r.NumSamps, 8000);
    r.NumSamps = 1'000'000;
    FlightSeries::deriveSeries(r);  // derives the 23001 samples held, writes nothing past them
    QCOMPARE(r.SmoothAlt[kSampleCapacity - 1], float(r.AltData[kSampleCapacity - 1]));
    r.NumSamps = -5;
    FlightSeries::deriveSeries(r);
  }

  void linearClimbHasConstantVelocity() {
    FlightRecord r = flight(100, [](int i) { return 10 * i; });
    FlightSeries::deriveSeries(r);
    for (int i = 0; i < 100; ++i) {
      QCOMPARE(r.SmoothAlt[i], float(10 * i));
      QCOMPARE(r.Velocity[i], i == 0 ? 0.0f : 200.0f);
    }
  }

  void singleUpwardSpikeOnLevelFlightIsRepaired() {
    FlightRecord r = flight(100, [](int i) { return i == 30 ? 1100 : 1000; });
    FlightSeries::deriveSeries(r);
    QCOMPARE(r.AltData[30], 1100);  // the stored altitude is kept
    QCOMPARE(FlightSeries::repairedAltitudes(r)[30], 1000);
    for (int i = 0; i < 100; ++i) {
      QCOMPARE(r.SmoothAlt[i], 1000.0f);
      QCOMPARE(r.Velocity[i], 0.0f);
    }
  }

  void steadyClimbOf80IsNoSpike() {
    const FlightRecord r = flight(100, [](int i) { return 80 * i; });
    const std::vector<qint32> w = FlightSeries::repairedAltitudes(r);
    for (int i = 0; i < 100; ++i) QCOMPARE(w[size_t(i)], 80 * i);
  }

  // Three repairs of each kind; the fourth stays in the working copy.
  void atMostThreeRepairsOfEachKind_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("upward") << 100;
    QTest::newRow("downward") << -100;
  }
  void atMostThreeRepairsOfEachKind() {
    QFETCH(int, offset);
    const FlightRecord r =
        flight(100, [offset](int i) { return i % 10 == 0 && i >= 20 && i <= 50 ? 1000 + offset : 1000; });
    const std::vector<qint32> w = FlightSeries::repairedAltitudes(r);
    for (int i : {20, 30, 40}) QCOMPARE(w[size_t(i)], 1000);
    QCOMPARE(w[50], 1000 + offset);
  }

  void dropThresholds_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("drop");
    QTest::addColumn<bool>("repaired");
    QTest::newRow("500 ft, 25 is no spike") << 500 << 25 << false;
    QTest::newRow("500 ft, 26 is one") << 500 << 26 << true;
    QTest::newRow("1000 ft, 50 is no spike") << 1000 << 50 << false;
    QTest::newRow("1000 ft, 51 is one") << 1000 << 51 << true;
    QTest::newRow("10000 ft, 100 is no spike") << 10000 << 100 << false;
    QTest::newRow("10000 ft, 101 is one") << 10000 << 101 << true;
    QTest::newRow("20000 ft, 200 is no spike") << 20000 << 200 << false;
    QTest::newRow("20000 ft, 201 is one") << 20000 << 201 << true;
    // Below 0 ft no threshold has been set yet: every drop counts.
    QTest::newRow("below ground, any drop") << -100 << 1 << true;
  }
  void dropThresholds() {
    QFETCH(int, level);
    QFETCH(int, drop);
    QFETCH(bool, repaired);
    const FlightRecord r = flight(80, [=](int i) { return i == 40 ? level - drop : level; });
    QCOMPARE(FlightSeries::repairedAltitudes(r)[40], repaired ? level : level - drop);
  }

  void levelAbove110000KeepsThePreviousThreshold() {
    // The climb sets 200 ft; above 110000 ft it stays 200, so a 150 ft drop is no spike.
    FlightRecord r = flight(80, [](int i) { return i < 10 ? 20000 : (i == 40 ? 119850 : 120000); });
    QCOMPARE(FlightSeries::repairedAltitudes(r)[40], 119850);
  }

  // Apogee at 10, then a wiggle of +-10 ft: the 5-point and 39-point means tell themselves apart.
  void smoothingStretches() {
    FlightRecord r = flight(100, [](int i) { return i <= 10 ? 49 * i : (i % 2 ? 470 : 490); });
    FlightSeries::deriveSeries(r);
    const float twentyHigh = float(18730.0 / 39);  // 20 x 490 + 19 x 470
    const float twentyLow = float(18710.0 / 39);   // 20 x 470 + 19 x 490
    QCOMPARE(r.SmoothAlt[0], 0.0f);
    QCOMPARE(r.SmoothAlt[1], 49.0f);
    QCOMPARE(r.SmoothAlt[5], 245.0f);
    QCOMPARE(r.SmoothAlt[12], 482.0f);  // 5-point up to apogee + 20
    QCOMPARE(r.SmoothAlt[13], 478.0f);
    QCOMPARE(r.SmoothAlt[30], 482.0f);
    QCOMPARE(r.SmoothAlt[31], twentyHigh);  // 39-point from apogee + 21 ...
    QCOMPARE(r.SmoothAlt[32], twentyLow);
    QCOMPARE(r.SmoothAlt[79], twentyHigh);  // ... to N - 21
    QCOMPARE(r.SmoothAlt[80], 482.0f);      // 5-point again from N - 20 to N - 3
    QCOMPARE(r.SmoothAlt[97], 478.0f);
    QCOMPARE(r.SmoothAlt[98], float(1430.0 / 3));
    QCOMPARE(r.SmoothAlt[99], 470.0f);
    // The last ten velocities are the mean of the ten before them.
    double tail = 0;
    for (int i = 80; i <= 89; ++i) tail += r.Velocity[i];
    for (int i = 90; i <= 99; ++i) QCOMPARE(r.Velocity[i], float(tail / 10));
    QVERIFY(r.Velocity[89] != r.Velocity[90]);
  }

  void apogeeNearTheEndLeavesOnlyFivePointMeans() {
    // A wiggle, then a climb to the last sample: the highest lies among the last 41, so there
    // is no 39-point stretch (which would give 205.1 and 204.9 here).
    FlightRecord r = flight(100, [](int i) { return i < 60 ? (i % 2 ? 200 : 210) : 200 + 10 * (i - 59); });
    FlightSeries::deriveSeries(r);
    QCOMPARE(r.SmoothAlt[30], 206.0f);
    QCOMPARE(r.SmoothAlt[31], 204.0f);
    QCOMPARE(r.SmoothAlt[50], 206.0f);
  }

  void allAltitudesAtOrBelowZero() {
    // Apogee index 0: 5-point means for 2 to 20, the 39-point stretch from 21. Below 0 ft no
    // threshold is set, so the first three drops (at 4, 6 and 8) are repaired to -10.
    FlightRecord r = flight(100, [](int i) { return i % 2 ? -10 : -12; });
    FlightSeries::deriveSeries(r);
    QCOMPARE(r.SmoothAlt[20], float(-56.0 / 5));    // 3 x -12 + 2 x -10
    QCOMPARE(r.SmoothAlt[21], float(-424.0 / 39));  // 17 x -12 + 22 x -10
  }

  void smallestDerivedFlight() {
    FlightRecord r = flight(51, [](int i) { return 5 * i; });
    r.Velocity.fill(-1);
    FlightSeries::deriveSeries(r);
    for (int i = 1; i <= 50; ++i) QCOMPARE(r.Velocity[i], 100.0f);
    QCOMPARE(r.Velocity[51], -1.0f);  // nothing written past the flight
  }

  void shortFlightGetsItsAltitudesAndNoVelocity() {
    FlightRecord r = flight(50, [](int i) { return 7 * i; });
    r.SmoothAlt.fill(-1);
    r.Velocity.fill(-1);
    FlightSeries::deriveSeries(r);
    for (int i = 0; i < 50; ++i) {
      QCOMPARE(r.SmoothAlt[i], float(7 * i));
      QCOMPARE(r.Velocity[i], 0.0f);
    }
    QCOMPARE(r.SmoothAlt[50], -1.0f);
  }

  void extremeAltitudesDoNotOverflow() {
    FlightRecord r = flight(200, [](int i) { return i % 3 ? 2'000'000'000 : -2'000'000'000; });
    FlightSeries::deriveSeries(r);
    for (int i = 0; i < 200; ++i) QVERIFY(std::isfinite(r.SmoothAlt[i]) && std::isfinite(r.Velocity[i]));
  }
};

QTEST_APPLESS_MAIN(FlightSeriesTest)
#include "flightseries_test.moc"
