// The shared help window and the plot help behind the main window's Help button.
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

#include "app/HelpWindow.h"
#include "app/Window1.h"
#include "support/AlertRecorder.h"
#include "support/FakeSerialPorts.h"
#include "support/MainWindowTesting.h"
#include "support/TestEnvironment.h"

// The tests share one help window at a time. existing() only looks for it and gives null when
// there is none, while instance() makes it when needed. Each test therefore has to end with the
// window gone, or the next would find its text and size.
class HelpWindowTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder alerts_;
  FakePortList ports_;
  FakeTransports transports_;
  Window1* w = nullptr;

  // Gives an empty text when the data file cannot be opened. A test comparing with it should first
  // check that it is not empty, or two empty texts would match.
  static QString plotHelp() {
    QFile f(QStringLiteral(ZT_TEST_DATA "/plot-help.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Objects given to deleteLater() go when an event loop handles their deferred delete. No loop
  // runs between two statements of a test, so the pending deletes are sent by hand.
  static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

 private slots:
  void init() { w = Window1::instance(); }
  void cleanup() {
    if (HelpWindow* h = HelpWindow::existing()) h->DoneButton()->click();
    closeMainWindow();
    QVERIFY(!HelpWindow::existing());
  }

  void helpButtonShowsThePlotHelp() {
    // An earlier caller's text is replaced whole.
    HelpWindow::showHelp(QStringLiteral("Setup Help"), QStringLiteral("about the setup"));
    w->PushButton1()->click();
    HelpWindow* h = HelpWindow::existing();
    QVERIFY(h);
    QVERIFY(h->isVisible());
    QVERIFY(h->isModal());
    QCOMPARE(h->windowTitle(), QStringLiteral("Plot Window Help"));
    const QString text = h->HelpText()->toPlainText();
    QVERIFY(!plotHelp().isEmpty());
    QCOMPARE(text, plotHelp());
    // The comparison above would still pass if the program's text and the data file changed alike.
    // The line count and the first and last words pin the content itself.
    QCOMPARE(text.count(QLatin1Char('\n')), 21);
    QVERIFY(text.startsWith(QStringLiteral("Lots of info below, make sure you scroll down to get all of it!\n\nApogee Alt:")));
    QVERIFY(text.endsWith(QStringLiteral("installation.")));
    QVERIFY(h->HelpText()->isReadOnly());
  }

  void windowDesignAndFollowingEdges() {
    HelpWindow* h = HelpWindow::instance();
    QVERIFY(!h->isVisible());  // hidden until a caller shows it
    QCOMPARE(h->windowTitle(), QStringLiteral("Help"));
    QVERIFY(h->HelpText()->toPlainText().isEmpty());
    QVERIFY(!(h->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(h->size(), QSize(560, 287));
    QCOMPARE(h->minimumSize(), QSize(64, 64));
    QCOMPARE(h->HelpText()->geometry(), QRect(20, 14, 520, 199));
    QCOMPARE(h->DoneButton()->geometry(), QRect(460, 245, 80, 22));
    QCOMPARE(h->DoneButton()->text(), QStringLiteral("Close"));
    QVERIFY(h->DoneButton()->isDefault());
    h->show();
    // The window grows by 140 x 113. The text box takes both as size, 520 + 140 = 660 and 199 +
    // 113 = 312, while the button keeps its size and moves from (460, 245) to (600, 358).
    h->resize(700, 400);
    QCOMPARE(h->HelpText()->geometry(), QRect(20, 14, 660, 312));
    QCOMPARE(h->DoneButton()->geometry(), QRect(600, 358, 80, 22));
  }

  void closeDestroysAndTheNextIsFresh() {
    w->PushButton1()->click();
    HelpWindow* h = HelpWindow::existing();
    QTest::keyClick(h, Qt::Key_Escape);  // Close is not a cancel button
    QCOMPARE(HelpWindow::existing(), h);
    QVERIFY(h->isVisible());
    // A size unlike the design's, so that the check after reopening can tell a new window from the
    // old one shown again.
    h->resize(800, 500);
    h->DoneButton()->click();
    settle();
    QVERIFY(!HelpWindow::existing());
    w->PushButton1()->click();
    QCOMPARE(HelpWindow::existing()->size(), QSize(560, 287));
    QCOMPARE(HelpWindow::existing()->HelpText()->toPlainText(), plotHelp());
  }

  void wheelScrollsByLinesOnly() {
    w->PushButton1()->click();
    HelpWindow* h = HelpWindow::existing();
    h->resize(300, 150);  // too small for the text, so it scrolls
    QTextEdit* t = h->HelpText();
    QScrollBar* bar = t->verticalScrollBar();
    // Leaves room for the scrolling below. Near the end of the text the bar would stop early and
    // the line counts would not hold.
    QVERIFY(bar->maximum() > 10 * bar->singleStep());
    const int line = bar->singleStep();

    // The last argument counts lines, positive downwards: 3 moves the bar by three single steps.
    QCOMPARE(h->HelpText_MouseWheel(t, 5, 5, 0, 3), false);
    QCOMPARE(bar->value(), 3 * line);
    QCOMPARE(h->HelpText_MouseWheel(t, 5, 5, 7, 0), false);  // sideways movement does nothing
    QCOMPARE(bar->value(), 3 * line);
    h->HelpText_MouseWheel(t, 0, 0, 0, -100);  // held within the text
    QCOMPARE(bar->value(), 0);

    // A real wheel notch scrolls the desktop's number of lines, once.
    QWheelEvent notch(QPointF(10, 10), t->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle of 120 is one wheel notch, negative when scrolling down. If the window's handler
    // and the text box's own scrolling both took the event, the bar would move twice as far.
    QCoreApplication::sendEvent(t->viewport(), &notch);
    QCOMPARE(bar->value(), QApplication::wheelScrollLines() * line);
    // Small touchpad steps add up to a line.
    for (int i = 0; i < 120 / 15 / QApplication::wheelScrollLines() + 1; ++i) {
      // With three lines to a notch, a line needs 40 units. The loop then runs 120 / 15 / 3 + 1 =
      // 3 times and sends 45, enough for one line but not for two.
      QWheelEvent step(QPointF(10, 10), t->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -15),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(t->viewport(), &step);
    }
    QCOMPARE(bar->value(), (QApplication::wheelScrollLines() + 1) * line);
  }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
