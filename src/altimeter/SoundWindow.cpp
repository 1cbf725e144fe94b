/*
 * Lets the user try beep values on the altimeter before keeping one. Event_Open reads the stored
 * value into both OldBeepVariable and NewBeepVariable; Higher and Lower then change only the new
 * one, in memory, while playing, updating and cancelling send values through SetVariable. Those
 * actions take a link session and call beginAction before their first exchange, so that
 * exchangeFailed judges a lost port against the action under way. The window or the link can go
 * away during an exchange, so guarded pointers are tested again afterwards.
 */
#include "altimeter/SoundWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "altimeter/logic/Beeper.h"
#include "altimeter/serial/AltimeterTests.h"
#include "app/HelpWindow.h"
#include "app/logic/Models.h"
#include "app/render/Fonts.h"
#include "link/serial/AltimeterLink.h"

using AltimeterTests::Result;

void SoundWindow::open(AltimeterLink& link, QWidget* parent) {
  // The constructor claims the single instance and closeEvent gives it up, so a press while the
  // window is open ends here without a second read.
  if (SoundWindow* open = existing()) {
    open->raise();
    open->activateWindow();
    return;
  }
  if (link.busy()) return;
  QPointer<SoundWindow> w = instance(link, parent);
  w->show();
  // show() does not block as exec() would, so the read starts at once, with the window on screen
  // and its value buttons still disabled.
  w->Event_Open();
}

SoundWindow::SoundWindow(AltimeterLink& link, QWidget* parent) : QDialog(parent), link_(&link) {
  claimInstance(this);
  // Qt deletes the window from the event loop some time after close(). An exchange that was
  // waiting meanwhile may come back to find it gone, hence the QPointer checks.
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
}

SoundWindow::~SoundWindow() { releaseInstance(this); }

void SoundWindow::Layout() {
  setWindowTitle(QStringLiteral("Modify Beep Frequency"));
  // Movable modal, without a close box: Update and Cancel are the ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(303, 167);
}

void SoundWindow::CreateControls() { _CreateControls0(); }

void SoundWindow::_CreateControls0() {
  const QFont sys = systemFont();
  auto label = [&](const char* name, const QString& text, const QRect& r, bool right) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(sys);
    l->setGeometry(r);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
  };
  auto button = [&](const char* name, const QString& caption, const QRect& r, void (SoundWindow::*action)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(sys);
    b->setGeometry(r);
    // With auto-default on, a focused button would take over Return; off, Return stays with the
    // default button, Cancel.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  Label1_ = label("Label1", QStringLiteral("Old Frequency:"), QRect(20, 26, 90, 20), true);
  OldFreq_ = label("OldFreq", QString(), QRect(114, 26, 52, 20), false);
  PlayOldButton_ = button("PlayOldButton", QStringLiteral("Play Old"), QRect(203, 25, 80, 22),
                          &SoundWindow::PlayOldButton_Action);
  Label2_ = label("Label2", QStringLiteral("New Frequency:"), QRect(20, 58, 90, 20), true);
  NewFreq_ = label("NewFreq", QString(), QRect(114, 58, 52, 20), false);
  PlayNewButton_ = button("PlayNewButton", QStringLiteral("Play New"), QRect(203, 57, 80, 22),
                          &SoundWindow::PlayNewButton_Action);
  HigherButton_ = button("HigherButton", QStringLiteral("Higher"), QRect(20, 91, 60, 22),
                         &SoundWindow::HigherButton_Action);
  UpdateButton_ = button("UpdateButton", QStringLiteral("Update"), QRect(203, 91, 80, 22),
                         &SoundWindow::UpdateButton_Action);
  LowerButton_ = button("LowerButton", QStringLiteral("Lower"), QRect(20, 125, 60, 22),
                        &SoundWindow::LowerButton_Action);
  HelpButton_ =
      button("HelpButton", QStringLiteral("Help"), QRect(112, 125, 80, 22), &SoundWindow::HelpButton_Action);
  CancelButton_ = button("CancelButton", QStringLiteral("Cancel"), QRect(203, 125, 80, 22),
                         &SoundWindow::CancelButton_Action);
  CancelButton_->setDefault(true);
  // Enabled once a value has been read: none is there to play, step or write before.
  for (QPushButton* b : {PlayOldButton_, PlayNewButton_, HigherButton_, LowerButton_, UpdateButton_})
    b->setEnabled(false);
}

bool SoundWindow::presenceTest() {
  QPointer<SoundWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  const qint32 model = link ? link->CheckForAlt() : 0;
  // Must come before exchangeFailed and action_, which are members of the window that may just
  // have been deleted.
  if (!self) return false;
  // A model without a beeper, no answer and a vanished link (model 0) all go through this one
  // test.
  if (!Models::hasBeeper(model)) {
    exchangeFailed();
    // A lost port that could not be opened again has said so, and a window that has read a value
    // keeps it, to be tried again once the cable is back.
    if (!action_.portNotOpened() || !Beeper::usable(OldBeepVariable)) close();
    return false;
  }
  return true;
}

