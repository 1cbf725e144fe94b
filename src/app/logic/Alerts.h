#pragma once
// Every message box of the program goes through here, so tests can record the texts and
// script the answers. The program's windows install the sink that shows real message boxes;
// until they do (a benchmark, a tool), a message is only written to the error output.

#include <QString>

class AlertSink {
 public:
  virtual ~AlertSink() = default;
  // A plain alert with an OK button.
  virtual void alert(const QString& text) = 0;
  // A titled box with OK and Cancel and the question icon; true when OK was chosen.
  virtual bool question(const QString& title, const QString& text) = 0;
  // A titled box with OK and Cancel, the caution icon and Cancel as default; true for OK.
  virtual bool caution(const QString& title, const QString& text) = 0;
  // A titled box with OK only.
  virtual void notice(const QString& title, const QString& text) = 0;
};

namespace Alerts {
AlertSink& sink();
// Installs a sink (nullptr restores the platform's); returns the one that was installed.
AlertSink* setSink(AlertSink* sink);
// The sink that shows the platform's message boxes, installed once by the program's windows.
void setPlatformSink(AlertSink* sink);
}  // namespace Alerts

// The plain alert, the form nearly every message takes.
void MsgBox(const QString& text);

namespace Alerts {
// The most characters of a text from a file that a message shows.
inline constexpr int kFromFileLimit = 300;
// A text that came from a file (a saved port name), as a message shows it: every control
// character as its visible symbol (a NUL as U+2400), so the text is shown whole and on one
// line, and a text longer than kFromFileLimit cut out in its middle, where U+2026 stands for
// what was left out.
QString fromFile(const QString& text);
}  // namespace Alerts
