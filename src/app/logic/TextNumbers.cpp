#include "app/logic/TextNumbers.h"

#include <charconv>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double leadingNumber(QByteArrayView text, NumberForm form) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* number = p;
  const char* q = p;
  // The digits, also gathered as an integer and a power of ten for the common short case, and
  // the place of the first one that is not 0, for a number out of range.
  quint64 mantissa = 0;
  qint64 digits = 0;
  qint64 places = 0;
  qint64 integerDigits = 0;
  qint64 firstSignificant = -1;
  auto digit = [&] {
    if (*q != '0' && firstSignificant < 0) firstSignificant = digits;
    mantissa = mantissa * 10 + quint64(*q++ - '0');
    ++digits;
  };
  while (q != end && isDigit(*q)) digit();
  integerDigits = digits;
  if (q != end && *q == '.') {
    ++q;
    while (q != end && isDigit(*q)) digit(), ++places;
  }
  if (digits == 0) return 0;
  // An exponent counts only when digits follow it; its value is only needed, and only kept
  // up to far beyond any double, for a number out of range.
  bool exponent = false;
  qint64 power = 0;
  if (form == NumberForm::WithExponent && q != end && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    const bool down = e != end && *e == '-';
    if (e != end && (*e == '-' || *e == '+')) ++e;
    if (e != end && isDigit(*e)) {
      exponent = true;
      for (; e != end && isDigit(*e); ++e)
        if (power < 1000000000) power = power * 10 + (*e - '0');
      if (down) power = -power;
      q = e;
    }
  }
  double v = 0;
  if (!exponent && digits <= 15) {
    // Both operands are exact, so the one division rounds just as a full conversion does.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    v = double(mantissa) / kPowers[places];
  } else {
    const auto res = std::from_chars(number, q, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
      // Its first significant digit stands for 10 to the power (integerDigits - 1 -
      // firstSignificant), times the exponent's power of ten: at or above 1 it overflowed,
      // below it underflowed.
      const qint64 magnitude = integerDigits - 1 - firstSignificant + power;
      v = magnitude >= 0 ? HUGE_VAL : 0.0;
    }
  }
  return negative ? -v : v;
}

double leadingNumber(QStringView text, NumberForm form) {
  return leadingNumber(QByteArrayView(text.toUtf8()), form);
}
