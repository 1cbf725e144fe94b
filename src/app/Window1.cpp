/*
 * Builds the main window, lays out its controls, binds its menus, and carries it from start-up to
 * close. The constructor creates everything in a fixed order and ends in Event_Open, which
 * restores the preferences and tries the saved serial port. Each control's design rectangle is
 * kept, and applyResizeRule works out the real positions from these whenever the content area
 * changes size. Closing runs through closeEvent, which may refuse because of unsaved changes or
 * put the close off while an exchange with the altimeter runs. In that case the flags closePutOff_
 * and quitting_ carry the request over to exchangeFinished, which tries again.
 */
#include "app/Window1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include "app/Canvas.h"
#include "app/CommentField.h"
#include "app/HelpWindow.h"
#include "app/MenuBar1.h"
#include "app/WillDelete.h"
#include "app/logic/Alerts.h"
#include "app/logic/FileTypes.h"
#include "app/logic/PlotHelp.h"
#include "app/render/Fonts.h"
#include "link/logic/SerialPortList.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "link/serial/SystemSerialPorts.h"

namespace {

// The content area's size, without the menu bar, for which every rectangle given to place() was
// drawn. applyResizeRule shifts controls by the difference between the current size and this one,
// so changing either figure moves every control locked to the right or the bottom.
constexpr int kDesignWidth = 512;
constexpr int kDesignHeight = 466;

// The corner of the content area from which a control keeps its distance when the window is
// resized. A lock only moves a control; the plot and the comment field get their stretched size
// separately in applyResizeRule.
enum Lock { LeftTop, LeftBottom, RightBottom, RightTop };

// Callers may pass an empty rectangle when place() follows, since place() sets the geometry. Only
// the labels inside the model box rely on the one given here.
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& r, bool rightAligned,
                  const QFont& font) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  l->setFont(font);
  l->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return l;
}

// The font is taken by value, so the caller's small or system font stays plain for the controls
// made after it.
QFont boldUnderlined(QFont f) {
  f.setBold(true);
  f.setUnderline(true);
  return f;
}

QFont bold(QFont f) {
  f.setBold(true);
  return f;
}

}  // namespace

// Members are initialised in the order of their declaration, so link_ has to be declared before
// TheRXData, which is taken from it. The slot is claimed before anything else because Event_Open,
// still inside this constructor, can show message boxes that run an event loop; a call to
// instance() from there must find this window, not build a second one.
Window1::Window1() : link_(new AltimeterLink(this)), TheRXData(link_->rxData()) {
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  // The five arrays are allocated, zeroed, by FlightRecord; the rest starts at zero.
  Layout();
  // The order matters: Layout has made the content area that parents the controls and has set the
  // menu bar that AddMenuHandlers searches. Event_Open comes last because it resizes the controls
  // and may already talk to the user.
  CreateControls();
  AddMenuHandlers();
  Event_Open();
}

// closeEvent has normally released the slot already. This second release does nothing if a newer
// window has claimed the slot meanwhile, since only the current holder can clear it.
Window1::~Window1() { releaseInstance(this); }

void Window1::Layout() {
  // Set before the size, because setContentSize adds the menu bar's height to the window.
  setMenuBar(MenuBar1::instance());
  setWindowTitle(Document.title());
  Document.onTitle([this](const QString& title) { setWindowTitle(title); });
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("content"));
  // The stretch arithmetic in applyResizeRule depends on this minimum: at 512 by 466 the plot is
  // 472 by 256 and the comment field 190 wide, and neither can become smaller.
  content_->setMinimumSize(kDesignWidth, kDesignHeight);
  content_->setMaximumSize(32000, 32000);
  setCentralWidget(content_);
  // Resizes of the content area arrive in eventFilter, which then moves the controls.
  content_->installEventFilter(this);
  setContentSize(kDesignWidth, kDesignHeight);
}

// The second half sets the tab order across controls made in the first, so the two calls cannot be
// swapped.
void Window1::CreateControls() {
  _CreateControls0();
  _CreateControls1();
}

