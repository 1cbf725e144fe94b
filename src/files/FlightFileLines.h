#pragma once
// Pieces of the flight data file shared by its writer and reader.

#include <QByteArray>
#include <QHash>
#include <QString>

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

// The fields of a sample line, formatted exactly as the shared formatter formats them with the
// file's patterns ("##0.00", "-#####0", "-####0", "-##0.00", "#0.00"), without its cost for
// every one of up to 115000 fields: times and altitudes by integer arithmetic, velocities by
// rounding, and temperatures and voltages, which repeat, through the formatter once per value.
class SampleFormatter {
 public:
  SampleFormatter(bool fahrenheit, int deviceId);
  // Appends one sample line, its line end included.
  void line(QByteArray& out, int sample, qint32 alt, float velocity, qint32 temp, qint32 volt);

  // The single fields, for the test that holds them to the formatter.
  static void time(QByteArray& out, int sample);
  static void integer(QByteArray& out, qint64 value);
  static void velocity(QByteArray& out, float value);
  void temperature(QByteArray& out, qint32 raw);
  void volts(QByteArray& out, qint32 raw);

 private:
  bool fahrenheit_;
  double voltScale_;
  QHash<qint32, QByteArray> temps_;
  QHash<qint32, QByteArray> volts_;
};

}  // namespace FlightFile::Lines
