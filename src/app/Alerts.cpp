/*
 * Shows messages and asks questions through a replaceable sink. MsgBox() and callers of
 * Alerts::sink() reach whatever `current` points at, which at the start is the modal message boxes
 * here. Those boxes block until answered, and a yes-or-no answer is true for OK alone.
 */
#include "app/Alerts.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MessageBoxSink : public AlertSink {
 public:
  void alert(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
    box.exec();
  }
  bool question(const QString& title, const QString& text) override {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
  }
  bool caution(const QString& title, const QString& text) override {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    // Unlike in question(), Return on its own declines here.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
  }
  void notice(const QString& title, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
    box.exec();
  }
};

MessageBoxSink realSink;
AlertSink* current = &realSink;

}  // namespace

namespace Alerts {

AlertSink& sink() { return *current; }

AlertSink* setSink(AlertSink* s) {
  AlertSink* old = current;
  // Null brings the message boxes back. Sinks are not owned, so one must stay alive while it is
  // set.
  current = s ? s : &realSink;
  return old;
}

}  // namespace Alerts

void MsgBox(const QString& text) { Alerts::sink().alert(text); }
