#pragma once
// Axis labelling with Heckbert's loose nice numbers: an axis is widened outwards to whole
// multiples of a spacing of 1, 2 or 5 times a power of ten, aiming at about ten ticks.
// Stateless: the plot's and the printed report's axes are labelled with them.

#include <array>

namespace NiceNumbers {

// Ten to the power of the exponent's whole part (taken toward zero), built by repeated
// multiplication or division by 10.
double exp10(double e);
// ln(x) / ln(10): for some exact powers of ten this falls just below the exponent, and the
// nice-number rounding is made to give the same result either way.
double log10(double x);
// The nice number for x > 0: rounded (true) or the smallest of 1, 2, 5, 10 times the power
// of ten that is not below x (false). 0 for x <= 0 or a value that is not finite.
double nicenum(double x, bool round);
// Graph minimum, graph maximum and tick spacing for an axis covering min..max. A span that
// gives no nice number (max not above min, or not finite) yields {min, max, 0}; callers treat a
// spacing of 0 as "no usable axis".
std::array<double, 3> LooseLabel(double min, double max);
// The number of intervals of `step` from lo up to hi: Ceil((hi - lo) / step), except that a
// quotient within a billionth of a step of a whole number counts as that number. The
// labelled bounds are whole multiples of the step in decimal, so their quotient is a whole
// number too, which binary arithmetic can miss by an ulp either way (2.2 / 0.2 gives
// 11.000000000000002): one interval more would label the axis past the range its curve is
// scaled to.
double intervalCount(double lo, double hi, double step);

}  // namespace NiceNumbers
