#include "link/serial/AltimeterLink.h"

#include <QCoreApplication>
#include <QThread>

#include "app/logic/Alerts.h"
#include "link/logic/LinkBytes.h"
#include "link/serial/SerialConnection.h"
#include "link/serial/TickClock.h"

namespace {

// How long a write may take to leave for the port. A byte at 57600 bit/s takes 0.2 ms; this
// only bounds a port that has stopped taking bytes.
constexpr int kSendTimeoutMs = 250;

// A byte's time on the wire at 57600 bit/s, 10 bits a byte; and how early a rest ends before
// the bytes awaited can be in.
constexpr qint64 kByteUs = 174;
constexpr qint64 kRestMarginUs = 1000;
// How long the last bytes are waited for on the port, serving no events: the rest's margin and
// a little more.
constexpr int kLastBytesWaitMs = 3;

int loopLevel() { return QThread::currentThread()->loopLevel(); }

}  // namespace

AltimeterLink::AltimeterLink(QObject* owner) : QObject(owner), owner_(owner) {}

// A wait that is still sleeping for this link has nothing left to wait for.
AltimeterLink::~AltimeterLink() { TickClock::current().wakeAll(); }

// ---- sessions

AltimeterLink::Session::Session(AltimeterLink* link, QObject* requester) : link_(link) {
  // Nothing begins for a requester or an owner that has already gone.
  if (!link || !link->alive() || !link->mayBegin()) return;
  held_ = true;
  if (link->depth_++ == 0) link->level_ = loopLevel();
  if (requester) {
    link->requesters_.emplace_back(requester);
    pushedRequester_ = true;
  }
}

AltimeterLink::Session::~Session() {
  if (!held_ || !link_) return;
  if (pushedRequester_) link_->requesters_.pop_back();
  if (--link_->depth_ == 0) {
    link_->awake_ = false;
    link_->reopenFailed_ = false;
    emit link_->idle();
  }
}

bool AltimeterLink::mayBegin() const {
  if (depth_ == 0) return true;
  // Between its waits the holder itself goes on at the level it began at; anything else runs
  // from an event served during a wait or a modal loop, and would interleave with it.
  return waiting_ == 0 && loopLevel() <= level_;
}

bool AltimeterLink::alive() const {
  if (!owner_) return false;
  for (const QPointer<QObject>& r : requesters_)
    if (!r) return false;
  return true;
}

bool AltimeterLink::connectionChanged() const {
  return (!connection_->isOpen() && !connection_->isLost()) ||
         (awake_ && connection_->generation() != generation_);
}

bool AltimeterLink::talking() const { return connection_->isOpen() && !connectionChanged(); }

// ---- the port state

bool AltimeterLink::openPort(int index) {
  portChosen_ = connection_->openPort(index);
  if (portChosen_) serPort_ = index;
  return portChosen_;
}

void AltimeterLink::forgetPort() {
  portChosen_ = false;
  serPort_ = -1;
}

void AltimeterLink::closePort() {
  if (connection_) connection_->close();
}

QString AltimeterLink::lostPortName() const {
  return portChosen_ && connection_ && connection_->isLost() ? connection_->openedName() : QString();
}

// A port lost with its device (the cable pulled) stays chosen by its name; the next
// conversation opens it again, wherever it is listed now. While it is not there, each
// conversation that needs it says so, and the port stays chosen until the user picks another.
bool AltimeterLink::reopenLost() {
  const int index = connection_->reopen();
  if (index >= 0) {
    serPort_ = index;
    return true;
  }
  MsgBox(kCantOpenMessage);
  return false;
}

quint64 AltimeterLink::losses() const { return connection_ ? connection_->losses() : 0; }

// ---- framing

void AltimeterLink::dataAvailable() {
  rx_.append(connection_->transport().readAll());
  TickClock::current().wake();
}

bool AltimeterLink::tickWait(int ticks) {
  TickClock& clock = TickClock::current();
  const qint64 deadline = clock.ticks() + ticks;
  QPointer<AltimeterLink> self(this);
  ++waiting_;
  clock.sleepUntil(deadline, [self] { return !self || !self->alive(); });
  if (!self) return false;
  --waiting_;
  return stillHere(self);
}

