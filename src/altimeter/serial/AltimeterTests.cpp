#include "altimeter/serial/AltimeterTests.h"

#include <QPointer>

#include "altimeter/logic/FiringCurrents.h"
#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"

using Outcome = AltimeterLink::Outcome;

namespace AltimeterTests {

namespace {

constexpr int kWaitTicks = 4;

Result failedOrEnded(Outcome o) {
  switch (o) {
    case Outcome::Refused:
      return Result::Refused;
    case Outcome::Ended:
      return Result::Ended;
    default:
      return Result::Failed;
  }
}

}  // namespace

BeeperOutcome beeper(AltimeterLink& link, Beeper::Mode mode, qint32 value) {
  AltimeterLink::Session session(&link);
  if (!session) return {Result::Refused};
  AltimeterLink::Exchange x;
  x.command = QByteArray(1, Beeper::kCommand);
  x.commandWait = 0;  // the mode byte follows the letter at once
  x.argWait = kWaitTicks;
  x.args = QByteArray(1, char(mode));
  if (mode == Beeper::Mode::Write) {
    x.args += char(quint8((value >> 8) & 255));
    x.args += char(quint8(value & 255));
  }
  x.replyLength = mode == Beeper::Mode::Read ? Beeper::kReplyLength : -1;
  x.tag = Beeper::kTag;
  x.reportLength = false;
  const Outcome o = link.exchange(x);
  // The closing byte ends every exchange whose handshake was answered, also one whose bytes did
  // not all go out (a port that went takes nothing more anyway).
  const bool closes = o == Outcome::Replied || o == Outcome::Delivered || o == Outcome::WrongLength ||
                      o == Outcome::NotSent || o == Outcome::MaybeSent;
  if (!closes) return {failedOrEnded(o)};
  const QByteArray reply = link.rxData();
  // The altimeter takes a write, or plays, only once the closing byte has come; a read whose
  // closing byte did not go out leaves it waiting for one. An exchange that failed has had its
  // message already.
  const bool whole = o == Outcome::Replied || o == Outcome::Delivered;
  const Outcome closing = link.sendUnanswered(QByteArray(1, char(Beeper::kClosingByte)), kWaitTicks, whole);
  if (closing == Outcome::Ended) return {Result::Ended};
  if (!whole) {
    // A read's reply of the wrong length shows its message now, once the closing byte is out.
    if (o == Outcome::WrongLength && !link.report(LinkBytes::lengthMessage(Beeper::kTag, reply.size())))
      return {Result::Ended};
    return {Result::Failed};
  }
  if (closing != Outcome::Delivered) return {Result::Failed};
  if (mode != Beeper::Mode::Read) return {Result::Done};
  return {Result::Done, qint32(LinkBytes::bigEndian(reply, 1, Beeper::kReplyLength))};
}

std::optional<QByteArray> firingCurrentRecord(AltimeterLink& link, QObject* requester, Result* result) {
  AltimeterLink::Session session(&link, requester);
  if (!session) {
    *result = Result::Refused;
    return std::nullopt;
  }
  AltimeterLink::Exchange x;
  x.command = QByteArray(1, FiringCurrents::kCommand);
  x.args = QByteArray(1, char(FiringCurrents::kArgument));
  // The presence test has just found the altimeter, over an open port.
  x.checkPort = false;
  x.reportNotFound = false;
  x.replyLength = FiringCurrents::kRecordLength;
  x.tag = FiringCurrents::kTag;
  const Outcome o = link.exchange(x);
  if (o != Outcome::Replied) {
    *result = failedOrEnded(o);
    return std::nullopt;
  }
  *result = Result::Done;
  return link.rxData();
}

Result testFiring(AltimeterLink& link, const TestFiring::Output& output, QObject* requester) {
  QPointer<QObject> asker(requester);
  QPointer<AltimeterLink> self(&link);
  // No requester for the whole: once the output may be on, only the link's own end keeps the
  // off code back.
  AltimeterLink::Session session(&link);
  if (!session) return Result::Refused;
  // A failure on a port lost during the firing ends it: nothing more can go out.
  AltimeterLink::Action firing;
  firing.begin(&link);
  // The output can be on only once its code byte was handed to the port: not when no port was
  // open, the wake-up went unanswered, the port went before the code, or the window went first.
  bool mayBeOn = true;
  {
    // A charge must not fire once the user has closed the window that asked for it: the on
    // exchange ends as soon as the window goes.
    AltimeterLink::Session asked(&link, requester);
    if (!asked) return Result::Ended;
    AltimeterLink::Sent code = AltimeterLink::Sent::Not;
    const Outcome on = link.FireOutput(output.onCode, &code);
    if (!self) return Result::Ended;
    if (on == Outcome::Ended && asker) return Result::Ended;  // the link itself went
    mayBeOn = code != AltimeterLink::Sent::Not;
    // The window went during the on exchange: whatever became of the code, the off code follows.
    if (on != Outcome::Ended && on != Outcome::Delivered) firing.failed(&link);
  }
  if (!firing.stopped()) {
    // The window went during the on exchange: the off code at once, in case the on code was out.
    if (asker && !link.tickWait(TestFiring::kOnTicks)) return Result::Ended;
    // Nothing can be on: only the off code that always follows, and no warning.
    const int tries = mayBeOn ? TestFiring::kOffTries : 1;
    for (int t = 1; t <= tries && !firing.stopped(); ++t) {
      switch (link.FireOutput(output.offCode)) {
        case Outcome::Delivered:
          return Result::Done;
        case Outcome::Ended:
          return Result::Ended;
        default:
          firing.failed(&link);
          break;
      }
    }
  }
  if (!mayBeOn) return Result::Failed;
  return link.report(TestFiring::offFailedWarning(output)) ? Result::Failed : Result::Ended;
}

}  // namespace AltimeterTests
