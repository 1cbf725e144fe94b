// The link's exchanges with the altimeter: identification and flight memory, one setting, the
// live readings and the test firing.
#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"

using LinkBytes::bigEndian;
using LinkBytes::byteAt;

namespace {

AltimeterLink::Exchange ask(char command, int replyLength, const char* tag) {
  AltimeterLink::Exchange x;
  x.command = QByteArray(1, command);
  x.replyLength = replyLength;
  x.tag = QString::fromLatin1(tag);
  return x;
}

}  // namespace

qint64 AltimeterLink::readValue(const Exchange& x, qint64 failure, bool* ok) {
  const bool replied = exchange(x) == Outcome::Replied;
  if (ok) *ok = replied;
  return replied ? bigEndian(rx_, 1, x.replyLength) : failure;
}

qint32 AltimeterLink::GetSN(bool* ok) { return qint32(readValue(ask('s', 2, "GSN"), 0, ok)); }
qint32 AltimeterLink::GetSortieSer() { return qint32(readValue(ask('f', 2, "GFSN"), -1)); }
qint32 AltimeterLink::GetSortieBuf(bool* ok) { return qint32(readValue(ask('g', 1, "GFB"), 0, ok)); }
qint32 AltimeterLink::GetVolts(bool* ok) { return qint32(readValue(ask('v', 2, "GV"), 0, ok)); }

QByteArray AltimeterLink::GetDevID() {
  switch (exchange(ask('i', 2, "GDVID"))) {
    case Outcome::Refused:  // the buffer belongs to the exchange in progress
    case Outcome::Ended:
      return QByteArray();
    default:
      // Whatever happened, what the exchange itself received: the reply, what came of it, the
      // last handshake try's bytes, or nothing.
      return rx_;
  }
}

qint32 AltimeterLink::CheckForAlt() {
  Exchange x = ask('i', 2, "");
  x.reportNotFound = false;
  x.reportLength = false;
  switch (exchange(x)) {
    case Outcome::Replied:
      return byteAt(rx_, 1);
    case Outcome::NoAnswer:
      report(LinkBytes::diagnostic(LinkBytes::kDiagNoAnswer, rx_));
      return 0;
    case Outcome::WrongLength:
      report(LinkBytes::diagnostic(LinkBytes::kDiagNoReply, rx_));
      return 0;
    default:
      return 0;
  }
}

qint32 AltimeterLink::GetSetting(const QString& cmd, qint32 index, qint32 width, qint32 value, bool* ok) {
  if (ok) *ok = false;
  Session session(this);
  if (!session) return 0;
  // A request that no bytes can carry is refused before anything is sent: a width other than 1
  // or 2, an index beyond one byte, a value beyond its width (-1 writes back the value read).
  // Any negative index means the setting has none: no index byte is sent.
  const qint32 widest = width == 1 ? 255 : 65535;
  if (width != 1 && width != 2) {
    report(QStringLiteral("Error in GS width: ") + QString::number(width));
    return 0;
  }
  if (index > 255) {
    report(QStringLiteral("Error in GS index: ") + QString::number(index));
    return 0;
  }
  if (value < -1 || value > widest) {
    report(QStringLiteral("Error in GS value: ") + QString::number(value));
    return 0;
  }
  Exchange x;
  x.command = cmd.toLatin1();
  if (index >= 0) x.args = QByteArray(1, char(index));
  x.handshakeWait = x.commandWait = x.argWait = 3;
  x.pollEach = true;
  x.replyLength = width;
  x.tag = QStringLiteral("GS");
  if (exchange(x) != Outcome::Replied) return 0;
  const qint32 old = qint32(bigEndian(rx_, 1, width));
  const qint32 v = value == -1 ? old : value;
  // Written back high byte first, with no discard, poll or read around it: whatever the
  // altimeter answers stays for the next exchange to drop. The setting holds the value only when
  // both bytes went out; where that cannot be known it counts as not written, since writing the
  // same value again is harmless.
  QByteArray bytes(1, char(quint8(v & 255)));
  if (width == 2) bytes.prepend(char(quint8(v / 256)));
  const Outcome written = sendUnanswered(bytes, 3);
  if (ok) *ok = written == Outcome::Delivered;
  return old;
}

QByteArray AltimeterLink::GetVTP() {
  Session session(this);
  if (!session) return QByteArray();
  if (!portChosen()) {
    report(LinkBytes::kNoPortMessage);
    return QByteArray();
  }
  QByteArray reading;
  Action action;
  action.begin(this);
  Exchange volts = ask('v', 2, "GVTPV");
  volts.checkPort = false;
  const Outcome first = exchange(volts);
  if (first == Outcome::Ended) return reading;
  if (first == Outcome::Replied) reading += rx_;
  // A port lost under the first conversation would fail the second the same way.
  if (first != Outcome::Replied) action.failed(this);
  if (action.stopped()) return reading;
  // The temperature and pressure are asked for whatever became of the voltage.
  Exchange sensors = ask('r', 5, "GVTPTP");
  sensors.checkPort = false;
  sensors.commandWait = 75;
  const Outcome second = exchange(sensors);
  if (second == Outcome::Replied) reading += rx_;
  return reading;
}

AltimeterLink::Outcome AltimeterLink::FireOutput(qint32 code, Sent* codeSent) {
  Exchange x;
  x.command = QByteArrayLiteral("o");
  x.args = QByteArray(1, char(quint8(code)));
  x.discard = false;  // straight after the handshake; its "*" stays in the buffer
  x.argSent = codeSent;
  return exchange(x);
}
