/*
 * Takes the document through paired steps: reading or writing notes a path, then read, refused or
 * written settles the title and unsaved flag.
 */
#include "app/logic/DocumentState.h"

#include <QFileInfo>

const QString DocumentState::kProgramTitle = QStringLiteral("Zelvane Trovik");

// The title is kept even while no callback is set.
void DocumentState::setTitle(const QString& title) {
  title_ = title;
  if (showTitle_) showTitle_(title_);
}

void DocumentState::reset() {
  currentFileName_.clear();
  inFile_.clear();
  outFile_.clear();
  fileChanged_ = false;
  setTitle(kProgramTitle);
}

void DocumentState::becomeUntitled() {
  fileChanged_ = true;
  inFile_.clear();
  currentFileName_ = QStringLiteral("Untitled");
  setTitle(currentFileName_);
}

void DocumentState::reading(const QString& path) {
  inFile_ = path;
  currentFileName_ = QFileInfo(path).fileName();
}

void DocumentState::read() {
  fileChanged_ = false;
  setTitle(currentFileName_);
}

void DocumentState::refused() {
  setTitle(kProgramTitle);
  inFile_.clear();
  fileChanged_ = false;
}

// Nothing but outFile_ changes, so a write that never reaches written() leaves the document's
// file, name and unsaved flag alone.
void DocumentState::writing(const QString& path) { outFile_ = path; }

void DocumentState::written() {
  inFile_ = outFile_;
  currentFileName_ = QFileInfo(outFile_).fileName();
  setTitle(currentFileName_);
  fileChanged_ = false;
}
