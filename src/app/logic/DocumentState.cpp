#include "app/logic/DocumentState.h"

#include <QFileInfo>

const QString DocumentState::kProgramTitle = QStringLiteral("Zelvane Trovik");

void DocumentState::setTitle(const QString& title) {
  title_ = title;
  if (showTitle_) showTitle_(title_);
}

void DocumentState::reset() {
  CurrentFileName.clear();
  FileChanged = false;
}

void DocumentState::becomeUntitled() {
  FileChanged = true;
  TheInFile.clear();
  CurrentFileName = QStringLiteral("Untitled");
  setTitle(CurrentFileName);
}

void DocumentState::reading(const QString& path) { CurrentFileName = QFileInfo(path).fileName(); }

void DocumentState::read() {
  FileChanged = false;
  setTitle(CurrentFileName);
}

void DocumentState::refused() {
  setTitle(kProgramTitle);
  TheInFile.clear();
  FileChanged = false;
}

void DocumentState::written() {
  CurrentFileName = QFileInfo(TheOutFile).fileName();
  setTitle(CurrentFileName);
  FileChanged = false;
}
