/*
 * Plays the altimeter's end of a serial link so that host code can be tested without hardware.
 * Bytes enter through receive, and hear runs them through a state (asleep, awake, transfer,
 * beeper) and a phase (idle, arguments, value). A carriage return wakes the device; after that, a
 * byte found in the current state's command table starts a command, whose reply goes out through
 * the transmit callback with a latency. Faults and ignored settings alter or suppress answers, and
 * logs of bytes, firings and beeper exchanges let a test check what the host did.
 */
#include "sim/SimAltimeter.h"

namespace {

// Only newestSlot uses this. With 42 flights the newest sits in slot 41 % 16 = 9 on model 3 and 41
// % 31 = 10 on the others.
int slotsOf(int model) { return model == 3 ? 16 : 31; }

}  // namespace

SimAltimeter::SimAltimeter(int model, QObject* parent)
    : QObject(parent),
      model(model),
      firmware(model == 1   ? 0x21
               : model == 2 ? 0x25
                            : 0x33),
      serialNumber(quint16(1000 * model + model)),
      flightCount(42),
      newestSlot(quint8((42 - 1) % slotsOf(model))),
      voltage(model == 1 ? 900 : 450),
      temperature(2150),
      pressure(101325 * 32) {
  // Model 1 gets no '#' entry here, matching installCommands, which gives it no '#', 'm' or 'h'
  // command.
  settings = {{'l', 300}, {'p', 5}, {'k', 20}, {'t', 1}};
  if (model != 1) settings['#'] = 1;
  for (int preset = 1; preset <= 9; ++preset) {
    // Preset 1 holds 300 and delay 0, preset 9 holds 1100 and delay 8.
    mainDeploy[preset] = 200 + 100 * preset;
    apogeeDelay[preset] = preset - 1;
  }
  installCommands();
}

// Most significant byte first: 300 in two bytes is 01 2C. Higher bits are dropped silently, and a
// negative value comes out in two's complement, so -1 in three bytes is FF FF FF.
QByteArray SimAltimeter::be(qint64 value, int width) {
  QByteArray bytes;
  for (int i = width - 1; i >= 0; --i) bytes += char((value >> (8 * i)) & 0xFF);
  return bytes;
}

QByteArray SimAltimeter::bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b += char(v);
  return b;
}

// One command both reads and writes a setting: it replies with the current value, then takes the
// same number of bytes back and stores them. An indexed setting first takes one argument byte
// naming the preset, and 'm' selects mainDeploy while any other indexed letter selects
// apogeeDelay.
void SimAltimeter::addSetting(char letter, int width, bool indexed) {
  Command c;
  c.argBytes = indexed ? 1 : 0;
  c.writeBack = width;
  c.reply = [letter, width, indexed](SimAltimeter& a, const QByteArray& args) {
    if (!indexed) return be(a.settings[letter], width);
    std::map<int, int>& presets = letter == 'm' ? a.mainDeploy : a.apogeeDelay;
    // Reading a preset that is not in the map inserts it with the value 0.
    return be(presets[quint8(args.at(0))], width);
  };
  c.store = [letter, indexed](SimAltimeter& a, const QByteArray& args, const QByteArray& value) {
    int v = 0;
    // The quint8 cast keeps bytes above 127 from counting as negative. 01 2C gives 1 * 256 + 44 =
    // 300.
    for (char b : value) v = v * 256 + quint8(b);
    if (!indexed) {
      a.settings[letter] = v;
    } else {
      std::map<int, int>& presets = letter == 'm' ? a.mainDeploy : a.apogeeDelay;
      presets[quint8(args.at(0))] = v;
    }
  };
  setCommand(kAwake, letter, c);
}