// Registers a control for resizing as well as placing it. The plain pointer is used again at each
// resize, so a placed control must live as long as the window. The rectangle is in content
// coordinates, so only direct children of content_ belong here; the labels in the model box move
// with their parent instead.
void Window1::place(QWidget* w, const QRect& design, int lock, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(design);
  placements_.push_back({w, design, lock});
}

void Window1::_CreateControls0() {
  QWidget* c = content_;
  const QFont small = smallSystemFont();
  const QFont sys = systemFont();

  // The model box holds its four labels, which show its white through them.
  Rectangle1_ = new QFrame(c);
  Rectangle1_->setFrameShape(QFrame::Box);
  Rectangle1_->setLineWidth(1);
  Rectangle1_->setAutoFillBackground(true);
  QPalette pal = Rectangle1_->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  Rectangle1_->setPalette(pal);
  place(Rectangle1_, QRect(305, 430, 187, 22), RightBottom, "Rectangle1");
  // The label rectangles below are written in content coordinates and made relative to the box by
  // subtracting its corner: the serial number at (455, 431) lands at (150, 1) inside it. If the
  // box's design position changes, this point has to change with it.
  const QPoint box(305, 430);
  SerialNumberText_ =
      makeLabel(Rectangle1_, QString(), QRect(QPoint(455, 431) - box, QSize(37, 20)), false, small);
  SerialNumberText_->setObjectName(QStringLiteral("SerialNumberText"));
  Label11_ = makeLabel(Rectangle1_, QStringLiteral("Serial #:"), QRect(QPoint(405, 431) - box, QSize(43, 20)),
                       true, small);
  Label11_->setObjectName(QStringLiteral("Label11"));
  Label10_ = makeLabel(Rectangle1_, QStringLiteral("Model:"), QRect(QPoint(309, 431) - box, QSize(38, 20)),
                       true, small);
  Label10_->setObjectName(QStringLiteral("Label10"));
  ModelText_ = makeLabel(Rectangle1_, QString(), QRect(QPoint(352, 431) - box, QSize(38, 20)), false, small);
  ModelText_->setObjectName(QStringLiteral("ModelText"));

  SmoothAltCheck_ = new QCheckBox(QStringLiteral("Smoothed Alt"), c);
  SmoothAltCheck_->setFont(small);
  place(SmoothAltCheck_, QRect(175, 339, 100, 20), LeftBottom, "SmoothAltCheck");

  Serial1_ = new SerialConnection(this);
  Serial1_->setObjectName(QStringLiteral("Serial1"));

  Label1_ = makeLabel(c, QStringLiteral("Ground Elev:"), QRect(), true, small);
  place(Label1_, QRect(15, 339, 77, 20), LeftBottom, "Label1");
  Label2_ = makeLabel(c, QStringLiteral("NumSamps:"), QRect(), true, small);
  place(Label2_, QRect(15, 362, 77, 20), LeftBottom, "Label2");
  GroundText_ = makeLabel(c, QString(), QRect(), false, small);
  place(GroundText_, QRect(97, 339, 70, 20), LeftBottom, "GroundText");
  NumSampText_ = makeLabel(c, QString(), QRect(), false, small);
  place(NumSampText_, QRect(97, 362, 70, 20), LeftBottom, "NumSampText");

  Canvas1_ = new ::Canvas(c);
  place(Canvas1_, QRect(20, 30, 472, 256), LeftTop, "Canvas1");

  auto* comment = new CommentField(c);
  CommentArea_ = comment;
  CommentArea_->setFont(sys);
  // Tab moves on to the next control instead of entering a tab character, so the keyboard can
  // leave the comment.
  CommentArea_->setTabChangesFocus(true);
  CommentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  CommentArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The lock handles only the vertical movement; applyResizeRule sets the width and the left edge
  // afterwards.
  place(CommentArea_, QRect(302, 315, 190, 100), LeftBottom, "CommentArea");
  // Only a real change of the text: setting the text it already has changes nothing.
  connect(comment, &CommentField::TextChange, this, &Window1::CommentArea_TextChange);

  CommentLabel_ = makeLabel(c, QStringLiteral("Comments"), QRect(), false, small);
  place(CommentLabel_, QRect(302, 295, 100, 20), LeftBottom, "CommentLabel");
  ApogeeText_ = makeLabel(c, QString(), QRect(), false, small);
  place(ApogeeText_, QRect(97, 316, 70, 20), LeftBottom, "ApogeeText");
  Label4_ = makeLabel(c, QStringLiteral("Apogee Alt:"), QRect(), true, small);
  place(Label4_, QRect(15, 316, 77, 20), LeftBottom, "Label4");
  Label5_ = makeLabel(c, QStringLiteral("Main Deploy:"), QRect(), true, small);
  place(Label5_, QRect(15, 385, 77, 20), LeftBottom, "Label5");
  MainDepText_ = makeLabel(c, QString(), QRect(), false, small);
  place(MainDepText_, QRect(97, 385, 70, 20), LeftBottom, "MainDepText");
  ApgDelText_ = makeLabel(c, QString(), QRect(), false, small);
  place(ApgDelText_, QRect(97, 408, 70, 20), LeftBottom, "ApgDelText");
  Label6_ = makeLabel(c, QStringLiteral("Apogee Delay:"), QRect(), true, small);
  place(Label6_, QRect(15, 408, 77, 20), LeftBottom, "Label6");
}

