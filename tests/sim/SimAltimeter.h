#pragma once
// A simulated altimeter, written from the link's protocol: it sleeps until a carriage return
// wakes it ("*"), then takes one command letter, its argument bytes and, for a setting, the
// value written back, and answers with the fixed-length reply the host expects. It records
// every byte it hears, with the time it heard it, so tests check what the host sent.
//
// It knows nothing of time or wires itself: a front end (SimTransport in-process under the
// virtual clock, SimPty on a pseudo-terminal) feeds it bytes and carries its replies.
//
// Commands live in per-state tables: "awake" holds the commands of a woken altimeter, and a
// command may lead into a state of its own (a download's transfer, where a bare "d" is a sample
// block) with its own table. setCommand() adds or replaces one.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>

class SimAltimeter : public QObject {
  Q_OBJECT
 public:
  explicit SimAltimeter(int model = 3, QObject* parent = nullptr);

  // ---- what the altimeter holds
  int model;        // model code: 1 Wisp, 2 TR300, 3 TRQX
  quint8 firmware;  // high nibble major, low nibble minor
  quint16 serialNumber;
  quint16 flightCount;             // also the number of the newest flight
  quint8 newestSlot;               // memory slot of the newest flight
  std::map<char, int> settings;    // 'l', 'p', 'k' (2 bytes), 't', and '#' on models 2 and 3
  std::map<int, int> mainDeploy;   // 'm' presets 1 to 9, models 2 and 3
  std::map<int, int> apogeeDelay;  // 'h' presets 1 to 9, models 2 and 3
  quint16 voltage;                 // counts of 0.01 V on model 1, 0.02 V on the others
  qint16 temperature;              // hundredths of a degree Celsius
  quint32 pressure;                // 1/32 Pa, 24 bits
  bool drogueOn = false;
  bool mainOn = false;
  QList<int> outputCodes;  // every code received with "o"

  // ---- stored flights, by memory slot
  struct Sample {
    qint32 altitude = 0;     // sent in 24 bits: a negative value goes as its two's complement
    qint32 temperature = 0;  // hundredths of a degree C, sent in 16 bits, markers included
    int battery = 0;         // the byte sent
  };
  struct StoredFlight {
    qint32 apogee = 0;        // the "a" reply
    bool powerLoss = false;   // the "a" reply begins with 255
    int drogueCurrent = 255;  // bytes 1 and 2 of the "d" record
    int mainCurrent = 255;
    qint32 ground = 0;        // the header, 16 bits each
    qint64 headerCount = -1;  // -1: the number of samples
    int mainSetting = 0;
    int apogeeDelay = 0;
    QList<Sample> samples;  // blocks past the end carry zeros
  };
  std::map<int, StoredFlight> flights;
  // Bytes 3 to 8 of the firing-current record: the highest currents and their flights.
  int maxDrogueCurrent = 0, maxDrogueFlight = 0, maxMainCurrent = 0, maxMainFlight = 0;

  // A flight as an altimeter records it: boost and coast to apogee, descent under the drogue
  // and then under the main, rest on the ground; the firing markers on the temperature of the
  // samples of each output's firing second; optionally a power-loss end marker.
  struct FlightShape {
    int samples = 600;
    qint32 apogee = 1500;       // feet above ground
    int apogeeAt = 160;         // its sample
    int drogueDelay = 1;        // seconds after apogee; -1: the drogue does not fire
    qint32 mainAltitude = 500;  // -1: the main does not fire
    int temperature = 2150;
    int battery = 90;
    int powerLossAt = -1;  // the end marker's sample; later samples hold leftovers
    qint32 ground = 850;
  };
  static StoredFlight generateFlight(const FlightShape& shape);

