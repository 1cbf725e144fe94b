#include "app/logic/PrefsFile.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/logic/TextNumbers.h"

namespace PrefsFile {

namespace {

constexpr char kHeader[] = "Zelvane Trovik Preferences File";
constexpr char kLineEnd = '\n';

// Hands out the file's lines one at a time, split at the writer's line end, and the rest of
// the file in one piece. Everything stays bytes: the fixed parts are ASCII, so character
// positions in them are byte positions. It also notes whether any line it handed out was
// longer than kMaxLine.
class LineReader {
 public:
  explicit LineReader(const QByteArray& bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  bool hadLongLine() const { return long_; }
  QByteArray line() {
    const qsizetype end = bytes_.indexOf(kLineEnd, pos_);
    const qsizetype stop = end < 0 ? bytes_.size() : end;
    QByteArray l = take(stop - pos_);
    pos_ = end < 0 ? bytes_.size() : end + 1;
    return l;
  }
  QByteArray rest() {
    QByteArray r = take(bytes_.size() - pos_);
    pos_ = bytes_.size();
    return r;
  }

 private:
  // A line too long is not even copied: it makes the file corrupt whatever it holds.
  QByteArray take(qsizetype length) {
    if (length > kMaxLine) {
      long_ = true;
      return QByteArray();
    }
    return bytes_.mid(pos_, length);
  }
  const QByteArray& bytes_;
  qsizetype pos_ = 0;
  bool long_ = false;
};

bool sameText(const QByteArray& a, const char* b) {
  return QByteArrayView(a).compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

// A one-letter choice: the line from its value's position must be exactly that letter.
bool letterIs(const QByteArray& line, qsizetype valueAt, const char* letter) {
  return sameText(line.mid(valueAt), letter);
}

// A window size: the five characters after the key ("dth:" or "ght:"), or from the fourth
// character when the key is absent. Only five characters are read, so a five-digit size reads
// as its first four digits.
int sizeFrom(const QByteArray& line, const char* key, int low, int high, int fallback) {
  const qsizetype at = line.toLower().indexOf(key);
  // A decimal number, fraction dropped: " 1e3" is 1, not 1000.
  const int value = leadingInteger(line.mid(at < 0 ? 3 : at + 4, 5), NumberForm::Decimal);
  return value >= low && value <= high ? value : fallback;
}

// The lines after the header, over r.values, as far as the file goes.
void readSettings(LineReader& in, Reading& r) {
  Values& v = r.values;
  if (in.atEnd()) return;
  r.portName = QString::fromUtf8(in.line().mid(6));
  if (in.atEnd()) return;
  v.Farenheit = letterIs(in.line(), 9, "F");
  if (in.atEnd()) return;
  v.PrintInColor = letterIs(in.line(), 10, "C");
  if (in.atEnd()) return;
  v.ShowMarkers = letterIs(in.line(), 14, "S");
  if (in.atEnd()) return;
  v.PlotNegAlts = letterIs(in.line(), 10, "Y");
  if (in.atEnd()) return;
  const QByteArray widthLine = in.line();
  // Without its label, line 7 is taken as damage from there on: size and page setup stay.
  if (!sameText(widthLine.left(10), "Window Wid")) return;
  v.width = sizeFrom(widthLine, "dth:", 512, 1999, 768);
  if (!in.atEnd()) v.height = sizeFrom(in.line(), "ght:", 466, 1999, 626);
  // The page setup runs to the end of the file, line ends and all.
  if (!in.atEnd()) v.PageSetupString = QString::fromUtf8(in.rest().mid(12));
}

}  // namespace

Reading parse(const QByteArray& bytes, const Values& start) {
  Reading corrupt;
  corrupt.outcome = Outcome::Corrupt;
  corrupt.values = start;
  LineReader in(bytes);
  if (!sameText(in.atEnd() ? QByteArray() : in.line(), kHeader)) return corrupt;
  Reading r;
  r.outcome = Outcome::Read;
  r.values = start;
  readSettings(in, r);
  // A line longer than anything the writer writes is damage: nothing of the file is taken. So
  // is a text that would be written back longer than that (invalid bytes come back as
  // three-byte replacement characters), or the file would read as corrupt after its next write.
  const bool tooLong = in.hadLongLine() || r.portName.toUtf8().size() + 6 > kMaxLine ||
                       r.values.PageSetupString.toUtf8().size() + 12 > kMaxLine;
  return tooLong ? corrupt : r;
}

QByteArray serialise(const Values& v, const QString& portText) {
  QByteArray out;
  auto line = [&out](const char* label, const QByteArray& value) {
    out += label;
    out += value;
    out += kLineEnd;
  };
  out += kHeader;
  out += kLineEnd;
  line("Port: ", portText.toUtf8());
  line("Temp In: ", v.Farenheit ? "F" : "C");
  line("Print In: ", v.PrintInColor ? "C" : "B");
  line("Deploy Marks: ", v.ShowMarkers ? "S" : "H");
  line("PlotNegs: ", v.PlotNegAlts ? "Y" : "N");
  line("Window Width: ", QByteArray::number(v.width));
  line("Window Height: ", QByteArray::number(v.height));
  out += "Page Setup: ";
  out += v.PageSetupString.toUtf8();  // the last line has no line end
  return out;
}

QString filePath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty()) return QString();
  return QDir(folder).absoluteFilePath(kFileName);
}

Reading read(const Values& start) {
  Reading r;
  r.values = start;
  const QString path = filePath();
  if (path.isEmpty()) return r;
  if (!QFileInfo::exists(path)) {
    r.outcome = Outcome::Missing;
    return r;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return r;
  // As much as nine lines of the longest length, and one byte: when the file goes on beyond
  // that, a line that parse() takes from it is too long, and these bytes alone show it.
  return parse(file.read(9 * (kMaxLine + 1) + 1), start);
}

bool write(const QByteArray& bytes) {
  const QString path = filePath();
  if (path.isEmpty()) return false;
  // A fresh account may not have its preferences folder yet.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}

}  // namespace PrefsFile
