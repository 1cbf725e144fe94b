/*
 * Drives a modal dialog that copies an altimeter's settings into controls, tracks what the user
 * alters and sends the alterations back. Opening, Refresh and Update Alt each run as a callback
 * inside exclusive(), which blocks input, starts a fresh action_ and carries out a postponed Close
 * at the end. Within it, readAltimeter() fills the controls through readSetting(), while the
 * update goes through the list that writes() makes from a sheet() snapshot. The window or the link
 * can disappear during an exchange or a message box, so QPointer checks follow such calls before
 * members are touched again.
 */
#include "altimeter/SetupWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "altimeter/logic/SettingsSheet.h"
#include "altimeter/logic/SetupHelp.h"
#include "app/HelpWindow.h"
#include "app/logic/Alerts.h"
#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/render/Fonts.h"
#include "link/logic/FlightSelection.h"
#include "link/logic/LinkBytes.h"
#include "link/serial/AltimeterLink.h"
#include "plot/PageSetup.h"

using namespace SetupSettings;

namespace {

constexpr int kWidth = 575;
constexpr int kHeight = 380;
// Update Alt gives the altimeter a second before it writes.
constexpr int kUpdateWaitTicks = 60;

// Row 1 starts at 37 and each further row lies 28 lower, so row 9 starts at 37 + 28 * 8 = 261.
int presetTop(int i) { return 37 + 28 * (i - 1); }

QString letterOf(const Setting& s) { return QString(QLatin1Char(s.letter)); }

// Input that would change a control's value; while the window talks to the altimeter it is held
// back. Return and Enter still reach the default button, Tab still moves on.
bool changesValue(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::InputMethod:
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // Qt sends ShortcutOverride ahead of the key press, so it has to pass the same key test as the
    // press and the release.
    case QEvent::ShortcutOverride: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      return key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    default:
      // Painting, focus and timer events pass, so the held controls still draw themselves.
      return false;
  }
}

}  // namespace

SetupWindow::SetupWindow(AltimeterLink& link, float softRev, std::unique_ptr<QPrinter>& pageSettings,
                         QWidget* parent, std::function<void()> openSound,
                         std::function<QString()> documentName)
    : QDialog(parent),
      link_(&link),
      softRev_(softRev),
      pageSettings_(pageSettings),
      openSound_(std::move(openSound)),
      documentName_(std::move(documentName)) {
  claimInstance(this);
  // An accepted close deletes the window later, from the event loop, not within close() itself.
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  // Must come last, as the reading fills the controls made above. It runs inside the constructor,
  // so the window may already have been shown, or closed again, when construction ends.
  Event_Open();
}

// closeEvent() releases the instance too; this covers a window destroyed along with its parent,
// which gets no close event.
SetupWindow::~SetupWindow() { releaseInstance(this); }

void SetupWindow::Layout() {
  setWindowTitle(QStringLiteral("Setup"));
  // Movable and modal, without a close box, and of one size.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  // The controls are placed by absolute coordinates without a layout, so the size has to stay
  // fixed.
  setFixedSize(kWidth, kHeight);
}

void SetupWindow::CreateControls() { _CreateControls0(); }

