/*
 * Asks the user for a path through the provider that `current` points to. By default that is
 * RealDialogs, which builds a new dialog for each call, sets it up with the configure functions
 * and runs it until it closes. An installed provider is not owned here, so it must outlive its
 * use.
 */
#include "files/FileDialogs.h"

#include <QFileDialog>

#include "app/logic/FileTypes.h"

namespace {

QString chosen(QFileDialog& d) {
  if (d.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string for an empty list, which callers read as a cancel.
  return d.selectedFiles().value(0);
}

class RealDialogs : public FileDialogProvider {
 public:
  QString openFile(QWidget* parent, const DocumentType& type) override {
    QFileDialog d(parent);
    FileDialogs::configureOpenDialog(d, type);
    return chosen(d);
  }
  QString saveFile(QWidget* parent, const QString& proposed, const DocumentType& type) override {
    QFileDialog d(parent);
    FileDialogs::configureSaveDialog(d, proposed, type);
    return chosen(d);
  }
};

RealDialogs real;
FileDialogProvider* current = &real;

}  // namespace

namespace FileDialogs {

FileDialogProvider& provider() { return *current; }

FileDialogProvider* setProvider(FileDialogProvider* p) {
  FileDialogProvider* old = current;
  current = p ? p : &real;
  return old;
}

void configureOpenDialog(QFileDialog& d, const DocumentType& type) {
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setNameFilters({type.dialogFilter(), QStringLiteral("All Files (*)")});
}

void configureSaveDialog(QFileDialog& d, const QString& proposed, const DocumentType& type) {
  d.setAcceptMode(QFileDialog::AcceptSave);
  // Lets the user name a file that does not exist yet.
  d.setFileMode(QFileDialog::AnyFile);
  d.setNameFilters({type.dialogFilter()});
  d.setDefaultSuffix(type.extension.mid(1));  // without its dot
  d.selectFile(proposed);
}

}  // namespace FileDialogs
