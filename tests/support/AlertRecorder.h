#pragma once
// Records every message box the program shows and answers them as a test scripts.

#include <QStringList>
#include <deque>

#include "app/logic/Alerts.h"

class AlertRecorder : public AlertSink {
 public:
  AlertRecorder() : previous_(Alerts::setSink(this)) {}
  ~AlertRecorder() override { Alerts::setSink(previous_); }

  void alert(const QString& text) override { texts.append(text); }
  bool question(const QString& title, const QString& text) override {
    texts.append(title + QStringLiteral(" | ") + text);
    return answer();
  }
  bool caution(const QString& title, const QString& text) override {
    texts.append(title + QStringLiteral(" | ") + text);
    return answer();
  }
  void notice(const QString& title, const QString& text) override {
    texts.append(title + QStringLiteral(" | ") + text);
  }

  // The answers the next question and caution boxes get, in order; OK when none is left.
  std::deque<bool> answers;
  QStringList texts;

 private:
  bool answer() {
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  AlertSink* previous_;
};
