#include "app/logic/Format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Picture {
  int minInt = 0;       // '0' digits before the point
  bool group = false;   // ',' seen before the point
  int fracPlaces = 0;   // digit places after the point
  int minFrac = 0;      // places that are always shown: up to the last '0' after the point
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

// Decimal digits of |value| rounded half away from zero to `places` decimals, as the integer
// part and the fraction part. The value is first taken at 15 significant digits, so that a
// binary neighbour such as 21.449999... rounds like the 21.45 the user sees.
void roundedDigits(double value, int places, std::string& intPart, std::string& fracPart) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15e", std::fabs(value));
  // buf: d.ddddddddddddddde[+-]XX
  std::string mant;
  mant += buf[0];
  int i = 2;
  while (buf[i] != 'e') mant += buf[i++];
  int exp10 = std::atoi(buf + i + 1);
  // digits = mant, value = 0.mant * 10^(exp10 + 1)
  int pointPos = exp10 + 1;  // digits before the decimal point
  std::string digits = mant;
  if (pointPos < 0) {
    digits.insert(0, static_cast<size_t>(-pointPos), '0');
    pointPos = 0;
  }
  while (static_cast<int>(digits.size()) < pointPos + places + 1) digits += '0';
  int keep = pointPos + places;
  bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    int k = keep - 1;
    while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
    if (k >= 0) {
      ++digits[static_cast<size_t>(k)];
    } else {
      digits.insert(0, 1, '1');
      ++pointPos;
    }
  }
  intPart = digits.substr(0, static_cast<size_t>(pointPos));
  fracPart = digits.substr(static_cast<size_t>(pointPos));
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

}  // namespace

QString Format(double value, const QString& pattern) {
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = value > 0 ? 1e300 : -1e300;
  const Picture p = parse(pattern);
  std::string intPart, fracPart;
  roundedDigits(value, p.fracPlaces, intPart, fracPart);

  const bool zero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
  while (static_cast<int>(intPart.size()) < p.minInt) intPart.insert(0, 1, '0');
  if (p.group) {
    for (int k = static_cast<int>(intPart.size()) - 3; k > 0; k -= 3)
      intPart.insert(static_cast<size_t>(k), 1, ',');
  }
  // Trailing '#' places drop their zeros; '0' places always stay.
  while (static_cast<int>(fracPart.size()) > p.minFrac && fracPart.back() == '0') fracPart.pop_back();

  std::string out;
  if (value < 0 && !zero) out += '-';
  out += intPart;
  if (p.hasPoint && !fracPart.empty()) {
    out += '.';
    out += fracPart;
  }
  return QString::fromLatin1(out.c_str());
}
