#include <QtTest>

#include "app/render/Images.h"

class ImagesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    setResourcesFolder(QString());
    forgetLoadedImages();
  }

  void everyPictureLoadsAtTheSizeTheProgramUses() {
    QVERIFY(!resourcesFolder().isEmpty());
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
    QVERIFY(QFile::copy(QStringLiteral(ZT_SOURCE_RESOURCES_FOR_TESTS "/Checked.bmp"), dir.filePath("Checked.bmp")));
    QVERIFY(!Checked().isNull());
    QVERIFY(!Checked().isNull());
    QCOMPARE(imageFileReads(), 3);  // the second call did not read the file
    setResourcesFolder(QString());
  }
};

QTEST_MAIN(ImagesTest)
#include "images_test.moc"
