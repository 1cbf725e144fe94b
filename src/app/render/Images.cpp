/*
 * Serves each picture by file name from one shared cache, and on a miss tries the folders of
 * resourceFolders() in turn. The cache is keyed by name alone, so pictures already held survive a
 * change of folders until forgetLoadedImages() is called. These globals have no lock, so the calls
 * belong on one thread.
 */
#include "app/render/Images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <map>

namespace {

QStringList overrideFolders;
std::map<QString, QImage> cache;
int reads = 0;

QImage load(const QString& fileName) {
  auto it = cache.find(fileName);
  if (it != cache.end()) return it->second;
  // Counted before the search, so a picture found nowhere adds one at every call.
  ++reads;
  for (const QString& dir : resourceFolders()) {
    const QString path = QDir(dir).filePath(fileName);
    if (!QFileInfo(path).isFile()) continue;
    QImage img(path);
    if (img.isNull()) continue;  // not a readable picture: another folder may have a good one
    cache.emplace(fileName, img);
    return img;
  }
  return QImage();
}

}  // namespace

QStringList resourceFolders() {
  if (!overrideFolders.isEmpty()) return overrideFolders;
  // The program's folder is known only once the application object exists, so without set folders
  // no picture may be asked for earlier.
  const QString bin = QCoreApplication::applicationDirPath();
  return {
      QDir(bin).filePath(QStringLiteral(ZT_INSTALLED_RESOURCES)),
      QDir(bin).filePath(QStringLiteral("resources")),
      QStringLiteral(ZT_SOURCE_RESOURCES),
  };
}

void setResourceFolders(const QStringList& dirs) { overrideFolders = dirs; }
void setResourcesFolder(const QString& dir) {
  setResourceFolders(dir.isEmpty() ? QStringList() : QStringList{dir});
}
void forgetLoadedImages() {
  cache.clear();
  reads = 0;
}
int imageFileReads() { return reads; }

QImage printicon() { return load(QStringLiteral("print icon.png")); }
QImage openicon() { return load(QStringLiteral("open icon.png")); }
QImage saveicon() { return load(QStringLiteral("save icon.png")); }
QImage UnChecked() { return load(QStringLiteral("UnChecked.bmp")); }
QImage Checked() { return load(QStringLiteral("Checked.bmp")); }
QImage ButtonUnSelected() { return load(QStringLiteral("Button UnSelected.png")); }
QImage ButtonSelected() { return load(QStringLiteral("ButtonSelected.png")); }