bool AltimeterLink::waitForBytes(qsizetype count, qint64 lastTick) {
  TickClock& clock = TickClock::current();
  QPointer<AltimeterLink> self(this);
  ++waiting_;
  // At 57600 bit/s the missing bytes cannot all be in sooner than their time on the wire: until
  // a millisecond before that the wait lets them gather, rather than waking for each. The last
  // of them are waited for on the port itself, so that the wait ends with the last byte; what
  // comes later than that (a slow altimeter, an adapter holding the bytes back) is waited for
  // with events served.
  qint64 restUs = (count - rx_.size()) * kByteUs - kRestMarginUs;
  // Before the first of them, the request itself has to cross, counted from when it was sent,
  // whatever the caller did since.
  if (rx_.isEmpty() && sinceSend_.isValid()) restUs += kByteUs - sinceSend_.nsecsElapsed() / 1000;
  clock.rest(restUs);
  if (talking() && rx_.size() < count)
    connection_->transport().waitForInput(kLastBytesWaitMs, [this, count] { return rx_.size() >= count; });
  clock.sleepUntil(lastTick + 1, [self, count] {
    return !self || !self->alive() || self->connectionChanged() || self->rx_.size() >= count;
  });
  if (!self) return false;
  --waiting_;
  return stillHere(self);
}

bool AltimeterLink::letEventsRun() {
  QPointer<AltimeterLink> self(this);
  ++waiting_;
  QCoreApplication::processEvents();
  if (!self) return false;
  --waiting_;
  return stillHere(self);
}

bool AltimeterLink::report(const QString& text) {
  QPointer<AltimeterLink> self(this);
  MsgBox(text);
  return stillHere(self);
}

bool AltimeterLink::poll() {
  if (!talking()) return true;  // nothing of this exchange can come from another port
  QPointer<AltimeterLink> self(this);
  SerialTransport& port = connection_->transport();
  port.poll();  // delivers through the data-available event
  if (!stillHere(self)) return false;
  if (port.bytesAvailable() > 0) dataAvailable();
  return true;
}

bool AltimeterLink::discardInput() {
  if (talking()) connection_->transport().flush();
  if (!poll()) return false;
  rx_.clear();
  return true;
}

bool AltimeterLink::send(quint8 byte, int ticksAfter, Sent* sent) {
  Sent what = Sent::Not;
  if (talking()) {
    QPointer<AltimeterLink> self(this);
    SerialTransport& port = connection_->transport();
    const bool taken = port.write(QByteArray(1, char(byte))) == 1;
    // Gone out only when nothing waits to be written and the port is still the one it was
    // handed to: a port lost or closed meanwhile may have dropped it on the way.
    const bool left = taken && port.waitForBytesWritten(kSendTimeoutMs);
    if (!self) {
      if (sent) *sent = taken ? Sent::Unknown : Sent::Not;
      return false;
    }
    sinceSend_.start();
    what = !taken ? Sent::Not : left && talking() ? Sent::Out : Sent::Unknown;
    if (!stillHere(self)) {
      if (sent) *sent = what;
      return false;
    }
  }
  if (sent) *sent = what;
  if (ticksAfter > 0 && !tickWait(ticksAfter)) return false;
  // A port that tells of a lost line only later: one lost while the byte's own wait lasted may
  // have taken the byte with it, so it cannot be known to have arrived.
  if (sent && what == Sent::Out && !talking() && !connection_->transport().seesLossWhileSending())
    *sent = Sent::Unknown;
  return true;
}