void SimAltimeter::installCommands() {
  // The stored lambda keeps its own copy of reply and gets the altimeter as a parameter, so values
  // are read when the command arrives, not when it is installed.
  auto fixed = [this](char letter, std::function<QByteArray(SimAltimeter&)> reply,
                      qint64 latency = kReplyLatencyUs) {
    Command c;
    c.reply = [reply](SimAltimeter& a, const QByteArray&) { return reply(a); };
    c.latencyUs = latency;
    setCommand(kAwake, letter, c);
  };
  fixed('s', [](SimAltimeter& a) { return be(a.serialNumber, 2); });
  fixed('f', [](SimAltimeter& a) { return be(a.flightCount, 2); });
  fixed('g', [](SimAltimeter& a) { return be(a.newestSlot, 1); });
  fixed('i', [](SimAltimeter& a) { return be(a.model, 1) + be(a.firmware, 1); });
  fixed('v', [](SimAltimeter& a) { return be(a.voltage, 2); });
  fixed(
      'r', [](SimAltimeter& a) { return be(quint16(a.temperature), 2) + be(a.pressure, 3); },
      kSensorLatencyUs);

  Command fire;
  fire.argBytes = 1;
  // Codes 1 and 2 switch the drogue output on and off, 3 and 4 the main. Any other code is only
  // logged. The empty result means nothing is transmitted.
  fire.reply = [](SimAltimeter& a, const QByteArray& args) {
    const int code = quint8(args.at(0));
    a.outputCodes << code;
    if (code == 1 || code == 2) a.drogueOn = code == 1;
    if (code == 3 || code == 4) a.mainOn = code == 3;
    return QByteArray();
  };
  setCommand(kAwake, 'o', fire);

  addSetting('l', 2, false);
  addSetting('p', 2, false);
  addSetting('k', 2, false);
  addSetting('t', 1, false);
  if (model != 1) {
    addSetting('#', 1, false);
    addSetting('m', 2, true);
    addSetting('h', 1, true);
  }
  installDownload();
  // Must come after 'v' and 'o' are installed, because it wraps the existing commands.
  installTestCommands();
}

void SimAltimeter::installDownload() {
  // Returns a copy, and a default StoredFlight for a slot that holds no flight, so every slot
  // number gets an answer.
  auto flightAt = [](const SimAltimeter& a, const QByteArray& args) {
    const auto f = a.flights.find(quint8(args.at(0)));
    return f == a.flights.end() ? StoredFlight() : f->second;
  };
  Command apogee;
  apogee.argBytes = 1;
  apogee.reply = [flightAt](SimAltimeter& a, const QByteArray& args) {
    const StoredFlight f = flightAt(a, args);
    return f.powerLoss ? bytes({255, 0, 0}) : be(f.apogee, 3);
  };
  setCommand(kAwake, 'a', apogee);

  if (model == 3) {
    Command currents;
    currents.argBytes = 1;
    currents.reply = [flightAt](SimAltimeter& a, const QByteArray& args) {
      const StoredFlight f = flightAt(a, args);
      return be(f.drogueCurrent, 1) + be(f.mainCurrent, 1) + be(a.maxDrogueCurrent, 1) +
             be(a.maxDrogueFlight, 2) + be(a.maxMainCurrent, 1) + be(a.maxMainFlight, 2);
    };
    setCommand(kAwake, 'd', currents);
  }

  Command header;
  header.argBytes = 1;
  // Besides answering, this selects the slot and rewinds to block 0 for the block commands that
  // follow. A headerCount of 0 or more replaces the real sample count, so a test can announce a
  // count that differs from the stored data.
  header.reply = [flightAt](SimAltimeter& a, const QByteArray& args) {
    const StoredFlight f = flightAt(a, args);
    a.transferSlot_ = quint8(args.at(0));
    a.transferBlock_ = 0;
    const qint64 count = f.headerCount >= 0 ? f.headerCount : f.samples.size();
    QByteArray h = be(f.ground, 2) + be(count, 2);
    if (a.model != 1) h += be(f.mainSetting, 2) + be(f.apogeeDelay, 1);
    return h;
  };
  header.nextState = kTransfer;
  setCommand(kAwake, 'q', header);

  Command block;
  // The increment happens as the reply is built, so each 'd' moves on to the next block even if a
  // fault then spoils that reply. This 'd' lives in the transfer table and does not clash with the
  // awake one of model 3.
  block.reply = [](SimAltimeter& a, const QByteArray&) { return a.block(a.transferBlock_++); };
  block.latencyUs = 0;
  block.nextState = kTransfer;
  setCommand(kTransfer, 'd', block);
  setCommand(kTransfer, 'e', Command{});
}

