#pragma once
// The download of one flight stored in the altimeter, in its three stages: the summary records
// (apogee and, on model 3, the firing currents), the transfer (flight header, sample blocks of
// eight with the progress window advancing, the end command) and the completion (firing markers,
// power-loss cut, raw-data table, derived series, the rest of the statistics panel).
//
// The download talks through the link and writes the flight through a DownloadTarget. Every
// wait lets events run: when the link reports that the exchange has to end (the link's owner or
// the requester went), the download returns at once and touches the target no more.

#include <QString>

#include "app/logic/FlightView.h"

class AltimeterLink;

// What the download writes into besides the link: the flight view (the flight, the statistics
// panel, the comment, the raw-data table and the document) and a progress window.
class DownloadTarget : public FlightView {
 public:
  // A new progress window, shown at 0, and its value.
  virtual void showProgress() = 0;
  virtual void setProgress(int value) = 0;
};

class FlightDownload {
 public:
  FlightDownload(AltimeterLink* link, DownloadTarget& target) : link_(link), target_(target) {}

  // GetAlt: downloads the flight in memory slot `slot`. Every failure is reported in its own
  // message box; the caller learns nothing of the outcome.
  void run(qint32 slot);

  inline static const QString kNotRespondingMessage = QStringLiteral("Altimeter not responding....");

 private:
  // What became of a stage or a block: carry on; stop, the failure reported already; stop with
  // "Altimeter not responding...." once the end command is out; or return at once, the link
  // having ended the exchange.
  enum class Outcome { Go, Stop, NotResponding, Ended };
  Outcome summary();
  Outcome transfer();
  void acceptHeader();
  // Asks for the next block and waits for it; `progress`, when not -1, is the value shown for
  // the block kept before.
  Outcome fetchBlock(int progress);
  Outcome keepBlock(int block);
  Outcome blockFailed();
  void complete();

  AltimeterLink* link_;
  DownloadTarget& target_;
  quint8 slot_ = 0;

  // What the summary stage read, kept aside until the flight header is accepted, so that a
  // download that stops before leaves the loaded flight and its power-loss flag as they were.
  QString apogeeText_;
  bool powerLoss_ = false;
  bool apogeeAccepted_ = false;
  enum class CurrentLabels { Unchanged, Show, Hide } currents_ = CurrentLabels::Unchanged;
  qint32 drogueCurrent_ = kNoCurrent;
  qint32 mainCurrent_ = kNoCurrent;
};
