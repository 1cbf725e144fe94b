#include "app/render/Images.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <map>

namespace {

QString overrideFolder;
std::map<QString, QImage> cache;
int reads = 0;

QImage load(const QString& fileName) {
  auto it = cache.find(fileName);
  if (it != cache.end()) return it->second;
  const QString dir = resourcesFolder();
  if (dir.isEmpty()) return QImage();
  ++reads;
  QImage img(QDir(dir).filePath(fileName));
  if (!img.isNull()) cache.emplace(fileName, img);
  return img;
}

}  // namespace

QString resourcesFolder() {
  if (!overrideFolder.isEmpty()) return QDir(overrideFolder).exists() ? overrideFolder : QString();
  const QString bin = QCoreApplication::applicationDirPath();
  const QStringList candidates = {
      QDir(bin).filePath(QStringLiteral(ZT_INSTALLED_RESOURCES)),
      QDir(bin).filePath(QStringLiteral("resources")),
      QStringLiteral(ZT_SOURCE_RESOURCES),
  };
  for (const QString& c : candidates)
    if (QFileInfo(QDir(c).filePath(QStringLiteral("open icon.png"))).exists())
      return QDir(c).absolutePath();
  return QString();
}

void setResourcesFolder(const QString& dir) { overrideFolder = dir; }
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