void Window1::_CreateControls1() {
  QWidget* c = content_;
  const QFont small = smallSystemFont();
  const QFont sys = systemFont();

  Label7_ = makeLabel(c, QStringLiteral("Displayed"), QRect(), false, boldUnderlined(small));
  place(Label7_, QRect(175, 295, 60, 20), LeftBottom, "Label7");

  RawAltCheck_ = new QCheckBox(QStringLiteral("Raw Altitude"), c);
  RawAltCheck_->setFont(small);
  RawAltCheck_->setChecked(true);
  place(RawAltCheck_, QRect(175, 316, 100, 20), LeftBottom, "RawAltCheck");

  // Has no caption of its own: the radio buttons to its right name the series it stands beside.
  AuxCheck_ = new QCheckBox(c);
  AuxCheck_->setFont(small);
  place(AuxCheck_, QRect(175, 362, 15, 20), LeftBottom, "AuxCheck");

  // The window's only radio buttons: one group, so selecting one clears the other two.
  VelocityButton_ = new QRadioButton(QStringLiteral("Velocity"), c);
  VelocityButton_->setFont(small);
  VelocityButton_->setChecked(true);
  // Velocity is the preselected choice, yet all three buttons start disabled, in step with
  // AuxCheck_, which starts unchecked.
  VelocityButton_->setEnabled(false);
  place(VelocityButton_, QRect(196, 362, 86, 20), LeftBottom, "VelocityButton");
  TemperatureButton_ = new QRadioButton(QStringLiteral("Temperature"), c);
  TemperatureButton_->setFont(small);
  TemperatureButton_->setEnabled(false);
  place(TemperatureButton_, QRect(196, 385, 98, 20), LeftBottom, "TemperatureButton");
  VoltageButton_ = new QRadioButton(QStringLiteral("Voltage"), c);
  VoltageButton_->setFont(small);
  VoltageButton_->setEnabled(false);
  place(VoltageButton_, QRect(196, 408, 73, 20), LeftBottom, "VoltageButton");

  Label8_ = makeLabel(c, QStringLiteral("Statistics:"), QRect(), true, boldUnderlined(small));
  place(Label8_, QRect(15, 295, 75, 20), LeftBottom, "Label8");
  Label9_ = makeLabel(c, QStringLiteral("FlightNum:"), QRect(), true, small);
  place(Label9_, QRect(15, 431, 77, 20), LeftBottom, "Label9");
  FlightNumText_ = makeLabel(c, QString(), QRect(), false, small);
  place(FlightNumText_, QRect(97, 431, 70, 20), LeftBottom, "FlightNumText");

  MaxID_ = makeLabel(c, QString(), QRect(), false, sys);
  place(MaxID_, QRect(204, 430, 25, 20), LeftBottom, "MaxID");
  MaxIM_ = makeLabel(c, QString(), QRect(), false, sys);
  place(MaxIM_, QRect(261, 430, 25, 20), LeftBottom, "MaxIM");
  MaxIDLabel_ = makeLabel(c, QStringLiteral("PID:"), QRect(), true, sys);
  place(MaxIDLabel_, QRect(175, 430, 25, 20), LeftBottom, "MaxIDLabel");
  MaxIMLabel_ = makeLabel(c, QStringLiteral("PIM:"), QRect(), true, sys);
  place(MaxIMLabel_, QRect(232, 430, 25, 20), LeftBottom, "MaxIMLabel");
  // Hidden explicitly, because children made before the window is first shown would otherwise
  // appear along with it. They are still placed and follow every resize, so they are in position
  // if shown later.
  for (QLabel* l : {MaxID_, MaxIM_, MaxIDLabel_, MaxIMLabel_}) l->hide();

  AltitudeLabel_ = makeLabel(c, QStringLiteral("Altitude (Feet)"), QRect(), false, bold(sys));
  place(AltitudeLabel_, QRect(20, 7, 92, 20), LeftTop, "AltitudeLabel");
  VelocityLabel_ = makeLabel(c, QStringLiteral("Velocity (Feet/Second)"), QRect(), true, bold(sys));
  place(VelocityLabel_, QRect(352, 7, 140, 20), RightTop, "VelocityLabel");
  AltitudeLabel_->hide();
  VelocityLabel_->hide();

  PushButton1_ = new QPushButton(QStringLiteral("Help"), c);
  PushButton1_->setFont(sys);
  PushButton1_->setAutoDefault(false);
  PushButton1_->setDefault(false);
  place(PushButton1_, QRect(432, 291, 60, 20), RightBottom, "PushButton1");
  connect(PushButton1_, &QPushButton::clicked, this, &Window1::PushButton1_Action);

  // Keyboard focus: the comment, the series controls, then Help; labels take none.
  setTabOrder(CommentArea_, RawAltCheck_);
  // Each call puts its second control directly after its first, so the chain has to be built from
  // front to back.
  setTabOrder(RawAltCheck_, SmoothAltCheck_);
  setTabOrder(SmoothAltCheck_, AuxCheck_);
  setTabOrder(AuxCheck_, VelocityButton_);
  setTabOrder(VelocityButton_, TemperatureButton_);
  setTabOrder(TemperatureButton_, VoltageButton_);
  setTabOrder(VoltageButton_, PushButton1_);
}