// A block is 8 samples of 6 bytes, 48 in all; block 2 covers samples 16 to 23. Past the end of the
// flight, or for an unknown slot, default samples fill it to full length.
QByteArray SimAltimeter::block(int b) const {
  const auto f = flights.find(transferSlot_);
  QByteArray bytes;
  for (int k = 0; k < 8; ++k) {
    const int i = 8 * b + k;
    Sample s;
    if (f != flights.end() && i < f->second.samples.size()) s = f->second.samples.at(i);
    bytes += be(s.altitude & 0xFFFFFF, 3) + be(s.temperature & 0xFFFF, 2) + be(s.battery, 1);
  }
  return bytes;
}

// Altitude climbs in two parabolas, then falls linearly. With an apogee of 1000 at sample 40,
// burnout is sample 10 at 300; sample 5 is at 75, sample 25 at 300 + 700 * 0.75 = 825, and sample
// 40 at 1000.
SimAltimeter::StoredFlight SimAltimeter::generateFlight(const FlightShape& shape) {
  StoredFlight f;
  f.apogee = shape.apogee;
  f.powerLoss = shape.powerLossAt >= 0;
  f.ground = shape.ground;
  f.mainSetting = qMax(shape.mainAltitude, 0);
  f.apogeeDelay = qMax(shape.drogueDelay, 0);
  const int a = qMax(shape.apogeeAt, 2);
  const int burnout = a / 4;
  const double burnoutAlt = 0.3 * shape.apogee;
  // Twenty samples make one second, so a delay of 2 after an apogee at sample 40 gives sample 80.
  // A negative delay means no drogue event.
  const int drogueAt = shape.drogueDelay < 0 ? -1 : a + 20 * shape.drogueDelay;
  int mainAt = -1;
  double alt = 0;
  for (int i = 0; i < shape.samples; ++i) {
    if (i <= burnout) {
      const double t = double(i) / burnout;
      alt = burnoutAlt * t * t;
    } else if (i <= a) {
      const double t = 1.0 - double(i - burnout) / (a - burnout);
      alt = burnoutAlt + (shape.apogee - burnoutAlt) * (1.0 - t * t);
    } else {
      // 60 ft/s under the drogue, 20 ft/s under the main, down to the ground.
      const bool underMain = mainAt >= 0 && i >= mainAt;
      alt = qMax(0.0, alt - (underMain ? 1.0 : 3.0));
      // Latched once, after this sample's descent step, so the slower rate starts with the next
      // sample.
      if (mainAt < 0 && shape.mainAltitude >= 0 && alt <= shape.mainAltitude) mainAt = i;
    }
    Sample s;
    s.altitude = qint32(alt);
    s.temperature = shape.temperature;
    s.battery = shape.battery;
    // A firing shows as a 20000 shift in temperature lasting 20 samples, upwards for the drogue
    // and downwards for the main.
    if (drogueAt >= 0 && i >= drogueAt && i < drogueAt + 20) s.temperature += 20000;
    if (mainAt >= 0 && i >= mainAt && i < mainAt + 20) s.temperature -= 20000;
    // Comes after the firing shifts so that it overwrites them. The altitude of -1 is sent as FF
    // FF FF, and the sample list keeps its full length.
    if (shape.powerLossAt >= 0 && i == shape.powerLossAt) s = {-1, shape.temperature, 255};
    if (shape.powerLossAt >= 0 && i > shape.powerLossAt) s = {12345, 4321, 7};  // memory never written
    f.samples << s;
  }
  return f;
}

