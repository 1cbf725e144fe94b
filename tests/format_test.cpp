/*
 * Checks the number formatter by pattern through its two entries: Format takes a double,
 * FormatDecimal a whole number of units and a decimal scale. Tables of value, pattern and expected
 * text feed short test bodies that make one comparison per row. A sweep then holds both entries
 * against integer arithmetic on the same temperatures, so that they must agree with it and with
 * each other. The last test switches the process-wide locales and puts them back, since later code
 * in the process would inherit them.
 */
#include "app/logic/Format.h"

#include <QLocale>
#include <QtTest>
#include <limits>

class FormatTest : public QObject {
  Q_OBJECT
 private slots:
  void patterns_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // The double parameter turns whole-number literals such as 1234 into doubles. QTest requires
    // the streamed type to match the column's, so a bare int would be refused.
    auto row = [](const char* tag, double v, const char* p, const char* e) {
      QTest::newRow(tag) << v << QString::fromLatin1(p) << QString::fromLatin1(e);
    };
    // '#' only when significant, '0' always
    row("hash zero is empty", 0, "#####", "");
    row("hash two zero", 0, "##", "");
    row("hash one", 7, "#", "7");
    row("hash zero", 0, "#####0", "0");
    row("hash0 int", 1234, "#####0", "1234");
    row("0 pattern", 0, "0", "0");
    row("#0 zero", 0, "#0", "0");
    row("###0 zero", 0, "###0", "0");
    // 99999 / 20 is 4999.95: four digits before the point where the pattern has three places. The
    // pattern sets a minimum and never cuts leading digits.
    row("more digits than pattern", 99999.0 / 20, "##0.00", "4999.95");
    row("overflow int", 123456, "##", "123456");
    // fraction places and rounding half away from zero
    row("#0.00", 3.14159, "#0.00", "3.14");
    // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67.
    row("#0.00 half up", 2.675, "#0.00", "2.68");
    row("#0.00 small", 0.005, "#0.00", "0.01");
    row("###.00 zero", 0, "###.00", ".00");
    row("###.00 time", 12.35, "###.00", "12.35");
    row("###.00 big", 1150.5, "###.00", "1150.50");
    row("#.00 volts", 8.37, "#.00", "8.37");
    row("#.00 below one", 0.5, "#.00", ".50");
    row("#.0 volts", 9.4, "#.0", "9.4");
    // Rounding carries from 9.96 into a second digit before the point, beyond the single '#'.
    row("#.0 rounds", 9.96, "#.0", "10.0");
    row("0.00", 4.35, "0.00", "4.35");
    row("temperature half", 21.45, "-##0.0", "21.5");
    // -5.25 is exact in binary, so this is a true tie. Rounding half to even would give -5.2.
    row("temperature neg", -5.25, "-##0.0", "-5.3");
    row("temperature zero", 0, "-##0.0", "0.0");
    row("-0 suppressed", -0.04, "-##0.0", "0.0");
    // The value rounds to zero, '#' shows no digit for it and the sign goes too, which leaves an
    // empty text.
    row("-0 suppressed int", -0.4, "-#####", "");
    row("neg int", -12, "-#####", "-12");
    row("neg int big", -12345, "-#####", "-12345");
    row("integer rounds", 12.5, "-#####", "13");
    row("integer rounds neg", -12.5, "-#####", "-13");
    // optional fraction digits
    row("-###.0# one place", 20, "-###.0#", "20.0");
    row("-###.0# two places", 19.25, "-###.0#", "19.25");
    row("-###.0# 19.2", 19.2, "-###.0#", "19.2");
    row("-###.0# neg", -0.5, "-###.0#", "-.5");
    // grouping
    row("group small", 950, "-###,###", "950");
    row("group thousand", 1000, "-###,###", "1,000");
    row("group million", 1234567, "-###,###", "1,234,567");
    row("group neg", -25000, "-###,###", "-25,000");
    row("group zero", 0, "-###,###", "");
    // four hashes
    row("####", 1500, "####", "1500");
    row("#### zero", 0, "####", "");
    // sign shown for a negative even without '-' in the pattern
    row("neg without sign char", -3, "#0", "-3");
  }
  void patterns() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
  }

  // A value made from a decimal rounds as that decimal, whichever side of it its double lies.
  void halvesAreTheDecimalsTheyWereMadeFrom_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("8.45 (just below in binary)") << 8.45 << "-##0.0"
                                                 << "8.5";
    QTest::newRow("8.55") << 8.55 << "-##0.0"
                          << "8.6";
    QTest::newRow("64.35") << 64.35 << "-##0.0"
                           << "64.4";
    QTest::newRow("64.85") << 64.85 << "-##0.0"
                           << "64.9";
    QTest::newRow("-11.65") << -11.65 << "-##0.0"
                            << "-11.7";
    // 845 and 100 are exact, so the division gives the same double as the literal 8.45 and must
    // round the same way.
    QTest::newRow("845 hundredths") << 845 / 100.0 << "-##0.0"
                                    << "8.5";
    QTest::newRow("1.005") << 1.005 << "#0.00"
                           << "1.01";
    // Guards the other side: a tolerance wide enough to lift this value to 8.45 would wrongly show
    // 8.5.
    QTest::newRow("just below a half stays below") << 8.4499999 << "-##0.0"
                                                   << "8.4";
    QTest::newRow("sum of binary tenths") << 0.1 + 0.2 << "#.00"
                                          << ".30";
    QTest::newRow("tiny") << 4e-300 << "-##0.0"
                          << "0.0";
    // The double nearest 1e300 is not exactly that power of ten. The expected text is the short
    // decimal, a 1 and 300 zeros, not the digits of the binary value.
    QTest::newRow("huge") << 1e300 << "#" << QString("1") + QString(300, '0');
  }
  void halvesAreTheDecimalsTheyWereMadeFrom() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
  }

  // Every temperature the table can show, as hundredths / 100 in the double and as the exact
  // decimal, against rounding done on whole numbers.
  void everyHundredthRoundsLikeWholeNumberArithmetic() {
    for (int h = -25000; h <= 25000; ++h) {
      const int a = h < 0 ? -h : h;
      // Rounds the magnitude half up, which is half away from zero once the sign is back: 845
      // gives 850 / 10 = 85, shown as 8.5. For -4 the tenths are 0, so no sign is expected.
      const int tenths = (a + 5) / 10;
      const QString expected = QString(h < 0 && tenths ? "-" : "") + QString::number(tenths / 10) + "." +
                               QString::number(tenths % 10);
      if (Format(h / 100.0, "-##0.0") != expected || FormatDecimal(h, 2, "-##0.0") != expected)
        QFAIL(qPrintable(QString("%1 hundredths: %2 / %3, expected %4")
                             .arg(h)
                             .arg(Format(h / 100.0, "-##0.0"), FormatDecimal(h, 2, "-##0.0"), expected)));
    }
  }

  void exactDecimals_data() {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* tag, qint64 u, int s, const char* p, const char* e) {
      QTest::newRow(tag) << u << s << QString::fromLatin1(p) << QString::fromLatin1(e);
    };
    row("thousandths half up", 64850, 3, "-##0.0", "64.9");
    row("thousandths below half", 64849, 3, "-##0.0", "64.8");
    row("negative half", -11650, 3, "-##0.0", "-11.7");
    row("negative rounds to zero", -4, 2, "-##0.0", "0.0");
    row("time", 5, 2, "###.00", ".05");
    row("whole", 1502, 0, "-#####", "1502");
    row("zero shows no digit", 0, 0, "-#####", "");
    row("grouping", 12345678, 0, "-###,###", "12,345,678");
    row("more places than kept", 845, 2, "#.0", "8.5");
    row("fewer places than the pattern", 84, 1, "#.00", "8.40");
    // 9.995 rounds to 10.00, so the carry runs through both decimals and adds a digit in front.
    row("carry into a new digit", 9995, 3, "#.00", "10.00");
    row("largest", std::numeric_limits<qint64>::max(), 0, "#", "9223372036854775807");
    // The smallest qint64 has no positive counterpart in that type, so its digits cannot be had by
    // simply negating it.
    row("smallest", std::numeric_limits<qint64>::min(), 0, "#", "-9223372036854775808");
    // 10^18 is the largest power of ten a qint64 can hold, so a larger scale could not be used as
    // a divisor.
    row("scale held to 18", 5, 40, "0.0", "0.0");
  }
  void exactDecimals() {
    QFETCH(qint64, units);
    QFETCH(int, scale);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(FormatDecimal(units, scale, pattern), expected);
  }

  // German swaps the roles of point and comma. Qt's default locale and the C library's are
  // separate settings, so both are changed here and both are put back at the end.
  void localeNeverChangesThePointOrComma() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setlocale(LC_ALL, "de_DE.UTF-8");
    QCOMPARE(Format(1234567.891, "-###,###"), QStringLiteral("1,234,568"));
    QCOMPARE(Format(3.5, "#0.00"), QStringLiteral("3.50"));
    QCOMPARE(Format(8.45, "-##0.0"), QStringLiteral("8.5"));
    setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
  }
};

QTEST_APPLESS_MAIN(FormatTest)
#include "format_test.moc"
