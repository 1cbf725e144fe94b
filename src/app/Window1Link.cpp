// The main window's operations that belong to this folder. Each exchange may return into a
// window that closed while it waited, so none of them touches the window after the link returns.
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <array>

#include "app/logic/Alerts.h"
#include "app/Canvas.h"
#include "app/Window1.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/FlightDownload.h"
#include "link/FlightSelectWindow.h"
#include "link/PortSelectWindow.h"
#include "link/ProgWind.h"
#include "link/serial/SerialConnection.h"

namespace {

// The download writes the flight into the main window's record, statistics panel and the rest.
class MainWindowTarget : public DownloadTarget {
 public:
  explicit MainWindowTarget(Window1* w) : w_(w) {}

  FlightRecord& flight() override { return *w_; }
  void setLabel(Label label, const QString& text) override { labelOf(label)->setText(text); }
  QString apogeeText() const override { return w_->ApogeeText()->text(); }
  void setApogeeText(const QString& text) override { w_->ApogeeText()->setText(text); }
  void showCurrents(const QString& drogue, const QString& main) override {
    w_->MaxID()->setText(drogue);
    w_->MaxIM()->setText(main);
    for (QLabel* l : currentLabels()) l->show();
  }
  void hideCurrents() override {
    for (QLabel* l : currentLabels()) l->hide();
  }
  void clearComment() override { w_->CommentArea()->clear(); }
  void refreshWindow() override { w_->update(); }
  void showProgress() override {
    // A new window for every download.
    if (ProgWind* old = ProgWind::existing()) old->close();
    ProgWind::instance();
  }
  void setProgress(int value) override {
    if (ProgWind* p = ProgWind::existing()) p->ProgBar()->setValue(value);
  }
  void refillRawData() override { w_->refillRawDataTable(false); }
  void becomeUntitled() override {
    w_->FileChanged = true;
    w_->TheInFile.clear();
    w_->CurrentFileName = QStringLiteral("Untitled");
    w_->setWindowTitle(QStringLiteral("Untitled"));
  }
  void refreshPlot() override { w_->Canvas1()->update(); }

 private:
  QLabel* labelOf(Label label) const {
    switch (label) {
      case Label::Ground:
        return w_->GroundText();
      case Label::NumSamps:
        return w_->NumSampText();
      case Label::MainDep:
        return w_->MainDepText();
      case Label::ApgDel:
        return w_->ApgDelText();
      case Label::Model:
        return w_->ModelText();
      case Label::SerialNumber:
        return w_->SerialNumberText();
      case Label::FlightNum:
        return w_->FlightNumText();
    }
    return w_->FlightNumText();
  }
  std::array<QLabel*, 4> currentLabels() const {
    return {w_->MaxID(), w_->MaxIM(), w_->MaxIDLabel(), w_->MaxIMLabel()};
  }

  Window1* w_;
};

}  // namespace

void Window1::bindLinkHandlers() {
  link_->setConnection(Serial1());
  // A port lost with its device (the cable pulled) stays chosen by its name; the next
  // conversation opens it again, wherever it is listed now. When it is not there it is a port
  // that cannot be opened, as at start-up.
  link_->setReopen([this] {
    const int index = Serial1()->reopen();
    if (index >= 0) {
      SerPort = index;
      return true;
    }
    PortChosen = false;
    SerPort = -1;
    MsgBox(QStringLiteral("Can't open selected serial port"));
    return false;
  });
  connect(Serial1(), &SerialConnection::DataAvailable, this, &Window1::Serial1_DataAvailable);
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

void Window1::GetAlt(qint32 slot) {
  MainWindowTarget target(this);
  FlightDownload(link_, target).run(slot);
}

bool Window1::_DataAcquire_Action() {
  // A menu command that comes while the altimeter is being talked to is passed over.
  if (exchangeInProgress()) return true;
  QPointer<Window1> self(this);
  const bool goOn = confirmDiscard();
  if (!self || !goOn) return false;
  if (exchangeInProgress()) return true;
  const qint32 code = CheckForAlt();
  if (!self) return true;
  if (code == 1 || code == 2) {
    DataWindow31::instance();
  } else if (code == 3) {
    DataWindow16::instance();
  } else {
    MsgBox(FlightSelection::kNoAltimeterMessage);
  }
  return true;
}