  // ---- the beeper, the live readings and the test firings of the test windows
  //
  // The beeper exchange (model 3): "b", the mode byte (0 read, 1 write, 2 play), for a write
  // the value high byte first, then the closing byte 255. A read answers the beep variable
  // after the mode byte; a write stores its value and a play sounds the beeper only once the
  // closing byte has come.
  quint16 beepVariable = 228;
  struct BeeperExchange {
    int mode = 0;
    int value = -1;        // a write's value
    int closingByte = -1;  // -1 until the byte after the mode (and value) has come
    qint64 us = 0;         // when the mode byte was heard
  };
  QList<BeeperExchange> beeperLog;
  QList<double> playedFrequencies;  // hertz, 500000 / the beep variable, at each play
  // Battery readings served in turn by "v", each becoming `voltage` for the answer.
  QList<quint16> voltageReadings;
  // Every output code heard with "o", with the time its byte was heard.
  struct Firing {
    int code = 0;
    qint64 us = 0;
  };
  QList<Firing> firings;
  // What a test firing's ematch draws, in amperes (-1: nothing on the output). When it is
  // switched off and drew more than the highest current recorded, it becomes the highest,
  // of "flight" 30000.
  int testDrogueCurrent = -1, testMainCurrent = -1;

  // How each byte heard was taken, for tests of the rule of one exchange at a time.
  enum class Role { Wake, WakeUnanswered, Command, Argument, Value, Dropped };
  struct Taken {
    quint8 byte;
    qint64 us;
    Role role;
    QString state;  // the state it was heard in
  };
  const QList<Taken>& taken() const { return taken_; }
  // Where the host's exchanges did not follow one another: a byte the altimeter could not
  // place, a command letter that did not come straight after its own answered wake-up, or a
  // wake-up answered again before any command. Empty when every command byte followed its "*".
  QStringList exchangeOverlaps() const;
  static inline const QString kBeeper = QStringLiteral("beeper");  // after "b": the mode byte

 private:
  void installTestCommands();
  void note(quint8 byte, qint64 us, Role role);
  QList<Taken> taken_;

 public:
  // ---- the wire
  struct Heard {
    quint8 byte;
    qint64 us;  // the front end's clock
  };
  void receive(const QByteArray& bytes, qint64 nowUs);
  QByteArray received() const;
  const QList<Heard>& heard() const { return heard_; }
  void clearReceived() {
    heard_.clear();
    taken_.clear();
  }
  // Set by the front end: carry `bytes` to the host, the first `delayUs` after now.
  std::function<void(const QByteArray& bytes, qint64 delayUs)> transmit;
  // Set by the front end: the cable is pulled out (the port goes away under the host).
  std::function<void()> unplug;
  void pullCable();

  // ---- the cable pulled at a chosen byte of the host's
  //
  // The host's bytes are counted as the front end takes them, every byte from 1 on since the
  // last call. With the `n`-th the cable goes: AfterItLeft, once that byte has crossed to the
  // altimeter; WhileLeaving, while it was on its way: the altimeter never hears it. In process
  // the port had taken it and cannot see it leave; on a pseudo-terminal the host has seen it
  // leave and it is lost on the line.
  enum class Pull { AfterItLeft, WhileLeaving };
  void pullCableAtHostByte(int n, Pull how) {
    pullAt_ = hostBytes_ + n;
    pullHow_ = how;
  }
  // For the front ends: the host's next byte was taken. True when the cable goes with it.
  bool cableGoesWith(Pull* how) {
    if (++hostBytes_ != pullAt_) return false;
    *how = pullHow_;
    return true;
  }

  // ---- timing of the answers
  static constexpr qint64 kWakeLatencyUs = 1000;
  static constexpr qint64 kReplyLatencyUs = 2000;
  static constexpr qint64 kSensorLatencyUs = 600000;  // "r" measures before it answers
  // An argument or write-back byte that does not follow within this is taken as a new start.
  static constexpr qint64 kByteTimeoutUs = 500000;

