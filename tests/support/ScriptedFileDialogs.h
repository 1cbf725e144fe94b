#pragma once
// Answers the flight files' open and save dialogs as a test scripts: a path, or cancel (an
// empty path). Records what each dialog was asked with.

#include <QStringList>

#include "files/FileDialogs.h"

class ScriptedFileDialogs : public FileDialogProvider {
 public:
  ScriptedFileDialogs() : previous_(FileDialogs::setProvider(this)) {}
  ~ScriptedFileDialogs() override { FileDialogs::setProvider(previous_); }

  QString openFile(QWidget*, const DocumentType&) override {
    asked.append(QStringLiteral("open"));
    return answer;
  }
  QString saveFile(QWidget*, const QString& proposed, const DocumentType&) override {
    asked.append(QStringLiteral("save ") + proposed);
    return answer;
  }

  QString answer;     // the path the next dialog returns; empty to cancel
  QStringList asked;  // "open", or "save " and the proposed name, per dialog shown

 private:
  FileDialogProvider* previous_;
};
