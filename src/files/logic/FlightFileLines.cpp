#include "files/logic/FlightFileLines.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/logic/Format.h"
#include "app/logic/Temperature.h"
#include "files/logic/FlightFile.h"

namespace FlightFile::Lines {

namespace {

bool isBlank(char c) { return c == ' '; }

// Writes the decimal digits of a non-negative value, two at a time from the right.
char* putDigits(char* p, quint64 v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // clang-format off
  static constexpr quint64 kTens[] = {
      10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
      1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
      100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
      1000000000000000000ULL, 10000000000000000000ULL};
  // clang-format on
  // Most fields have one to four digits.
  int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
  while (n < 20 && v >= kTens[n - 1]) ++n;
  char* const end = p + n;
  char* q = end;
  while (v >= 100) {
    q -= 2;
    std::memcpy(q, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    std::memcpy(q - 2, kPairs + 2 * v, 2);
  } else {
    q[-1] = char('0' + v);
  }
  return end;
}

char* put(char* p, const char* text, size_t n) {
  std::memcpy(p, text, n);
  return p + n;
}

// Half away from zero, as the formatter rounds.
qint64 dividedRounded(qint64 v, qint64 by) {
  const qint64 q = v / by;
  const qint64 rest = v % by;
  if (2 * rest >= by) return q + 1;
  if (2 * rest <= -by) return q - 1;
  return q;
}

constexpr size_t kFieldMax = 48;  // room for any fast field

// At least one integer digit and two decimals; a value that shows as zero has no sign.
inline char* putHundredths(char* p, qint64 hundredths) {
  if (hundredths < 0) *p++ = '-';
  const quint64 m = hundredths < 0 ? quint64(0) - quint64(hundredths) : quint64(hundredths);
  p = putDigits(p, m / 100);
  *p++ = '.';
  *p++ = char('0' + m % 100 / 10);
  *p++ = char('0' + m % 10);
  return p;
}

// sample / 20 seconds is a whole number of hundredths: sample x 5.
inline char* putTime(char* p, int sample) { return putHundredths(p, qint64(qMax(sample, 0)) * 5); }

inline char* putInteger(char* p, qint64 value) {
  if (value < 0) *p++ = '-';
  return putDigits(p, value < 0 ? quint64(0) - quint64(value) : quint64(value));
}

inline bool fastVelocity(float value) { return std::isfinite(value) && std::fabs(value) < 1e9f; }

inline char* putVelocity(char* p, float value) { return putInteger(p, roundHalfAway(value)); }

// Thousandths of a degree are hundredths C x 10, or x 18 + 32000 in Fahrenheit: an even
// number, so never a half of a hundredth.
inline char* putTemperature(char* p, qint32 raw, bool fahrenheit) {
  return putHundredths(p, dividedRounded(shownThousandths(unmarkedHundredths(raw), fahrenheit), 10));
}

inline char* putVolts(char* p, qint32 raw, int hundredthsPerUnit) {
  return putHundredths(p, qint64(raw) * hundredthsPerUnit);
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
  if (k > 0 && beginsLikeDataHeader(line.constData() + k, line.size() - k)) line.remove(0, 1);
  return line;
}

namespace {

// Copies a short text with one fixed-size move instead of a library call; the line's room
// (kMaxLine) leaves space for the bytes copied past its end, which the next field overwrites.
constexpr int kShort = 16;
inline char* putShort(char* p, const char* text, int len) {
  if (len <= kShort)
    std::memcpy(p, text, kShort);
  else
    std::memcpy(p, text, size_t(len));
  return p + len;
}

// The time of successive samples, kept as text and moved on by 0.05 s: no division a line.
class TimeText {
 public:
  explicit TimeText(int sample) : len_(int(putTime(text_, sample) - text_)) {}
  char* put(char* p) const { return putShort(p, text_, len_); }
  void advance() {
    char& last = text_[len_ - 1];
    if (last == '0') {
      last = '5';
      return;
    }
    last = '0';
    int k = len_ - 2;  // the tenths, then on leftwards past the point
    for (; k >= 0; --k) {
      if (text_[k] == '.') continue;
      if (text_[k] != '9') {
        ++text_[k];
        return;
      }
      text_[k] = '0';
    }
    std::memmove(text_ + 1, text_, size_t(len_++));
    text_[0] = '1';
  }

 private:
  char text_[32];
  int len_;
};

// The text of the last value of a field that repeats from one sample to the next.
template <class Put>
class LastValue {
 public:
  explicit LastValue(Put put) : put_(put) {}
  char* put(char* p, qint32 raw) {
    if (!valid_ || raw != raw_) {
      raw_ = raw;
      valid_ = true;
      len_ = int(put_(text_, raw) - text_);
    }
    return putShort(p, text_, len_);
  }

 private:
  Put put_;
  bool valid_ = false;
  qint32 raw_ = 0;
  int len_ = 0;
  char text_[kFieldMax];
};

}  // namespace

void SampleFormatter::appendLines(QByteArray& out, const FlightRecord& r, int from, int to) const {
  // Written in place, in room made ahead for lines of a usual length and cut to size at the end.
  qsizetype used = out.size();
  out.resize(used + qsizetype(std::max(to - from, 0)) * 32 + kMaxLine);
  char* base = out.data();
  char* p = base + used;
  TimeText time(from);
  const bool fahrenheit = fahrenheit_;
  const int perUnit = hundredthsPerUnit_;
  LastValue temperature([fahrenheit](char* q, qint32 raw) { return putTemperature(q, raw, fahrenheit); });
  LastValue volts([perUnit](char* q, qint32 raw) { return putVolts(q, raw, perUnit); });
  for (int i = from; i < to; ++i, time.advance()) {
    const float velocity = r.Velocity[i];
    const bool fast = fastVelocity(velocity);
    const QByteArray slow = fast ? QByteArray() : Format(velocity, QStringLiteral("-####0")).toLatin1();
    if (base + out.size() - p < kMaxLine + slow.size()) {
      used = p - base;
      out.resize(out.size() + out.size() / 2 + kMaxLine + slow.size());
      base = out.data();
      p = base + used;
    }
    p = time.put(p);
    p = put(p, ", ", 2);
    p = putInteger(p, r.AltData[i]);
    p = put(p, ", ", 2);
    p = fast ? putVelocity(p, velocity) : put(p, slow.constData(), size_t(slow.size()));
    p = put(p, ", ", 2);
    p = temperature.put(p, r.TempData[i]);
    p = put(p, ", ", 2);
    p = volts.put(p, r.VoltData[i]);
    p = put(p, kLineEnd, sizeof kLineEnd - 1);
  }
  out.truncate(p - base);
}

QByteArray SampleFormatter::time(int sample) {
  char buf[kFieldMax];
  return QByteArray(buf, putTime(buf, sample) - buf);
}

QByteArray SampleFormatter::integer(qint64 value) {
  char buf[kFieldMax];
  return QByteArray(buf, putInteger(buf, value) - buf);
}

QByteArray SampleFormatter::velocity(float value) {
  if (!fastVelocity(value)) return Format(value, QStringLiteral("-####0")).toLatin1();
  char buf[kFieldMax];
  return QByteArray(buf, putVelocity(buf, value) - buf);
}

QByteArray SampleFormatter::temperature(qint32 raw) const {
  char buf[kFieldMax];
  return QByteArray(buf, putTemperature(buf, raw, fahrenheit_) - buf);
}

QByteArray SampleFormatter::volts(qint32 raw) const {
  char buf[kFieldMax];
  return QByteArray(buf, putVolts(buf, raw, hundredthsPerUnit_) - buf);
}

}  // namespace FlightFile::Lines