void Window1::setContentSize(int width, int height) {
  // The frame around the content (the menu bar) is whatever the window adds beyond it.
  const int extraH = menuBar() ? menuBar()->sizeHint().height() : 0;
  // The content area is resized as well as the window, since a window not yet shown has not run
  // its layout. Qt also holds back the resize event of a hidden widget until it is shown, so the
  // rule is applied directly instead of waiting for eventFilter. Qt keeps the content size within
  // the limits set in Layout.
  resize(width, height + extraH);
  content_->resize(width, height);
  applyResizeRule();
}

// Leaves out the menu bar, as setContentSize expects. A size saved by WritePrefs and restored at
// the next start therefore does not grow by the bar's height each time.
QSize Window1::contentSize() const { return content_->size(); }

// Positions are computed from the design rectangles, never from the current ones, so repeated
// calls do not add up. With a content area of 612 by 566, 100 more each way, the model box moves
// from (305, 430) to (405, 530) and the plot becomes 572 by 356.
void Window1::applyResizeRule() {
  if (!Canvas1_) return;  // the layout sizes the window before the controls exist
  const int W = content_->width();
  const int H = content_->height();
  for (const Placement& p : placements_) {
    QRect r = p.design;
    if (p.lock == RightBottom || p.lock == RightTop) r.moveLeft(p.design.left() + W - kDesignWidth);
    if (p.lock == RightBottom || p.lock == LeftBottom) r.moveTop(p.design.top() + H - kDesignHeight);
    p.w->setGeometry(r);
  }
  // These lines must follow the loop, which has just put the plot and the comment field back to
  // their design sizes.
  Canvas1_->resize(W - 40, H - 210);
  CommentArea_->resize(W - 322, CommentArea_->height());
  // The width was set to W - 322, so the left edge comes out at 302 for any window width: the
  // field grows to the right and keeps a margin of 20. At W = 612 it is 290 wide, and 612 - 290 -
  // 20 = 302.
  CommentArea_->move(W - CommentArea_->width() - 20, CommentArea_->y());
  CommentLabel_->move(W - CommentArea_->width() - 20, CommentLabel_->y());
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
  // The content area already has its new size when this event arrives. The event is then passed
  // on, so the widget still handles its own resize.
  if (watched == content_ && event->type() == QEvent::Resize) Event_Resized();
  return QMainWindow::eventFilter(watched, event);
}

