#pragma once
// The conversation with the altimeter over one serial connection and one receive buffer: the
// port state, the tick waits, the input discard, the wake-up handshake, the exchange with its
// length check and messages, every exchange with the altimeter, and the rule of one exchange at
// a time.
//
// Waits let events run, so anything may happen while one lasts: the link's owner or the window
// that asked may close and be destroyed, the port may be closed or opened anew. Every primitive
// that waits therefore returns false when the exchange must stop at once because the link, its
// owner or the requester of a session has gone; the caller then returns without touching any
// object of theirs. A connection that was closed or opened again under an exchange is treated as
// a port that stopped answering: nothing more is written to it or read from it, the handshake
// gives up, and the exchange fails with its usual message.
//
// A port whose device went (the cable was pulled, the line hung up) is closed at once by the
// connection. The conversation in progress then finds a line that carries nothing: its
// handshakes go unanswered and its replies missing, with their usual messages. The port stays
// chosen by its name until the user chooses another: the next conversation first opens it
// again by that name, so that a cable plugged back in works as before, and when it is still
// out that conversation fails with "Can't open selected serial port" and the next one tries
// again.
//
// What reached the altimeter is what the link reports: a byte counts as sent only when the port
// took it and it left while the port stayed open and the same (Sent::Out). Bytes that the
// altimeter does not answer (a test firing, the beeper's write, a setting's write-back) count as
// delivered only when all of them went out; one function decides that for every caller.
//
// Only the link opens, closes and reopens the port; its owner hands it the connection and
// reads the port state from it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "link/logic/PortOwner.h"

class SerialConnection;

class AltimeterLink : public QObject, public PortOwner {
  Q_OBJECT
 public:
  // The link becomes the child of `owner` and ends every exchange once the owner has gone. It
  // holds the receive buffer and the port state, and talks over the connection it is given.
  explicit AltimeterLink(QObject* owner);
  ~AltimeterLink() override;
  void setConnection(SerialConnection* connection) { connection_ = connection; }
  // For reading only: the port is opened and closed through the link.
  const SerialConnection* connection() const { return connection_; }

  // ---- the port state, recorded from what became of the port: opened, not opened, or lost
  // with its device (still chosen by its name, to be opened again by the next conversation)
  bool portChosen() const override { return portChosen_; }
  qint32 serPort() const override { return serPort_; }
  QString lostPortName() const override;
  bool openPort(int index) override;
  void dropPort() override { portChosen_ = false; }
  void forgetPort() override;
  // Closes the connection (the main window's close); the port state stays as it is.
  void closePort();

  // ---- one exchange at a time
  //
  // Every exchange holds a session while it runs; a download, a selection window's opening or
  // a test firing holds one around all of its exchanges. A session cannot be had while another
  // one waits (in a tick wait, while events run, or under a message box or other modal loop
  // opened during it): then it is refused and the work must be skipped. The holder's own code
  // may take inner sessions freely between its waits. A session given a requester ends its
  // exchanges as soon as that object is destroyed. A holder must not keep a session across a
  // modal window whose own buttons start exchanges: those would be refused.
  class Session {
   public:
    explicit Session(AltimeterLink* link, QObject* requester = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    explicit operator bool() const { return held_; }

   private:
    QPointer<AltimeterLink> link_;
    bool held_ = false;
    bool pushedRequester_ = false;
  };
  // True while a session is held, so while an exchange, a download or the like is in progress.
  bool busy() const { return depth_ > 0; }

  // ---- framing primitives, for the exchanges here, the download and the beeper and test windows
  //
  // A conversation of its own holds a Session, checks portChosen() (the no-port message is
  // LinkBytes::kNoPortMessage), wakes the altimeter, discards, sends and polls, and stops as soon
  // as a primitive returns false.
  //
  // The connection's data-available event: appends every byte pending on the port to the
  // receive buffer.
  void dataAvailable();
  // The receive buffer, which every exchange empties before it sends and reads after.
  QByteArray& rxData() { return rx_; }

