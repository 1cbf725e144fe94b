#pragma once
// Picture-pattern number formatting shared by every display, file and report.
//   #  a digit shown only when significant     0  a digit always shown
//   .  the decimal point (rounded to the places shown, half away from zero)
//   ,  thousands grouping                      -  the sign of a negative value
// The point and comma are fixed whatever the system locale. Integer digits beyond the
// pattern are written in full; a negative value that rounds to zero shows no sign.

#include <QString>

QString Format(double value, const QString& pattern);
