#pragma once
// Picture-pattern number formatting shared by every display, file and report.
//   #  a digit shown only when significant     0  a digit always shown
//   .  the decimal point (rounded to the places shown, half away from zero)
//   ,  thousands grouping                      -  the sign of a negative value
// The point and comma are fixed whatever the system locale. Integer digits beyond the
// pattern are written in full; a negative value that rounds to zero shows no sign.

#include <QString>
#include <QtGlobal>

// A double is taken as the shortest decimal that reads back to it, so a value the program made
// from a decimal (8.45, a stored 845 / 100) rounds as that decimal, not as the binary
// neighbour just below or above it.
QString Format(double value, const QString& pattern);

// The exact decimal units x 10^-scale (scale 0 to 18), rounded without passing through a
// double: for values kept as whole hundredths or thousandths.
QString FormatDecimal(qint64 units, int scale, const QString& pattern);
