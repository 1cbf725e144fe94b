// The main window's operations that belong to this folder. Each exchange may return into a
// window that closed while it waited, so none of them touches the window after the link returns.
#include "app/Window1.h"
#include "link/AltimeterLink.h"
#include "link/PortSelectWindow.h"
#include "link/SerialConnection.h"

void Window1::bindLinkHandlers() {
  link_ = new AltimeterLink(Serial1(), &TheRXData, &PortChosen, this);
  connect(Serial1(), &SerialConnection::DataAvailable, this, &Window1::Serial1_DataAvailable);
  // Queued, so that a close put off by an exchange is carried out once the stack has unwound.
  connect(
      link_, &AltimeterLink::idle, this,
      [this] {
        if (!exchangeInProgress()) exchangeFinished();
      },
      Qt::QueuedConnection);
  bindMenu("AltimeterCommPort", &Window1::_AltimeterCommPort_Action);
}

void Window1::showPortChooser() {
  PortSelectWindow* chooser = PortSelectWindow::instance();
  chooser->show();
  chooser->raise();
  chooser->activateWindow();
}

bool Window1::exchangeInProgress() const { return link_ && link_->busy(); }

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
