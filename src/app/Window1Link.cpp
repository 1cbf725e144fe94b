// The main window's operations of the altimeter link and the download: the exchanges are the
// link's; the windows are handed the link and report what they chose. Each exchange may return
// into a window that closed while it waited, so none of them touches the window after the link
// returns.
#include <QPointer>

#include "app/MainWindowView.h"
#include "app/Window1.h"
#include "app/logic/Alerts.h"
#include "app/logic/Models.h"
#include "link/FlightSelectWindow.h"
#include "link/PortSelectWindow.h"
#include "link/ProgWind.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/FlightDownload.h"
#include "link/serial/SerialConnection.h"

void Window1::bindLinkHandlers() {
  link_->setConnection(Serial1_);
  connect(Serial1_, &SerialConnection::DataAvailable, this, &Window1::Serial1_DataAvailable);
  // Queued, so that a close put off by an exchange is carried out once the stack has unwound.
  connect(
      link_, &AltimeterLink::idle, this,
      [this] {
        if (!exchangeInProgress()) exchangeFinished();
      },
      Qt::QueuedConnection);
  bindMenu("AltimeterCommPort", &Window1::_AltimeterCommPort_Action);
  bindMenu("DataAcquire", &Window1::_DataAcquire_Action);
}

void Window1::showPortChooser() {
  PortSelectWindow* chooser = PortSelectWindow::instance(
      *link_, [this] { WritePrefs(); }, this);
  chooser->show();
  chooser->raise();
  chooser->activateWindow();
}

bool Window1::PortChosen() const { return link_->portChosen(); }
qint32 Window1::SerPort() const { return link_->serPort(); }

bool Window1::exchangeInProgress() const { return link_->busy(); }

void Window1::Serial1_DataAvailable() { link_->dataAvailable(); }

qint32 Window1::GetSN() { return link_->GetSN(); }
qint32 Window1::GetSortieSer() { return link_->GetSortieSer(); }
qint32 Window1::GetSortieBuf() { return link_->GetSortieBuf(); }
QByteArray Window1::GetDevID() { return link_->GetDevID(); }
qint32 Window1::CheckForAlt() { return link_->CheckForAlt(); }
qint32 Window1::GetSetting(const QString& cmd, qint32 index, qint32 width, qint32 value) {
  return link_->GetSetting(cmd, index, width, value);
}
QByteArray Window1::GetVTP() { return link_->GetVTP(); }
qint32 Window1::GetVolts() { return link_->GetVolts(); }
void Window1::FireOutput(qint32 code) { link_->FireOutput(code); }

bool Window1::_AltimeterCommPort_Action() {
  showPortChooser();
  return true;
}

void Window1::GetAlt(qint32 slot) {
  MainWindowView target(*this);
  FlightDownload(link_, target).run(slot);
}

void Window1::startDownload(const FlightSelection::Choice& choice) {
  DeviceID = choice.model;
  FirmRev = choice.firmwareRevision;
  SerialNumber = choice.serialNumber;
  FlightNumber = choice.flightNumber;
  // The download wakes the altimeter itself; it may return into a world where this window has
  // gone.
  GetAlt(choice.slot);
}

bool Window1::_DataAcquire_Action() {
  // A menu command that comes while the altimeter is being talked to is passed over.
  if (exchangeInProgress()) return true;
  QPointer<Window1> self(this);
  const bool goOn = confirmDiscard();
  if (!self || !goOn) return false;
  if (exchangeInProgress()) return true;
  AltimeterLink::Action action;
  action.begin(link_);
  const qint32 code = CheckForAlt();
  if (!self) return true;
  // A port lost under the presence test, or one that could not be opened again, has been told
  // of by its one message: nothing further is asked or said.
  if (!Models::isKnown(code)) action.failed(link_);
  if (action.stopped()) return true;
  auto start = [self](const FlightSelection::Choice& choice) {
    if (self) self->startDownload(choice);
  };
  // The window of the altimeter's flight memory.
  const int memory = Models::flightSlots(code);
  if (memory == 31) {
    DataWindow31::instance(*link_, start, this);
  } else if (memory == 16) {
    DataWindow16::instance(*link_, start, this);
  } else {
    MsgBox(FlightSelection::kNoAltimeterMessage);
  }
  return true;
}
