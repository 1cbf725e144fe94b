/*
 * Runs the bench tests of a connected altimeter: self test, data reading, battery watch and test
 * firing of the two outputs. FillInCurrent identifies the model, enables the controls that fit it
 * and fills in the firing currents, both at opening and after a firing. The battery watch takes
 * its first reading in VoltTestButton_Action and the later ones from Timer1_Action, each compared
 * with the one before. A button pressed while a watch reading waits is kept and run after it, and
 * closing drops the requester that the exchanges were started with.
 */
#include "altimeter/TestWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "altimeter/logic/FiringCurrents.h"
#include "altimeter/logic/LiveReadings.h"
#include "altimeter/logic/TestHelp.h"
#include "altimeter/logic/VoltWatch.h"
#include "altimeter/serial/AltimeterTests.h"
#include "app/HelpWindow.h"
#include "app/logic/Alerts.h"
#include "app/logic/Models.h"
#include "app/render/Fonts.h"
#include "link/logic/FlightSelection.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/TickClock.h"

using AltimeterTests::Result;

namespace {

// Counted in the link's ticks and handed to tickWait, unlike the timer interval below, which is in
// milliseconds.
constexpr int kSelfTestTicks = 90;
// 50 ms gives at most 20 watch readings a second; a tick that finds the link busy is skipped, not
// queued.
constexpr int kTimerMs = 50;

}  // namespace

void TestWindow::open(AltimeterLink& link, bool farenheit, QWidget* parent) {
  if (TestWindow* open = existing()) {
    open->raise();
    open->activateWindow();
    return;
  }
  if (link.busy()) return;
  // Event_Open shows the window itself and may close it again when no altimeter is found, so the
  // pointer is not used after this call.
  instance(link, farenheit, parent)->Event_Open();
}

// requester_ is a bare QObject that stands for this window in its exchanges. It is separate from
// the window so that closeEvent can destroy it at once, while the window itself is deleted later.
TestWindow::TestWindow(AltimeterLink& link, bool farenheit, QWidget* parent)
    : QDialog(parent), link_(&link), farenheit_(farenheit), requester_(std::make_unique<QObject>()) {
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  // Has to follow CreateControls, which creates the timer. It runs for the window's whole life;
  // Timer1_Action returns at once while no watch is on.
  Timer1_->start();
}

TestWindow::~TestWindow() { releaseInstance(this); }

void TestWindow::Layout() {
  setWindowTitle(QStringLiteral("Altimeter Test"));
  // Movable modal, without a close box: Close is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(528, 307);
}

void TestWindow::CreateControls() { _CreateControls0(); }

