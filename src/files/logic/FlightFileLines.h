#pragma once
// Pieces of the flight data file shared by its writer and reader.

#include <QByteArray>
#include <QString>

#include "app/logic/FlightRecord.h"
#include "app/logic/Models.h"

namespace FlightFile::Lines {

// The data header up to its unit letter; a line beginning with the first 44 characters
// (up to "Temperature") ends the comment.
inline constexpr char kDataHeaderHead[] = "Data: (Time, Altitude, Velocity, Temperature (";
inline constexpr int kDataPrefixLength = 44;
inline constexpr int kUnitLetterIndex = 46;  // the 47th character

QByteArray dataHeader(bool fahrenheit);
// True when the line begins, in any letter case, like the data header.
bool beginsLikeDataHeader(const char* line, qsizetype length);

// A comment line that begins like the data header, after any blanks, is written with one more
// leading blank so that it cannot end the comment; the reader takes that blank off again.
QString escapeCommentLine(const QString& line);
QByteArray unescapeCommentLine(QByteArray line);

// Rounds half away from zero, as the shared formatter does, for |v| below 2^62; v - t is
// exact, so this is std::round without its cost.
inline qint64 roundHalfAway(double v) {
  qint64 t = qint64(v);
  const double f = v - double(t);
  if (f >= 0.5) return t + 1;
  if (f <= -0.5) return t - 1;
  return t;
}

// The fields of a sample line, formatted exactly as the shared formatter formats them with the
// file's patterns ("##0.00", "-#####0", "-####0", "-##0.00", "#0.00"), without its cost for
// each of up to 115000 fields. Every field but the velocity is a whole number of hundredths
// (or thousandths of a degree Fahrenheit, never a half of a hundredth), so integer
// arithmetic gives the formatter's digits; a velocity is a float, whose shortest decimal
// rounds just as its exact value does. Velocities
// too large for that, or not finite, go through the formatter itself.
class SampleFormatter {
 public:
  SampleFormatter(bool fahrenheit, int deviceId)
      : fahrenheit_(fahrenheit), hundredthsPerUnit_(100 / Models::of(deviceId).unitsPerVolt) {}
  // Appends the sample lines of samples from to to - 1, each with its line end.
  void appendLines(QByteArray& out, const FlightRecord& r, int from, int to) const;

  // The single fields, for the test that holds them to the formatter.
  static QByteArray time(int sample);
  static QByteArray integer(qint64 value);
  static QByteArray velocity(float value);
  QByteArray temperature(qint32 raw) const;
  QByteArray volts(qint32 raw) const;

 private:
  // Room made for each line: its fields take 63 bytes at most (sample times below 10000 s,
  // 32-bit values, velocities below 1e9), plus what a short copy writes past the last.
  static constexpr int kMaxLine = 96;
  bool fahrenheit_;
  int hundredthsPerUnit_;  // a stored battery value in hundredths of a volt
};

}  // namespace FlightFile::Lines
