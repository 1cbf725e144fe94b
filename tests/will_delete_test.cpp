// The discard confirmation on its own: its design, its keys, the answer exec() gives, and on
// X11 the frame the window manager is asked for.
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include "app/WillDelete.h"

#if defined(ZT_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#define ZT_TEST_X11 1
#endif

namespace {

#ifdef ZT_TEST_X11
xcb_atom_t atomNamed(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// A property of a window as the X server holds it.
QByteArray property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, int* format = nullptr) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  QByteArray value;
  if (r) {
    value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    if (format) *format = r->format;
  }
  std::free(r);
  return value;
}

// The child on the xcb platform: shows the confirmation, asks it to close as a window manager's
// Alt+F4 does, and prints what the X server holds for its window and whether it is still open.
int runX11Child(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return 2;
  xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  WillDelete* d = WillDelete::instance(nullptr);
  QCoreApplication::processEvents();
  const xcb_window_t w = xcb_window_t(d->winId());
  QTextStream out(stdout);
  int format = 0;
  const QByteArray hints = property(c, w, atomNamed(c, "_MOTIF_WM_HINTS"), &format);
  out << "format " << format << "\nhints";
  for (int i = 0; i + 4 <= hints.size(); i += 4)
    out << ' ' << *reinterpret_cast<const quint32*>(hints.constData() + i);
  out << "\ntitle [" << QString::fromUtf8(property(c, w, atomNamed(c, "_NET_WM_NAME"))) << "]\n";

  xcb_client_message_event_t close{};
  close.response_type = XCB_CLIENT_MESSAGE;
  close.format = 32;
  close.window = w;
  close.type = atomNamed(c, "WM_PROTOCOLS");
  close.data.data32[0] = atomNamed(c, "WM_DELETE_WINDOW");
  close.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
  xcb_flush(c);
  QTest::qWait(300);
  out << "open after close " << (WillDelete::existing() == d && d->isVisible() ? 1 : 0) << "\n";
  out.flush();
  d->OKButton()->click();
  return 0;
}
#endif

// An X server to run the child on: the one of this session, else a private Xvfb when there is
// one on the machine. Empty when there is neither.
class XServer {
 public:
  XServer() {
    display_ = qEnvironmentVariable("DISPLAY");
    if (!display_.isEmpty() && reachable(display_)) return;
    display_.clear();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return;
    for (int n = 97; n < 140 && display_.isEmpty(); ++n) {
      const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
      if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
      server_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")});
      if (!server_.waitForStarted(3000)) return;
      for (int i = 0; i < 100 && !QFile::exists(socket) && server_.state() == QProcess::Running; ++i)
        QTest::qWait(50);
      if (QFile::exists(socket) && server_.state() == QProcess::Running)
        display_ = QStringLiteral(":%1").arg(n);
      else
        server_.kill(), server_.waitForFinished();
    }
  }
  ~XServer() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(3000)) server_.kill(), server_.waitForFinished();
    }
  }
  QString display() const { return display_; }

 private:
  static bool reachable(const QString& display) {
#ifdef ZT_TEST_X11
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return ok;
#else
    Q_UNUSED(display);
    return false;
#endif
  }

  QString display_;
  QProcess server_;
};

}  // namespace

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

  // Under an X11 window manager the box keeps its title bar but offers no way to move, resize,
  // minimise, maximise or close it; a close request (Alt+F4) leaves it open.
  void unmovableOnX11() {
#ifndef ZT_TEST_X11
    QSKIP("built without xcb");
#else
    XServer x;
    if (x.display().isEmpty()) QSKIP("no X server here (and no Xvfb to start one)");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), x.display());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--x11-child")});
    QVERIFY(child.waitForFinished(30000));
    if (child.exitCode() == 2) QSKIP("the xcb platform could not start here");
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Flags: functions and decorations given; functions: none; decorations: border and title.
    QCOMPARE(lines.value(0), QStringLiteral("format 32"));
    QCOMPARE(lines.value(1), QStringLiteral("hints 3 0 10 0 0"));
    QCOMPARE(lines.value(2), QStringLiteral("title [    Attention!]"));
    QCOMPARE(lines.value(3), QStringLiteral("open after close 1"));
#endif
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

int main(int argc, char** argv) {
#ifdef ZT_TEST_X11
  if (argc > 1 && qstrcmp(argv[1], "--x11-child") == 0) return runX11Child(argc, argv);
#endif
  QApplication app(argc, argv);
  WillDeleteTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "will_delete_test.moc"
