#pragma once
// The one document type of the program: the flight data file. On Linux the type itself is
// registered by the shared-mime-info package installed beside the program; the type and
// creator codes are kept for platforms that have them.

#include <QString>

struct DocumentType {
  QString name;       // "Zelvane Altimeter Data"
  QString extension;  // ".zv2", the dot included
  QString typeCode;   // "TEXT"
  QString creator;    // "Zvk3"
  QString mimeType;   // the Linux form of the registration

  // The type's text form, its name; used as the filter of the open and save dialogs.
  QString text() const { return name; }
  // The filter line for a file dialog, e.g. "Zelvane Altimeter Data (*.zv2)".
  QString dialogFilter() const;
};

namespace FileTypes {
void init();  // creates and registers AltDataFile; run once at start-up
const DocumentType& AltDataFile();
}  // namespace FileTypes