AltimeterLink::Wake AltimeterLink::wakeUp(int waitTicks) {
  Q_ASSERT_X(depth_ > 0, "AltimeterLink::wakeUp", "a conversation runs inside a Session");
  // Within one conversation the port is opened again only once: a cable pulled in the middle
  // of a download leaves the rest of that download to fail as on a silent line.
  if (!awake_ && connection_->isLost()) {
    // Told once: the conversation's later handshakes find the port still gone.
    if (reopenFailed_) return Wake::NoPort;
    QPointer<AltimeterLink> self(this);
    const bool reopened = reopenLost();
    if (!stillHere(self)) return Wake::Ended;
    if (!reopened) {
      ++reopenFailures_;  // still gone: lost to whatever action asked
      reopenFailed_ = true;
      return Wake::NoPort;
    }
  }
  // The exchange belongs to the port that is open now.
  generation_ = connection_->generation();
  awake_ = true;
  for (int tries = kHandshakeTries; tries > 0; --tries) {
    // A port that went, or was closed or opened anew, under the handshake cannot answer it.
    if (!talking()) return Wake::NoAnswer;
    if (!discardInput() || !send(13, waitTicks) || !poll()) return Wake::Ended;
    if (!talking()) return Wake::NoAnswer;
    const bool answered = rx_.size() == 1 && rx_.at(0) == '*';
    if (!letEventsRun()) return Wake::Ended;
    if (answered) return Wake::Answered;
  }
  return Wake::NoAnswer;
}

AltimeterLink::Outcome AltimeterLink::exchange(const Exchange& x) {
  if (x.argSent) *x.argSent = Sent::Not;
  Session session(this);
  if (!session) return Outcome::Refused;
  // The buffer is this exchange's from now on, whatever it sends: a failure hands its caller
  // only bytes that it received itself.
  rx_.clear();
  if (x.checkPort && !portChosen())
    return report(LinkBytes::kNoPortMessage) ? Outcome::NoPort : Outcome::Ended;
  switch (wakeUp(x.handshakeWait)) {
    case Wake::Ended:
      return Outcome::Ended;
    case Wake::NoPort:
      return Outcome::NoPort;
    case Wake::NoAnswer:
      if (x.reportNotFound && !report(LinkBytes::kNotFoundMessage)) return Outcome::Ended;
      return Outcome::NoAnswer;
    case Wake::Answered:
      break;
  }
  if (x.discard && !discardInput()) return Outcome::Ended;
  // Whether every byte went out, and what became of the last one.
  bool allOut = true;
  Sent last = Sent::Out;
  auto sendEach = [&](const QByteArray& bytes, int ticksAfter, Sent* told) {
    for (char c : bytes) {
      const bool goOn = send(quint8(c), ticksAfter, &last);
      if (told) *told = last;
      if (!goOn) return false;
      allOut = allOut && last == Sent::Out;
      if (x.pollEach && !poll()) return false;
    }
    return true;
  };
  if (!sendEach(x.command, x.commandWait, nullptr) || !sendEach(x.args, x.argWait, x.argSent))
    return Outcome::Ended;
  if (x.replyLength < 0) return delivery(allOut, last, x.reportNotFound);
  if (!poll()) return Outcome::Ended;
  // The reply must be whole by now: no further waiting, and a reply of another length is not
  // used in part.
  if (rx_.size() != x.replyLength) {
    if (x.reportLength && !report(LinkBytes::lengthMessage(x.tag, rx_.size()))) return Outcome::Ended;
    return Outcome::WrongLength;
  }
  return Outcome::Replied;
}

AltimeterLink::Outcome AltimeterLink::delivery(bool allOut, Sent last, bool reportLoss) {
  if (allOut) return Outcome::Delivered;
  // Nothing comes back to say what the altimeter heard: the port that went under the bytes is
  // the failure, told as a disconnected altimeter.
  if (reportLoss && !report(LinkBytes::kNotFoundMessage)) return Outcome::Ended;
  return last == Sent::Not ? Outcome::NotSent : Outcome::MaybeSent;
}

AltimeterLink::Outcome AltimeterLink::sendUnanswered(const QByteArray& bytes, int ticksAfter,
                                                     bool reportLoss) {
  bool allOut = true;
  Sent last = Sent::Out;
  for (char c : bytes) {
    if (!send(quint8(c), ticksAfter, &last)) return Outcome::Ended;
    allOut = allOut && last == Sent::Out;
  }
  return delivery(allOut, last, reportLoss);
}
