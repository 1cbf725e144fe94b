// The flight data file reader.
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/logic/TextNumbers.h"
#include "files/logic/FlightFile.h"
#include "files/logic/FlightFileLines.h"

namespace FlightFile {

namespace {

// Lines of a device, read in chunks, so a large file costs only what is read of it. A line
// ends at LF, CR LF or a lone CR; its end is not part of it. A line longer than kMaxLine is
// handed out cut to that length and the rest of it is passed over: a damaged file with a line
// of gigabytes costs the time to read it, never the memory to hold it.
class LineSource {
 public:
  // Room for the longest comment that is kept, and one byte more to tell that it was longer.
  static constexpr qsizetype kMaxLine = kCommentLimit + 1;

  explicit LineSource(QIODevice& device) : device_(device) {}

  // The next line, valid until the next call; false (and an empty line) at the end.
  bool next(QByteArrayView& line) {
    for (;;) {
      const char* begin = buf_.constData() + pos_;
      const char* end = buf_.constData() + buf_.size();
      const char* from = begin + scanned_;
      // Most files have no CR at all: one search of the buffer tells, instead of one a line.
      if (nextCR_ < pos_ + scanned_) {
        const void* cr = std::memchr(from, '\r', size_t(end - from));
        nextCR_ = cr ? static_cast<const char*>(cr) - buf_.constData() : buf_.size();
      }
      const char* stop = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
      if (!stop) stop = end;
      stop = std::min(stop, buf_.constData() + nextCR_);
      // A CR at the end of what has been read may be the first half of a CR LF.
      const bool decided = stop != end && (*stop == '\n' || stop + 1 != end || atEnd_);
      if (decided) {
        line = QByteArrayView(begin, std::min<qsizetype>(stop - begin, kMaxLine));
        qsizetype used = stop - begin + 1;
        if (*stop == '\r' && stop + 1 != end && stop[1] == '\n') ++used;
        pos_ += used;
        scanned_ = 0;
        return true;
      }
      if (atEnd_) {
        line = QByteArrayView(begin, std::min<qsizetype>(end - begin, kMaxLine));
        pos_ = buf_.size();
        scanned_ = 0;
        return begin != end;
      }
      if (end - begin > kMaxLine) {
        cut_ = QByteArray(begin, kMaxLine);
        line = QByteArrayView(cut_);
        skipRestOfLine();
        return true;
      }
      scanned_ = stop - begin;  // a long line is scanned once, not again at every chunk
      fill();
    }
  }

 private:
  // Passes over what is left of an over-long line, its line end included, a chunk at a time.
  void skipRestOfLine() {
    for (;;) {
      buf_.clear();
      pos_ = 0;
      scanned_ = 0;
      fill();
      const char* begin = buf_.constData();
      const char* end = begin + buf_.size();
      const char* lf = static_cast<const char*>(std::memchr(begin, '\n', size_t(end - begin)));
      const char* cr = static_cast<const char*>(std::memchr(begin, '\r', size_t((lf ? lf : end) - begin)));
      const char* stop = cr ? cr : lf;
      if (stop) {
        pos_ = stop - begin + 1;
        if (*stop == '\r') {
          if (pos_ == buf_.size() && !atEnd_) fill();  // the LF of a CR LF may come next
          if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
        }
        return;
      }
      if (atEnd_) {
        pos_ = buf_.size();
        return;
      }
    }
  }

