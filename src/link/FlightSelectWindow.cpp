#include "link/FlightSelectWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>
#include <utility>

#include "app/logic/Alerts.h"
#include "app/logic/Models.h"
#include "app/render/Fonts.h"
#include "link/ProgWind.h"
#include "link/serial/AltimeterLink.h"

using namespace FlightSelection;

namespace {

// Where the two sizes differ beyond their flight buttons: the 31-slot window is 40 pixels
// taller, with everything below the buttons moved down.
struct Placement {
  int height;
  int lower;     // added to the tops of the controls below the flight buttons
  QRect newest;  // "Newest Flight"
  QRect label3;  // "Total Flights to Date:"
  QRect total;
};

Placement placementOf(int slotCount) {
  if (slotCount == 16)
    return {258, 0, QRect(290, 140, 74, 16), QRect(24, 210, 113, 16), QRect(142, 208, 75, 20)};
  return {298, 40, QRect(342, 174, 74, 16), QRect(26, 250, 113, 16), QRect(144, 248, 75, 20)};
}

// Flight button k (1-based): two columns of eight, 18 pixels apart, on the 16-slot window;
// three columns of 11, 10 and 10, 16 pixels apart, on the 31-slot one. The first and (on the
// 31-slot window) the last are narrower, to leave room for the oldest and newest labels.
QRect buttonRect(int slotCount, int k) {
  if (k == 1) return QRect(20, 14, 59, 15);
  if (slotCount == 16) {
    if (k <= 8) return QRect(20, 32 + 18 * (k - 2), 86, 15);
    return QRect(201, 14 + 18 * (k - 9), 86, 15);
  }
  if (k <= 11) return QRect(20, 30 + 16 * (k - 2), 86, 15);
  if (k <= 21) return QRect(151, 30 + 16 * (k - 12), 86, 15);
  if (k <= 30) return QRect(272, 30 + 16 * (k - 22), 86, 15);
  return QRect(272, 174, 58, 15);
}

// Flight buttons in runs, each run from its first to its last number, up or down.
QList<int> inRuns(std::initializer_list<std::pair<int, int>> runs) {
  QList<int> order;
  for (auto [from, to] : runs)
    for (int k = from;; k += from <= to ? 1 : -1) {
      order << k;
      if (k == to) break;
    }
  return order;
}

// Keyboard focus after Start: on the 31-slot window the right column runs from its bottom up,
// its last button excepted, which comes last.
QList<int> focusOrder(int slotCount) {
  if (slotCount == 16) return inRuns({{1, 16}});
  return inRuns({{1, 21}, {30, 22}, {31, 31}});
}

// The order the flight buttons are made in, which is the order assistive technology reads
// the window's controls in: ascending on the 16-slot window; on the 31-slot one the left
// column, the middle column's last button, the rest of the middle column, the right column
// from its bottom up and its last button.
QList<int> creationOrder(int slotCount) {
  if (slotCount == 16) return inRuns({{1, 16}});
  return inRuns({{1, 11}, {21, 21}, {12, 20}, {30, 22}, {31, 31}});
}

// A flight button keeps its own Tab stop. A button of an exclusive group would hand the Tab stop
// to whichever of its group has the focus, so that Tab reached one flight button only; the
// group still keeps one flight chosen, and the arrow keys still move among them.
class FlightButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void focusInEvent(QFocusEvent* event) override { QWidget::focusInEvent(event); }
};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& r, bool rightAligned) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(smallSystemFont());
  l->setGeometry(r);
  l->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return l;
}

}  // namespace

// Parentless until its opening succeeds: should the main window go while the opening's
// exchanges wait, the window is not destroyed under them, and closes itself afterwards.
FlightSelectWindow::FlightSelectWindow(const Geometry& geometry, AltimeterLink& link, Start start,
                                       QWidget* parent)
    : geometry_(geometry), link_(&link), start_(std::move(start)), parent_(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
}

FlightSelectWindow::~FlightSelectWindow() = default;

