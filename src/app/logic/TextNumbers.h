#pragma once
// Numbers taken from text, and reals made whole, the one way every part of the program does it:
// the flight file reader, the preferences file, the setup window's fields and the apogee label
// that a download reads back.

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>
#include <climits>
#include <cmath>

// What may follow the digits of a number.
enum class NumberForm {
  // A fraction and an exponent ("12.5", "1e3"): flight files and the setup window's fields.
  WithExponent,
  // A fraction but no exponent, so "1e3" reads as 1: the preferences file's window size and the
  // apogee label.
  Decimal,
};

// The number a text begins with: leading blanks (spaces and tabs) skipped, an optional sign,
// digits with an optional point and fraction, and, in the form that has one, an exponent that
// counts only when digits follow it; read up to the first character that cannot continue it.
// 0 when the text begins with no number. A number beyond a double's range, by its digits or by
// its exponent, reads as infinity with its sign, as a full conversion gives it, so that every
// caller holds it to its own largest value; one too small for a double reads as 0.
double leadingNumber(QByteArrayView text, NumberForm form = NumberForm::WithExponent);
double leadingNumber(QStringView text, NumberForm form = NumberForm::WithExponent);

// A real converted to a 32-bit integer, truncating toward zero. Values beyond the integer
// range (from a damaged flight, say) stop at its ends, and NaN gives 0, instead of the
// undefined result of a plain cast.
inline int Int(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// The number a text begins with, truncated toward zero and held to 32 bits.
inline qint32 leadingInteger(QByteArrayView text, NumberForm form) { return Int(leadingNumber(text, form)); }