void SimAltimeter::setCommand(const QString& state, char letter, Command command) {
  commands_[state][letter] = std::move(command);
}

void SimAltimeter::removeCommand(const QString& state, char letter) { commands_[state].erase(letter); }

// Returns a copy, or a default Command if there is none. Changes to it take effect only once
// passed to setCommand.
SimAltimeter::Command SimAltimeter::command(const QString& state, char letter) const {
  const auto table = commands_.find(state);
  if (table == commands_.end()) return {};
  const auto c = table->second.find(letter);
  return c == table->second.end() ? Command() : c->second;
}

// The action runs before the reply is built, so it can change what the reply reports. Calls stack,
// with the latest action running first.
void SimAltimeter::onCommand(const QString& state, char letter, std::function<void(SimAltimeter&)> action) {
  Command c = command(state, letter);
  auto reply = c.reply;
  c.reply = [reply, action](SimAltimeter& a, const QByteArray& args) {
    action(a);
    return reply ? reply(a, args) : QByteArray();
  };
  setCommand(state, letter, c);
}

// A positive times counts down with each use, 0 is spent and a negative one never runs out. The
// amount is in bytes for Short and Long and in microseconds for Late. Letter 0 covers commands
// without an entry of their own, and a carriage return covers the wake-up.
void SimAltimeter::setFault(char command, Fault fault, qint64 amount, int times) {
  faults_[command] = {fault, amount, times};
}

void SimAltimeter::setBlockFault(int block, Fault fault, qint64 amount) {
  blockFaults_[block] = {fault, amount, 1};
}

QByteArray SimAltimeter::received() const {
  QByteArray bytes;
  for (const Heard& h : heard_) bytes += char(h.byte);
  return bytes;
}

void SimAltimeter::pullCable() {
  if (unplug) unplug();
}

void SimAltimeter::receive(const QByteArray& bytes, qint64 nowUs) {
  // All bytes of one chunk share a time, so the byte timeout can only strike between chunks.
  for (char b : bytes) hear(quint8(b), nowUs);
}

void SimAltimeter::hear(quint8 byte, qint64 nowUs) {
  heard_.append({byte, nowUs});
  // A command whose remaining bytes never came is given up.
  if (phase_ != Phase::Idle && nowUs - phaseUs_ > kByteTimeoutUs) finish();
  switch (phase_) {
    case Phase::Args:
      note(byte, nowUs, Role::Argument);
      args_ += char(byte);
      phaseUs_ = nowUs;
      if (args_.size() == current_.argBytes) answer(nowUs);
      return;
    case Phase::Value:
      note(byte, nowUs, Role::Value);
      value_ += char(byte);
      phaseUs_ = nowUs;
      if (value_.size() == current_.writeBack) {
        if (current_.store) current_.store(*this, args_, value_);
        finish();
      }
      return;
    case Phase::Idle:
      break;
  }
  const auto table = commands_.find(state_);
  if (state_ != kAsleep && table != commands_.end() && table->second.count(char(byte))) {
    // Noted before begin, which may change state_; the log must show the state in which the
    // command arrived.
    note(byte, nowUs, Role::Command);
    begin(char(byte), nowUs);
  } else if (byte == 13) {
    wake();
    // Noted after wake, because the role depends on the try it has just counted.
    note(byte, nowUs, !silent_ && wakeTries_ >= wakeThreshold_ ? Role::Wake : Role::WakeUnanswered);
  } else {
    // Anything else is not understood and dropped.
    note(byte, nowUs, Role::Dropped);
  }
}

void SimAltimeter::wake() {
  ++wakeTries_;
  if (silent_ || wakeTries_ < wakeThreshold_) return;
  // A fault for the carriage return: the cable pulled, or no answer, as the host wakes it.
  if (auto f = faults_.find('\r'); f != faults_.end() && f->second.times != 0) {
    if (f->second.times > 0) --f->second.times;
    if (f->second.fault == Fault::PullCable) return pullCable();
    if (f->second.fault == Fault::Silent) return;
  }
  if (transmit) transmit(wakeAnswer, kWakeLatencyUs);
  state_ = kAwake;
}