void FlightSelectWindow::create() {
  Layout();
  CreateControls();
  Event_Open();
}

void FlightSelectWindow::Layout() {
  setWindowTitle(QStringLiteral("Select Flight To Download"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(456, placementOf(geometry_.slotCount).height);
}

void FlightSelectWindow::CreateControls() { _CreateControls0(); }

void FlightSelectWindow::_CreateControls0() {
  const int slotCount = geometry_.slotCount;
  const Placement p = placementOf(slotCount);
  const QFont small = smallSystemFont();
  auto makeButton = [&](const char* name, const QString& caption, int left) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(small);
    b->setGeometry(left, 216 + p.lower, 80, 22);
    b->setAutoDefault(false);
    return b;
  };
  CancelData_ = makeButton("CancelData", QStringLiteral("Cancel"), 264);
  StartData_ = makeButton("StartData", QStringLiteral("Start"), 356);
  StartData_->setDefault(true);
  connect(CancelData_, &QPushButton::clicked, this, &FlightSelectWindow::CancelData_Action);
  connect(StartData_, &QPushButton::clicked, this, &FlightSelectWindow::StartData_Action);

  group_ = new QButtonGroup(this);
  BufSel_.fill(nullptr, slotCount);
  for (int k : creationOrder(slotCount)) {
    auto* b = new FlightButton(QStringLiteral("Unused"), this);
    b->setObjectName(QStringLiteral("BufSel%1").arg(k));
    b->setFont(small);
    b->setGeometry(buttonRect(slotCount, k));
    b->setEnabled(false);
    group_->addButton(b);
    connect(b, &QRadioButton::clicked, this, [this, k] { BufSel_Action(k); });
    BufSel_[k - 1] = b;
  }

  QFont italic = small;
  italic.setItalic(true);
  Label4_ = makeLabel(this, "Label4", QStringLiteral("Oldest Flight"), QRect(85, 14, 74, 16), false);
  Label5_ = makeLabel(this, "Label5", QStringLiteral("Newest Flight"), p.newest, false);
  for (QLabel* l : {Label4_, Label5_}) {
    l->setFont(italic);
    l->setEnabled(false);
  }
  // In the order of the window's getters, as the flight buttons.
  const int top = 176 + p.lower;
  Label1_ = makeLabel(this, "Label1", QStringLiteral("Model:"), QRect(26, top + 2, 39, 16), true);
  Label2_ = makeLabel(this, "Label2", QStringLiteral("Serial #:"), QRect(272, top + 2, 45, 16), true);
  Label3_ = makeLabel(this, "Label3", QStringLiteral("Total Flights to Date:"), p.label3, true);
  Model_ = makeLabel(this, "Model", QString(), QRect(72, top, 75, 20), false);
  TotalFlights_ = makeLabel(this, "TotalFlights", QString(), p.total, false);
  SN_ = makeLabel(this, "SN", QString(), QRect(323, top, 75, 20), false);
  Label6_ = makeLabel(this, "Label6", QStringLiteral("Firmware:"), QRect(159, top + 2, 54, 16), true);
  FWRev_ = makeLabel(this, "FWRev", QString(), QRect(220, top, 34, 20), false);

  QWidget* previous = StartData_;
  setTabOrder(CancelData_, StartData_);
  for (int k : focusOrder(slotCount)) {
    setTabOrder(previous, BufSel(k));
    previous = BufSel(k);
  }
}

void FlightSelectWindow::Event_Open() {
  QPointer<FlightSelectWindow> self(this);
  QPointer<AltimeterLink> link = link_;
  Opening o;
  if (link) {
    // One conversation for the whole opening: nothing else talks to the altimeter in between,
    // and it ends should this window go.
    AltimeterLink::Session session(link, this);
    AltimeterLink::Action action;
    action.begin(link);
    if (session) {
      Link calls;
      calls.CheckForAlt = [link] { return link->CheckForAlt(); };
      calls.GetSortieSer = [link] { return link->GetSortieSer(); };
      calls.GetSortieBuf = [link](bool* ok) { return link->GetSortieBuf(ok); };
      calls.GetDevID = [link] { return link->GetDevID(); };
      calls.GetSN = [link](bool* ok) { return link->GetSN(ok); };
      calls.letEventsRun = [link] { return link && link->letEventsRun(); };
      calls.gone = [link, self] { return !link || !self; };
      calls.failed = [link, &action] {
        action.failed(link);
        return action.stopped();
      };
      o = FlightSelection::open(geometry_, calls);
    }
  }
  if (!self) return;
  switch (o.result) {
    case Opening::Result::Gone:
    case Opening::Result::Lost:  // the failure's own message has told the user
      close();
      return;
    case Opening::Result::NotFound:
      Alerts::sink().notice(kNotFoundTitle, kNoAltimeterMessage);
      close();
      return;
    case Opening::Result::NoSlot:
      MsgBox(kNoSlotMessage);
      close();
      return;
    case Opening::Result::Ready:
      break;
  }
  if (!link_ || !parent_) {  // the main window went under the last message
    close();
    return;
  }
  SortieSerial = o.SortieSerial;
  SortieBuffer = o.SortieBuffer;
  model_ = o.model;
  firmwareRevision_ = firmwareRevision(o.firmware);
  serialNumber_ = o.serialNumber;
  Model_->setText(Models::name(o.model));
  FWRev_->setText(firmwareText(o.firmware));
  SN_->setText(QString::number(o.serialNumber));
  TotalFlights_->setText(QString::number(SortieSerial));
  const Buttons b = captions(geometry_.slotCount, SortieSerial);
  for (int k = 1; k <= geometry_.slotCount; ++k) {
    BufSel(k)->setText(b.captions.at(k - 1));
    BufSel(k)->setEnabled(b.enabled.at(k - 1));
  }
  BuffOff = kNotChosen;
  // From here on a dialog of the main window, going with it.
  setParent(parent_, windowFlags());
  show();
}

bool FlightSelectWindow::linkBusy() const { return link_ && link_->busy(); }

void FlightSelectWindow::BufSel_Action(int k) { BuffOff = offsetOf(geometry_.slotCount, k); }

void FlightSelectWindow::CancelData_Action() {
  if (linkBusy()) return;
  close();
}

void FlightSelectWindow::StartData_Action() {
  if (linkBusy()) return;
  if (BuffOff == kNotChosen) {
    MsgBox(kChooseFirstMessage);
    return;
  }
  QPointer<FlightSelectWindow> self(this);
  Choice choice;
  choice.model = model_;
  choice.firmwareRevision = firmwareRevision_;
  choice.serialNumber = serialNumber_;
  choice.flightNumber = flightNumberOf(SortieSerial, BuffOff);
  choice.slot = slotOf(geometry_.slotCount, SortieBuffer, BuffOff);
  // The download wakes the altimeter itself; it may return into a world where the main
  // window, and with it this window, has gone.
  if (start_) start_(choice);
  if (ProgWind* progress = ProgWind::existing()) progress->close();
  if (self) close();
}

void FlightSelectWindow::closeEvent(QCloseEvent* event) {
  // The window has no close box: only Cancel, Start and its own opening close it.
  if (event->spontaneous()) return event->ignore();
  released();
  event->accept();
}

void FlightSelectWindow::keyPressEvent(QKeyEvent* event) {
  // No cancel button: Escape does not close the window.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

DataWindow16::DataWindow16(AltimeterLink& link, Start start, QWidget* parent)
    : FlightSelectWindow(sixteen(), link, std::move(start), parent) {
  claimInstance(this);
  create();
}

DataWindow16::~DataWindow16() { releaseInstance(this); }

DataWindow31::DataWindow31(AltimeterLink& link, Start start, QWidget* parent)
    : FlightSelectWindow(thirtyOne(), link, std::move(start), parent) {
  claimInstance(this);
  create();
}

DataWindow31::~DataWindow31() { releaseInstance(this); }