  enum class Wake { Answered, NoAnswer, NoPort, Ended };
  // The wake-up handshake: up to 102 tries, each a discard, the byte 13 and a wait of
  // `waitTicks`; answered when a try leaves exactly the one byte "*". Shows no message of its
  // own. The first handshake of a conversation on a lost port opens it again first: NoPort when
  // that failed (told already; the port stays chosen by its name). A conversation tries that
  // once: its later handshakes on the port still lost give NoPort with no further message.
  Wake wakeUp(int waitTicks);
  // Flush, poll, and empty the receive buffer.
  bool discardInput();
  // What became of a byte handed to send().
  enum class Sent {
    // The port took it, and it left while the port stayed open and the same: over a port that
    // tells of a lost line only later, until the end of the byte's own wait.
    Out,
    Unknown,  // the port took it, but it could not be seen to leave: it may or may not be out
    Not,      // the port was gone (lost, closed or another one) before it: it never left
  };
  // Writes one byte, waits until it is sent, then waits `ticksAfter` ticks (none for 0). `sent`,
  // when given, says what became of the byte. False only when the exchange has to end.
  bool send(quint8 byte, int ticksAfter, Sent* sent = nullptr);
  // Delivers every byte received so far into the receive buffer.
  bool poll();
  bool tickWait(int ticks);
  // Lets pending events run once.
  bool letEventsRun();
  // Sleeps until the receive buffer holds at least `count` bytes or the tick counter has passed
  // `lastTick`, whichever comes first; arriving bytes wake it at once.
  bool waitForBytes(qsizetype count, qint64 lastTick);
  // Shows a plain alert; false when the link is to stop because something went while it showed.
  bool report(const QString& text);
  // The port the conversation began on was closed or opened anew: nothing more comes from it.
  bool connectionChanged() const;
  // The conversation's port is open and the same: bytes may be written to it and read from it.
  bool talking() const;

  // ---- the port lost within one action
  //
  // Every loss of the port counts: its device going (the cable pulled, the line hung up) and a
  // lost port that could not be opened again. An action (a window's reading, update, beeper
  // exchange or test, a menu command, a selection window's opening) keeps an Action from its
  // beginning. Once one of its exchanges failed and the port was lost since it began, the action
  // stops at that failure and begins no further exchange: each would only fail the same way,
  // with a message of its own. (On a lost port an exchange fails at once, so the first one after
  // the loss is that failure.)
  class Action {
   public:
    void begin(const AltimeterLink* link) {
      losses_ = link ? link->losses() : 0;
      notOpened_ = link ? link->reopenFailures_ : 0;
      stopped_ = false;
      portNotOpened_ = false;
    }
    // An exchange of the action failed: it stops when the port was lost since it began (or the
    // link has gone).
    void failed(const AltimeterLink* link) {
      if (link && link->reopenFailures_ != notOpened_) portNotOpened_ = true;
      if (!link || portNotOpened_ || link->losses() != losses_) stopped_ = true;
    }
    // No further exchange is to be begun.
    bool stopped() const { return stopped_; }
    // It stopped because the lost port could not be opened again ("Can't open selected serial
    // port" was its message): no answer was missed, and the altimeter may well be there once the
    // cable is back.
    bool portNotOpened() const { return portNotOpened_; }

   private:
    quint64 losses_ = 0;
    quint64 notOpened_ = 0;
    bool stopped_ = false;
    bool portNotOpened_ = false;
  };

