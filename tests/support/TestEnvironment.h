#pragma once
// A private home for a test program: its own preferences folder, so a test never reads or
// writes the user's files.

#include <QTemporaryDir>
#include <QtGlobal>

class TestEnvironment {
 public:
  TestEnvironment() {
    qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    qputenv("HOME", dir_.path().toLocal8Bit());
  }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};
