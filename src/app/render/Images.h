#pragma once
// The seven pictures the program shows but does not draw: three File menu icons and the
// check-box and radio-button pictures of the printed report. Each is looked up and loaded on
// its own, from the first resources folder that holds its file, on first use and kept; a load
// that fails is tried again next time, and one missing file hides no other picture.

#include <QImage>
#include <QString>
#include <QStringList>

// The folders searched, in order: the installed resources, a "resources" folder beside the
// program, the source tree's.
QStringList resourceFolders();
void setResourceFolders(const QStringList& dirs);  // tests search elsewhere; empty restores the search
void setResourcesFolder(const QString& dir);       // the same with one folder
void forgetLoadedImages();                         // tests start each case with empty caches

QImage printicon();         // "print icon.png"
QImage openicon();          // "open icon.png"
QImage saveicon();          // "save icon.png"
QImage UnChecked();         // "UnChecked.bmp", 15 x 15 used
QImage Checked();           // "Checked.bmp", 15 x 15 used
QImage ButtonUnSelected();  // "Button UnSelected.png", 14 x 14 used
QImage ButtonSelected();    // "ButtonSelected.png", 14 x 14 used

// How many times a picture not yet held was looked for on disk, for the cache tests.
int imageFileReads();
