/*
 * Chooses round bounds and a round spacing for an axis. LooseLabel rounds the span up to a nice
 * number, takes a ninth of it and rounds that to the spacing, then moves both bounds outwards to
 * multiples of it. intervalCount tells how many steps lie between such bounds.
 */
#include "plot/logic/NiceNumbers.h"

#include <cmath>

namespace NiceNumbers {

double exp10(double e) {
  double result = 1.0;
  if (!std::isfinite(e)) return e > 0 ? HUGE_VAL : 0.0;
  // Past 400 steps the result is already infinite or zero; stop there.
  const double steps = std::fmin(std::fabs(e), 400.0);
  if (e > 0) {
    for (int i = 1; i <= steps; ++i) result *= 10;
  } else {
    for (int i = 1; i <= steps; ++i) result /= 10;
  }
  return result;
}

double log10(double x) { return std::log(x) / std::log(10.0); }

double nicenum(double x, bool round) {
  if (!(x > 0) || !std::isfinite(x)) return 0;
  const int ex = static_cast<int>(std::floor(log10(x)));
  const double f = x / exp10(ex);
  double nf;
  if (round) {
    if (f < 1.5)
      nf = 1;
    else if (f < 3)
      nf = 2;
    else if (f < 7)
      nf = 5;
    else
      nf = 10;
  } else {
    if (f <= 1)
      nf = 1;
    else if (f <= 2)
      nf = 2;
    else if (f <= 5)
      nf = 5;
    else
      nf = 10;
  }
  // If log10(1000) falls just below 3, ex is 2 and f is about 10, so the result is still 10 * 100
  // = 1000.
  return nf * exp10(ex);
}

std::array<double, 3> LooseLabel(double min, double max) {
  const double range = nicenum(max - min, false);
  const double d = nicenum(range / 9, true);
  if (!(d > 0) || !std::isfinite(d)) return {min, max, 0};
  return {std::floor(min / d) * d, std::ceil(max / d) * d, d};
}

double intervalCount(double lo, double hi, double step) {
  const double q = (hi - lo) / step;
  const double whole = std::round(q);
  if (std::fabs(q - whole) <= 1e-9 * std::fmax(1.0, std::fabs(whole))) return whole;
  return std::ceil(q);
}

}  // namespace NiceNumbers
