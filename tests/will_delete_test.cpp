// The discard confirmation on its own: its design, its keys, and the answer exec() gives.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "app/WillDelete.h"

class WillDeleteTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    if (WillDelete* d = WillDelete::existing()) d->OKButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void design() {
    WillDelete* d = WillDelete::instance(nullptr);
    QVERIFY(d->isVisible());  // visible as soon as it is referred to
    QVERIFY(d->isModal());
    QCOMPARE(d->windowTitle(), QStringLiteral("    Attention!"));
    QCOMPARE(d->size(), QSize(290, 105));
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(d->Label1()->text(),
             QStringLiteral("This action will delete any unsaved data or comments.  Continue anyway?"));
    QCOMPARE(d->Label1()->geometry(), QRect(58, 18, 209, 37));
    QCOMPARE(d->CancelButton()->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->CancelButton()->geometry(), QRect(118, 63, 70, 22));
    QCOMPARE(d->OKButton()->text(), QStringLiteral("OK"));
    QCOMPARE(d->OKButton()->geometry(), QRect(200, 63, 70, 22));
    QVERIFY(d->CancelButton()->isDefault());
    QVERIFY(!d->OKButton()->isDefault());

    // The caution icon stands at (20, 20), left of the message.
    const QImage shot = d->grab().toImage();
    const QRgb background = shot.pixel(5, 5);
    auto marked = [&](const QRect& r) {
      int n = 0;
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += shot.pixel(x, y) != background;
      return n;
    };
    QCOMPARE(marked(QRect(0, 0, 20, 60)), 0);
    QCOMPARE(marked(QRect(0, 0, 58, 20)), 0);
    QVERIFY(marked(QRect(20, 20, 32, 32)) > 50);

    QSignalSpy finished(d, &QDialog::finished);
    d->OKButton()->click();
    QCOMPARE(finished.value(0).value(0).toInt(), int(QDialog::Accepted));
    QVERIFY(!WillDelete::existing());
  }

  void keys() {
    WillDelete* d = WillDelete::instance(nullptr);
    QSignalSpy finished(d, &QDialog::finished);
    // Escape and the window manager's close answer nothing.
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(!d->close());
    QCOMPARE(WillDelete::existing(), d);
    QVERIFY(d->isVisible());
    QCOMPARE(finished.count(), 0);
    // Return means Cancel, even with the focus on OK.
    d->OKButton()->setFocus();
    QTest::keyClick(d->OKButton(), Qt::Key_Return);
    QCOMPARE(finished.value(0).value(0).toInt(), int(QDialog::Rejected));
    QVERIFY(!WillDelete::existing());
  }

  // exec() answers what was clicked.
  void execAnswers() {
    for (bool ok : {true, false}) {
      WillDelete* d = WillDelete::instance(nullptr);
      QTimer::singleShot(0, d, [d, ok] { (ok ? d->OKButton() : d->CancelButton())->click(); });
      QCOMPARE(d->exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!WillDelete::existing());
    }
  }
};

QTEST_MAIN(WillDeleteTest)
#include "will_delete_test.moc"
