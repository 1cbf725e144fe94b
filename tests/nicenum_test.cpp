// Nice-number axis labelling.
#include <QtTest>
#include <cmath>
#include <limits>

#include "plot/logic/NiceNumbers.h"

using NiceNumbers::LooseLabel;

// Pins down the arithmetic behind axis labels with tables of known answers and one exhaustive
// sweep. LooseLabel returns an array of axis bottom, axis top and step, and intervalCount turns
// those three numbers back into a count of steps, so the sweep chains the two. Slots ending in
// _data fill the table that Qt Test feeds, row by row, to the slot of the same name. The remaining
// checks cover nicenum, exp10 and log10, including input for which no nice number exists.
class NiceNumTest : public QObject {
  Q_OBJECT
 private slots:
  void looseLabel_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("gmin");
    QTest::addColumn<double>("gmax");
    QTest::addColumn<double>("d");
    // The double parameters convert integer literals such as 1000 before they are streamed; an int
    // put into a double column would fail Qt Test's type check.
    auto row = [](const char* tag, double a, double b, double g0, double g1, double d) {
      QTest::newRow(tag) << a << b << g0 << g1 << d;
    };
    row("0..1000", 0, 1000, 0, 1000, 100);
    row("0..9999", 0, 9999, 0, 10000, 1000);
    // An uneven top is raised to the next multiple of the step: 1234 goes to 1400, which is 7
    // steps of 200.
    row("0..1234", 0, 1234, 0, 1400, 200);
    row("0..5280", 0, 5280, 0, 6000, 1000);
    // A negative bottom moves down, away from zero: -250 becomes -500, giving 3500 / 500 = 7
    // intervals.
    row("-250..3000", -250, 3000, -500, 3000, 500);
    row("-10..50", -10, 50, -10, 50, 10);
    row("0..9", 0, 9, 0, 9, 1);
    row("0..6", 0, 6, 0, 6, 1);
    // Between spans of 6 and 5 the step halves, so 0..6 has 6 intervals and 0..5 has 10.
    row("0..5", 0, 5, 0, 5, 0.5);
    row("0..4", 0, 4, 0, 4, 0.5);
    row("0..3", 0, 3, 0, 3, 0.5);
    row("0..2", 0, 2, 0, 2, 0.2);
    row("0..1", 0, 1, 0, 1, 0.1);
    row("-4..0", -4, 0, -4, 0, 0.5);
    row("-4..1", -4, 1, -4, 1, 0.5);
    row("-4..2", -4, 2, -4, 2, 1);
    row("0..0.5", 0, 0.5, 0, 0.5, 0.05);
    // These spans are already widened, because LooseLabel itself answers a span of zero with step
    // 0.
    row("flat widened -1..1", -1, 1, -1, 1, 0.2);
    row("flat widened 19..21", 19, 21, 19, 21, 0.2);
  }
  void looseLabel() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, gmin);
    QFETCH(double, gmax);
    QFETCH(double, d);
    const auto r = LooseLabel(min, max);
    QVERIFY2(qFuzzyCompare(r[2], d), qPrintable(QString::number(r[2], 'g', 17)));
    // qFuzzyCompare is relative and would accept only an exact 0 against 0, hence the 1 added to
    // both sides.
    QVERIFY(qFuzzyCompare(1 + r[0], 1 + gmin));
    QVERIFY(qFuzzyCompare(1 + r[1], 1 + gmax));
    // The axis covers the span with 5 to 11 whole intervals.
    QVERIFY(r[0] <= min && r[1] >= max);
    // The margins of 0.001 leave room for a quotient that lands a hair off 5 or 11.
    const double intervals = (r[1] - r[0]) / r[2];
    QVERIFY(intervals > 4.999 && intervals < 11.001);
  }

  void intervalCount_data() {
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("count");
    auto row = [](const char* tag, double a, double b, double s, double n) {
      QTest::newRow(tag) << a << b << s << n;
    };
    // Whole numbers of steps in decimal, whichever way the binary quotient misses them.
    row("2.6 to 4.8 by 0.2 (quotient just above 11)", 13 * 0.2, 24 * 0.2, 0.2, 11);
    // 13 * 0.2 and the literal 2.6 need not be the same double, yet both spellings must count 11.
    row("2.6 to 4.8 as typed", 2.6, 4.8, 0.2, 11);
    row("0 to 0.3 by 0.1 (just below 3)", 0, 0.3, 0.1, 3);
    row("0.1 to 0.7 by 0.1", 0.1, 0.7, 0.1, 6);
    row("19 to 21 by 0.2", 19, 21, 0.2, 10);
    row("-1.5 to 1.5 by 0.5", -1.5, 1.5, 0.5, 6);
    row("-0.35 to 0.15 by 0.05", -7 * 0.05, 3 * 0.05, 0.05, 10);
    row("0 to 1000 by 100", 0, 1000, 100, 10);
    row("-1500 to 1500 by 500", -1500, 1500, 500, 6);
    row("huge", 0, 4e12, 1e12, 4);
    // A span that is no whole number of steps keeps the next whole one.
    row("half a step over", 0, 1.05, 0.1, 11);
    // The excess of 1e-7 is 1e-6 of a step, so the tolerance that absorbs binary noise has to be
    // smaller than that.
    row("a millionth of a step over", 0, 1 + 1e-7, 0.1, 11);
    row("a millionth of a step short", 0, 1 - 1e-7, 0.1, 10);
  }
  void intervalCount() {
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, step);
    QFETCH(double, count);
    QCOMPARE(NiceNumbers::intervalCount(lo, hi, step), count);
  }

  // Every axis the labelling gives a series of hundredths (a model 1 battery from 1 to 6 V, a
  // temperature) is a whole number of intervals, so the lowest label is the axis's bottom.
  void labelledAxesAreWholeNumbersOfIntervals() {
    // Integer hundredths keep rounding errors from piling up over the loop; starting hi at lo
    // includes flat series.
    for (int lo = 100; lo <= 600; lo += 1) {
      for (int hi = lo; hi <= 600; hi += 1) {
        // The trip through float gives the ends the error of single precision values.
        double a = double(float(lo / 100.0)), b = double(float(hi / 100.0));
        // Narrow spans are widened first, 3..3 becoming 2..4; otherwise equal ends would give step
        // 0 and the divisions below would be meaningless.
        if (b - a < 2) {
          a -= 1;
          b += 1;
        }
        const auto r = LooseLabel(a, b);
        const double n = NiceNumbers::intervalCount(r[0], r[1], r[2]);
        // The count must equal the rounded quotient exactly, and n steps down from the top must
        // meet the bottom within a billionth of a step.
        if (n != std::round((r[1] - r[0]) / r[2]) || std::fabs(r[1] - n * r[2] - r[0]) > 1e-9 * r[2])
          QFAIL(qPrintable(
              QString("%1..%2: %3 intervals of %4 from %5").arg(a).arg(b).arg(n).arg(r[2]).arg(r[0])));
      }
    }
  }

  void nicenum_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("round");
    QTest::addColumn<double>("nice");
    QTest::newRow("6 rounded") << 6.0 << true << 5.0;
    QTest::newRow("6 covering") << 6.0 << false << 10.0;
    // 1.5, 3 and 7 are the borders between 1, 2, 5 and 10 when rounding, and a value on the border
    // takes the larger number.
    QTest::newRow("1.5 rounded") << 1.5 << true << 2.0;
    QTest::newRow("3 rounded") << 3.0 << true << 5.0;
    QTest::newRow("7 rounded") << 7.0 << true << 10.0;
    QTest::newRow("2 covering") << 2.0 << false << 2.0;
    // Covering takes the smallest nice number not below x, so 2 stays 2 while 2.01 needs 5.
    QTest::newRow("2.01 covering") << 2.01 << false << 5.0;
    QTest::newRow("5 covering") << 5.0 << false << 5.0;
    QTest::newRow("11 covering") << 11.0 << false << 20.0;
    QTest::newRow("11 rounded") << 11.0 << true << 10.0;
    // 0.15 / (1/10) comes out just below 1.5.
    QTest::newRow("0.15 rounded") << 0.15 << true << 0.1;
    // The floor of log10(1000) is 2, yet the nice number is 1000.
    QTest::newRow("1000 rounded") << 1000.0 << true << 1000.0;
    QTest::newRow("1000 covering") << 1000.0 << false << 1000.0;
  }
  void nicenum() {
    QFETCH(double, x);
    QFETCH(bool, round);
    QFETCH(double, nice);
    QVERIFY2(qFuzzyCompare(NiceNumbers::nicenum(x, round), nice),
             qPrintable(QString::number(NiceNumbers::nicenum(x, round), 'g', 17)));
  }

  void powersOfTen() {
    QCOMPARE(NiceNumbers::exp10(0), 1.0);
    QCOMPARE(NiceNumbers::exp10(3), 1000.0);
    QCOMPARE(NiceNumbers::exp10(-3), ((1.0 / 10) / 10) / 10);  // built by division, not as a reciprocal
    // A fractional exponent is cut towards zero: 2.5 gives two multiplications by ten, -2.5 two
    // divisions.
    QCOMPARE(NiceNumbers::exp10(2.5), 100.0);
    QCOMPARE(NiceNumbers::exp10(-2.5), (1.0 / 10) / 10);
    // The quotient of natural logarithms falls just below some exact exponents.
    QCOMPARE(std::floor(NiceNumbers::log10(1000)), 2.0);
    QCOMPARE(std::floor(NiceNumbers::log10(1000000)), 5.0);
    for (double p : {10.0, 100.0, 10000.0, 100000.0})
      QCOMPARE(NiceNumbers::log10(p), std::round(std::log10(p)));
  }

  void spansWithoutANiceNumberReturnAtOnce() {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {0.0, -5.0, inf, -inf, nan}) QCOMPARE(NiceNumbers::nicenum(x, true), 0.0);
    // Naming the first pair's type lets the bare braces after it be deduced. The cases are equal
    // ends, reversed ends, an infinite end and a NaN.
    for (auto [a, b] : {std::pair{5.0, 5.0}, {10.0, 0.0}, {0.0, inf}, {nan, 1.0}}) {
      const auto r = LooseLabel(a, b);
      // Step 0 means that there is no axis, so a caller has to test it before dividing.
      QCOMPARE(r[2], 0.0);
    }
    QCOMPARE(NiceNumbers::exp10(inf), inf);
    QCOMPARE(NiceNumbers::exp10(-inf), 0.0);
    QCOMPARE(NiceNumbers::exp10(1e9), inf);  // ends after the result has run out of range
  }
};

// Pure arithmetic needs no application object.
QTEST_APPLESS_MAIN(NiceNumTest)
#include "nicenum_test.moc"
