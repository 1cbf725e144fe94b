#include "app/render/Images.h"

#include <QtTest>

namespace {

const QString kSource = QStringLiteral(ZT_SOURCE_RESOURCES_FOR_TESTS);
const QStringList kFiles = {"print icon.png", "open icon.png",         "save icon.png",     "UnChecked.bmp",
                            "Checked.bmp",    "Button UnSelected.png", "ButtonSelected.png"};

QImage (*const kAccessors[])() = {printicon, openicon,         saveicon,      UnChecked,
                                  Checked,   ButtonUnSelected, ButtonSelected};

// A resources folder holding copies of the program's pictures, less those left out.
void fill(const QTemporaryDir& dir, const QStringList& leftOut) {
  for (const QString& f : kFiles)
    if (!leftOut.contains(f)) QVERIFY(QFile::copy(kSource + "/" + f, dir.filePath(f)));
}

}  // namespace

class ImagesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    setResourcesFolder(QString());
    forgetLoadedImages();
  }
  void cleanup() { setResourcesFolder(QString()); }

  void everyPictureLoadsAtTheSizeTheProgramUses() {
    for (const QImage& icon : {openicon(), saveicon(), printicon()}) QCOMPARE(icon.size(), QSize(16, 16));
    QVERIFY(UnChecked().width() >= 15 && UnChecked().height() >= 15);
    QVERIFY(Checked().width() >= 15 && Checked().height() >= 15);
    QVERIFY(ButtonUnSelected().width() >= 14 && ButtonSelected().height() >= 14);
    // The two states of each picture differ.
    QVERIFY(Checked().copy(0, 0, 15, 15) != UnChecked().copy(0, 0, 15, 15));
    QVERIFY(ButtonSelected().copy(0, 0, 14, 14) != ButtonUnSelected().copy(0, 0, 14, 14));
  }

  void aLoadedPictureIsKeptAndAMissingOneIsTriedAgain() {
    QTemporaryDir dir;
    setResourcesFolder(dir.path());
    QVERIFY(Checked().isNull());
    QVERIFY(Checked().isNull());
    QCOMPARE(imageFileReads(), 2);  // each failed call tried the file again
    // A file put in place while the program runs is picked up by the next call.
    QVERIFY(QFile::copy(kSource + "/Checked.bmp", dir.filePath("Checked.bmp")));
    QVERIFY(!Checked().isNull());
    QVERIFY(!Checked().isNull());
    QCOMPARE(imageFileReads(), 3);  // the second call did not read the file
  }

  // One missing file costs its own picture only, whichever it is.
  void eachPictureIsLookedUpOnItsOwn_data() {
    QTest::addColumn<int>("missing");
    for (int i = 0; i < kFiles.size(); ++i) QTest::newRow(qPrintable(kFiles[i])) << i;
  }
  void eachPictureIsLookedUpOnItsOwn() {
    QFETCH(int, missing);
    QTemporaryDir dir;
    fill(dir, {kFiles[missing]});
    setResourcesFolder(dir.path());
    for (int i = 0; i < kFiles.size(); ++i) QCOMPARE(kAccessors[i]().isNull(), i == missing);
  }

  // The folders are searched in order for each file: a folder lacking one picture hides none of
  // the others, and the missing one comes from the next folder that has it.
  void aPictureMissingInOneFolderComesFromTheNext() {
    QTemporaryDir first, broken;
    fill(first, {"open icon.png", "Checked.bmp"});
    // The first folder's check-box picture is its unticked one, to tell where each came from.
    QVERIFY(QFile::copy(kSource + "/UnChecked.bmp", first.filePath("Checked.bmp")));
    QFile junk(broken.filePath("open icon.png"));  // no readable picture: passed over
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a picture") > 0);
    junk.close();
    setResourceFolders({broken.path(), first.path() + "/missing", first.path(), kSource});
    for (auto accessor : kAccessors) QVERIFY(!accessor().isNull());
    QCOMPARE(Checked(), UnChecked());
    QCOMPARE(openicon(), QImage(kSource + "/open icon.png"));
  }
};

QTEST_MAIN(ImagesTest)
#include "images_test.moc"
