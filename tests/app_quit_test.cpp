// Closing the main window ends the program on desktops without an application-wide menu bar,
// even with hidden windows left over.
#include <QTimer>
#include <QtTest>

#include "app/Window1.h"
#include "support/AlertRecorder.h"
#include "support/FakeSerialPorts.h"
#include "support/TestEnvironment.h"

class AppQuitTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder alerts_;
  FakePortList ports_;
  FakeTransports transports_;

 private slots:
  void closingTheMainWindowEndsTheEventLoop() {
#ifdef Q_OS_MACOS
    QSKIP("the menu bar keeps the program running");
#endif
    Window1* w = Window1::instance();
    // Windows that were shown and hidden again, as the raw-data table is by its Close button.
    QWidget hidden;
    hidden.show();
    hidden.hide();
    bool timedOut = false;
    QTimer::singleShot(0, w, [w] { w->close(); });
    QTimer::singleShot(10000, [&timedOut] {
      timedOut = true;
      QCoreApplication::exit(1);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(!Window1::existing());
  }
};

QTEST_MAIN(AppQuitTest)
#include "app_quit_test.moc"
