// The one reading of a number at the start of a text, as each of its callers relies on it: the
// flight file reader and the setup window's fields (fractions and exponents), the preferences
// file's window size and the apogee label (fractions, no exponent), all of them truncated to
// whole numbers; and numbers beyond a double's range, by their digits or by their exponent.
#include <QtTest>

#include "app/logic/TextNumbers.h"

Q_DECLARE_METATYPE(NumberForm)

class TextNumbersTest : public QObject {
  Q_OBJECT
 private slots:
  void leadingNumber_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<NumberForm>("form");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");  // leadingInteger
    const NumberForm real = NumberForm::WithExponent;
    const NumberForm decimal = NumberForm::Decimal;
    auto row = [](const char* name, const QByteArray& text, NumberForm form, double value, int whole) {
      QTest::newRow(name) << text << form << value << whole;
    };
    const double inf = HUGE_VAL;
    const QByteArray nines(400, '9');

    // Flight file values and setup fields: blanks, signs, fractions, exponents, what follows.
    row("blanks before", "  42", real, 42, 42);
    row("a tab before, a unit after", "\t9 S", real, 9, 9);
    row("negative fraction", "-3.5x", real, -3.5, -3);
    row("plus sign", "+7", real, 7, 7);
    row("no digit before the point", "-.5", real, -0.5, 0);
    row("no digit after the point", "5.", real, 5, 5);
    row("digits then letters", "12abc", real, 12, 12);
    row("fraction truncated", "150.7", real, 150.7, 150);
    row("volts", "4.35", real, 4.35, 4);
    row("no number", "abc", real, 0, 0);
    row("empty", "", real, 0, 0);
    row("a point alone", ".", real, 0, 0);
    row("a sign alone", "-", real, 0, 0);
    row("a blank after the sign", "- 5", real, 0, 0);
    row("two signs", "--5", real, 0, 0);
    row("exponent", "1.5e2' MSL", real, 150, 150);
    row("negative exponent", "2E-2", real, 0.02, 0);
    row("exponent without digits", "1e", real, 1, 1);
    row("exponent sign without digits", "1e+", real, 1, 1);
    row("twenty digits", "12345678901234567890", real, 12345678901234567890.0, INT_MAX);
    row("sixteen digits, a fraction", "00000000000000000000.5", real, 0.5, 0);

    // Beyond a double: the largest of numbers, with its sign; below it: 0.
    row("exponent beyond", "1e400", real, inf, INT_MAX);
    row("negative, exponent beyond", "-1e400", real, -inf, INT_MIN);
    row("exponent far beyond", "1e99999999999999999999", real, inf, INT_MAX);
    row("exponent below", "1e-400", real, 0, 0);
    row("exponent far below", "1e-99999999999999999999", real, 0, 0);
    row("zero, exponent beyond", "0e99999", real, 0, 0);
    row("400 digits", nines, real, inf, INT_MAX);
    row("minus and 400 digits", "-" + nines, real, -inf, INT_MIN);
    row("10000 digits", QByteArray(10000, '2') + "xyz", real, inf, INT_MAX);
    row("309 nines", QByteArray(309, '9'), real, inf, INT_MAX);
    row("309 digits within range", "1" + QByteArray(308, '0'), real, 1e308, INT_MAX);
    row("400 zeros before 7", QByteArray(400, '0') + "7", real, 7, 7);
    row("400 zeros after the point", "0." + QByteArray(400, '0') + "1", real, 0, 0);
    row("400 digits and an exponent back", nines + "e-400", real, 1, 1);
    row("small and an exponent up", "0." + QByteArray(399, '0') + "1e400", real, 1, 1);

    // The preferences file's window size and the apogee label: no exponent.
    row("window size", " 1024", decimal, 1024, 1024);
    row("window size with a fraction", " 12.7", decimal, 12.7, 12);
    row("window size, small negative", "-0.9", decimal, -0.9, 0);
    row("window size, no exponent", " 1e3", decimal, 1, 1);
    row("window size, no number", " abc", decimal, 0, 0);
    row("apogee label", "1502' AGL", decimal, 1502, 1502);
    row("apogee label with a fraction", "12.9 ft", decimal, 12.9, 12);
    row("apogee label, power loss", "PWRLOSS", decimal, 0, 0);
    row("apogee label, no exponent", "1e3' AGL", decimal, 1, 1);
    row("apogee label, 400 digits", nines + "' AGL", decimal, inf, INT_MAX);
    row("no exponent to bring 400 digits back", nines + "e-400", decimal, inf, INT_MAX);
  }
  void leadingNumber() {
    QFETCH(QByteArray, text);
    QFETCH(NumberForm, form);
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(::leadingNumber(text, form), value);
    QCOMPARE(::leadingNumber(QString::fromLatin1(text), form), value);
    QCOMPARE(leadingInteger(text, form), whole);
  }
};

QTEST_APPLESS_MAIN(TextNumbersTest)
#include "text_numbers_test.moc"