void SetupWindow::_CreateControls0() {
  const QFont small = smallSystemFont();
  auto label = [&](const char* name, const QString& text, const QRect& r, bool right) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(small);
    l->setGeometry(r);
    l->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
  };
  auto field = [&](const QString& name, const QRect& r) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setFont(small);
    e->setGeometry(r);
    // Routes the field's input through eventFilter(), which swallows it during an exchange. A new
    // input control needs this call as well, or it stays editable while the altimeter is read.
    e->installEventFilter(this);
    return e;
  };
  auto button = [&](const char* name, const QString& caption, int left, int top, const QFont& font) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    b->setGeometry(left, top, 80, 22);
    // In a dialog a push button is auto-default unless told otherwise and would take Return when
    // focused. With this off, Return goes to the one default button, Close.
    b->setAutoDefault(false);
    return b;
  };

  // The identification block.
  const char* captions[] = {"Model:", "Serial #:", "Firmware:", "Software:", "NumFlights:"};
  const int idTops[] = {14, 38, 63, 88, 113};
  QLabel* values[5];
  const char* valueNames[] = {"Model", "SN", "FWRev", "SWRev", "FS"};
  for (int k = 0; k < 5; ++k) {
    // Labels_ is read by position: Label1() takes element 0 and Label12() element 11, so the
    // captions must be appended in number order.
    Labels_ << label(QStringLiteral("Label%1").arg(k + 1).toLatin1().constData(),
                     QString::fromLatin1(captions[k]), QRect(438, idTops[k], 65, 20), true);
    values[k] = label(valueNames[k], QString(), QRect(508, idTops[k], 47, 20), false);
  }
  Model_ = values[0];
  SN_ = values[1];
  FWRev_ = values[2];
  SWRev_ = values[3];
  FS_ = values[4];

  // The general settings; their captions are Label6 to Label9 from the bottom up.
  Labels_ << label("Label6", QStringLiteral("Telemetry Starts:"), QRect(361, 246, 90, 20), true)
          << label("Label7", QStringLiteral("Siren Delay:"), QRect(359, 219, 90, 20), true)
          << label("Label8", QStringLiteral("Powerup Delay:"), QRect(359, 192, 90, 20), true)
          << label("Label9", QStringLiteral("Launch Detect:"), QRect(359, 166, 90, 20), true);
  LDTBox_ = field(QStringLiteral("LDTBox"), QRect(455, 164, 95, 22));
  PowerupDelayBox_ = field(QStringLiteral("PowerupDelayBox"), QRect(455, 191, 95, 22));
  SirenDelayBox_ = field(QStringLiteral("SirenDelayBox"), QRect(455, 218, 95, 22));
  TelemStat_ = new QComboBox(this);
  TelemStat_->setObjectName(QStringLiteral("TelemStat"));
  TelemStat_->setFont(small);
  TelemStat_->setGeometry(455, 245, 95, 20);
  TelemStat_->addItems({QStringLiteral("Never"), QStringLiteral("OnPad"), QStringLiteral("OnLaunch")});
  // Set before the handlers are connected, so this first entry raises no change flag.
  TelemStat_->setCurrentIndex(0);
  TelemStat_->installEventFilter(this);

  // The presets.
  Labels_ << label("Label10", QStringLiteral("Preset #"), QRect(29, 14, 48, 20), false)
          << label("Label11", QStringLiteral("Main Deploy"), QRect(93, 14, 69, 20), false)
          << label("Label12", QStringLiteral("Apogee Delay"), QRect(179, 14, 78, 20), false);
  // The buttons get ids 1 to 9, matching the preset numbers. Element 0 of Prof_, Main1_ and AD1_
  // stays null, so index these arrays with valid presets.
  ProfGroup_ = new QButtonGroup(this);
  for (int i = 1; i <= 9; ++i) {
    auto* b = new QRadioButton(QString::number(i), this);
    b->setObjectName(QStringLiteral("Prof%1").arg(i));
    b->setFont(small);
    b->setGeometry(48, presetTop(i), 30, 20);
    b->installEventFilter(this);
    ProfGroup_->addButton(b, i);
    Prof_[i] = b;
    Main1_[i] = field(QStringLiteral("Main1_%1").arg(i), QRect(98, presetTop(i), 57, 20));
    AD1_[i] = field(QStringLiteral("AD1_%1").arg(i), QRect(187, presetTop(i), 57, 20));
  }

  const QFont sys = systemFont();
  PrintButton_ = button("PrintButton", QStringLiteral("Print"), 289, 306, sys);
  RefreshButton_ = button("RefreshButton", QStringLiteral("Refresh"), 383, 306, sys);
  HelpButton_ = button("HelpButton", QStringLiteral("Help"), 475, 306, small);
  SoundButton_ = button("SoundButton", QStringLiteral("Sound"), 289, 338, sys);
  UpdateButton_ = button("UpdateButton", QStringLiteral("Update Alt"), 383, 338, small);
  CancelButton_ = button("CancelButton", QStringLiteral("Close"), 475, 338, small);
  CancelButton_->setDefault(true);
  // Sound stays hidden and disabled until Event_Open() has learnt the model and knows that it has
  // a beeper.
  SoundButton_->setEnabled(false);
  SoundButton_->setVisible(false);

  // Filler text, replaced by Event_Open() before it shows the window.
  StatusMsg_ = label("StatusMsg", QString(40, QLatin1Char('X')), QRect(20, 346, 257, 20), false);

  // The handlers.
  connect(CancelButton_, &QPushButton::clicked, this, &SetupWindow::CancelButton_Action);
  connect(UpdateButton_, &QPushButton::clicked, this, &SetupWindow::UpdateButton_Action);
  connect(HelpButton_, &QPushButton::clicked, this, &SetupWindow::HelpButton_Action);
  connect(RefreshButton_, &QPushButton::clicked, this, &SetupWindow::RefreshButton_Action);
  connect(PrintButton_, &QPushButton::clicked, this, &SetupWindow::PrintButton_Action);
  connect(SoundButton_, &QPushButton::clicked, this, &SetupWindow::SoundButton_Action);
  connect(TelemStat_, &QComboBox::currentIndexChanged, this, &SetupWindow::TelemStat_Change);
  // activated comes from the user's choice alone, whereas currentIndexChanged also follows a
  // change made by code. Filling the popup thus raises the change flag but leaves its unread mark
  // in place.
  connect(TelemStat_, &QComboBox::activated, this, [this] { edited(Telemetry); });
  const std::pair<QLineEdit*, void (SetupWindow::*)()> general[] = {
      {SirenDelayBox_, &SetupWindow::SirenDelayBox_TextChange},
      {PowerupDelayBox_, &SetupWindow::PowerupDelayBox_TextChange},
      {LDTBox_, &SetupWindow::LDTBox_TextChange}};
  // textChanged fires for setText() too, so the reading has to clear these flags after filling the
  // boxes. textEdited, connected below, fires for typing and not for setText().
  for (const auto& [box, handler] : general) connect(box, &QLineEdit::textChanged, this, handler);
  connect(LDTBox_, &QLineEdit::textEdited, this, [this] { edited(LaunchDetect); });
  connect(PowerupDelayBox_, &QLineEdit::textEdited, this, [this] { edited(PowerupDelay); });
  connect(SirenDelayBox_, &QLineEdit::textEdited, this, [this] { edited(SirenDelay); });
  for (int i = 1; i <= 9; ++i) {
    connect(Main1_[i], &QLineEdit::textChanged, this, [this, i] { Main1_TextChange(i); });
    connect(AD1_[i], &QLineEdit::textChanged, this, [this, i] { AD1_TextChange(i); });
    connect(Main1_[i], &QLineEdit::textEdited, this, [this, i] { edited(mainField(i)); });
    connect(AD1_[i], &QLineEdit::textEdited, this, [this, i] { edited(apogeeDelayField(i)); });
    // A change of choice toggles two buttons, the old one off and the new one on; just the new one
    // may set ProfileSelected.
    connect(Prof_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Prof_Action(i);
    });
  }
}

