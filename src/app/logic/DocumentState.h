#pragma once
// The main window's document: the flight's name and file, whether it has unsaved changes, and
// the window title that follows from them. Save, open, download and the discard confirmation
// change it only through these operations, so the title never disagrees with the rest.

#include <QString>
#include <functional>

class DocumentState {
 public:
  // The program's name, the title when no document has been named.
  static const QString kProgramTitle;

  bool FileChanged = false;  // unsaved changes, comment edits included
  QString CurrentFileName;   // "" at start, "Untitled" after a download, else the file's name
  QString TheInFile;         // the document's file, the one Save writes; empty for none
  QString TheOutFile;        // the file being written
  bool DeleteOK = false;     // the discard confirmation's answer

  const QString& title() const { return title_; }
  // Called with the new title whenever it changes (the main window shows it).
  void onTitle(std::function<void(const QString&)> show) { showTitle_ = std::move(show); }

  // A fresh start: no name, nothing to save.
  void reset();
  // A download's flight: the changed document "Untitled", with no file.
  void becomeUntitled();
  // The file being read: its name becomes the document's.
  void reading(const QString& path);
  // The file was read: saved, titled with its name.
  void read();
  // The file was refused: no file, nothing to save, the program's name in the title.
  void refused();
  // The flight is safely in TheOutFile: its name becomes the document's, saved.
  void written();
  // A real change of the comment or the flight.
  void changed() { FileChanged = true; }

 private:
  void setTitle(const QString& title);

  QString title_ = kProgramTitle;
  std::function<void(const QString&)> showTitle_;
};
