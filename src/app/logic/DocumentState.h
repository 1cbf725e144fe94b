#pragma once
// The document: the flight's name and file, whether it has unsaved changes, the
// discard confirmation's answer, and the window title that follows from them. Its parts are
// read under their own names and change only through the operations below, so the title never
// disagrees with the rest.

#include <QString>
#include <functional>

class DocumentState {
 public:
  // The program's name, the title when no document has been named.
  static const QString kProgramTitle;

  bool FileChanged() const { return fileChanged_; }  // unsaved changes, comment edits included
  // "" at start, "Untitled" after a download, else the file's name.
  const QString& CurrentFileName() const { return currentFileName_; }
  // The document's file, the one Save writes; empty for none.
  const QString& TheInFile() const { return inFile_; }
  const QString& TheOutFile() const { return outFile_; }  // the file being written
  bool DeleteOK() const { return deleteOK_; }             // the discard confirmation's answer

  const QString& title() const { return title_; }
  // Called with the new title whenever it changes (the window that shows it).
  void onTitle(std::function<void(const QString&)> show) { showTitle_ = std::move(show); }

  // A fresh start: no name, no file, nothing to save, the program's name in the title.
  void reset();
  // A download's flight: the changed document "Untitled", with no file.
  void becomeUntitled();
  // The file being read, opened already: it becomes the document's file, and its name the
  // document's.
  void reading(const QString& path);
  // The file was read: saved, titled with its name.
  void read();
  // The file was refused: no file, nothing to save, the program's name in the title.
  void refused();
  // The file the flight is about to be written to.
  void writing(const QString& path);
  // The flight is safely in TheOutFile: it becomes the document's file, its name the
  // document's, saved.
  void written();
  // A real change of the comment or the flight.
  void changed() { fileChanged_ = true; }
  // The discard confirmation's answer: OK (or no need to ask) true, Cancel false.
  void answerDiscard(bool ok) { deleteOK_ = ok; }

 private:
  void setTitle(const QString& title);

  bool fileChanged_ = false;
  QString currentFileName_;
  QString inFile_;
  QString outFile_;
  bool deleteOK_ = false;
  QString title_ = kProgramTitle;
  std::function<void(const QString&)> showTitle_;
};
