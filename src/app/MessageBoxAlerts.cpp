/*
 * Shows the program's alerts as modal Qt message boxes. installMessageBoxAlerts registers one sink
 * with Alerts, and the sink's methods go through runBox, which blocks in exec() until the box is
 * answered.
 */
#include "app/MessageBoxAlerts.h"

#include <QMessageBox>

#include "app/logic/Alerts.h"

namespace {

// Texts are shown as given: a port name read from a file must never be taken as markup.
int runBox(QMessageBox::Icon icon, const QString& title, const QString& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, title, text, buttons);
  box.setTextFormat(Qt::PlainText);
  // With NoButton the choice of the default button is left to Qt.
  if (byDefault != QMessageBox::NoButton) box.setDefaultButton(byDefault);
  return box.exec();
}

class MessageBoxSink : public AlertSink {
 public:
  void alert(const QString& text) override {
    runBox(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, QMessageBox::NoButton);
  }
  bool question(const QString& title, const QString& text) override {
    return runBox(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
  }
  // Cancel is the default here, so a hasty Return declines; question() defaults to OK.
  bool caution(const QString& title, const QString& text) override {
    return runBox(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Cancel) == QMessageBox::Ok;
  }
  void notice(const QString& title, const QString& text) override {
    runBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::NoButton);
  }
};

}  // namespace

void installMessageBoxAlerts() {
  // Static because Alerts is handed a bare pointer, which must stay valid after this function
  // returns.
  static MessageBoxSink sink;
  Alerts::setPlatformSink(&sink);
}
