/*
 * Fills in the one altimeter data type on first request and returns that same shared object every
 * time.
 */
#include "app/logic/FileTypes.h"

namespace {
DocumentType altDataFile;
bool made = false;
}  // namespace

// The extension brings its own dot, so ".zv2" gives "Zelvane Altimeter Data (*.zv2)".
QString DocumentType::dialogFilter() const {
  return name + QStringLiteral(" (*") + extension + QLatin1Char(')');
}

namespace FileTypes {

void init() {
  altDataFile.name = QStringLiteral("Zelvane Altimeter Data");
  altDataFile.extension = QStringLiteral(".zv2");
  altDataFile.typeCode = QStringLiteral("TEXT");
  altDataFile.creator = QStringLiteral("Zvk3");
  altDataFile.mimeType = QStringLiteral("application/x-zelvane-altimeter-data");
  made = true;
}

const DocumentType& AltDataFile() {
  if (!made) init();
  return altDataFile;
}

}  // namespace FileTypes
