#pragma once
// The open and save dialogs of the flight files, behind a seam so that tests can choose a
// path or cancel without a dialog on screen.

#include <QString>

class QFileDialog;
class QWidget;
struct DocumentType;

class FileDialogProvider {
 public:
  virtual ~FileDialogProvider() = default;
  // The file chosen to open; empty when the user cancelled.
  virtual QString openFile(QWidget* parent, const DocumentType& type) = 0;
  // The file to write, the dialog proposing `proposed` (a name, or a path); empty when the
  // user cancelled.
  virtual QString saveFile(QWidget* parent, const QString& proposed, const DocumentType& type) = 0;
};

namespace FileDialogs {
FileDialogProvider& provider();
// Installs a provider (nullptr restores the real dialogs); returns the one installed before.
FileDialogProvider* setProvider(FileDialogProvider* p);

// How the real dialogs are set up. The open dialog offers all files beside the flight files,
// since Linux has no creator code to find a flight file by; the save dialog adds the
// extension to a name typed without one.
void configureOpenDialog(QFileDialog& d, const DocumentType& type);
void configureSaveDialog(QFileDialog& d, const QString& proposed, const DocumentType& type);
}  // namespace FileDialogs
