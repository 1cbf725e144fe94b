// The beeper window against the simulated altimeter: the opening read, Higher and Lower, the
// bytes of every write and play, Update and Cancel, the models without a beeper, the failures
// and the rule of one exchange at a time.
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "altimeter/SoundWindow.h"
#include "app/HelpWindow.h"
#include "app/render/Fonts.h"
#include "link/serial/AltimeterLink.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

using Fault = SimAltimeter::Fault;

// After its own presence test, the beeper exchange of each mode.
QByteArray readBytes() { return QByteArray("\ri\rb") + char(0) + char(255); }
QByteArray writeBytes(int v) {
  return QByteArray("\ri\rb") + char(1) + char(v / 256) + char(v % 256) + char(255);
}
QByteArray playBytes() { return QByteArray("\ri\rb") + char(2) + char(255); }

}  // namespace

using Press = std::function<void(SoundWindow*)>;
Q_DECLARE_METATYPE(Press)

class SoundWindowTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;

  // The window is handed the link of a stand-in main window, with its port open.
  void useModel(int model) {
    bench.reset();
    bench = std::make_unique<SimBench>(model);
  }
  SoundWindow* open() {
    SoundWindow::open(bench->link(), bench->host());
    return SoundWindow::existing();
  }
  // Opens the window on `value` read, then forgets the opening's bytes.
  SoundWindow* openOn(int value) {
    bench->sim.beepVariable = quint16(value);
    SoundWindow* s = open();
    bench->sim.clearReceived();
    return s;
  }
  void verifyOneAtATime() { QCOMPARE(bench->sim.exchangeOverlaps(), QStringList()); }

 private slots:
  void init() { useModel(3); }
  void cleanup() {
    if (SoundWindow* s = SoundWindow::existing()) s->close();
    if (HelpWindow* h = HelpWindow::existing()) h->close();
    bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void opensAndReads() {
    SoundWindow* s = open();
    QVERIFY(s && s->isVisible() && s->isModal());
    QCOMPARE(s->windowTitle(), QString("Modify Beep Frequency"));
    QCOMPARE(s->size(), QSize(303, 167));
    QCOMPARE(bench->sim.received(), readBytes());
    QCOMPARE(s->OldBeepVariable, 228);
    QCOMPARE(s->NewBeepVariable, 228);
    QCOMPARE(s->OldFreq()->text(), QString("2193 Hz"));
    QCOMPARE(s->NewFreq()->text(), QString("2193 Hz"));
    QCOMPARE(s->Label1()->text(), QString("Old Frequency:"));
    QCOMPARE(s->Label2()->text(), QString("New Frequency:"));
    for (QPushButton* b : {s->PlayOldButton(), s->PlayNewButton(), s->HigherButton(), s->LowerButton(),
                           s->UpdateButton(), s->HelpButton(), s->CancelButton()})
      QVERIFY(b->isEnabled());
    QVERIFY(s->CancelButton()->isDefault());
    QCOMPARE(bench->alerts.texts, QStringList());
    // No tick wait after the letter (the mode byte follows it on the wire, one byte's time of
    // 10/57600 s later), four ticks after the mode byte before the reply is taken.
    const QList<SimAltimeter::Heard>& heard = bench->sim.heard();
    const int b = int(bench->sim.received().indexOf('b'));
    QVERIFY(heard.at(b + 1).us - heard.at(b).us <= 174);
    QVERIFY(heard.at(b + 2).us - heard.at(b + 1).us >= 4 * 1000000 / 60 - 174);
    QCOMPARE(bench->sim.beeperLog.size(), 1);
    QCOMPARE(bench->sim.beeperLog.at(0).closingByte, 255);
    verifyOneAtATime();
  }

  // Every control where the design puts it, in the system font, with its caption.
  void layoutAsDesigned() {
    SoundWindow* s = openOn(228);
    struct Control {
      QWidget* widget;
      QRect place;
      QString caption;  // of a button, or of a caption label
    };
    const Control controls[] = {
        {s->Label1(), QRect(20, 26, 90, 20), "Old Frequency:"},
        {s->OldFreq(), QRect(114, 26, 52, 20), "2193 Hz"},
        {s->PlayOldButton(), QRect(203, 25, 80, 22), "Play Old"},
        {s->Label2(), QRect(20, 58, 90, 20), "New Frequency:"},
        {s->NewFreq(), QRect(114, 58, 52, 20), "2193 Hz"},
        {s->PlayNewButton(), QRect(203, 57, 80, 22), "Play New"},
        {s->HigherButton(), QRect(20, 91, 60, 22), "Higher"},
        {s->UpdateButton(), QRect(203, 91, 80, 22), "Update"},
        {s->LowerButton(), QRect(20, 125, 60, 22), "Lower"},
        {s->HelpButton(), QRect(112, 125, 80, 22), "Help"},
        {s->CancelButton(), QRect(203, 125, 80, 22), "Cancel"},
    };
    for (const Control& c : controls) {
      QCOMPARE(c.widget->geometry(), c.place);
      QCOMPARE(c.widget->font(), systemFont());
      QVERIFY(c.widget->isVisible());
      if (auto* b = qobject_cast<QPushButton*>(c.widget)) QCOMPARE(b->text(), c.caption);
      if (auto* l = qobject_cast<QLabel*>(c.widget)) QCOMPARE(l->text(), c.caption);
    }
    for (QLabel* l : {s->Label1(), s->Label2()})
      QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (QLabel* l : {s->OldFreq(), s->NewFreq()})
      QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  }

  void higherAndLower_data() {
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("higher");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("highest pitch, Higher") << 167 << true << 167 << "2994 Hz";
    QTest::newRow("highest pitch, Lower") << 167 << false << 168 << "2976 Hz";
    QTest::newRow("lowest pitch, Lower") << 333 << false << 333 << "1502 Hz";
    QTest::newRow("lowest pitch, Higher") << 333 << true << 332 << "1506 Hz";
    QTest::newRow("above the range, Higher") << 150 << true << 167 << "2994 Hz";
    QTest::newRow("above the range, Lower") << 150 << false << 151 << "3311 Hz";
    QTest::newRow("below the range, Higher") << 400 << true << 399 << "1253 Hz";
    QTest::newRow("below the range, Lower") << 400 << false << 333 << "1502 Hz";
  }
  void higherAndLower() {
    QFETCH(int, read);
    QFETCH(bool, higher);
    QFETCH(int, value);
    QFETCH(QString, text);
    SoundWindow* s = openOn(read);
    (higher ? s->HigherButton() : s->LowerButton())->click();
    QCOMPARE(s->NewBeepVariable, value);
    QCOMPARE(s->NewFreq()->text(), text);
    QCOMPARE(s->OldBeepVariable, read);
    QCOMPARE(s->OldFreq()->text(), QString("%1 Hz").arg(qRound(500000.0 / read)));
    // Stepping talks to nobody.
    QVERIFY(bench->sim.received().isEmpty());
  }

  void buttonsThatTalk_data() {
    QTest::addColumn<int>("higherPresses");  // before the button
    QTest::addColumn<Press>("press");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("stored");  // the beep variable in the altimeter afterwards
    QTest::addColumn<QList<double>>("played");
    QTest::addColumn<bool>("closes");
    auto click = [](QPushButton* (SoundWindow::*button)() const) {
      return Press([button](SoundWindow* s) { (s->*button)()->click(); });
    };
    QTest::newRow("Play Old") << 0 << click(&SoundWindow::PlayOldButton) << writeBytes(228) + playBytes()
                              << 228 << QList<double>{500000.0 / 228} << false;
    QTest::newRow("Play New") << 28 << click(&SoundWindow::PlayNewButton)
                              << writeBytes(200) + playBytes() + writeBytes(228) << 228 << QList<double>{2500}
                              << false;
    QTest::newRow("Update") << 0 << Press([](SoundWindow* s) {
      for (int i = 0; i < 72; ++i) s->LowerButton()->click();
      s->UpdateButton()->click();
    }) << writeBytes(300) << 300
                            << QList<double>{} << true;
    QTest::newRow("Update, 228") << 0 << click(&SoundWindow::UpdateButton) << writeBytes(228) << 228
                                 << QList<double>{} << true;
    QTest::newRow("Cancel, unchanged")
        << 0 << click(&SoundWindow::CancelButton) << writeBytes(228) << 228 << QList<double>{} << true;
    QTest::newRow("Cancel, changed") << 5 << click(&SoundWindow::CancelButton) << writeBytes(228) << 228
                                     << QList<double>{} << true;
    QTest::newRow("Return presses Cancel")
        << 5 << Press([](SoundWindow* s) { QTest::keyClick(s, Qt::Key_Return); }) << writeBytes(228) << 228
        << QList<double>{} << true;
  }
  void buttonsThatTalk() {
    QFETCH(int, higherPresses);
    QFETCH(Press, press);
    QFETCH(QByteArray, sent);
    QFETCH(int, stored);
    QFETCH(QList<double>, played);
    QFETCH(bool, closes);
    SoundWindow* s = openOn(228);
    for (int i = 0; i < higherPresses; ++i) s->HigherButton()->click();
    const QString newText = s->NewFreq()->text();
    QPointer<SoundWindow> guard(s);
    press(s);
    QCOMPARE(bench->sim.received(), sent);
    QCOMPARE(int(bench->sim.beepVariable), stored);
    QCOMPARE(bench->sim.playedFrequencies, played);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(SoundWindow::existing() == nullptr, closes);
    if (!closes) {
      // The labels and values stay as they were.
      QCOMPARE(s->OldFreq()->text(), QString("2193 Hz"));
      QCOMPARE(s->NewFreq()->text(), newText);
      QCOMPARE(s->OldBeepVariable, 228);
    }
    verifyOneAtATime();
  }

  void escapeDoesNothing() {
    SoundWindow* s = openOn(228);
    QTest::keyClick(s, Qt::Key_Escape);
    QVERIFY(SoundWindow::existing() && s->isVisible());
    QVERIFY(bench->sim.received().isEmpty());
  }

  // Models 1 and 2 have no beeper: the presence test only, and the window closes at once.
  void noBeeper_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Wisp") << 1;
    QTest::newRow("TR300") << 2;
  }
  void noBeeper() {
    QFETCH(int, model);
    useModel(model);
    QVERIFY(!open());
    QCOMPARE(bench->sim.received(), QByteArray("\ri"));
    QCOMPARE(bench->alerts.texts, QStringList());
  }

  void presenceTestFails_data() {
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no port") << false << QStringList{kNoPort};
    QTest::newRow("silent") << true << QStringList{"DiagCode: 02, 0"};
  }
  void presenceTestFails() {
    QFETCH(bool, portOpen);
    QFETCH(QStringList, messages);
    if (!portOpen) bench->link().dropPort();
    bench->sim.setSilent(true);
    QVERIFY(!open());
    QCOMPARE(bench->alerts.texts, messages);
    QVERIFY(bench->sim.received().count('b') == 0);
  }

  // A read that brought no usable value: nothing to play, step or write, and Cancel closes
  // without writing anything.
  void failedRead_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("one byte") << int(Fault::Short) << 228 << readBytes()
                              << QStringList{"Error in SO data length: 1"};
    QTest::newRow("three bytes") << int(Fault::Long) << 228 << readBytes()
                                 << QStringList{"Error in SO data length: 3"};
    QTest::newRow("zero") << int(Fault::None) << 0 << readBytes() << QStringList{};
    // The altimeter answered the presence test, then fell silent: no "b" at all.
    QTest::newRow("silent after the presence test")
        << -1 << 228 << QByteArray("\ri") + QByteArray(102, '\r') << QStringList{kNotFound};
  }
  void failedRead() {
    QFETCH(int, fault);
    QFETCH(int, value);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, messages);
    SimAltimeter& sim = bench->sim;
    sim.beepVariable = quint16(value);
    if (fault < 0) {
      sim.onCommand(SimAltimeter::kAwake, 'i', [](SimAltimeter& a) { a.setSilent(true); });
    } else {
      sim.setFault('i', Fault::None);
      sim.setFault('b', Fault::None);
      sim.setFault(char(0), Fault(fault));  // the read's mode byte
    }
    SoundWindow* s = open();
    QVERIFY(s);
    QCOMPARE(sim.received(), sent);
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(s->OldBeepVariable, 0);
    QCOMPARE(s->NewBeepVariable, 0);
    QCOMPARE(s->OldFreq()->text(), QString());
    QCOMPARE(s->NewFreq()->text(), QString());
    for (QPushButton* b :
         {s->PlayOldButton(), s->PlayNewButton(), s->HigherButton(), s->LowerButton(), s->UpdateButton()})
      QVERIFY(!b->isEnabled());
    QVERIFY(s->CancelButton()->isEnabled() && s->HelpButton()->isEnabled());
    sim.setSilent(false);
    sim.clearReceived();
    s->CancelButton()->click();
    QVERIFY(!SoundWindow::existing());
    QVERIFY(sim.received().isEmpty());
    QCOMPARE(int(sim.beepVariable), value);
  }

  // The write's own handshake goes unanswered: the message, nothing written, and Update still
  // closes the window.
  void updateWhoseWriteIsNotAnswered() {
    SoundWindow* s = openOn(228);
    s->LowerButton()->click();
    bench->sim.onCommand(SimAltimeter::kAwake, 'i', [](SimAltimeter& a) { a.setSilent(true); });
    s->UpdateButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kNotFound});
    QCOMPARE(bench->sim.received(), QByteArray("\ri") + QByteArray(102, '\r'));
    QVERIFY(!SoundWindow::existing());
    QCOMPARE(int(bench->sim.beepVariable), 228);
  }

  // The cable pulled at a byte of a button's exchanges (the new value is 229, the old 228): a
  // write counts only when its closing byte went out, and the button stops at the first exchange
  // that failed on the lost port. With the cable back, Cancel writes the old value.
  void cableGoneDuringAButton_data() {
    QTest::addColumn<Press>("press");
    QTest::addColumn<int>("byte");  // of the button's bytes, from 1
    QTest::addColumn<bool>("left");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("heard");
    QTest::addColumn<int>("holds");
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("open");
    const Press update = [](SoundWindow* s) { s->UpdateButton()->click(); };
    const Press playNew = [](SoundWindow* s) { s->PlayNewButton()->click(); };
    const Press playOld = [](SoundWindow* s) { s->PlayOldButton()->click(); };
    const QByteArray write = writeBytes(229);
    const int closing = int(write.size());
    QTest::newRow("Update: the closing byte, while it left")
        << update << closing << false << QStringList{kNotFound} << write.chopped(1) << 228 << false << false;
    QTest::newRow("Update: the closing byte, after it left")
        << update << closing << true << QStringList() << write << 229 << false << false;
    QTest::newRow("Play New: the new value's high byte")
        << playNew << 6 << true << QStringList{kNotFound} << write.left(6) << 228 << false << true;
    // The new value went out; the play never came to its closing byte, nor the old value back.
    QTest::newRow("Play New: the play's mode byte")
        << playNew << closing + 5 << true << QStringList{kNotFound} << write + playBytes().left(5) << 229
        << false << true;
    // The play went out whole; the old value's presence test then finds no port.
    QTest::newRow("Play New: the play's closing byte")
        << playNew << closing + 6 << true << QStringList{"DiagCode: 02, 0"} << write + playBytes() << 229
        << true << false;
    QTest::newRow("Play Old: its presence test") << playOld << 1 << true << QStringList{"DiagCode: 02, 0"}
                                                 << QByteArray("\r") << 228 << false << false;
  }
  void cableGoneDuringAButton() {
    QFETCH(Press, press);
    QFETCH(int, byte);
    QFETCH(bool, left);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, heard);
    QFETCH(int, holds);
    QFETCH(bool, played);
    QFETCH(bool, open);
    SoundWindow* s = openOn(228);
    s->LowerButton()->click();
    SimAltimeter& sim = bench->sim;
    sim.pullCableAtHostByte(byte, left ? SimAltimeter::Pull::AfterItLeft : SimAltimeter::Pull::WhileLeaving);
    press(s);
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(sim.received(), heard);
    QCOMPARE(int(sim.beepVariable), holds);
    QCOMPARE(!sim.playedFrequencies.isEmpty(), played);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(bool(SoundWindow::existing()), open);
    if (!open) return;
    bench->clock.advance(3 * VirtualClock::kUsPerSecond);
    bench->ports.names << "ttyUSB0";
    bench->alerts.texts.clear();
    sim.clearReceived();
    s->CancelButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(sim.received(), writeBytes(228));
    QCOMPARE(int(sim.beepVariable), 228);
    QVERIFY(!SoundWindow::existing());
  }

  // Play New's second step finds a model 2 on the cable: the window closes and nothing more goes.
  void playNewWhoseAltimeterChanged() {
    SoundWindow* s = openOn(228);
    s->HigherButton()->click();
    bench->sim.onCommand(SimAltimeter::kBeeper, char(1), [](SimAltimeter& a) { a.model = 2; });
    s->PlayNewButton()->click();
    QCOMPARE(bench->sim.received(), writeBytes(227) + "\ri");
    QVERIFY(!SoundWindow::existing());
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(int(bench->sim.beepVariable), 227);
  }

  // Buttons pressed while an exchange waits start nothing of their own.
  void oneExchangeAtATime() {
    SoundWindow* s = openOn(228);
    s->HigherButton()->click();
    VirtualClock& clock = bench->clock;
    int pressed = 0;
    for (int k = 1; k <= 12; ++k)
      clock.schedule(clock.nowUs() + k * 40000, [s, &pressed] {
        s->PlayOldButton()->click();
        s->UpdateButton()->click();
        s->CancelButton()->click();
        ++pressed;
      });
    s->PlayNewButton()->click();
    QCOMPARE(pressed, 12);
    QCOMPARE(bench->sim.received(), writeBytes(227) + playBytes() + writeBytes(228));
    QVERIFY(SoundWindow::existing());
    verifyOneAtATime();
  }

  void help() {
    SoundWindow* s = openOn(228);
    s->HelpButton()->click();
    s->HelpButton()->click();
    HelpWindow* h = HelpWindow::existing();
    QVERIFY(h && h->isVisible());
    QCOMPARE(h->windowTitle(), QString("Change Beep Frequency Help"));
    const QString text = h->HelpText()->toPlainText();
    QVERIFY(text.startsWith("This window allows you to adjust the beep frequency  to the individual"));
    QCOMPARE(text.count("Factory default tone is 2193 Hz. "), 1);
    QVERIFY(bench->sim.received().isEmpty());
  }

  // Another Sound press while the window is open brings it forward and reads nothing again.
  void openTwice() {
    SoundWindow* s = openOn(228);
    QCOMPARE(open(), s);
    QVERIFY(bench->sim.received().isEmpty());
  }
};

QTEST_MAIN(SoundWindowTest)
#include "sound_window_test.moc"