// ---- change tracking

void SetupWindow::TelemStat_Change() { changed_[Telemetry] = true; }
void SetupWindow::SirenDelayBox_TextChange() { changed_[SirenDelay] = true; }
void SetupWindow::PowerupDelayBox_TextChange() { changed_[PowerupDelay] = true; }
void SetupWindow::LDTBox_TextChange() { changed_[LaunchDetect] = true; }
// The number is checked before it is turned into a field, as the result indexes the flag array.
void SetupWindow::Main1_TextChange(int index) {
  if (isValidPreset(index)) changed_[mainField(index)] = true;
}
void SetupWindow::AD1_TextChange(int index) {
  if (isValidPreset(index)) changed_[apogeeDelayField(index)] = true;
}
void SetupWindow::Prof_Action(int index) { ProfileSelected = index; }

// Callers have to expect null or rule it out first: sheet() tests the pointer, and readSetting()
// deals with the popup and the preset choice before it gets here.
QLineEdit* SetupWindow::textField(int field) const {
  switch (field) {
    case LaunchDetect:
      return LDTBox_;
    case PowerupDelay:
      return PowerupDelayBox_;
    case SirenDelay:
      return SirenDelayBox_;
    default:
      if (isMain(field)) return Main1_[presetOf(field)];
      if (isApogeeDelay(field)) return AD1_[presetOf(field)];
      return nullptr;
  }
}

