// The comment's change flag: only a real change of the comment's text marks the flight as
// changed, so a question about discarding comes only when there is something to lose.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/WillDelete.h"
#include "app/Window1.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/TestEnvironment.h"

namespace {

constexpr int kSlot = 4;

}  // namespace

using Edit = std::function<void(QPlainTextEdit*)>;
Q_DECLARE_METATYPE(Edit)

class CommentChangeTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  std::unique_ptr<SimBench> bench;
  Window1* w = nullptr;

  // Answers a discard confirmation, if one comes, with Cancel, and notes that it asked.
  bool asked_ = false;
  QTimer answerer_;
  void watchForConfirmation() {
    asked_ = false;
    answerer_.start(0);
  }
  void answerNow() {
    if (WillDelete* d = WillDelete::existing()) {
      asked_ = true;
      d->CancelButton()->click();
    }
  }

 private slots:
  void initTestCase() { connect(&answerer_, &QTimer::timeout, this, &CommentChangeTest::answerNow); }
  void init() {
    bench = std::make_unique<SimBench>(3);
    w = bench->openWindow();
    bench->sim.flights[kSlot] = SimAltimeter::generateFlight({});
  }
  void cleanup() {
    answerer_.stop();
    bench.reset();
  }

  void onlyARealChangeSetsFileChanged_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("changed");
    const QString text = QStringLiteral("Windy, 10 mph\nsecond line");
    QTest::newRow("set to the text it has")
        << text << Edit([text](QPlainTextEdit* c) { c->setPlainText(text); }) << false;
    QTest::newRow("empty cleared") << QString() << Edit([](QPlainTextEdit* c) { c->clear(); }) << false;
    QTest::newRow("empty set empty") << QString()
                                     << Edit([](QPlainTextEdit* c) { c->setPlainText(QString()); }) << false;
    QTest::newRow("set to another text")
        << text << Edit([](QPlainTextEdit* c) { c->setPlainText(QStringLiteral("Calm")); }) << true;
    QTest::newRow("set to the same text but one letter's case")
        << text << Edit([text](QPlainTextEdit* c) { c->setPlainText(text.toUpper()); }) << true;
    QTest::newRow("cleared") << text << Edit([](QPlainTextEdit* c) { c->clear(); }) << true;
    QTest::newRow("typed") << QString() << Edit([](QPlainTextEdit* c) { QTest::keyClick(c, Qt::Key_A); })
                           << true;
    QTest::newRow("deleted") << text << Edit([](QPlainTextEdit* c) { QTest::keyClick(c, Qt::Key_Backspace); })
                             << true;
    QTest::newRow("pasted") << text << Edit([](QPlainTextEdit* c) {
      QGuiApplication::clipboard()->setText(QStringLiteral(" gusting 20"));
      c->paste();
    }) << true;
    QTest::newRow("a selection pasted over with its own text") << text << Edit([](QPlainTextEdit* c) {
      QTextCursor cursor = c->textCursor();
      cursor.setPosition(0);
      cursor.setPosition(5, QTextCursor::KeepAnchor);
      c->setTextCursor(cursor);
      QGuiApplication::clipboard()->setText(QStringLiteral("Windy"));
      c->paste();
    }) << false;
  }
  void onlyARealChangeSetsFileChanged() {
    QFETCH(QString, before);
    QFETCH(Edit, edit);
    QFETCH(bool, changed);
    QPlainTextEdit* c = w->CommentArea();
    c->setPlainText(before);
    c->moveCursor(QTextCursor::End);
    w->Document.reset();
    edit(c);
    QCOMPARE(w->FileChanged(), changed);
  }

  // A fresh start, a download that fails after the header (which empties the comment, empty
  // already): nothing is lost, so neither Data > Acquire nor Quit asks.
  void aFailedDownloadOfAFreshStartLeavesNothingToDiscard() {
    QVERIFY(!w->FileChanged());
    bench->sim.setBlockFault(0, SimAltimeter::Fault::Silent);
    w->GetAlt(kSlot);
    QCOMPARE(bench->alerts.texts.last(), kNotResponding);
    QVERIFY(!w->GotData);
    QVERIFY(!w->FileChanged());

    bench->alerts.texts.clear();
    bench->sim.setSilent(true);
    watchForConfirmation();
    QVERIFY(w->_DataAcquire_Action());
    QVERIFY(!asked_);
    QVERIFY(bench->alerts.texts.last().startsWith(QStringLiteral("No altimeter found.")));

    watchForConfirmation();
    QVERIFY(w->closeToQuit());
    QVERIFY(!asked_);
  }

  // The same download over a comment the user typed empties it: that is a loss, and Quit asks.
  void aFailedDownloadThatEmptiesACommentAsks() {
    QTest::keyClicks(w->CommentArea(), QStringLiteral("first flight"));
    w->Document.reset();  // as if saved
    bench->sim.setBlockFault(0, SimAltimeter::Fault::Silent);
    w->GetAlt(kSlot);
    QVERIFY(w->CommentArea()->toPlainText().isEmpty());
    QVERIFY(w->FileChanged());
    watchForConfirmation();
    QVERIFY(!w->closeToQuit());
    QVERIFY(asked_);
  }
};

QTEST_MAIN(CommentChangeTest)
#include "comment_change_test.moc"
