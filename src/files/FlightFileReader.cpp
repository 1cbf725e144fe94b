// The flight data file reader.
#include <QIODevice>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Format.h"
#include "app/Models.h"
#include "files/FlightFile.h"
#include "files/FlightFileLines.h"

namespace FlightFile {

namespace {

// Lines of a device, read in chunks, so a large file costs only what is read of it. A line
// ends at LF, CR LF or a lone CR; its end is not part of it.
class LineSource {
 public:
  explicit LineSource(QIODevice& device) : device_(device) {}

  // The next line, valid until the next call; false (and an empty line) at the end.
  bool next(QByteArrayView& line) {
    for (;;) {
      const char* begin = buf_.constData() + pos_;
      const char* end = buf_.constData() + buf_.size();
      const char* stop = begin + scanned_;
      while (stop != end && *stop != '\n' && *stop != '\r') ++stop;
      // A CR at the end of what has been read may be the first half of a CR LF.
      const bool decided = stop != end && (*stop == '\n' || stop + 1 != end || atEnd_);
      if (decided) {
        line = QByteArrayView(begin, stop - begin);
        qsizetype used = stop - begin + 1;
        if (*stop == '\r' && stop + 1 != end && stop[1] == '\n') ++used;
        pos_ += used;
        scanned_ = 0;
        return true;
      }
      if (atEnd_) {
        line = QByteArrayView(begin, end - begin);
        pos_ = buf_.size();
        scanned_ = 0;
        return begin != end;
      }
      scanned_ = stop - begin;  // a long line is scanned once, not again at every chunk
      fill();
    }
  }

 private:
  void fill() {
    buf_.remove(0, pos_);
    pos_ = 0;
    const qsizetype had = buf_.size();
    const qsizetype chunk = std::max(kChunk, had);  // doubles for a long line
    buf_.resize(had + chunk);
    const qint64 got = device_.read(buf_.data() + had, chunk);
    buf_.resize(had + qsizetype(std::max<qint64>(got, 0)));
    if (got <= 0) atEnd_ = true;
  }

