// The flight data file writer.
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "files/logic/FlightFile.h"
#include "files/logic/FlightFileLines.h"

namespace FlightFile {

namespace {

void line(QByteArray& out, const QString& text) {
  out += text.toUtf8();
  out += kLineEnd;
}

void line(QByteArray& out, QLatin1String label, double value, const char* pattern,
          QLatin1String suffix = {}) {
  out += QByteArrayView(label.data(), label.size());
  out += Format(value, QLatin1String(pattern)).toLatin1();
  out += QByteArrayView(suffix.data(), suffix.size());
  out += kLineEnd;
}

// The comment's lines, whatever line breaks it was typed with.
QStringList commentLines(const QString& comment) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
  return comment.split(breaks);
}

}  // namespace

QByteArray modelLine(int deviceId) {
  if (!Models::isKnown(deviceId)) return {};
  return QByteArrayLiteral("Zelvane ") + Models::name(deviceId).toLatin1();
}

bool canWrite(int deviceId) { return !modelLine(deviceId).isEmpty(); }

namespace {

int sampleCount(const FlightRecord& r) { return std::clamp(r.NumSamps, 0, kSampleCapacity); }

// Everything up to and including the data header.
QByteArray head(const FlightRecord& r, const Texts& t) {
  const int n = sampleCount(r);
  QByteArray out;

  if (canWrite(r.DeviceID)) {
    out += modelLine(r.DeviceID);
    out += kLineEnd;
  }
  line(out, QLatin1String("Firmware: "), r.FirmRev, "0.0");
  line(out, QLatin1String("Software: "), t.softRev, "0.00");
  line(out, QLatin1String("Serial Number: "), r.SerialNumber, "####0");
  line(out, QStringLiteral("Apogee: ") + t.apogeeText);
  line(out, QLatin1String("Ground Elevation: "), r.Ground, "-####0", QLatin1String("' MSL"));
  line(out, QLatin1String("NumSamps: "), n, "####0");
  line(out, QLatin1String("Flight Number: "), r.FlightNumber, "####0");
  if (Models::hasOutputs(r.DeviceID)) {
    line(out, QLatin1String("Main Setting: "), r.MainSetting, "####0", QLatin1String("' AGL"));
    line(out, QLatin1String("Apogee Delay: "), r.ApogeeDelay, "#0", QLatin1String(" Seconds"));
    line(out, QLatin1String("Drogue At: "), r.DrogueFired / 20.0, "##0.00", QLatin1String(" Seconds"));
    line(out, QLatin1String("Main At: "), r.MainFired / 20.0, "##0.00", QLatin1String(" Seconds"));
  }
  if (Models::hasFiringCurrents(r.DeviceID)) {
    line(out, QLatin1String("Max Drogue Current: "), r.MaxIDrogue, "#0", QLatin1String(" Amps"));
    line(out, QLatin1String("Max Main Current: "), r.MaxIMain, "#0", QLatin1String(" Amps"));
  }
  out += "Comments: ";
  out += kLineEnd;
  for (const QString& l : commentLines(t.comment)) line(out, Lines::escapeCommentLine(l));
  out += Lines::dataHeader(t.fahrenheit);
  out += kLineEnd;

  return out;
}

}  // namespace

QByteArray format(const FlightRecord& r, const Texts& t) {
  QByteArray out = head(r, t);
  Lines::SampleFormatter(t.fahrenheit, r.DeviceID).appendLines(out, r, 0, sampleCount(r));
  return out;
}

bool write(QIODevice& out, const FlightRecord& r, const Texts& t) {
  const QByteArray bytes = format(r, t);
  return out.write(bytes) == bytes.size();
}

bool save(const QString& path, const FlightRecord& r, const Texts& t, QString* error) {
  // Linux keeps no creator code: a flight file is known by its extension and its MIME type.
  QSaveFile file(path);
  // Unbuffered, so that a disk that takes only part of the file is seen here: through the
  // write buffer such a short write can pass unnoticed and the commit still succeed.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    if (error) *error = file.errorString();
    return false;
  }
  if (!write(file, r, t)) {
    if (error)
      *error = file.error() != QFileDevice::NoError
                   ? file.errorString()
                   : QStringLiteral("only part of it could be written (is the disk full?)");
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace FlightFile
