#pragma once
// The flight data file: the plain-text form of one flight. Lines carry no keys; the reader
// takes them by position: the model line, the header lines the model calls for, "Comments: ",
// the comment, the data header with its unit letter, then one line per sample.
//
// Writer and reader work on a byte stream and the flight record only, so they run (and are
// tested) without any window.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "app/logic/FlightRecord.h"

class QIODevice;

namespace FlightFile {

// What the writer takes from outside the flight record.
struct Texts {
  QString apogeeText;  // the statistics panel's apogee label, written verbatim
  QString comment;
  bool fahrenheit = true;  // the unit of the file's temperatures
  float softRev = 1.16f;   // the version of the program writing the file
};

// The line end written after every line and in place of every line break of the comment.
inline constexpr char kLineEnd[] = "\n";

// The model line of a model code, or an empty string for a code the format does not know.
QByteArray modelLine(int deviceId);
// Only flights of a known model can be written: the reader refuses a file without its
// model line.
bool canWrite(int deviceId);

// The whole file as bytes.
QByteArray format(const FlightRecord& r, const Texts& t);
// Writes the whole file to an open device; false when the device took fewer bytes.
bool write(QIODevice& out, const FlightRecord& r, const Texts& t);

// Saves the whole file under `path`: written beside it first and put in its place only once
// every byte is on disk, so a failed save leaves any previous file as it was. On failure
// `error` says why.
bool save(const QString& path, const FlightRecord& r, const Texts& t, QString* error);

// The longest comment the reader keeps, in bytes of the file's text: far beyond what anyone
// writes about a flight, and short enough that the comment field stays quick to type in
// whatever its shape. A longer comment is kept up to here, cut between two characters.
inline constexpr qsizetype kCommentLimit = 256 * 1024;

struct ReadResult {
  bool loaded = false;      // false: the file is refused ("File corrupt or not supported format")
  bool commentCut = false;  // the comment was longer than kCommentLimit; only its start is kept
  QString comment;
};

// Reads a flight file into r. Start r as a copy of the record the file replaces: fields a
// file of this model does not carry keep their values, and only samples 0 to NumSamps - 1
// are written; an apogee line that reads "PWRLOSS" sets r.PowerLoss, any other clears it.
// When the file is refused, r is left partly written and must be discarded.
// A file is refused when its first line is not a model line, when it ends before its data
// header, and when its sample count is negative or beyond the sample arrays.
ReadResult read(QIODevice& in, FlightRecord& r);

}  // namespace FlightFile