  static constexpr qsizetype kChunk = 1 << 16;
  QIODevice& device_;
  QByteArray buf_;
  qsizetype pos_ = 0;      // start of the next line in buf_
  qsizetype scanned_ = 0;  // bytes from pos_ known to hold no line end
  bool atEnd_ = false;
};

bool equalsIgnoringCase(QByteArrayView a, const char* b) {
  const qsizetype n = qsizetype(std::strlen(b));
  return a.size() == n && qstrnicmp(a.data(), b, size_t(n)) == 0;
}

// Where `needle` first occurs in `hay`, ignoring letter case; -1 when it does not.
qsizetype findIgnoringCase(QByteArrayView hay, const char* needle) {
  const qsizetype n = qsizetype(std::strlen(needle));
  for (qsizetype i = 0; i + n <= hay.size(); ++i)
    if (qstrnicmp(hay.data() + i, needle, size_t(n)) == 0) return i;
  return -1;
}

// Real to integer: the nearest integer, so that a value reads back as it was written
// ("4.35" volts is 435 hundredths, not the 434 that truncation gives), held to 32 bits.
qint32 toInt(double v) {
  if (std::isnan(v)) return 0;
  v = std::round(v);
  if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
  if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
  return qint32(v);
}

enum class Ends { AtLineEnd, BeforeApostrophe, BeforeSeconds, BeforeAmps };

// The value of a header line: the text after the first occurrence of the label's last four
// characters, up to the line's terminator.
double headerValue(QByteArrayView line, const char* tail, Ends ends) {
  const qsizetype at = findIgnoringCase(line, tail);
  if (at < 0) return 0;
  const qsizetype start = at + 4;
  qsizetype stop = line.size();
  qsizetype t = -1;
  switch (ends) {
    case Ends::AtLineEnd:
      break;
    case Ends::BeforeApostrophe:
      t = line.indexOf('\'');
      break;
    case Ends::BeforeSeconds:
      // The letter S; the value ends before the blank in front of " Seconds".
      t = findIgnoringCase(line, "s");
      if (t >= 0) t -= 1;
      break;
    case Ends::BeforeAmps:
      t = findIgnoringCase(line, "am");
      if (t >= 0) t -= 1;
      break;
  }
  if (t >= 0) stop = t;
  if (stop <= start) return 0;
  return leadingValue(line.sliced(start, stop - start));
}

// The value of the text that begins two characters after a comma.
double fieldAfter(QByteArrayView line, qsizetype comma, qsizetype maxLength = -1) {
  if (comma < 0) return 0;
  const qsizetype start = comma + 2;
  if (start >= line.size()) return 0;
  QByteArrayView text = line.sliced(start);
  if (maxLength >= 0 && text.size() > maxLength) text.truncate(maxLength);
  return leadingValue(text);
}

qsizetype commaAfter(QByteArrayView line, qsizetype previous) {
  if (previous < 0) return -1;
  return line.indexOf(',', previous + 1);
}

constexpr char kBom[] = "\xEF\xBB\xBF";

}  // namespace

double leadingValue(QByteArrayView text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* number = p;
  const char* q = p;
  bool anyDigit = false;
  while (q != end && *q >= '0' && *q <= '9') ++q, anyDigit = true;
  if (q != end && *q == '.') {
    ++q;
    while (q != end && *q >= '0' && *q <= '9') ++q, anyDigit = true;
  }
  if (!anyDigit) return 0;
  // An exponent counts only when digits follow it.
  bool hugeExponent = false;
  if (q != end && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e != end && (*e == '-' || *e == '+')) ++e;
    if (e != end && *e >= '0' && *e <= '9') {
      hugeExponent = *(q + 1) != '-';
      while (e != end && *e >= '0' && *e <= '9') ++e;
      q = e;
    }
  }
  double v = 0;
  const auto res = std::from_chars(number, q, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) v = hugeExponent ? HUGE_VAL : 0.0;
  return negative ? -v : v;
}