void SoundWindow::Event_Open() {
  QPointer<SoundWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  AltimeterLink::Session session(link);
  if (!session) return;
  beginAction();
  if (!presenceTest() || !link) return;
  const AltimeterTests::BeeperOutcome read = AltimeterTests::beeper(*link, Beeper::Mode::Read);
  // Leaving here keeps both variables and the disabled buttons as they were, so the other methods
  // can take Beeper::usable(OldBeepVariable) as the sign that a value was read.
  if (!self || read.result != Result::Done || !Beeper::usable(read.value)) return;
  OldBeepVariable = read.value;
  // Starting equal means Higher and Lower step from the value the altimeter holds.
  NewBeepVariable = OldBeepVariable;
  OldFreq_->setText(Beeper::frequencyText(OldBeepVariable));
  NewFreq_->setText(Beeper::frequencyText(NewBeepVariable));
  for (QPushButton* b : {PlayOldButton_, PlayNewButton_, HigherButton_, LowerButton_, UpdateButton_})
    b->setEnabled(true);
}

// False means the window or link went away, the presence test failed, or the link ended the
// exchange. A Failed write is passed to exchangeFailed and still returns true, which is why the
// play actions also ask action_.stopped().
bool SoundWindow::SetVariable(qint32 value) {
  QPointer<SoundWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  if (!presenceTest() || !link) return false;
  const Result r = AltimeterTests::beeper(*link, Beeper::Mode::Write, value).result;
  if (!self) return false;
  if (r == Result::Failed) exchangeFailed();
  return r != Result::Ended;
}

bool SoundWindow::PlayTone() {
  QPointer<SoundWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  if (!presenceTest() || !link) return false;
  // Play carries no value: the tone to be heard has to be written with SetVariable first.
  const Result r = AltimeterTests::beeper(*link, Beeper::Mode::Play).result;
  if (!self) return false;
  if (r == Result::Failed) exchangeFailed();
  return r != Result::Ended;
}

void SoundWindow::PlayOldButton_Action() {
  AltimeterLink::Session session(link_);
  if (!session || !Beeper::usable(OldBeepVariable)) return;
  beginAction();
  if (SetVariable(OldBeepVariable) && !action_.stopped()) PlayTone();
}

// With 40 read and 43 chosen, 43 is written, the tone is played and 40 is written back: three
// exchanges under one session, each with its own presence test.
void SoundWindow::PlayNewButton_Action() {
  AltimeterLink::Session session(link_);
  if (!session || !Beeper::usable(OldBeepVariable)) return;
  beginAction();
  // The new tone is only tried: the altimeter keeps the old value afterwards.
  if (SetVariable(NewBeepVariable) && !action_.stopped() && PlayTone() && !action_.stopped())
    SetVariable(OldBeepVariable);
}

void SoundWindow::showNewValue() { NewFreq_->setText(Beeper::frequencyText(NewBeepVariable)); }

void SoundWindow::HigherButton_Action() {
  // Event_Open fills both variables together, so testing the old one covers the new one too.
  // Stepping sends nothing and needs no session.
  if (!Beeper::usable(OldBeepVariable)) return;
  NewBeepVariable = Beeper::higher(NewBeepVariable);
  showNewValue();
}

void SoundWindow::LowerButton_Action() {
  if (!Beeper::usable(OldBeepVariable)) return;
  NewBeepVariable = Beeper::lower(NewBeepVariable);
  showNewValue();
}

void SoundWindow::UpdateButton_Action() {
  AltimeterLink::Session session(link_);
  if (!session || !Beeper::usable(OldBeepVariable)) return;
  beginAction();
  if (SetVariable(NewBeepVariable)) close();
}

void SoundWindow::CancelButton_Action() {
  AltimeterLink::Session session(link_);
  if (!session) return;
  beginAction();
  // The old value goes back even when nothing was changed; none goes when none was read. Over a
  // port that cannot be opened nothing can go back: the window closes all the same.
  QPointer<SoundWindow> self(this);
  if (Beeper::usable(OldBeepVariable) && !SetVariable(OldBeepVariable)) {
    // In this case presenceTest left the window open because a value had been read; on its other
    // failures it has closed the window itself.
    if (self && action_.portNotOpened()) close();
    return;
  }
  close();
}

void SoundWindow::HelpButton_Action() { HelpWindow::showHelp(Beeper::kHelpTitle, Beeper::helpText()); }

void SoundWindow::closeEvent(QCloseEvent* event) {
  // No close box: only Update, Cancel and a failed presence test close the window.
  if (event->spontaneous()) return event->ignore();
  // Given up here and not only in the destructor, since deletion comes later than the close.
  releaseInstance(this);
  event->accept();
}

// QDialog would answer Escape by rejecting the dialog, which goes past the write-back that Cancel
// does.
void SoundWindow::keyPressEvent(QKeyEvent* event) {
  // No button answers Escape.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}
