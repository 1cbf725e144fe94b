#include <QLocale>
#include <QtTest>

#include "app/logic/Format.h"

class FormatTest : public QObject {
  Q_OBJECT
 private slots:
  void patterns_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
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
    row("more digits than pattern", 99999.0 / 20, "##0.00", "4999.95");
    row("overflow int", 123456, "##", "123456");
    // fraction places and rounding half away from zero
    row("#0.00", 3.14159, "#0.00", "3.14");
    row("#0.00 half up", 2.675, "#0.00", "2.68");
    row("#0.00 small", 0.005, "#0.00", "0.01");
    row("###.00 zero", 0, "###.00", ".00");
    row("###.00 time", 12.35, "###.00", "12.35");
    row("###.00 big", 1150.5, "###.00", "1150.50");
    row("#.00 volts", 8.37, "#.00", "8.37");
    row("#.00 below one", 0.5, "#.00", ".50");
    row("#.0 volts", 9.4, "#.0", "9.4");
    row("#.0 rounds", 9.96, "#.0", "10.0");
    row("0.00", 4.35, "0.00", "4.35");
    row("temperature half", 21.45, "-##0.0", "21.5");
    row("temperature neg", -5.25, "-##0.0", "-5.3");
    row("temperature zero", 0, "-##0.0", "0.0");
    row("-0 suppressed", -0.04, "-##0.0", "0.0");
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

  void localeNeverChangesThePointOrComma() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setlocale(LC_ALL, "de_DE.UTF-8");
    QCOMPARE(Format(1234567.891, "-###,###"), QStringLiteral("1,234,568"));
    QCOMPARE(Format(3.5, "#0.00"), QStringLiteral("3.50"));
    setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
  }
};

QTEST_APPLESS_MAIN(FormatTest)
#include "format_test.moc"
