#include "app/logic/Alerts.h"

#include <QtGlobal>

namespace {

// Without windows there is nobody to ask: questions are declined, so nothing is dropped.
class ErrorOutputSink : public AlertSink {
 public:
  void alert(const QString& text) override { qWarning("%s", qPrintable(text)); }
  bool question(const QString& title, const QString& text) override {
    notice(title, text);
    return false;
  }
  bool caution(const QString& title, const QString& text) override {
    notice(title, text);
    return false;
  }
  void notice(const QString& title, const QString& text) override {
    qWarning("%s: %s", qPrintable(title), qPrintable(text));
  }
};

ErrorOutputSink errorOutput;
AlertSink* platform = &errorOutput;
AlertSink* current = nullptr;  // none installed: the platform's

}  // namespace

namespace Alerts {

AlertSink& sink() { return current ? *current : *platform; }

AlertSink* setSink(AlertSink* s) {
  AlertSink* old = current ? current : platform;
  current = s == platform ? nullptr : s;
  return old;
}

void setPlatformSink(AlertSink* s) { platform = s ? s : &errorOutput; }

QString fromFile(const QString& text) {
  QString shown = text;
  if (shown.size() > kFromFileLimit) {
    qsizetype head = (kFromFileLimit - 1) / 2;
    qsizetype tail = kFromFileLimit - 1 - head;
    // Never half of a surrogate pair on either side of the cut.
    if (shown[head].isLowSurrogate()) --head;
    if (shown[shown.size() - tail].isLowSurrogate()) --tail;
    shown = shown.left(head) + QChar(0x2026) + shown.right(tail);
  }
  for (QChar& c : shown) {
    const char16_t u = c.unicode();
    if (u < 0x20) c = QChar(char16_t(0x2400 + u));  // the Control Pictures
    if (u == 0x7f) c = QChar(char16_t(0x2421));
  }
  return shown;
}

}  // namespace Alerts

void MsgBox(const QString& text) { Alerts::sink().alert(text); }
