/*
 * Builds the text that the flight file reader takes apart again: the data header, comment lines
 * and sample rows. unescapeCommentLine() takes back exactly what escapeCommentLine() adds, so the
 * two must change together. A SampleFormatter keeps finished texts by raw value, which holds only
 * because its unit and voltage scale are fixed at construction.
 */
#include "files/FlightFileLines.h"

#include <QtGlobal>
#include <cmath>
#include <cstring>

#include "app/Format.h"
#include "app/Temperature.h"
#include "files/FlightFile.h"

namespace FlightFile::Lines {

namespace {

bool isBlank(char c) { return c == ' '; }

// Appends the decimal digits of a non-negative value.
void digits(QByteArray& out, quint64 v) {
  // 24 bytes hold the 20 digits of the largest quint64; the loop runs at least once, so 0 gives
  // "0".
  char buf[24];
  int k = sizeof buf;
  do {
    buf[--k] = char('0' + v % 10);
    v /= 10;
  } while (v);
  out.append(buf + k, qsizetype(sizeof buf) - k);
}

}  // namespace

QByteArray dataHeader(bool fahrenheit) {
  QByteArray h(kDataHeaderHead);
  h += fahrenheit ? 'F' : 'C';
  h += "), Voltage)";
  return h;
}

bool beginsLikeDataHeader(const char* line, qsizetype length) {
  return length >= kDataPrefixLength && qstrnicmp(line, kDataHeaderHead, kDataPrefixLength) == 0;
}

QString escapeCommentLine(const QString& line) {
  qsizetype k = 0;
  while (k < line.size() && line[k] == QLatin1Char(' ')) ++k;
  const QByteArray rest = line.mid(k, kDataPrefixLength).toLatin1();
  return beginsLikeDataHeader(rest.constData(), rest.size()) ? QLatin1Char(' ') + line : line;
}

QByteArray unescapeCommentLine(QByteArray line) {
  qsizetype k = 0;
  while (k < line.size() && isBlank(line[k])) ++k;
  // Without a leading blank the line is the data header itself and stays whole.
  if (k > 0 && beginsLikeDataHeader(line.constData() + k, line.size() - k)) line.remove(0, 1);
  return line;
}

// Model 1 stores hundredths of a volt, so 435 is 4.35; for the others 93 is 9.3.
SampleFormatter::SampleFormatter(bool fahrenheit, int deviceId)
    : fahrenheit_(fahrenheit), voltScale_(deviceId == 1 ? 100.0 : 10.0) {}

void SampleFormatter::line(QByteArray& out, int sample, qint32 alt, float velocity, qint32 temp,
                           qint32 volt) {
  time(out, sample);
  // The reader starts each field two characters after its comma, so the separator must stay a
  // comma and one blank.
  out += ", ";
  integer(out, alt);
  out += ", ";
  // Qualified because the parameter hides the method of the same name.
  SampleFormatter::velocity(out, velocity);
  out += ", ";
  temperature(out, temp);
  out += ", ";
  volts(out, volt);
  out += kLineEnd;
}

// sample / 20 seconds is a whole number of hundredths: sample x 5.
void SampleFormatter::time(QByteArray& out, int sample) {
  // Sample 47 gives 235 hundredths, written "2.35"; a negative sample counts as 0.
  const quint64 hundredths = quint64(qMax(sample, 0)) * 5;
  digits(out, hundredths / 100);
  out += '.';
  out += char('0' + hundredths % 100 / 10);
  out += char('0' + hundredths % 10);
}

void SampleFormatter::integer(QByteArray& out, qint64 value) {
  if (value < 0) out += '-';
  // Negating as unsigned also covers the lowest qint64, whose magnitude does not fit the signed
  // type.
  digits(out, value < 0 ? quint64(0) - quint64(value) : quint64(value));
}

// A float lies far enough from any half that the formatter's rounding (at 15 significant
// digits, half away from zero) and plain rounding agree; huge values keep the formatter's
// way of writing digits beyond the fifteenth.
void SampleFormatter::velocity(QByteArray& out, float value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e9f) {
    out += Format(value, QStringLiteral("-####0")).toLatin1();
    return;
  }
  integer(out, qint64(std::round(double(value))));
}

void SampleFormatter::temperature(QByteArray& out, qint32 raw) {
  // Keyed with any firing marker still on: 22500 loses its 200 degrees and gives 25 C, or 77 F.
  auto it = temps_.find(raw);
  if (it == temps_.end())
    it =
        temps_.insert(raw, Format(decodeTemperature(raw, fahrenheit_), QStringLiteral("-##0.00")).toLatin1());
  out += *it;
}

void SampleFormatter::volts(QByteArray& out, qint32 raw) {
  auto it = volts_.find(raw);
  if (it == volts_.end())
    it = volts_.insert(raw, Format(raw / voltScale_, QStringLiteral("#0.00")).toLatin1());
  out += *it;
}

}  // namespace FlightFile::Lines