void TestWindow::_CreateControls0() {
  const QFont sys = systemFont();
  const QFont small = smallSystemFont();
  QFont heading = sys;
  heading.setBold(true);
  heading.setItalic(true);
  // The enabled flag is the state before the model is known: the volt test and both firing buttons
  // start disabled until FillInCurrent finds a model with outputs.
  auto button = [&](const char* name, const QString& caption, const QRect& r, bool enabled,
                    void (TestWindow::*action)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(sys);
    b->setGeometry(r);
    b->setAutoDefault(false);
    b->setEnabled(enabled);
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  auto label = [&](const char* name, const QString& text, const QRect& r, const QFont& font, bool enabled,
                   Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setGeometry(r);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setEnabled(enabled);
    return l;
  };
  CloseButton_ = button("CloseButton", QStringLiteral("Close"), QRect(428, 265, 80, 22), true,
                        &TestWindow::CloseButton_Action);
  CloseButton_->setDefault(true);
  GetDataButton_ = button("GetDataButton", QStringLiteral("Get Data"), QRect(20, 94, 100, 22), true,
                          &TestWindow::GetDataButton_Action);
  VoltTestButton_ = button("VoltTestButton", QStringLiteral("Volt Test"), QRect(20, 135, 100, 22), false,
                           &TestWindow::VoltTestButton_Action);
  FireDrogueButton_ = button("FireDrogueButton", QStringLiteral("Fire Drogue"), QRect(20, 265, 100, 22),
                             false, &TestWindow::FireDrogueButton_Action);
  FireMainButton_ = button("FireMainButton", QStringLiteral("FireMain"), QRect(130, 265, 100, 22), false,
                           &TestWindow::FireMainButton_Action);
  SelfTestButton_ = button("SelfTestButton", QStringLiteral("SelfTest"), QRect(20, 53, 100, 22), true,
                           &TestWindow::SelfTestButton_Action);
  Label1_ = label("Label1", QStringLiteral("Test:"), QRect(20, 26, 80, 20), heading, true, Qt::AlignHCenter);
  Label2_ = label("Label2", QStringLiteral("Result:"), QRect(130, 26, 55, 20), heading, true);
  SelfTestResult_ = label("SelfTestResult", QString(), QRect(130, 54, 325, 20), sys, true);
  DataResult_ = label("DataResult", QString(), QRect(130, 95, 325, 20), small, true);
  VoltTestResult_ = label("VoltTestResult", QString(), QRect(130, 136, 325, 20), small, true);
  TestFireLabel_ = label("TestFireLabel", QStringLiteral("Test Fire Outputs:"), QRect(51, 238, 130, 20),
                         heading, false, Qt::AlignHCenter);
  HelpButton_ = button("HelpButton", QStringLiteral("Help"), QRect(336, 265, 80, 22), true,
                       &TestWindow::HelpButton_Action);
  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  Timer1_->setInterval(kTimerMs);
  connect(Timer1_, &QTimer::timeout, this, &TestWindow::Timer1_Action);
  FFLabel3_ = label("FFLabel3", QStringLiteral("Maximum Drogue Current:"), QRect(20, 179, 144, 20), sys,
                    false, Qt::AlignRight);
  FFLabel4_ = label("FFLabel4", QStringLiteral("Maximum Main Current:"), QRect(18, 206, 146, 20), sys, false,
                    Qt::AlignRight);
  MaxDILabel_ = label("MaxDILabel", QString(), QRect(168, 179, 52, 20), sys, false);
  MaxMILabel_ = label("MaxMILabel", QString(), QRect(168, 206, 52, 20), sys, false);
  FFLabel1_ = label("FFLabel1", QStringLiteral("From Flight #:"), QRect(224, 179, 74, 20), sys, false);
  FFLabel2_ = label("FFLabel2", QStringLiteral("From Flight #:"), QRect(224, 206, 74, 20), sys, false);
  MaxDIFLabel_ = label("MaxDIFLabel", QString(), QRect(302, 179, 90, 20), sys, false);
  MaxMIFLabel_ = label("MaxMIFLabel", QString(), QRect(302, 206, 90, 20), sys, false);
}

void TestWindow::Event_Open() { FillInCurrent(); }

// False means that the window is closed or closing; true that it stays open, even if no currents
// could be read.
bool TestWindow::FillInCurrent() {
  QPointer<TestWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  // A running watch stops here; its caption and status line stay as they are.
  haltWatch();
  // Changes nothing when called again after a firing, as the window is then already visible.
  show();
  AltimeterLink::Session session(link, requester_.get());
  if (!session) {
    close();
    return false;
  }
  // Kept for later: the self test, data line and battery conversions all interpret their readings
  // by this model.
  LocalDevId = link->CheckForAlt();
  if (gone(self)) return false;
  if (!Models::isKnown(LocalDevId)) {
    Alerts::sink().notice(FlightSelection::kNotFoundTitle, FlightSelection::kNoAltimeterMessage);
    // The window can be destroyed while the notice is up, so self is tested before the close.
    if (self) close();
    return false;
  }
  // Set in both directions, because after a firing a different model may answer than at opening.
  const bool outputs = Models::hasOutputs(LocalDevId);
  for (QWidget* c : {static_cast<QWidget*>(TestFireLabel_), static_cast<QWidget*>(FireDrogueButton_),
                     static_cast<QWidget*>(FireMainButton_), static_cast<QWidget*>(VoltTestButton_)})
    c->setEnabled(outputs);
  const bool currents = Models::hasFiringCurrents(LocalDevId);
  for (QLabel* l :
       {MaxDILabel_, MaxDIFLabel_, MaxMILabel_, MaxMIFLabel_, FFLabel1_, FFLabel2_, FFLabel3_, FFLabel4_})
    l->setEnabled(currents);
  auto fill = [this](const FiringCurrents::Texts& t) {
    MaxDILabel_->setText(t.drogueCurrent);
    MaxDIFLabel_->setText(t.drogueFlight);
    MaxMILabel_->setText(t.mainCurrent);
    MaxMIFLabel_->setText(t.mainFlight);
  };
  if (!currents) {
    fill(FiringCurrents::notSupported());
    return true;
  }
  // Blanks the previous currents before the read, so old figures do not stand there while the
  // exchange runs. They stay blank when the link ends the exchange.
  fill({});
  Result result = Result::Failed;
  const std::optional<QByteArray> record =
      AltimeterTests::firingCurrentRecord(*link, requester_.get(), &result);
  if (gone(self)) return false;
  if (result == Result::Ended) return true;
  // A record that did not arrive is passed to texts() as nullopt, the type decode's result is
  // passed in, so one function words both outcomes.
  fill(FiringCurrents::texts(record ? FiringCurrents::decode(*record) : std::nullopt));
  return true;
}

void TestWindow::CloseButton_Action() { close(); }

void TestWindow::SelfTestButton_Action() {
  // Comes before the session is asked for: the waiting watch reading holds the link, and the press
  // would otherwise be lost.
  if (keptForAfterReading(&TestWindow::SelfTestButton_Action)) return;
  QPointer<TestWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  // The wait and the reading are one conversation: no watch reading comes in between.
  AltimeterLink::Session session(link, requester_.get());
  if (!session || closed_) return;
  SelfTestResult_->setText(LiveReadings::kSelfTestInProgress);
  // Draws the message now instead of at the next paint event, before the wait begins.
  SelfTestResult_->repaint();
  // gone(self) is asked after the wait and again after the reading, since the window can be closed
  // during either.
  if (!link->tickWait(kSelfTestTicks) || gone(self)) return;
  const QByteArray reading = link->GetVTP();
  if (gone(self)) return;
  SelfTestResult_->setText(LiveReadings::selfTestResult(LocalDevId, reading));
  update();
}

void TestWindow::GetDataButton_Action() {
  if (keptForAfterReading(&TestWindow::GetDataButton_Action)) return;
  QPointer<TestWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  AltimeterLink::Session session(link, requester_.get());
  if (!session || closed_) return;
  const QByteArray reading = link->GetVTP();
  if (gone(self)) return;
  // A reading that did not come whole leaves the line as it was.
  const QString line = LiveReadings::dataLine(LocalDevId, reading, farenheit_);
  if (!line.isEmpty()) DataResult_->setText(line);
  update();
}

// Opens no session of its own; the link and requester are handed to testFiring. Refused and Ended
// return before the watch is touched, so a running watch goes on after them.
void TestWindow::fire(const TestFiring::Output& output) {
  QPointer<TestWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  if (!link || closed_) return;
  AltimeterLink::Action action;
  action.begin(link);
  const Result r = AltimeterTests::testFiring(*link, output, requester_.get());
  if (r == Result::Refused || r == Result::Ended || gone(self)) return;
  if (r == Result::Failed) action.failed(link);
  // A firing that failed on a port lost meanwhile ends there: the presence test would only fail
  // the same way. The watch stops all the same, as after every firing, so that no reading of it
  // follows the firing's messages.
  if (!link || action.stopped()) return haltWatch();
  // Runs the presence test again and rereads the firing currents, which also halts the watch.
  FillInCurrent();
}

void TestWindow::FireDrogueButton_Action() {
  if (!keptForAfterReading(&TestWindow::FireDrogueButton_Action)) fire(TestFiring::kDrogue);
}
void TestWindow::FireMainButton_Action() {
  if (!keptForAfterReading(&TestWindow::FireMainButton_Action)) fire(TestFiring::kMain);
}

void TestWindow::HelpButton_Action() { HelpWindow::showHelp(TestHelp::kTitle, TestHelp::text()); }

// Ends the watch with a status text and the start caption. haltWatch alone leaves both as they
// are, which FillInCurrent relies on.
void TestWindow::stopWatch(const QString& text) {
  haltWatch();
  starting_ = false;
  VoltTestResult_->setText(text);
  VoltTestButton_->setText(VoltWatch::kStartCaption);
  update();
}

void TestWindow::VoltTestButton_Action() {
  if (closed_) return;
  // Stopping needs no exchange: it works also while a reading waits.
  if (DoVoltTest || starting_) return stopWatch(VoltWatch::kStopped);
  QPointer<TestWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  bool ok = false;
  qint32 count = 0;
  {
    AltimeterLink::Session session(link, requester_.get());
    if (!session) return;
    // Set before the reading, so the button already offers to stop while the first answer is
    // awaited.
    VoltTestButton_->setText(VoltWatch::kStopCaption);
    starting_ = true;
    // From here until the reading is back, keptForAfterReading holds presses of the other test
    // buttons.
    watchReading_ = true;
    count = link->GetVolts(&ok);
  }
  // The block above has ended the session by now, so that a kept press can open its own.
  if (!self) return;
  watchReading_ = false;
  // Closed, or stopped while the first reading waited: the reading is not used.
  if (!closed_ && starting_) {
    starting_ = false;
    if (ok) {
      // The first reading only gives the value to compare with; no verdict is passed on it.
      OldVolts = LiveReadings::batteryTenths(LocalDevId, count);
      DoVoltTest = true;
      // Gives each watch its own number, so that Timer1_Action can tell a late reading of an
      // earlier watch from one of the current watch.
      ++watchRun_;
    } else {
      stopWatch(VoltWatch::kNoReading);
    }
  }
  runKeptPress(ok);
}

void TestWindow::Timer1_Action() {
  if (!DoVoltTest || closed_) return;
  QPointer<AltimeterLink> link = link_;
  // One exchange at a time, the watch's own previous reading included.
  if (!link || link->busy()) return;
  QPointer<TestWindow> self(this);
  // If a reading begins in watch 3 and the watch is stopped and started again meanwhile, watchRun_
  // is 4 when it returns. DoVoltTest alone would be true again and let the old reading through.
  const quint64 run = watchRun_;
  bool ok = false;
  qint32 count = 0;
  {
    AltimeterLink::Session session(link, requester_.get());
    if (!session) return;
    watchReading_ = true;
    count = link->GetVolts(&ok);
  }
  if (!self) return;
  watchReading_ = false;
  // A watch stopped or started anew while the reading waited keeps the line it has.
  if (!closed_ && run == watchRun_ && DoVoltTest) judgeReading(ok, count);
  runKeptPress(ok);
}

// Each reading is judged against the one before, not against the first: with converted values 90,
// 89 and 85, the pairs judged are 90 and 89, then 89 and 85.
void TestWindow::judgeReading(bool ok, qint32 count) {
  if (!ok) return stopWatch(VoltWatch::kNoReading);
  const qint32 v = LiveReadings::batteryTenths(LocalDevId, count);
  const VoltWatch::Verdict verdict = VoltWatch::judge(OldVolts, v);
  VoltTestResult_->setText(verdict.text);
  // Uses haltWatch and not stopWatch, so the verdict's text just shown stays; only the caption
  // needs resetting.
  if (verdict.halt) {
    haltWatch();
    VoltTestButton_->setText(VoltWatch::kStartCaption);
  }
  OldVolts = v;
  update();
}

// True tells the caller to return without acting. Only the first press is kept: with Self Test and
// then Get Data pressed during one reading, Self Test runs afterwards and Get Data is dropped.
bool TestWindow::keptForAfterReading(void (TestWindow::*action)()) {
  if (!watchReading_) return false;
  if (!keptPress_) keptPress_ = action;
  return true;
}

void TestWindow::runKeptPress(bool readingOk) {
  // Empties the slot before the action runs, and also when it is not run, so that a press can
  // neither repeat nor turn up after some later reading.
  void (TestWindow::*action)() = std::exchange(keptPress_, nullptr);
  // After a failed reading the user has just been told the altimeter did not answer: nothing
  // pressed before that message runs, least of all a firing.
  if (action && readingOk && !closed_) (this->*action)();
}

void TestWindow::closeEvent(QCloseEvent* event) {
  // No close box: only Close and a failed presence test close the window.
  if (event->spontaneous()) return event->ignore();
  // Set first, as the actions and the kept press check it: an exchange that returns after this
  // point starts nothing new, though the window still exists.
  closed_ = true;
  DoVoltTest = false;
  Timer1_->stop();
  // The readings under way end now rather than when the window is destroyed, and a wait that
  // sleeps for one of them wakes to see it.
  requester_.reset();
  TickClock::current().wakeAll();
  releaseInstance(this);
  event->accept();
}

// QDialog would take Escape as a reject, bypassing the Close button.
void TestWindow::keyPressEvent(QKeyEvent* event) {
  // No cancel button: Escape does not close the window.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}