// Builds a new snapshot on each call, so one taken before a control changed is out of date.
// Altering the copy, as applyLimits() does, leaves the controls as they are. With no popup entry
// shown, telemetry is -1.
Sheet SetupWindow::sheet() const {
  Sheet s;
  s.model = DeviceID;
  s.telemetry = TelemStat_->currentIndex();
  s.profile = Profile;
  s.profileSelected = ProfileSelected;
  for (int f = 0; f < kFieldCount; ++f)
    if (QLineEdit* e = textField(f)) s.texts[f] = e->text();
  s.changed = changed_;
  s.unread = unread_;
  return s;
}

// ---- holding the window while it talks to the altimeter

bool SetupWindow::linkUnavailable() const { return !link_ || exchanging_ || link_->busy(); }

// Does not itself test for an exchange already under way: the button handlers do so through
// linkUnavailable() before they call it.
bool SetupWindow::exclusive(const std::function<void()>& work) {
  QPointer<SetupWindow> self(this);
  exchanging_ = true;
  // One action_ serves the whole exchange: exchangeFailed() reports to it, and later steps ask
  // stopped() before they use the link.
  action_.begin(link_);
  work();
  // The work may have let the window be deleted, so no member may be touched before this test.
  if (!self) return false;
  exchanging_ = false;
  if (closeRequested_) {
    // Both flags are reset before the Close is carried out. Were exchanging_ still set,
    // CancelButton_Action() would just note the request again and the window would stay open.
    closeRequested_ = false;
    CancelButton_Action();
  }
  // Tested once more, because the Close above may put up a question, during which the window can
  // go.
  return bool(self);
}

bool SetupWindow::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the event before the control sees it. The push buttons have no filter;
  // their handlers test the exchange themselves.
  if (exchanging_ && changesValue(event)) return true;
  return QDialog::eventFilter(watched, event);
}

void SetupWindow::showStatus(const QString& text) {
  StatusMsg_->setText(text);
  // A list of fields not read may run past the line's end: it is all in the tooltip.
  const bool cut = StatusMsg_->fontMetrics().horizontalAdvance(text) > StatusMsg_->width();
  StatusMsg_->setToolTip(cut ? text : QString());
  // repaint() draws at once instead of waiting for the event loop, so the text is visible before
  // the exchange that follows.
  repaint();
}

// ---- reading

bool SetupWindow::presenceTest(bool* gone) {
  // On success `gone` is left untouched, so callers set it to false beforehand.
  QPointer<SetupWindow> self(this);
  // One exchange for each model code compared, so a model 3 altimeter is asked three times.
  for (int code : Models::codes()) {
    if (!link_ || action_.stopped()) break;
    const qint32 answer = link_->CheckForAlt();
    if (!self || !link_) break;
    // The answer has to match the code of this turn, not just some known code. An altimeter with
    // the second code in the list fails the first comparison and passes the second.
    if (answer == code) return true;
    // 0 counts as a failed exchange. If that stops the action, the test at the top of the loop
    // ends the search; any other unmatched answer just moves on to the next code.
    if (answer == 0) exchangeFailed();
  }
  *gone = !self || !link_;
  return false;
}

void SetupWindow::selectPreset(qint32 preset) {
  if (isValidPreset(preset)) {
    Prof_[preset]->setChecked(true);  // Prof_Action makes it the preset selected on screen
  } else {
    // No button names it: none is shown chosen, and nothing counts as a new choice.
    ProfileSelected = preset;
  }
}

void SetupWindow::deselectPresets() {
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted for the
  // loop. The buttons going off do not reach Prof_Action(), so ProfileSelected keeps its value.
  ProfGroup_->setExclusive(false);
  for (int i = 1; i <= 9; ++i) Prof_[i]->setChecked(false);
  ProfGroup_->setExclusive(true);
}