  void fill() {
    buf_.remove(0, pos_);
    pos_ = 0;
    nextCR_ = -1;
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
  QByteArray cut_;         // the kept part of an over-long line
  qsizetype pos_ = 0;      // start of the next line in buf_
  qsizetype scanned_ = 0;  // bytes from pos_ known to hold no line end
  qsizetype nextCR_ = -1;  // the first CR at or after pos_ + scanned_, size() for none; -1 unknown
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
  if (v >= double(std::numeric_limits<qint32>::max())) return std::numeric_limits<qint32>::max();
  if (v <= double(std::numeric_limits<qint32>::min())) return std::numeric_limits<qint32>::min();
  return qint32(std::clamp<qint64>(Lines::roundHalfAway(v), std::numeric_limits<qint32>::min(),
                                   std::numeric_limits<qint32>::max()));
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
  return leadingNumber(line.sliced(start, stop - start));
}

// The value of the text that begins two characters after a comma.
double fieldAfter(QByteArrayView line, qsizetype comma, qsizetype maxLength = -1) {
  if (comma < 0) return 0;
  const qsizetype start = comma + 2;
  if (start >= line.size()) return 0;
  QByteArrayView text = line.sliced(start);
  if (maxLength >= 0 && text.size() > maxLength) text.truncate(maxLength);
  return leadingNumber(text);
}

constexpr char kBom[] = "\xEF\xBB\xBF";

// Where to cut UTF-8 text at or before `at` so that no character is split: back over the
// continuation bytes of the character that `at` falls in (at most three in valid text).
qsizetype utf8CharacterStart(const QByteArray& text, qsizetype at) {
  for (int k = 0; k < 3 && at > 0 && (quint8(text[at]) & 0xC0) == 0x80; ++k) --at;
  return at;
}

}  // namespace

ReadResult read(QIODevice& in, FlightRecord& r) {
  ReadResult result;
  LineSource lines(in);
  QByteArrayView line;

  // The model line.
  lines.next(line);
  if (line.startsWith(QByteArrayView(kBom))) line = line.sliced(3);
  // The model lines differ from one another, so at most one of them matches.
  r.DeviceID = 0;
  for (int code : Models::codes()) {
    if (equalsIgnoringCase(line, modelLine(code).constData())) {
      r.DeviceID = code;
      break;
    }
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
    r.PowerLoss = after.size() >= 8 && qstrnicmp(after.data(), " PWRLOSS", 8) == 0;
    r.Apogee = r.PowerLoss ? 0 : toInt(headerValue(line, "gee:", Ends::BeforeApostrophe));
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
  // A comment beyond kCommentLimit is kept up to the limit; the lines after that are only
  // searched for the data header.
  lines.next(line);
  QByteArray comment;
  bool first = true;
  while (!Lines::beginsLikeDataHeader(line.data(), line.size())) {
    if (!lines.next(line)) return result;
    if (Lines::beginsLikeDataHeader(line.data(), line.size())) break;
    if (result.commentCut) continue;
    if (!first) comment += '\n';
    comment += Lines::unescapeCommentLine(line.toByteArray());
    first = false;
    if (comment.size() > kCommentLimit) {
      comment.truncate(utf8CharacterStart(comment, kCommentLimit));
      result.commentCut = true;
    }
  }
  const bool fahrenheit =
      line.size() > Lines::kUnitLetterIndex && (line[Lines::kUnitLetterIndex] | 0x20) == 'f';

  // The count must fit the sample arrays.
  r.NumSamps = toInt(count);
  if (r.NumSamps < 0 || r.NumSamps > kSampleCapacity) return result;

  const double voltScale = Models::of(model).unitsPerVolt;
  for (int i = 0; i < r.NumSamps; ++i) {
    lines.next(line);  // missing lines read as empty ones
    // The first four commas; a missing one leaves its field, and those after it, at 0.
    qsizetype comma[4] = {-1, -1, -1, -1};
    for (qsizetype k = 0, found = 0; k < line.size() && found < 4; ++k)
      if (line[k] == ',') comma[found++] = k;
    double t = fieldAfter(line, comma[2]);
    if (fahrenheit) t = (t - 32) * 5 / 9;
    r.AltData[i] = toInt(fieldAfter(line, comma[0]));
    r.TempData[i] = toInt(t * 100);
    r.VoltData[i] = toInt(fieldAfter(line, comma[3], 9) * voltScale);
  }
  // Decoded as it stands: a comment that begins with U+FEFF keeps it.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  result.comment = utf8(comment);
  result.loaded = true;
  return result;
}

}  // namespace FlightFile