  // ---- faults
  void setSilent(bool silent) { silent_ = silent; }
  // The k-th carriage return from now on is the first one answered (k = 1: the next one).
  void answerHandshakeFromTry(int k) { wakeThreshold_ = wakeTries_ + k; }
  int wakeTries() const { return wakeTries_; }
  QByteArray wakeAnswer = QByteArrayLiteral("*");  // e.g. "**" or "#" for a garbled answer
  enum class Fault {
    None,
    Short,      // `amount` bytes fewer
    Long,       // `amount` bytes more
    Late,       // `amount` microseconds later
    Garbled,    // every byte inverted, the length kept
    PullCable,  // the cable is pulled once the command is heard; no answer
    Silent,     // no answer at all
  };
  // A fault for one command letter (0: every command), for the next `times` answers (-1: all).
  // On '\r', the wake-up, only PullCable and Silent apply.
  void setFault(char command, Fault fault, qint64 amount = 1, int times = -1);
  void clearFaults() {
    faults_.clear();
    blockFaults_.clear();
  }
  // A fault for one sample block of a download, counted from 0 after the header.
  void setBlockFault(int block, Fault fault, qint64 amount = 1);
  int blocksSent() const { return transferBlock_; }
  // How long after a bare "d" the block starts on the wire.
  qint64 blockLatencyUs = 0;

  // ---- the protocol's tables
  struct Command {
    int argBytes = 0;
    // The answer (empty: none); it may act on the altimeter, as a test firing does.
    std::function<QByteArray(SimAltimeter&, const QByteArray& args)> reply;
    // Value bytes the host writes back after the answer (a setting), and where they go.
    int writeBack = 0;
    std::function<void(SimAltimeter&, const QByteArray& args, const QByteArray& value)> store;
    qint64 latencyUs = kReplyLatencyUs;
    QString nextState = QStringLiteral("asleep");
  };
  static inline const QString kAsleep = QStringLiteral("asleep");
  static inline const QString kAwake = QStringLiteral("awake");
  static inline const QString kTransfer = QStringLiteral("transfer");  // after "q": blocks and "e"
  void setCommand(const QString& state, char letter, Command command);
  void removeCommand(const QString& state, char letter);
  Command command(const QString& state, char letter) const;
  // Runs `action` each time the command is answered, just before its answer is made.
  void onCommand(const QString& state, char letter, std::function<void(SimAltimeter&)> action);
  QString state() const { return state_; }
  void enterState(const QString& state) { state_ = state; }

  // ---- settings left unanswered (the setup window's failing reads and writes)
  // The next `times` setting commands `letter` (-1: all of them), for "m" and "h" only those with
  // the index byte `index` (-1: any), are heard but not answered: the altimeter falls asleep
  // again, waits for no value and keeps the setting as it was.
  void ignoreSetting(char letter, int index = -1, int times = 1);

  // Big-endian bytes of `value`, `width` of them.
  static QByteArray be(qint64 value, int width);
  // Raw bytes from their values, for tables of replies: bytes({200, 1}).
  static QByteArray bytes(std::initializer_list<int> values);

 private:
  void hear(quint8 byte, qint64 nowUs);
  void wake();
  void begin(char letter, qint64 nowUs);
  void answer(qint64 nowUs);
  void finish();
  void installCommands();
  void addSetting(char letter, int width, bool indexed);
  void installDownload();
  QByteArray block(int b) const;

  enum class Phase { Idle, Args, Value };
  struct FaultEntry {
    Fault fault;
    qint64 amount;
    int times;
  };

  QList<Heard> heard_;
  int hostBytes_ = 0;
  int pullAt_ = 0;  // 0: no pull waits
  Pull pullHow_ = Pull::AfterItLeft;
  std::map<QString, std::map<char, Command>> commands_;
  QString state_ = kAsleep;
  Phase phase_ = Phase::Idle;
  char letter_ = 0;
  Command current_;
  QByteArray args_;
  QByteArray value_;
  qint64 phaseUs_ = 0;
  bool silent_ = false;
  int wakeTries_ = 0;
  int wakeThreshold_ = 1;
  std::map<char, FaultEntry> faults_;
  std::map<int, FaultEntry> blockFaults_;
  int transferSlot_ = 0;
  int transferBlock_ = 0;

  // ---- settings left unanswered
  struct IgnoredSetting {
    char letter;
    int index;
    int times;
  };
  QList<IgnoredSetting> ignoredSettings_;
  // True when the command just heard is to go unanswered; the altimeter is then asleep again.
  bool ignoresCommand();
};