void Window1::Event_Resized() { applyResizeRule(); }
void Window1::Event_Resizing() { applyResizeRule(); }

// Code that sets a different comment lands here just as typing does, and marks the document as
// changed too.
void Window1::CommentArea_TextChange() { Document.changed(); }

void Window1::PushButton1_Action() {
  HelpWindow::showHelp(QStringLiteral("Plot Window Help"), plotHelpText());
}

// ---- menus

QAction* Window1::menuElement(const QString& name) const {
  // Gives null when the window's menu bar is of another class or has no element of that name.
  // Event_EnableMenuItems uses the results without a test, so every name it asks for has to exist
  // in MenuBar1.
  auto* bar = qobject_cast<MenuBar1*>(menuBar());
  return bar ? bar->element(name) : nullptr;
}
QAction* Window1::FileOpen() const { return menuElement(QStringLiteral("FileOpen")); }
QAction* Window1::FileSave() const { return menuElement(QStringLiteral("FileSave")); }
QAction* Window1::FileSaveAs() const { return menuElement(QStringLiteral("FileSaveAs")); }
QAction* Window1::FilePageSetup() const { return menuElement(QStringLiteral("FilePageSetup")); }
QAction* Window1::FilePrint() const { return menuElement(QStringLiteral("FilePrint")); }
QAction* Window1::FileQuit() const { return menuElement(QStringLiteral("FileQuit")); }
QAction* Window1::EditPreferences() const { return menuElement(QStringLiteral("EditPreferences")); }
QAction* Window1::AltimeterCommPort() const { return menuElement(QStringLiteral("AltimeterCommPort")); }
QAction* Window1::AltimeterSetup() const { return menuElement(QStringLiteral("AltimeterSetup")); }
QAction* Window1::AltimeterTest() const { return menuElement(QStringLiteral("AltimeterTest")); }
QAction* Window1::DataAcquire() const { return menuElement(QStringLiteral("DataAcquire")); }
QAction* Window1::DataInspect() const { return menuElement(QStringLiteral("DataInspect")); }

void Window1::AddMenuHandlers() {
  // The states are worked out afresh each time one of these menus is about to open. The call at
  // the end sets them once before that, because an item's shortcut works without its menu ever
  // being opened.
  auto* bar = qobject_cast<MenuBar1*>(menuBar());
  for (const char* m : {"FileMenu", "EditMenu", "AltimeterMenu", "DataMenu"})
    connect(bar->menu(QString::fromLatin1(m)), &QMenu::aboutToShow, this, &Window1::Event_EnableMenuItems);
  // Each subsystem binds the handlers it owns.
  bindPlotHandlers();
  bindLinkHandlers();
  bindFileHandlers();
  bindAltimeterHandlers();
  Event_EnableMenuItems();
}

void Window1::bindMenu(const char* item, bool (Window1::*handler)()) {
  // A name without an element is passed over silently. The handler's bool result is dropped, and
  // the connection ends with this window.
  if (QAction* a = menuElement(QString::fromLatin1(item)))
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
}