  // ---- the exchange
  struct Exchange {
    QByteArray command;     // one character, sent as one byte
    QByteArray args;        // sent one byte at a time after the command
    int handshakeWait = 4;  // ticks
    int commandWait = 4;
    int argWait = 4;
    bool checkPort = true;  // the no-port refusal
    bool discard = true;    // the input discard before the command
    bool pollEach = false;  // a poll after every byte's wait, not only after the last
    int replyLength = -1;   // -1: nothing is polled, tested or read
    QString tag;            // names the exchange in the length message
    bool reportNotFound = true;
    bool reportLength = true;
    // When given: what became of the last argument byte, Sent::Not until one was handed to the
    // port; told also when the exchange ends on the way.
    Sent* argSent = nullptr;
  };
  enum class Outcome {
    Replied,  // the reply came whole
    Refused,
    NoPort,
    NoAnswer,
    WrongLength,
    // What became of bytes that get no reply:
    Delivered,  // every one went out
    NotSent,    // not all went out (the port went under them), and the last never left
    MaybeSent,  // not all could be seen to leave, and the last was taken by the port
    Ended,
  };
  // Runs one exchange and shows the message of its failure (as far as asked). The receive
  // buffer is emptied as the exchange begins, so it never holds bytes of an earlier one; after
  // Replied it holds exactly the reply. An exchange without a reply ends as sendUnanswered()
  // does.
  Outcome exchange(const Exchange& x);
  // Sends bytes that get no reply, each followed by a wait of `ticksAfter`: Delivered when every
  // one went out, otherwise NotSent or MaybeSent after "Altimeter not found, did you disconnect
  // it?" (when `report`); Ended when the conversation has to end.
  Outcome sendUnanswered(const QByteArray& bytes, int ticksAfter, bool report = true);

  // ---- the exchanges
  //
  // `ok`, where offered, tells a failed exchange from a reply that gives the same value as a
  // failure does (a serial number 0, a setting holding 0); for GetSetting it also says that the
  // value was written back: both its bytes went out. A write-back that did not go out shows
  // "Altimeter not found, did you disconnect it?".
  qint32 GetSN(bool* ok = nullptr);
  qint32 GetSortieSer();
  qint32 GetSortieBuf(bool* ok = nullptr);
  QByteArray GetDevID();
  qint32 CheckForAlt();
  qint32 GetSetting(const QString& cmd, qint32 index, qint32 width, qint32 value, bool* ok = nullptr);
  // Its second conversation is not begun when the first failed on a port lost meanwhile.
  QByteArray GetVTP();
  // `ok`, when given, tells a failed reading, which also gives 0, from a reading of 0.
  qint32 GetVolts(bool* ok = nullptr);
  // Delivered when the letter and the code went out after an answered handshake (nothing comes
  // back to confirm it); MaybeSent when the code was taken by the port but could not be seen to
  // leave, so that the altimeter may have had it. `codeSent`, when given, says what became of
  // the code byte, also when the exchange was ended on the way.
  Outcome FireOutput(qint32 code, Sent* codeSent = nullptr);

  static constexpr int kHandshakeTries = 102;

 signals:
  // The last session held has ended.
  void idle();

 private:
  bool mayBegin() const;
  bool alive() const;
  // After a wait: false when the exchange has to end.
  static bool stillHere(const QPointer<AltimeterLink>& self) { return self && self->alive(); }
  qint64 readValue(const Exchange& x, qint64 failure, bool* ok = nullptr);
  // Opens the lost port again by its name; false when it could not (told, and the port stays
  // chosen by its name).
  bool reopenLost();
  // The losses of the port with its device.
  quint64 losses() const;
  // Bytes that get no reply: `allOut` when every one went out, `last` what became of the last.
  Outcome delivery(bool allOut, Sent last, bool report);

  SerialConnection* connection_ = nullptr;
  QElapsedTimer sinceSend_;  // since the last byte was sent
  QByteArray rx_;
  bool portChosen_ = false;
  qint32 serPort_ = -1;
  QPointer<QObject> owner_;
  std::vector<QPointer<QObject>> requesters_;
  int depth_ = 0;               // sessions held
  int level_ = 0;               // the event-loop level at which the outermost session began
  int waiting_ = 0;             // waits in progress, during which no new session may begin
  bool awake_ = false;          // a handshake has begun in the sessions now held
  bool reopenFailed_ = false;   // the sessions now held could not open the lost port again
  quint64 generation_ = 0;      // the connection's generation at that handshake
  quint64 reopenFailures_ = 0;  // lost ports that could not be opened again
};