// A failed read still returns true, with the field added to `failed`, so the caller carries on
// with the next one. False is kept for a lost window or link, after which the caller must stop at
// once.
bool SetupWindow::readSetting(int field, QList<int>* failed) {
  QPointer<SetupWindow> self(this);
  const Setting s = setting(field);
  bool ok = false;
  // Once the reading stopped the field is not asked for: it reads as a failed read does.
  const qint32 value = action_.stopped() ? 0 : link_->GetSetting(letterOf(s), s.index, s.width, -1, &ok);
  if (!self || !link_) return false;
  if (!ok) exchangeFailed();
  if (field == Telemetry) {
    // A value the popup has no entry for shows no entry.
    TelemStat_->setCurrentIndex(value < kTelemetryEntries ? value : -1);
  } else if (field == PresetChoice) {
    // Profile takes the altimeter's value and selectPreset() brings ProfileSelected into line, so
    // a fresh reading leaves no preset change pending.
    Profile = value;
    selectPreset(value);
  } else {
    textField(field)->setText(shownText(field, value));
  }
  // The control has been filled even after a failure, so this mark is what tells a value not read
  // from a real one. It lasts until the user edits the field or the next reading starts.
  if (!ok) {
    unread_[field] = true;
    failed->append(field);
  }
  return true;
}

// The order matters: the identification supplies DeviceID, which decides whether the preset choice
// and the preset rows are asked for. After a stop the remaining steps still run without using the
// link, so that each item missed gets listed.
bool SetupWindow::readAltimeter(bool refresh) {
  QPointer<SetupWindow> self(this);
  unread_.fill(false);
  QList<int> failed;
  QStringList others;
  for (int field : generalReadOrder()) {
    if (!readSetting(field, &failed)) return false;
    repaint();
  }

  const QByteArray id = action_.stopped() ? QByteArray() : link_->GetDevID();
  if (!self || !link_) return false;
  // A good answer is exactly two bytes, the model code and then the firmware. Any other length is
  // reported as a failure and lists Model as not read, though the bytes that did arrive are still
  // used.
  if (id.size() != 2) exchangeFailed();
  DeviceID = LinkBytes::byteAt(id, 1);  // no byte at all reads as 0, a code of no model
  FWRev_->setText(id.size() >= 2 ? FlightSelection::firmwareText(LinkBytes::byteAt(id, 2)) : QString());
  if (id.size() != 2) others << QStringLiteral("Model");
  // At the opening Event_Open() fills in the name once the whole reading is done; on Refresh it
  // changes here.
  if (refresh) Model_->setText(Models::name(DeviceID));

  const bool presetRows = readsPresetChoice(DeviceID);
  for (int i = 1; i <= 9; ++i)
    for (QWidget* w :
         {static_cast<QWidget*>(Prof_[i]), static_cast<QWidget*>(Main1_[i]), static_cast<QWidget*>(AD1_[i])})
      w->setEnabled(presetRows);
  if (!presetRows) {
    // At the opening the rows are still empty, so just a Refresh has old values to remove, such as
    // those of an altimeter connected before.
    if (refresh) {
      for (int i = 1; i <= 9; ++i) {
        Main1_[i]->clear();
        AD1_[i]->clear();
      }
      deselectPresets();
    }
  } else {
    // selectPreset() checks no button for a number outside 1 to 9, so without this the earlier
    // choice would stay on screen.
    if (refresh) deselectPresets();
    if (!readSetting(PresetChoice, &failed)) return false;
  }
  repaint();

  bool snRead = false;
  // When the action has stopped, snRead stays false: the number shows as 0 and is listed as not
  // read.
  SerialNumber = action_.stopped() ? 0 : link_->GetSN(&snRead);
  if (!self || !link_) return false;
  if (!snRead) exchangeFailed();
  SN_->setText(QString::number(SerialNumber));
  if (!snRead) others << QStringLiteral("Serial #");
  repaint();

  // Failure is a negative number here, so a count of 0 flights is a valid answer.
  SortieSerial = action_.stopped() ? -1 : link_->GetSortieSer();
  if (!self || !link_) return false;
  if (SortieSerial < 0) exchangeFailed();
  FS_->setText(QString::number(SortieSerial));
  if (SortieSerial < 0) others << QStringLiteral("NumFlights");
  SWRev_->setText(Format(softRev_, QStringLiteral("0.00")));
  repaint();

  // Filling the general controls raised their flags.
  for (int field : generalReadOrder()) changed_[field] = false;

  if (hasPresets(DeviceID)) {
    showStatus(kGettingPresets);
    for (int i = 1; i <= 9; ++i) {
      // If the port is lost at preset 4, the loop still runs to 9, and the rows left are listed as
      // not read without being asked for.
      if (!readSetting(mainField(i), &failed) || !readSetting(apogeeDelayField(i), &failed)) return false;
      // Setting the texts raised both flags through textChanged, so they are lowered again as soon
      // as the row is filled.
      changed_[mainField(i)] = changed_[apogeeDelayField(i)] = false;
    }
  }
  showStatus(failed.isEmpty() && others.isEmpty() ? kReady : notReadStatus(failed, others));
  return true;
}