void Window1::Event_EnableMenuItems() {
  AltimeterCommPort()->setEnabled(true);
  FileOpen()->setEnabled(true);
  // These three need a chosen port, the four below need flight data. Choosing a port and opening a
  // file stay available, being the ways to get either.
  for (QAction* a : {DataAcquire(), AltimeterSetup(), AltimeterTest()}) a->setEnabled(PortChosen());
  for (QAction* a : {DataInspect(), FilePageSetup(), FilePrint(), FileSaveAs()}) a->setEnabled(GotData);
  // Save also needs a whole flight: after a download that failed part-way it must not write a
  // half-replaced flight over the file that was opened last.
  FileSave()->setEnabled(FileChanged() && !TheInFile().isEmpty() && GotData);
}

// ---- open and close

void Window1::Event_Open() {
  // Dropped flight files are accepted; nothing acts on a drop.
  setAcceptDrops(true);
  SoftRev = 1.16f;
  Document.reset();
  GotData = false;
  link_->forgetPort();
  NumSamps = 0;
  // The display choices, the page setup and the size the program starts from.
  Prefs = PrefsFile::Values();
  setContentSize(Prefs.width, Prefs.height);

  // The defaults above have to be in place first: for every outcome but Read they are what the
  // window goes on with.
  const PrefsFile::Reading prefs = ReadPrefs();
  switch (prefs.outcome) {
    case PrefsFile::Outcome::Unavailable:
      break;
    case PrefsFile::Outcome::Missing:
      MsgBox(QStringLiteral(
          "This appears to be your first time running this program.  If you will be accessing an "
          "altimeter, make sure your Linkbridge USB cable is plugged in, the USB driver is "
          "installed, and select it in the next window."));
      showPortChooser();
      break;
    case PrefsFile::Outcome::Corrupt:
      MsgBox(QStringLiteral("Preferences file is corrupt, preferences not loaded"));
      showPortChooser();
      break;
    case PrefsFile::Outcome::Read:
      applyResizeRule();
      // Shown before the port is tried, so that any message about the port appears over a visible
      // window. The show() at the end then has nothing left to do.
      show();
      startSerialPort(prefs.portName);
      break;
  }
  show();
}

PrefsFile::Reading Window1::ReadPrefs() {
  const PrefsFile::Reading r = PrefsFile::read(Prefs);
  // Values and size are taken over only from a file that was read properly. The saved port name
  // goes back in the result, since Event_Open uses it only after showing the window.
  if (r.outcome != PrefsFile::Outcome::Read) return r;
  Prefs = r.values;
  setContentSize(Prefs.width, Prefs.height);
  return r;
}

// Finds the port saved by name in the current list and opens it by index. An empty list or a
// missing name leads to the port chooser, directly or after a question; a port that is present but
// fails to open gives only a message.
void Window1::startSerialPort(const QString& savedPortName) {
  const SerialPortList& ports = SerialPorts::system();
  if (ports.count() < 1) {
    MsgBox(QStringLiteral("No ports are available -- Is your Linkbridge USB cable unplugged?"));
    showPortChooser();
    return;
  }
  // When several ports bear the name, the last one is taken.
  const int index = ports.lastIndexOf(savedPortName);
  if (index < 0) {
    link_->forgetPort();
    // WritePrefs stores this marker when no port was open. It matches no real port, so it is told
    // apart here: the user is asked whether to choose one, instead of being told that a port is
    // missing.
    if (savedPortName.compare(PrefsFile::kNoPortSelected, Qt::CaseInsensitive) == 0) {
      if (Alerts::sink().question(
              QStringLiteral("Port Not Saved"),
              QStringLiteral("No port was chosen last time you used the program.  Select OK "
                             "if you want to choose a port, or cancel if you will just be "
                             "working with saved files.")))
        showPortChooser();
    } else {
      MsgBox(Alerts::fromFile(savedPortName) +
             QStringLiteral(" Port not present -- Is your Linkbridge USB cable unplugged?"));
      showPortChooser();
    }
    return;
  }
  if (link_->openPort(index)) return;
  link_->forgetPort();
  MsgBox(PortOwner::kCantOpenMessage);
  // Brings the focus back to the main window after the message box.
  activateWindow();
  setFocus();
}

// The answer is turned round: confirmDiscard says true to go ahead, while true here keeps the
// window open. Whether the program is quitting makes no difference.
bool Window1::Event_CancelClose(bool) { return !confirmDiscard(); }

