#pragma once
// The preferences file "ZeTrovik Preferences": nine lines carrying the open port's name, the four
// display choices, the main window's content size and the saved page setup from one run to the
// next. parse() and serialise() work on bytes only; read() and write() are the thin file I/O
// around them, in the user's preferences folder.

#include <QByteArray>
#include <QString>

namespace PrefsFile {

// The settings the file carries, with the values the program starts from: the four display
// choices, the main window's content size and the saved page setup.
struct Values {
  bool Farenheit = true;
  bool PrintInColor = true;
  bool ShowMarkers = true;
  bool PlotNegAlts = false;
  int width = 768;
  int height = 626;
  QString PageSetupString;

  // The four display choices of `o`, as the Preferences window hands them back; the size and
  // the page setup stay as they are.
  void takeDisplayChoices(const Values& o) {
    Farenheit = o.Farenheit;
    PrintInColor = o.PrintInColor;
    ShowMarkers = o.ShowMarkers;
    PlotNegAlts = o.PlotNegAlts;
  }

  bool operator==(const Values& o) const {
    return Farenheit == o.Farenheit && PrintInColor == o.PrintInColor && ShowMarkers == o.ShowMarkers &&
           PlotNegAlts == o.PlotNegAlts && width == o.width && height == o.height &&
           PageSetupString == o.PageSetupString;
  }
};

enum class Outcome {
  Unavailable,  // no preferences folder, or the file exists but cannot be read
  Missing,      // no file yet: the first run
  Corrupt,      // the first line is not the header
  Read,
};

struct Reading {
  Outcome outcome = Outcome::Unavailable;
  Values values;     // the starting values with whatever the file's lines set
  QString portName;  // the saved port name; empty unless the outcome is Read
};

inline const QString kFileName = QStringLiteral("ZeTrovik Preferences");
// The longest line the reader takes, in bytes without its line end; the page setup counts from
// its label to the end of the file. The longest line the writer writes is the port's, the name
// of a device file (at most 255 bytes) after its label: a longer line is damage, and makes the
// file corrupt.
inline constexpr qsizetype kMaxLine = 1024;
// What the port line holds when no port was open.
inline const QString kNoPortSelected = QStringLiteral("NoPortSelected");

// Reads the file's bytes over `start`: a line that is absent leaves its value as it was.
// The outcome is Corrupt or Read; Corrupt, with `start` unchanged, when the header does not
// match or a line that is read is longer than kMaxLine.
Reading parse(const QByteArray& bytes, const Values& start = Values());

// The whole file for these values; `portText` is the port name or kNoPortSelected.
QByteArray serialise(const Values& values, const QString& portText);

// The file's path, or empty when the platform gives no preferences folder.
QString filePath();

// Reads the file over `start`.
Reading read(const Values& start);

// Replaces the file with `bytes` in one step, creating the preferences folder if need be, so a
// crash or a full disk leaves the earlier file whole. False when nothing could be written.
bool write(const QByteArray& bytes);

}  // namespace PrefsFile