void SimAltimeter::begin(char letter, qint64 nowUs) {
  letter_ = letter;
  // A copy, so a reply or action that replaces this command in the table does not disturb the
  // exchange in progress.
  current_ = commands_[state_][letter];
  args_.clear();
  value_.clear();
  phaseUs_ = nowUs;
  if (current_.argBytes == 0) {
    answer(nowUs);
  } else {
    phase_ = Phase::Args;
  }
}

void SimAltimeter::answer(qint64 nowUs) {
  if (ignoresCommand()) return;
  // Read before the reply is built, since building it advances transferBlock_.
  const int block = state_ == kTransfer && letter_ == 'd' ? transferBlock_ : -1;
  // Built before any fault applies, so side effects such as switching an output happen even when
  // the answer is then silenced.
  QByteArray reply = current_.reply ? current_.reply(*this, args_) : QByteArray();
  qint64 latency = current_.latencyUs;
  FaultEntry* fault = nullptr;
  if (const auto b = blockFaults_.find(block); b != blockFaults_.end()) {
    fault = &b->second;
  } else {
    auto f = faults_.find(letter_);
    // The catch-all is used only if the letter has no entry at all; a spent entry still hides it.
    if (f == faults_.end()) f = faults_.find(0);
    if (f != faults_.end()) fault = &f->second;
  }
  if (fault && fault->times != 0) {
    FaultEntry& e = *fault;
    if (e.times > 0) --e.times;
    switch (e.fault) {
      case Fault::None:
        break;
      case Fault::Short:
        reply.chop(e.amount);
        break;
      case Fault::Long:
        reply += QByteArray(int(e.amount), char(0x5A));
        break;
      case Fault::Late:
        latency += e.amount;
        break;
      case Fault::Garbled:
        for (char& b : reply) b = char(~b);
        break;
      case Fault::PullCable:
        // Leaves without finish, so the device is asleep and takes no value bytes.
        phase_ = Phase::Idle;
        state_ = kAsleep;
        pullCable();
        return;
      case Fault::Silent:
        // Only the answer is lost: a setting still waits for its value bytes and the state still
        // moves on.
        reply.clear();
        break;
    }
  }
  if (!reply.isEmpty() && transmit) transmit(reply, latency);
  if (current_.writeBack > 0) {
    phase_ = Phase::Value;
    phaseUs_ = nowUs;
  } else {
    finish();
  }
}

void SimAltimeter::finish() {
  // Also reached on timeout, so an abandoned command changes state just as a completed one does.
  phase_ = Phase::Idle;
  state_ = current_.nextState;
}

// ---- the beeper, the live readings and the test firings

