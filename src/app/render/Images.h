#pragma once
// The seven pictures the program shows but does not draw: three File menu icons and the
// check-box and radio-button pictures of the printed report. Each is loaded from the
// resources folder on first use and kept; a load that fails is tried again next time.

#include <QImage>
#include <QString>

QString resourcesFolder();                 // empty when none can be found
void setResourcesFolder(const QString& dir);  // tests point it elsewhere; empty restores the search
void forgetLoadedImages();                 // tests start each case with empty caches

QImage printicon();         // "print icon.png"
QImage openicon();          // "open icon.png"
QImage saveicon();          // "save icon.png"
QImage UnChecked();         // "UnChecked.bmp", 15 x 15 used
QImage Checked();           // "Checked.bmp", 15 x 15 used
QImage ButtonUnSelected();  // "Button UnSelected.png", 14 x 14 used
QImage ButtonSelected();    // "ButtonSelected.png", 14 x 14 used

// How many times an image file was actually read, for the cache tests.
int imageFileReads();