void SetupWindow::Event_Open() {
  QPointer<SetupWindow> self(this);
  bool found = false;
  bool gone = false;
  const bool alive = exclusive([&] {
    // One conversation for the whole opening, ended should this window go.
    AltimeterLink::Session session(link_, this);
    // Without a session `gone` is set as well, so the window closes below without claiming that no
    // altimeter was found.
    if (!session) {
      gone = true;
      return;
    }
    found = presenceTest(&gone);
    if (!found) return;
    ProfileSelected = 0;
    StatusMsg_->setText(kGettingInformation);
    show();  // the read runs with the window on screen
    if (!readAltimeter(false)) {
      gone = true;
      return;
    }
    Model_->setText(Models::name(DeviceID));
    SoundButton_->setEnabled(Models::hasBeeper(DeviceID));
    SoundButton_->setVisible(Models::hasBeeper(DeviceID));
    repaint();
  });
  if (!alive) return;
  if (!found) {
    if (!gone) Alerts::sink().notice(FlightSelection::kNotFoundTitle, FlightSelection::kNoAltimeterMessage);
    // The notice waits for the user, and the window may go meanwhile.
    if (self) close();
  }
}

void SetupWindow::RefreshButton_Action() {
  if (linkUnavailable()) return;
  QPointer<SetupWindow> self(this);
  if (pendingChanges(sheet()) && !Alerts::sink().caution(kLoseChangesTitle, kLoseChangesQuestion)) return;
  // The question may have been open for a while, so the window and the link are checked again.
  if (!self || linkUnavailable()) return;
  showStatus(kLookingForAltimeter);
  exclusive([&] {
    AltimeterLink::Session session(link_, this);
    if (!session) return;
    bool gone = false;
    const bool found = presenceTest(&gone);
    // Leaves before any status is shown, as the window itself may be what has gone.
    if (gone) return;
    if (!found) {
      showStatus(kNotFoundStatus);
      return;
    }
    showStatus(kFoundGettingInformation);
    if (readAltimeter(true)) repaint();
  });
}

// ---- writing

void SetupWindow::UpdateButton_Action() {
  if (linkUnavailable()) return;
  QPointer<SetupWindow> self(this);
  // The limits work on this copy; the corrected texts then go into the controls, so the user sees
  // what will be written.
  Sheet s = sheet();
  const LimitCheck check = applyLimits(s);
  // Each corrected field is changed through its control, whose handler marks it to be written.
  for (int field : check.replaced) textField(field)->setText(s.texts[field]);
  // Takes a new snapshot, because correcting the boxes may have raised further flags.
  if (!pendingChanges(sheet())) {
    showStatus(kNothingChanged);
    return;
  }
  // Asked after the corrections are in the boxes, so a refusal writes nothing but leaves the
  // corrected values showing.
  if (check.warning && !Alerts::sink().caution(kApogeeWarningTitle, kApogeeWarning)) return;
  if (!self || linkUnavailable()) return;
  showStatus(kUpdating);
  exclusive([&] {
    AltimeterLink::Session session(link_, this);
    if (!session || !link_->tickWait(kUpdateWaitTicks) || !self) return;
    int notWritten = 0;
    // The list is worked out once before the first write, so lowering flags inside the loop does
    // not disturb it.
    for (const Write& w : writes(sheet())) {
      bool ok = false;
      // Once the writing stopped nothing more is tried: the settings left are not written.
      if (!action_.stopped()) link_->GetSetting(letterOf(w.setting), w.setting.index, w.setting.width, w.value, &ok);
      if (!self || !link_) return;
      if (!ok) exchangeFailed();
      // A setting that did not reach the altimeter stays marked, to be written next time.
      if (!ok) {
        ++notWritten;
      } else if (w.field == PresetChoice) {
        // The preset choice has no flag. With preset 2 in use and 5 chosen, writing 5 makes
        // Profile 5, equal to ProfileSelected, and the change is no longer pending.
        Profile = w.value;
      } else {
        changed_[w.field] = false;
      }
    }
    // Settings left unwritten take precedence over the note that values were corrected.
    showStatus(notWritten > 0    ? notWrittenStatus(notWritten)
               : check.corrected ? kUpdatedCorrected
                                 : kUpdated);
  });
}

