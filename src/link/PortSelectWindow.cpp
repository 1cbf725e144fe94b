/*
 * Puts a choice of serial port on screen and carries it out. The window decides little itself:
 * chooser_ supplies the captions, the enabled flags and the selected index, and ScanForPorts
 * copies them onto the radio buttons. A click goes back to chooser_ through chooseButton; OK has
 * chooser_ act on port_ and then follows the result it returns. The controls must exist before
 * Event_Open runs, since the first scan writes to them.
 */
#include "link/PortSelectWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "app/logic/Alerts.h"
#include "app/render/Fonts.h"
#include "link/logic/PortOwner.h"
#include "link/logic/SerialPortList.h"
#include "link/serial/SystemSerialPorts.h"

// A dialog of the main window: it does not keep the program running once that window has
// closed, and goes with it.
PortSelectWindow::PortSelectWindow(PortOwner& port, std::function<void()> writePrefs, QWidget* parent)
    : QDialog(parent), port_(port), writePrefs_(std::move(writePrefs)) {
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  Event_Open();
}

// Deletion along with the parent does not run closeEvent, so the release is made here too; after
// an ordinary close it is the second one for the same window.
PortSelectWindow::~PortSelectWindow() { releaseInstance(this); }

void PortSelectWindow::Layout() {
  setWindowTitle(QStringLiteral("Select a Port"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  setModal(true);
  setMinimumSize(64, 64);
  resize(424, 262);
}

void PortSelectWindow::CreateControls() { _CreateControls0(); }

void PortSelectWindow::_CreateControls0() {
  const QFont small = smallSystemFont();
  group_ = new QButtonGroup(this);
  for (int k = 0; k < PortChooser::kButtons; ++k) {
    auto* b = new QRadioButton(QStringLiteral("Not Present"), this);
    b->setObjectName(QStringLiteral("RadioButton%1").arg(k + 1));
    b->setFont(small);
    b->setGeometry(20, 20 + 32 * k, 200, 20);
    b->setEnabled(false);
    group_->addButton(b);
    // Unlike toggled, clicked is not emitted by setChecked, so a rescan does not feed back into
    // chooseButton.
    connect(b, &QRadioButton::clicked, this, [this, k] { chooseButton(k + 1); });
    buttons_[k] = b;
  }
  auto makeButton = [&](const char* name, const QString& caption, int left, int top) {
    auto* p = new QPushButton(caption, this);
    p->setObjectName(QString::fromLatin1(name));
    p->setFont(small);
    p->setGeometry(left, top, 80, 22);
    // Push buttons in a dialog are auto-default unless told otherwise; with that off, Enter goes
    // to OK even when Cancel or Rescan has the focus.
    p->setAutoDefault(false);
    return p;
  };
  RescanButton_ = makeButton("RescanButton", QStringLiteral("Rescan"), 324, 190);
  PortCancel_ = makeButton("PortCancel", QStringLiteral("Cancel"), 225, 222);
  PortOK_ = makeButton("PortOK", QStringLiteral("OK"), 324, 222);
  PortOK_->setDefault(true);
  connect(RescanButton_, &QPushButton::clicked, this, &PortSelectWindow::RescanButton_Action);
  connect(PortCancel_, &QPushButton::clicked, this, &PortSelectWindow::PortCancel_Action);
  connect(PortOK_, &QPushButton::clicked, this, &PortSelectWindow::PortOK_Action);

  // Buttons 1 and 2, then 6 up to 3, then OK, Cancel and Rescan.
  QWidget* order[] = {buttons_[0], buttons_[1], buttons_[5], buttons_[4],  buttons_[3],
                      buttons_[2], PortOK_,     PortCancel_, RescanButton_};
  // Each call puts the second widget right after the first, so the pairs are linked front to back
  // to form one chain.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void PortSelectWindow::Event_Open() {
  chooser_.open(port_, SerialPorts::system());
  ScanForPorts();
}

void PortSelectWindow::ScanForPorts() {
  const PortChooser::Buttons b = chooser_.scan(SerialPorts::system());
  // One group, but a button of an exclusive group cannot be cleared on its own.
  group_->setExclusive(false);
  for (int k = 0; k < PortChooser::kButtons; ++k) {
    buttons_[k]->setText(b.captions.at(k));
    // `selected` counts from 0, while chooseButton counts from 1; a value that matches no k leaves
    // every button cleared.
    buttons_[k]->setChecked(k == b.selected);
    buttons_[k]->setEnabled(b.enabled.at(k));
  }
  group_->setExclusive(true);
}

void PortSelectWindow::chooseButton(int k) { chooser_.choose(k, SerialPorts::system()); }

void PortSelectWindow::PortOK_Action() {
  const PortChooser::OkResult r = chooser_.ok(port_, SerialPorts::system());
  if (r.writePrefs && writePrefs_) writePrefs_();
  if (!r.message.isEmpty()) MsgBox(r.message);
  // Closing comes last because WA_DeleteOnClose then disposes of the window; when closeWindow is
  // false the dialog stays up for another choice.
  if (r.closeWindow) close();
}

void PortSelectWindow::PortCancel_Action() { close(); }

void PortSelectWindow::RescanButton_Action() { ScanForPorts(); }

void PortSelectWindow::closeEvent(QCloseEvent* event) {
  // Cancel and the close box change nothing; the next reference builds a new window.
  releaseInstance(this);
  event->accept();
}

void PortSelectWindow::keyPressEvent(QKeyEvent* event) {
  // The window has no cancel button: Escape does not close it.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}
