#include "link/serial/FlightDownload.h"

#include "app/logic/Models.h"
#include "app/logic/StatisticsPanel.h"
#include "link/logic/DownloadRecords.h"
#include "link/logic/LinkBytes.h"
#include "link/logic/LoadedFlight.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/TickClock.h"

using namespace DownloadRecords;

namespace {

constexpr int kWakeTicks = 4;
constexpr int kAfterQTicks = 1;
constexpr int kReplyTicks = 4;
constexpr int kAfterEndTicks = 5;

// One summary record: "a" or "d" with the slot byte, after its own wake-up. Neither the no-port
// refusal nor the not-found message belongs to it: the stage makes those once for itself.
AltimeterLink::Exchange summaryRecord(char command, quint8 slot, int length, const char* tag) {
  AltimeterLink::Exchange x;
  x.command = QByteArray(1, command);
  x.args = QByteArray(1, char(slot));
  x.handshakeWait = x.commandWait = x.argWait = kReplyTicks;
  x.checkPort = false;
  x.reportNotFound = false;
  x.replyLength = length;
  x.tag = QString::fromLatin1(tag);
  return x;
}

}  // namespace

void FlightDownload::run(qint32 slot) {
  AltimeterLink::Session session(link_);
  if (!session) return;
  slot_ = quint8(slot);
  if (!link_->portChosen()) {
    link_->report(LinkBytes::kNoPortMessage);
    return;
  }
  if (summary() != Outcome::Go) return;
  if (transfer() != Outcome::Go) return;
  complete();
}

FlightDownload::Outcome FlightDownload::summary() {
  bool answered = false;  // the last wake-up of the stage
  AltimeterLink::Exchange apogee = summaryRecord('a', slot_, kApogeeLength, "GAFI");
  switch (link_->exchange(apogee)) {
    case AltimeterLink::Outcome::Replied:
      answered = true;
      {
        const Apogee a = decodeApogee(link_->rxData());
        apogeeText_ = StatisticsPanel::apogeeText(a.powerLoss, a.feet);
        powerLoss_ = a.powerLoss;
      }
      apogeeAccepted_ = true;
      break;
    case AltimeterLink::Outcome::WrongLength:
      answered = true;
      break;
    case AltimeterLink::Outcome::NoAnswer:
      break;
    case AltimeterLink::Outcome::NoPort:  // the lost port could not be opened again: told already
      return Outcome::Stop;
    default:
      return Outcome::Ended;
  }

  if (Models::hasFiringCurrents(target_.flight().DeviceID)) {
    switch (link_->exchange(summaryRecord('d', slot_, kCurrentsLength, "GACUR"))) {
      case AltimeterLink::Outcome::Replied: {
        answered = true;
        const Currents c = decodeCurrents(link_->rxData());
        currents_ = CurrentLabels::Show;
        drogueCurrent_ = c.drogue;
        mainCurrent_ = c.main;
        break;
      }
      case AltimeterLink::Outcome::WrongLength:
        answered = true;
        break;
      case AltimeterLink::Outcome::NoAnswer:
        answered = false;
        break;
      default:
        return Outcome::Ended;
    }
  } else {
    currents_ = CurrentLabels::Hide;
  }

  if (!answered && !link_->report(LinkBytes::kNotFoundMessage)) return Outcome::Ended;
  return apogeeAccepted_ ? Outcome::Go : Outcome::Stop;
}

FlightDownload::Outcome FlightDownload::transfer() {
  auto stopAfter = [this](const QString& message) {
    return link_->report(message) ? Outcome::Stop : Outcome::Ended;
  };
  if (!link_->portChosen()) return stopAfter(LinkBytes::kNoPortMessage);
  target_.showProgress();
  switch (link_->wakeUp(kWakeTicks)) {
    case AltimeterLink::Wake::Answered:
      break;
    case AltimeterLink::Wake::NoAnswer:
      return stopAfter(LinkBytes::kNotFoundMessage);
    case AltimeterLink::Wake::NoPort:
      return Outcome::Stop;
    case AltimeterLink::Wake::Ended:
      return Outcome::Ended;
  }

  // The header: a single tick after "q", the reply wait after the slot byte.
  if (!link_->discardInput() || !link_->send('q', kAfterQTicks) || !link_->send(slot_, kReplyTicks) ||
      !link_->poll())
    return Outcome::Ended;
  Outcome o = Outcome::Go;
  const QByteArray& rx = link_->rxData();
  if (rx.size() != headerLength(target_.flight().DeviceID)) {
    o = Outcome::NotResponding;
    if (!link_->report(LinkBytes::lengthMessage(QStringLiteral("GAQ"), rx.size()))) return Outcome::Ended;
    // Nothing at all may have come: then there is no first byte to show.
    const QString first = rx.isEmpty() ? QString() : QString::number(LinkBytes::byteAt(rx, 1));
    if (!link_->report(QStringLiteral("Data:") + first)) return Outcome::Ended;
    // The end command goes out whatever happened, with nothing read before or after it.
    if (!link_->send('e', kAfterEndTicks)) return Outcome::Ended;
  } else {
    acceptHeader();
    const qint32 count = target_.flight().NumSamps;
    // Counted once: a handler that runs during the waits cannot stretch the loop.
    const int blocks = blockCount(count);
    for (int b = 0; b < blocks && o == Outcome::Go; ++b) {
      if (b > 0) o = keepBlock(b - 1);
      if (o == Outcome::Go) o = fetchBlock(b > 0 ? progressValue(b - 1, count) : -1);
      if (o == Outcome::Ended) return o;
    }
    // The end command, whatever happened; only its wait shows whether the last block was longer.
    if (!link_->send('e', kAfterEndTicks)) return Outcome::Ended;
    if (o == Outcome::Go) {
      o = keepBlock(blocks - 1);
      if (o == Outcome::Go) target_.setProgress(progressValue(blocks - 1, count));
    }
    if (o == Outcome::Ended) return o;
  }
  if (o == Outcome::NotResponding) return stopAfter(kNotRespondingMessage);
  target_.flight().GotData = true;
  return Outcome::Go;
}

