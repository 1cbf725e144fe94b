#pragma once
// The conversations of the beeper and test windows that are theirs alone, run on the link:
// the beeper exchange "b", the reading of the highest firing currents and the test firing of
// an output. Each holds the link for its whole length, so no other exchange starts in between,
// and shows its own failure messages.

#include <QByteArray>
#include <optional>

#include "altimeter/logic/Beeper.h"
#include "altimeter/logic/TestFiring.h"

class AltimeterLink;
class QObject;

namespace AltimeterTests {

// What became of a conversation: it ran (for a read: the reply came whole); it failed with
// its message shown; it was refused because another exchange is in progress; or the link ended
// it (its owner or the requester went), and the caller must return at once.
enum class Result { Done, Failed, Refused, Ended };

struct BeeperOutcome {
  Result result = Result::Failed;
  qint32 value = 0;  // the beep variable read (mode Read)
};
// The beeper exchange in `mode`, after the caller's presence test: the no-port refusal, the
// wake-up handshake, "b", the mode byte, for a write the value high byte first, then the
// closing byte 255, which ends every exchange whose handshake was answered. A read's reply
// that is not 2 bytes is not used; its message comes once the closing byte is out, so the
// altimeter is not kept waiting under the message box. Done only when every byte, the closing
// byte included, went out: a write or a play whose bytes did not all go out failed, with the
// message "Altimeter not found, did you disconnect it?".
BeeperOutcome beeper(AltimeterLink& link, Beeper::Mode mode, qint32 value = 0);

// The firing-current record ("d" and the byte 0), with no port test and no message for a
// handshake that is not answered; a reply of another length shows its message. The record, or
// none; `result` says why none came. Its exchanges end once `requester` has gone.
std::optional<QByteArray> firingCurrentRecord(AltimeterLink& link, QObject* requester, Result* result);

// The output on, 60 ticks, the output off. The on exchange runs only while `requester` (the
// window that asked) is there: a firing whose window is closed before the on code is out does
// not begin, and one whose window closes during the on exchange goes straight to the off code.
// The off code counts as sent only when it went out whole. Once the output may be on (its on
// code was handed to the port), the off code is sent once more when it did not go out; should
// that fail too, the user is warned that the output may still be on. When the on code never left
// the port (the window that closed before it was handed over included) nothing can be on: the
// off code goes once, as always, and no warning follows. An exchange that failed on a port lost
// during the firing ends it (nothing more can go out): the warning follows at once when the
// output may be on. Once the output may be on, the firing runs to its end also when the window
// has gone.
Result testFiring(AltimeterLink& link, const TestFiring::Output& output, QObject* requester);

}  // namespace AltimeterTests