void Window1::Event_Close() {
  // Written before the port is closed, because WritePrefs asks the open connection for the name to
  // save.
  WritePrefs();
  if (PortChosen()) link_->closePort();
  closeRawDataWindow();
  // The window is closing already; asking it to close once more would change nothing.
}

void Window1::dragEnterEvent(QDragEnterEvent* event) {
  const QString ext = FileTypes::AltDataFile().extension;
  for (const QUrl& url : event->mimeData()->urls()) {
    // One local file with the flight extension, in upper or lower case, is enough to accept the
    // whole drag.
    if (url.isLocalFile() && url.toLocalFile().endsWith(ext, Qt::CaseInsensitive)) {
      event->acceptProposedAction();
      return;
    }
  }
}

void Window1::dropEvent(QDropEvent* event) { event->acceptProposedAction(); }

void Window1::closeEvent(QCloseEvent* event) {
  // Closing the connection under a waiting exchange would pull it from under that exchange:
  // the close is carried out once the exchange has unwound (exchangeFinished).
  auto putOff = [this, event] {
    closePutOff_ = true;
    event->ignore();
  };
  // Tested before the confirmation, so the user is not asked about a close that cannot happen yet.
  // The later attempt goes through this function from the start, confirmation included.
  if (exchangeInProgress()) return putOff();
  if (Event_CancelClose(quitting_)) {
    // Cancelling the close cancels the quit as well; otherwise a later ordinary close that was put
    // off would end the program.
    quitting_ = false;
    return event->ignore();
  }
  // Timers keep running while the confirmation waits, and one may have begun an exchange.
  if (exchangeInProgress()) return putOff();
  Event_Close();
  // Released only after Event_Close, which still runs as the current window. From here on
  // instance() builds a new window, even though Qt deletes this one a little later.
  releaseInstance(this);
  event->accept();
}

bool Window1::closeToQuit() {
  // Set before close(), because closeEvent may put the close off and the wish to quit must outlive
  // this call. False then makes App::quitRequested stop, and exchangeFinished quits the program
  // later. After a refusal that was not put off, the wish is dropped.
  quitting_ = true;
  const bool closed = close();
  if (!closed && !closePutOff_) quitting_ = false;
  return closed;
}

// ---- the shell's services

void Window1::WritePrefs() {
  // The name remembered when the port was opened: after an unplug, index SerPort of the
  // current list may name another device or none.
  const QString opened = PortChosen() ? Serial1_->openedName() : QString();
  // An empty name is replaced by the marker that startSerialPort recognises at the next start.
  const QString port = opened.isEmpty() ? PrefsFile::kNoPortSelected : opened;
  Prefs.width = contentSize().width();
  Prefs.height = contentSize().height();
  PrefsFile::write(PrefsFile::serialise(Prefs, port));  // failure passes silently
}

bool Window1::confirmDiscard() {
  // Only one confirmation asks at a time: a caller that comes while one waits (a file opened
  // from the desktop, say) does not go on, and leaves the waiting answer alone.
  if (FileChanged() && WillDelete::existing()) return false;
  // With nothing unsaved this answer stands and the caller may go on without a question. With
  // unsaved changes the dialog's answer replaces it below.
  Document.answerDiscard(true);
  if (FileChanged()) {
    QPointer<Window1> self(this);
    const bool ok = WillDelete::instance(this)->exec() == QDialog::Accepted;
    if (!self) return false;
    Document.answerDiscard(ok);
  }
  return DeleteOK();
}

void Window1::exchangeFinished() {
  if (!closePutOff_) return;
  // Cleared before the new attempt, so that closeEvent can set it again if another exchange has
  // begun by then.
  closePutOff_ = false;
  // Carried out from the event loop, once the exchange's own code has returned.
  QTimer::singleShot(0, this, [this] {
    // Copied before close(), which can clear the flag on the way. If the close is put off again,
    // the flag stays set and the next finished exchange repeats the attempt.
    const bool quit = quitting_;
    if (close() && quit) QCoreApplication::quit();
  });
}
