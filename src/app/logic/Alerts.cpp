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

}  // namespace Alerts

void MsgBox(const QString& text) { Alerts::sink().alert(text); }
