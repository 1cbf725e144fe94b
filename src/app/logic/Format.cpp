#include "app/logic/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Picture {
  int minInt = 0;      // '0' digits before the point
  bool group = false;  // ',' seen before the point
  int fracPlaces = 0;  // digit places after the point
  int minFrac = 0;     // places that are always shown: up to the last '0' after the point
  bool hasPoint = false;
};

Picture parse(const QString& pattern) {
  Picture p;
  bool afterPoint = false;
  for (QChar c : pattern) {
    if (c == QLatin1Char('.')) {
      afterPoint = true;
      p.hasPoint = true;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (afterPoint) {
        ++p.fracPlaces;
        if (c == QLatin1Char('0')) p.minFrac = p.fracPlaces;
      } else if (c == QLatin1Char('0')) {
        ++p.minInt;
      }
    } else if (c == QLatin1Char(',') && !afterPoint) {
      p.group = true;
    }
  }
  return p;
}

// An exact non-negative decimal: its digits, with `pointPos` of them before the decimal point
// (zero or negative for a value below 0.1, more than the digits for trailing zeros).
struct Decimal {
  std::string digits;
  int pointPos = 0;
};

// The shortest decimal that reads back to |value|; to_chars is locale-free.
Decimal shortest(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  // buf: d[.ddd]e[+-]XX
  const std::string text(buf, r.ptr);
  const size_t e = text.find('e');
  Decimal d;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  d.pointPos = std::atoi(text.c_str() + e + 1) + 1;
  return d;
}

Decimal exact(qint64 units, int scale) {
  const quint64 m = units < 0 ? quint64(0) - quint64(units) : quint64(units);
  Decimal d;
  d.digits = std::to_string(m);
  d.pointPos = int(d.digits.size()) - scale;
  return d;
}

// The digits rounded half away from zero to `places` decimals, as the integer part (leading
// zeros dropped) and the fraction part.
void rounded(Decimal d, int places, std::string& intPart, std::string& fracPart) {
  std::string& digits = d.digits;
  int pointPos = d.pointPos;
  if (pointPos < 0) {
    digits.insert(0, size_t(-pointPos), '0');
    pointPos = 0;
  }
  while (int(digits.size()) < pointPos + places + 1) digits += '0';
  const int keep = pointPos + places;
  const bool up = digits[size_t(keep)] >= '5';
  digits.resize(size_t(keep));
  if (up) {
    int k = keep - 1;
    while (k >= 0 && digits[size_t(k)] == '9') digits[size_t(k--)] = '0';
    if (k >= 0) {
      ++digits[size_t(k)];
    } else {
      digits.insert(0, 1, '1');
      ++pointPos;
    }
  }
  intPart = digits.substr(0, size_t(pointPos));
  fracPart = digits.substr(size_t(pointPos));
  const size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

QString formatted(bool negative, const Decimal& d, const QString& pattern) {
  const Picture p = parse(pattern);
  std::string intPart, fracPart;
  rounded(d, p.fracPlaces, intPart, fracPart);

  const bool zero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
  while (int(intPart.size()) < p.minInt) intPart.insert(0, 1, '0');
  if (p.group) {
    for (int k = int(intPart.size()) - 3; k > 0; k -= 3) intPart.insert(size_t(k), 1, ',');
  }
  // Trailing '#' places drop their zeros; '0' places always stay.
  while (int(fracPart.size()) > p.minFrac && fracPart.back() == '0') fracPart.pop_back();

  std::string out;
  if (negative && !zero) out += '-';
  out += intPart;
  if (p.hasPoint && !fracPart.empty()) {
    out += '.';
    out += fracPart;
  }
  return QString::fromLatin1(out.c_str());
}

}  // namespace

QString Format(double value, const QString& pattern) {
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = value > 0 ? 1e300 : -1e300;
  return formatted(value < 0, shortest(value), pattern);
}

QString FormatDecimal(qint64 units, int scale, const QString& pattern) {
  return formatted(units < 0, exact(units, qBound(0, scale, 18)), pattern);
}