ReadResult read(QIODevice& in, FlightRecord& r) {
  ReadResult result;
  LineSource lines(in);
  QByteArrayView line;

  // The model line.
  lines.next(line);
  if (line.startsWith(QByteArrayView(kBom))) line = line.sliced(3);
  r.DeviceID = 0;
  for (int code : {3, 2, 1}) {
    if (equalsIgnoringCase(line, modelLine(code).constData())) r.DeviceID = code;
  }
  if (r.DeviceID == 0) return result;
  const int model = r.DeviceID;

  // Header lines, by position; their labels are not checked.
  lines.next(line);
  r.FirmRev = float(headerValue(line, "are:", Ends::AtLineEnd));
  lines.next(line);  // the software version is not used
  lines.next(line);
  r.SerialNumber = toInt(headerValue(line, "ber:", Ends::AtLineEnd));
  lines.next(line);
  {
    const qsizetype at = findIgnoringCase(line, "gee:");
    const QByteArrayView after = at >= 0 ? line.sliced(at + 4) : QByteArrayView();
    result.powerLoss = after.size() >= 8 && qstrnicmp(after.data(), " PWRLOSS", 8) == 0;
    r.Apogee = result.powerLoss ? 0 : toInt(headerValue(line, "gee:", Ends::BeforeApostrophe));
  }
  lines.next(line);
  r.Ground = toInt(headerValue(line, "ion:", Ends::BeforeApostrophe));
  lines.next(line);
  const double count = headerValue(line, "mps:", Ends::AtLineEnd);
  lines.next(line);
  r.FlightNumber = toInt(headerValue(line, "ber:", Ends::AtLineEnd));
  if (Models::hasOutputs(model)) {
    lines.next(line);
    r.MainSetting = toInt(headerValue(line, "ing:", Ends::BeforeApostrophe));
    lines.next(line);
    r.ApogeeDelay = toInt(headerValue(line, "lay:", Ends::BeforeSeconds));
    lines.next(line);
    r.DrogueFired = toInt(headerValue(line, " At:", Ends::BeforeSeconds) * 20);
    lines.next(line);
    r.MainFired = toInt(headerValue(line, " At:", Ends::BeforeSeconds) * 20);
  } else {
    r.DrogueFired = kNotFired;
    r.MainFired = kNotFired;
  }
  if (Models::hasFiringCurrents(model)) {
    lines.next(line);
    r.MaxIDrogue = toInt(headerValue(line, "ent:", Ends::BeforeAmps));
    lines.next(line);
    r.MaxIMain = toInt(headerValue(line, "ent:", Ends::BeforeAmps));
  } else {
    r.MaxIDrogue = 0;
    r.MaxIMain = 0;
  }

  // The comment runs from the line after "Comments: " to the data header; a file that ends
  // before its data header is not a whole flight file.
  lines.next(line);
  QByteArray comment;
  bool first = true;
  while (!Lines::beginsLikeDataHeader(line.data(), line.size())) {
    if (!lines.next(line)) return result;
    if (Lines::beginsLikeDataHeader(line.data(), line.size())) break;
    if (!first) comment += '\n';
    comment += Lines::unescapeCommentLine(line.toByteArray());
    first = false;
  }
  const bool fahrenheit =
      line.size() > Lines::kUnitLetterIndex && (line[Lines::kUnitLetterIndex] | 0x20) == 'f';

  // The count must fit the sample arrays.
  r.NumSamps = toInt(count);
  if (r.NumSamps < 0 || r.NumSamps > kSampleCapacity) return result;

  const double voltScale = model == 1 ? 100.0 : 10.0;
  for (int i = 0; i < r.NumSamps; ++i) {
    lines.next(line);  // missing lines read as empty ones
    const qsizetype c1 = line.indexOf(',');
    const qsizetype c2 = commaAfter(line, c1);
    const qsizetype c3 = commaAfter(line, c2);
    const qsizetype c4 = commaAfter(line, c3);
    double t = fieldAfter(line, c3);
    if (fahrenheit) t = (t - 32) * 5 / 9;
    r.AltData[i] = toInt(fieldAfter(line, c1));
    r.TempData[i] = toInt(t * 100);
    r.VoltData[i] = toInt(fieldAfter(line, c4, 9) * voltScale);
  }
  result.comment = QString::fromUtf8(comment);
  result.loaded = true;
  return result;
}

PanelTexts panelTexts(const FlightRecord& r, bool powerLoss) {
  PanelTexts p;
  p.model = Models::name(r.DeviceID);
  p.serialNumber = QString::number(r.SerialNumber);
  p.apogee = powerLoss ? QStringLiteral("PWRLOSS")
                       : Format(r.Apogee, QStringLiteral("#####0")) + QStringLiteral("' AGL");
  p.flightNumber = QString::number(r.FlightNumber);
  p.ground = Format(r.Ground, QStringLiteral("-####0")) + QStringLiteral("' MSL");
  p.numSamps = Format(r.NumSamps, QStringLiteral("####0"));
  if (Models::hasOutputs(r.DeviceID)) {
    p.mainDeploy = Format(r.MainSetting, QStringLiteral("###0")) + QStringLiteral("' AGL");
    p.apogeeDelay = Format(r.ApogeeDelay, QStringLiteral("#0")) + QStringLiteral(" SEC");
  } else {
    p.mainDeploy = p.apogeeDelay = QStringLiteral("N/A");
  }
  p.showCurrents = Models::hasFiringCurrents(r.DeviceID);
  auto current = [](int amps) {
    return amps == kNoCurrent ? QStringLiteral("--") : Format(amps, QStringLiteral("#0")) + QLatin1Char('A');
  };
  p.maxID = current(r.MaxIDrogue);
  p.maxIM = current(r.MaxIMain);
  return p;
}

}  // namespace FlightFile