void SimAltimeter::installTestCommands() {
  onCommand(kAwake, 'v', [](SimAltimeter& a) {
    // Each 'v' uses up one queued reading; when the queue is empty the last voltage stays.
    if (!a.voltageReadings.isEmpty()) a.voltage = a.voltageReadings.takeFirst();
  });

  Command fire = command(kAwake, 'o');
  auto switchOutput = fire.reply;
  fire.reply = [switchOutput](SimAltimeter& a, const QByteArray& args) {
    const int code = quint8(args.at(0));
    a.firings << Firing{code, a.heard_.isEmpty() ? 0 : a.heard_.last().us};
    auto record = [](int drawn, int& highest, int& flight) {
      if (drawn >= 0 && drawn > highest) {
        highest = drawn;
        flight = 30000;
      }
    };
    // The current counts when an output that was on is switched off, so this must run before
    // switchOutput clears the flag. With a highest of 10, a test current of 12 replaces it, while
    // 10 does not.
    if (code == 2 && a.drogueOn) record(a.testDrogueCurrent, a.maxDrogueCurrent, a.maxDrogueFlight);
    if (code == 4 && a.mainOn) record(a.testMainCurrent, a.maxMainCurrent, a.maxMainFlight);
    return switchOutput(a, args);
  };
  setCommand(kAwake, 'o', fire);

  if (model != 3) return;
  Command b;
  b.latencyUs = 0;
  b.nextState = kBeeper;
  setCommand(kAwake, 'b', b);
  // The modes are the bytes the beeper state takes as its commands.
  auto mode = [this](int m, int valueBytes, std::function<void(SimAltimeter&, const QByteArray&)> done) {
    Command c;
    c.reply = [m](SimAltimeter& a, const QByteArray&) {
      BeeperExchange e;
      e.mode = m;
      e.us = a.heard_.isEmpty() ? 0 : a.heard_.last().us;
      a.beeperLog << e;
      return m == 0 ? be(a.beepVariable, 2) : QByteArray();
    };
    // The extra byte is the closing byte. The mode takes effect only if that byte is 255, though
    // the log keeps whatever came.
    c.writeBack = valueBytes + 1;
    c.store = [done](SimAltimeter& a, const QByteArray&, const QByteArray& value) {
      BeeperExchange& e = a.beeperLog.last();
      e.closingByte = quint8(value.back());
      if (value.size() == 3) e.value = quint8(value.at(0)) * 256 + quint8(value.at(1));
      if (e.closingByte == 255) done(a, value);
    };
    setCommand(kBeeper, char(m), c);
  };
  mode(0, 0, [](SimAltimeter&, const QByteArray&) {});
  mode(1, 2, [](SimAltimeter& a, const QByteArray& value) {
    a.beepVariable = quint16(quint8(value.at(0)) * 256 + quint8(value.at(1)));
  });
  mode(2, 0, [](SimAltimeter& a, const QByteArray&) {
    // A variable of 250 plays 2000.0; zero plays nothing and avoids the division.
    if (a.beepVariable > 0) a.playedFrequencies << 500000.0 / a.beepVariable;
  });
}

void SimAltimeter::note(quint8 byte, qint64 us, Role role) { taken_.append({byte, us, role, state_}); }

QStringList SimAltimeter::exchangeOverlaps() const {
  QStringList problems;
  for (int i = 0; i < taken_.size(); ++i) {
    const Taken& t = taken_.at(i);
    // An awake command needs an answered wake-up directly before it, and two answered wake-ups in
    // a row are reported too. Transfer and beeper commands are exempt from the wake-up rule.
    const bool afterWake = i > 0 && taken_.at(i - 1).role == Role::Wake;
    QString what;
    if (t.role == Role::Dropped)
      what = QStringLiteral("not understood");
    else if (t.role == Role::Command && t.state == kAwake && !afterWake)
      what = QStringLiteral("a command without its own wake-up");
    else if (t.role == Role::Wake && afterWake)
      what = QStringLiteral("a wake-up answered again before any command");
    if (!what.isEmpty()) problems << QStringLiteral("byte %1 at %2 us: %3").arg(t.byte).arg(t.us).arg(what);
  }
  return problems;
}

// ---- settings left unanswered

void SimAltimeter::ignoreSetting(char letter, int index, int times) {
  // A negative index matches any argument, and a negative times never runs out.
  ignoredSettings_.append({letter, index, times});
}

// Called once the arguments are in, because a rule may name a preset. On a match the device falls
// asleep without replying or collecting a value, so the host must wake it again.
bool SimAltimeter::ignoresCommand() {
  for (IgnoredSetting& i : ignoredSettings_) {
    if (i.times == 0 || i.letter != letter_ || state_ != kAwake) continue;
    if (i.index >= 0 && (args_.isEmpty() || quint8(args_.at(0)) != i.index)) continue;
    if (i.times > 0) --i.times;
    phase_ = Phase::Idle;
    state_ = kAsleep;
    return true;
  }
  return false;
}