void FlightDownload::acceptHeader() {
  FlightRecord& r = target_.flight();
  const Header h = decodeHeader(link_->rxData(), r.DeviceID);
  // The summary stage's records become the new flight's now.
  target_.setLabel(DownloadTarget::Label::Apogee, apogeeText_);
  r.PowerLoss = powerLoss_;
  if (currents_ == CurrentLabels::Show) {
    r.MaxIDrogue = drogueCurrent_;
    r.MaxIMain = mainCurrent_;
    target_.showCurrents(StatisticsPanel::currentText(drogueCurrent_),
                         StatisticsPanel::currentText(mainCurrent_));
  } else if (currents_ == CurrentLabels::Hide) {
    target_.hideCurrents();
  }
  r.GotData = false;
  r.Ground = h.ground;
  r.NumSamps = h.numSamps;
  if (h.withOutputs) {
    r.MainSetting = h.mainSetting;
    r.ApogeeDelay = h.apogeeDelay;
    target_.setLabel(DownloadTarget::Label::MainDep, StatisticsPanel::headerMainDepText(h.mainSetting));
    target_.setLabel(DownloadTarget::Label::ApgDel, StatisticsPanel::headerApgDelText(h.apogeeDelay));
  }
  target_.setLabel(DownloadTarget::Label::Ground, StatisticsPanel::headerGroundText(h.ground));
  target_.setLabel(DownloadTarget::Label::NumSamps, StatisticsPanel::numSampText(h.numSamps));
  target_.setComment(QString());
  target_.refreshWindow();
}

FlightDownload::Outcome FlightDownload::fetchBlock(int progress) {
  QByteArray& rx = link_->rxData();
  rx.clear();
  if (!link_->send('d', 0)) return Outcome::Ended;
  TickClock& clock = TickClock::current();
  const qint64 start = clock.ticks();
  // The block kept before is shown once this one is asked for, while it crosses the line: a
  // redraw of the progress bar must not hold the request back.
  if (progress >= 0) target_.setProgress(progress);
  // Taken as soon as its 48 bytes are in; lost when they are not within 30 ticks.
  bool late = false;
  while (rx.size() < kBlockLength) {
    if (clock.ticks() > start + kBlockTicks) {
      late = true;
      if (!link_->report(QStringLiteral("only got ") + QString::number(rx.size()) +
                         QStringLiteral(" in 1/2 sec")))
        return Outcome::Ended;
    }
    if (!link_->poll() || !link_->letEventsRun()) return Outcome::Ended;
    // A port closed or opened anew under the transfer sends nothing more.
    if (late || rx.size() >= kBlockLength || link_->connectionChanged()) break;
    if (!link_->waitForBytes(kBlockLength, start + kBlockTicks)) return Outcome::Ended;
  }
  if (rx.size() != kBlockLength) return blockFailed();
  return late ? Outcome::NotResponding : Outcome::Go;
}

// The wait ends with the 48th byte, and a block that is longer goes on arriving after it: the
// block is stored only once the next one is asked for, or the end command has had its wait,
// and no byte more has come meanwhile. Without this, every later block would be read one
// byte out of step and the flight loaded corrupted.
FlightDownload::Outcome FlightDownload::keepBlock(int block) {
  if (!link_->poll()) return Outcome::Ended;
  const QByteArray& rx = link_->rxData();
  if (rx.size() != kBlockLength) return blockFailed();
  storeBlock(target_.flight(), block, rx, target_.flight().DeviceID);
  return Outcome::Go;
}

FlightDownload::Outcome FlightDownload::blockFailed() {
  const qsizetype got = link_->rxData().size();
  return link_->report(LinkBytes::lengthMessage(QStringLiteral("GAD"), got)) ? Outcome::NotResponding
                                                                             : Outcome::Ended;
}

void FlightDownload::complete() {
  FlightRecord& r = target_.flight();
  const auto [drogue, main] = firingMarkers(r, r.NumSamps);
  r.DrogueFired = drogue;
  r.MainFired = main;
  if (!r.PowerLoss) r.Apogee = StatisticsPanel::apogeeFromText(target_.label(DownloadTarget::Label::Apogee));
  LoadedFlight::show(target_, false);
  target_.document().becomeUntitled();
  target_.refreshPlot();
}