// ---- closing

void SetupWindow::CancelButton_Action() {
  // The window does not go while its exchange waits; it goes once that has ended.
  if (exchanging_) {
    // exclusive() picks this up when its work returns and calls this method again.
    closeRequested_ = true;
    return;
  }
  SafeToExit = !pendingChanges(sheet());
  if (SafeToExit) {
    close();
    return;
  }
  QPointer<SetupWindow> self(this);
  // The window is tested after the answer, since it can be destroyed while the question is up.
  if (Alerts::sink().caution(QString(), kCloseQuestion) && self) close();
}

void SetupWindow::closeEvent(QCloseEvent* event) {
  if (event->spontaneous()) {
    // The window manager's close goes the Close button's way, once this event is done with.
    event->ignore();
    // The timer is bound to this window, so the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, &SetupWindow::CancelButton_Action);
    return;
  }
  if (exchanging_) {
    event->ignore();
    closeRequested_ = true;
    return;
  }
  // Released now and not just in the destructor, because the deletion comes later and the closed
  // window should not count as the open one until then.
  releaseInstance(this);
  event->accept();
}

// QDialog would treat Escape as reject(), passing over the question about unsaved changes. Other
// keys go on to it, which is how Return reaches the default button.
void SetupWindow::keyPressEvent(QKeyEvent* event) {
  // No button is the cancel button: Escape does not close the window.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// ---- the sheet, help and sound

void SetupWindow::PrintButton_Action() {
  if (exchanging_) return;
  QPointer<SetupWindow> self(this);
  QImage picture(width(), height(), QImage::Format_ARGB32);
  // The printer object belongs to the caller and is made on first use, so the page setup is kept
  // after this window has closed.
  if (!pageSettings_) pageSettings_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrinter& printer = *pageSettings_;
  printer.setPageOrientation(QPageLayout::Landscape);
  if (!PrintDialogs::current().pageSetup(printer) || !self) return;
  // Set again because the page setup dialog may have changed the orientation.
  printer.setPageOrientation(QPageLayout::Landscape);
  picture.fill(Qt::white);
  // Taken between the two dialogs, so it shows the controls as they are once the page setup is
  // accepted.
  render(&picture);
  if (!PrintDialogs::current().print(printer) || !self) return;
  // Made before begin() starts the print job, and kept in scope until the painting has ended.
  const PrintJobName job(printer, documentName_ ? documentName_() : QString());
  QPainter g;
  if (!g.begin(&printer)) return;
  // Measured after the print dialog, which may have changed the paper.
  const PageMetrics page = pageMetricsOf(printer);
  const SheetRect r = SettingsSheet::placement(page.W, page.H, width(), height());
  const QRect target(r.x, r.y, r.w, r.h);
  // The lowest kLeftOutRows rows of the picture are cut off, and the rest is scaled to fill the
  // target.
  g.drawImage(target, picture, QRect(0, 0, width(), height() - SettingsSheet::kLeftOutRows));
  // The frame is about one point wide: at 600 dots per inch 600 / 72 gives 8 dots. The lower bound
  // of 1 covers resolutions under 72, where the division gives 0.
  g.setPen(QPen(Qt::black, std::max(1, page.resolution / 72)));
  g.setBrush(Qt::NoBrush);
  g.drawRect(target);
  g.end();
}

void SetupWindow::HelpButton_Action() {
  // Like every button, it starts nothing while the window talks to the altimeter.
  if (exchanging_) return;
  HelpWindow::showHelp(SetupHelp::kTitle, SetupHelp::text());
}

void SetupWindow::SoundButton_Action() {
  // The way to open the beeper window is optional, and calling an empty std::function would throw.
  if (linkUnavailable() || !openSound_) return;
  openSound_();
}
