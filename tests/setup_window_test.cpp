// Altimeter > Setup against the simulated altimeter: what the opening asks and shows on each
// model, Refresh, Update Alt's corrections and writes as the altimeter hears and keeps them,
// Close, the printed settings sheet, the help, and how the window behaves when exchanges fail or
// while one runs.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "altimeter/SetupWindow.h"
#include "altimeter/SoundWindow.h"
#include "altimeter/logic/SettingsSheet.h"
#include "app/HelpWindow.h"
#include "app/Window1.h"
#include "app/logic/PrefsFile.h"
#include "link/serial/AltimeterLink.h"
#include "plot/PageSetup.h"
#include "sim/SimBench.h"
#include "support/Messages.h"
#include "support/ScriptedPrintDialogs.h"
#include "support/TestEnvironment.h"

namespace {

using Sim = SimAltimeter;
using Fault = SimAltimeter::Fault;

const QString kWarningBox = QStringLiteral(
    "Apogee Delay Warning | At least one Preset has the Apogee Delay set to a value other than 0.  If you do "
    "this without understanding the consequences, it can damage your rocket.  Do you want to proceed?");
const QString kLoseChangesBox = QStringLiteral(
    "Lose Changes | You have made changes to the setup information without updating the altimeter.  "
    "Refreshing the screen will erase your changes without updating the altimeter.  Continue anyway?");
const QString kCloseBox =
    QStringLiteral(" | You haven't updated your changes to the altimeter.  Continue anyway?");
const QString kGettingInformation = QStringLiteral("Getting information from altimeter...");
const QString kGettingPresets = QStringLiteral("Getting Presets from altimeter...");
const QString kReady = QStringLiteral("Ready to accept changes.");

const QString kSetupHelp = QStringLiteral(
    "Refresh:  Reloads current settings from altimeter and displays on screen\n"
    "Update Alt:  Sends information on screen to altimeter after changes\n"
    "Print:  Prints values from Setup screen for easy reference\n\n"
    "Right side of screen contains altimeter info at top, and changeable items applicable to all altimeters "
    "below.  Items on left hand side only apply to TR300 altimeter.\n\n"
    "Launch Detect is the altitude above ground that the altimeter begins recording data, and in the case of "
    "the TR300, arms the ejection charge control circuitry.\n"
    "Adding Powerup Delay will increase the time between turning on the altimeter and when the altimeter "
    "begins to look for takeoff.  This is helpful when the altimeter must be turned on prior to insertion "
    "into the rocket, as the rocket should be closed up and stable before the altimeter begins looking for a "
    "launch condition.\n"
    "Siren Delay is the time (post-flight) between reporting of altitude and velocity and the beginning of "
    "the 10 second rocket locater siren.  Set the delay to 0 if you don't want the siren.  Higher values "
    "will prolong battery life while the rocket is awaiting recovery.\n"
    "Telemetry can be enabled to send real-time altitude information during flight to the Data connector.  "
    "You can choose to have this start while awaiting launch (OnPad) or only after launch (OnLaunch).\n\n"
    "TR300/TRQX Specific Information:\n"
    "You can change the number of the setup preset that will be used on subsequent flights by selecting the "
    "radio button for the preset that you want to use.\n"
    "New Main Deploy values can be entered to change the altitude above ground that the main chute will be "
    "deployed at on descent.  You can change as many as you want at one time, not just the one for the "
    "currently selected preset.\n"
    "Apogee Delay values can be entered for each preset.  This will delay the apogee (drogue) charge firing "
    "by the number of seconds that you specify.  This feature is intended for certain very specific "
    "circumstances and should be left at zero if you are unsure.  Do NOT add an Apogee Delay unless you are "
    "sure of what you are doing, or significant rocket damage could occur.\n\n"
    "When you have finished making any changes in the displayed information, click on the 'Update' button "
    "to copy them to the altimeter.\n"
    "You can click on the 'Refresh' button to update the information on the screen from the settings that "
    "are currently stored in the altimeter.\n\n"
    "The 'Sound' button (TRQX only) opens a window that will allow you to adjust the default beep frequency "
    "of the connected altimeter.  Making slight changes to hit the resonant frequency of your particular "
    "beeper may result in a noticeable increase in volume.\n");

// What the altimeter hears of one setting exchange: the wake-up, the letter, the index byte of a
// preset, and the value written back.
QByteArray heard(char letter, int value, int width, int index = -1) {
  QByteArray b("\r");
  b += letter;
  if (index >= 0) b += char(index);
  return b + Sim::be(value, width);
}

// The whole reading as the altimeter hears it, for an altimeter reporting `model`.
QByteArray readingHeard(const Sim& a, int model) {
  QByteArray b = heard('k', a.settings.at('k'), 2) + heard('p', a.settings.at('p'), 2) +
                 heard('l', a.settings.at('l'), 2) + heard('t', a.settings.at('t'), 1) + "\ri";
  if (model != 1) b += heard('#', a.settings.at('#'), 1);
  b += "\rs\rf";
  if (model == 2 || model == 3)
    for (int i = 1; i <= 9; ++i)
      b += heard('m', a.mainDeploy.at(i), 2, i) + heard('h', a.apogeeDelay.at(i), 1, i);
  return b;
}

// A multi-setting update on a model 2 altimeter: Launch Detect 200, Siren Delay 20 and Main1(4)
// to Main1(9) 1004 to 1009, written in this order, each as a wake-up, its letter, the index byte
// of a preset and the two value bytes: 38 bytes in all.
struct Written {
  char letter;
  int index;
  int value;
};
QList<Written> multiSettingUpdate() {
  QList<Written> w{{'l', -1, 200}, {'k', -1, 20}};
  for (int i = 4; i <= 9; ++i) w << Written{'m', i, 1000 + i};
  return w;
}

// Each status text as it is painted on screen, in order.
class StatusLog : public QObject {
 public:
  StatusLog() { qApp->installEventFilter(this); }
  ~StatusLog() override { qApp->removeEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("StatusMsg"))
      if (auto* l = qobject_cast<QLabel*>(watched); l && (texts.isEmpty() || texts.last() != l->text()))
        texts << l->text();
    return false;
  }
};

// From the fourth identification on (after a model 3's presence test) the altimeter does what
// `change` makes of it.
void afterPresenceTest(Sim& sim, std::function<void(Sim&)> change) {
  auto count = std::make_shared<int>(0);
  sim.onCommand(Sim::kAwake, 'i', [count, change](Sim& a) {
    if (++*count == 4) change(a);
  });
}

}  // namespace

using Setup = std::function<void(Sim&)>;
Q_DECLARE_METATYPE(Setup)

class SetupWindowTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  QTemporaryDir dir_;
  std::unique_ptr<SimBench> bench;
  std::unique_ptr<StatusLog> status;
  // What the main window hands the setup window: its page setup object, and the opening of the
  // beeper window (counted here).
  std::unique_ptr<QPrinter> pageSettings;
  int soundOpened = 0;

  void useModel(int model) {
    bench.reset();
    bench = std::make_unique<SimBench>(model);
    // Apogee delays within their limits, so that an update corrects nothing of its own; the
    // delay of preset 2 is 1, so every update asks first.
    for (int i = 1; i <= 9; ++i) sim().apogeeDelay[i] = (i - 1) % 3;
    pageSettings.reset();
    soundOpened = 0;
  }
  Sim& sim() { return bench->sim; }
  SetupWindow* open() {
    status->texts.clear();
    // As the main window opens it, over the link of a stand-in main window.
    if (SetupWindow* s = SetupWindow::instance(bench->link(), 1.16f, pageSettings, bench->host(),
                                               [this] { ++soundOpened; }))
      s->show();
    return SetupWindow::existing();
  }
  // Opened, with what the opening heard and showed put aside.
  SetupWindow* opened() {
    SetupWindow* s = open();
    sim().clearReceived();
    bench->alerts.texts.clear();
    status->texts.clear();
    return s;
  }
  static QLineEdit* fieldOf(SetupWindow* s, char letter, int preset = 0) {
    switch (letter) {
      case 'l':
        return s->LDTBox();
      case 'p':
        return s->PowerupDelayBox();
      case 'k':
        return s->SirenDelayBox();
      case 'm':
        return s->Main1(preset);
      default:
        return s->AD1(preset);
    }
  }
  static int held(const Sim& a, char letter, int preset) {
    if (letter == 'm') return a.mainDeploy.at(preset);
    if (letter == 'h') return a.apogeeDelay.at(preset);
    return a.settings.at(letter);
  }
  void noApogeeDelays() {
    for (int i = 1; i <= 9; ++i) sim().apogeeDelay[i] = 0;
  }
  static bool anyFlag(SetupWindow* s) {
    bool any = s->LDTChanged || s->PUDChanged || s->SDChanged || s->TChanged;
    for (int i = 1; i <= 9; ++i) any = any || s->MainChanged[i] || s->ApDelChanged[i];
    return any;
  }
  static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

 private slots:
  void init() {
    status = std::make_unique<StatusLog>();
    useModel(3);
  }
  void cleanup() {
    if (HelpWindow* h = HelpWindow::existing()) h->close();
    bench.reset();
    status.reset();
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  // ---- the opening

  void openingReadsAndShows_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("presence");  // identification exchanges of the presence test
    QTest::addColumn<int>("reported");  // the model code the identification gives
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firmware");
    QTest::newRow("Wisp") << 1 << Setup() << 1 << 1 << "Wisp"
                          << "2.1";
    QTest::newRow("TR300") << 2 << Setup() << 2 << 2 << "TR300"
                           << "2.5";
    QTest::newRow("TRQX") << 3 << Setup() << 3 << 3 << "TRQX"
                          << "3.3";
    QTest::newRow("unknown code") << 3
                                  << Setup([](Sim& s) { afterPresenceTest(s, [](Sim& a) { a.model = 7; }); })
                                  << 3 << 7 << "?????"
                                  << "3.3";
    QTest::newRow("firmware 2.10") << 2 << Setup([](Sim& s) { s.firmware = 0x2A; }) << 2 << 2 << "TR300"
                                   << "2.10";
  }
  void openingReadsAndShows() {
    QFETCH(int, model);
    QFETCH(Setup, setup);
    QFETCH(int, presence);
    QFETCH(int, reported);
    QFETCH(QString, name);
    QFETCH(QString, firmware);
    useModel(model);
    if (setup) setup(sim());
    SetupWindow* s = open();
    QVERIFY(s);
    QVERIFY(s->isVisible() && s->isModal());
    QCOMPARE(s->windowTitle(), QString("Setup"));
    QCOMPARE(s->size(), QSize(575, 380));
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(sim().received(), QByteArray("\ri").repeated(presence) + readingHeard(sim(), reported));
    const bool presets = reported == 2 || reported == 3;
    const QStringList statuses = presets ? QStringList{kGettingInformation, kGettingPresets, kReady}
                                         : QStringList{kGettingInformation, kReady};
    QCOMPARE(status->texts, statuses);
    QCOMPARE(s->DeviceID, reported);
    QCOMPARE(s->Model()->text(), name);
    QCOMPARE(s->FWRev()->text(), firmware);
    QCOMPARE(s->SN()->text(), QString::number(sim().serialNumber));
    QCOMPARE(s->FS()->text(), QString("42"));
    QCOMPARE(s->SWRev()->text(), QString("1.16"));
    QCOMPARE(s->SirenDelayBox()->text(), QString("20"));
    QCOMPARE(s->PowerupDelayBox()->text(), QString("5"));
    QCOMPARE(s->LDTBox()->text(), QString("300"));
    QCOMPARE(s->TelemStat()->currentText(), QString("OnPad"));
    for (int i = 1; i <= 9; ++i) {
      QCOMPARE(s->Prof(i)->isEnabled(), reported != 1);
      QCOMPARE(s->Main1(i)->isEnabled(), reported != 1);
      QCOMPARE(s->Prof(i)->isChecked(), reported != 1 && i == 1);
      // A stored 0 shows no digit, as preset 1's apogee delay does.
      QCOMPARE(s->Main1(i)->text(), presets ? QString::number(200 + 100 * i) : QString());
      const int delay = sim().apogeeDelay.at(i);
      QCOMPARE(s->AD1(i)->text(), presets && delay > 0 ? QString::number(delay) : QString());
    }
    QVERIFY(!s->Prof(0) && !s->Main1(10) && !s->AD1(-1));
    QCOMPARE(s->SoundButton()->isVisible(), reported == 3);
    QCOMPARE(s->SoundButton()->isEnabled(), reported == 3);
    QVERIFY(!anyFlag(s));
    QCOMPARE(s->ProfileSelected, s->Profile);
  }

  // The captions and buttons where the design puts them; Close is the default button.
  void layoutAsDesigned() {
    SetupWindow* s = opened();
    const std::pair<QLabel*, QString> captions[] = {
        {s->Label1(), "Model:"},       {s->Label2(), "Serial #:"},      {s->Label3(), "Firmware:"},
        {s->Label4(), "Software:"},    {s->Label5(), "NumFlights:"},    {s->Label6(), "Telemetry Starts:"},
        {s->Label7(), "Siren Delay:"}, {s->Label8(), "Powerup Delay:"}, {s->Label9(), "Launch Detect:"},
        {s->Label10(), "Preset #"},    {s->Label11(), "Main Deploy"},   {s->Label12(), "Apogee Delay"}};
    for (const auto& [label, text] : captions) QCOMPARE(label->text(), text);
    QCOMPARE(s->Label9()->geometry(), QRect(359, 166, 90, 20));
    QCOMPARE(s->Label6()->geometry(), QRect(361, 246, 90, 20));
    QCOMPARE(s->LDTBox()->geometry(), QRect(455, 164, 95, 22));
    QCOMPARE(s->TelemStat()->geometry(), QRect(455, 245, 95, 20));
    QCOMPARE(s->Prof(9)->geometry(), QRect(48, 261, 30, 20));
    QCOMPARE(s->AD1(9)->geometry(), QRect(187, 261, 57, 20));
    QCOMPARE(s->StatusMsg()->geometry(), QRect(20, 346, 257, 20));
    const std::pair<QPushButton*, QString> buttons[] = {
        {s->PrintButton(), "Print"}, {s->RefreshButton(), "Refresh"},   {s->HelpButton(), "Help"},
        {s->SoundButton(), "Sound"}, {s->UpdateButton(), "Update Alt"}, {s->CancelButton(), "Close"}};
    for (const auto& [button, caption] : buttons) {
      QCOMPARE(button->text(), caption);
      QCOMPARE(button->size(), QSize(80, 22));
      QVERIFY(button->geometry().top() >= 300);  // in the band the sheet leaves out
    }
    QVERIFY(s->CancelButton()->isDefault());
    QCOMPARE(s->UpdateButton()->pos(), QPoint(383, 338));
  }

  void openingFindsNoAltimeter_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("silent") << 3 << true
                            << QStringList{"DiagCode: 02, 0", "DiagCode: 02, 0", "DiagCode: 02, 0",
                                           kNotFoundBox}
                            << QByteArray(3 * 102, '\r');
    QTest::newRow("model code 5") << 5 << false << QStringList{kNotFoundBox} << QByteArray("\ri\ri\ri");
  }
  void openingFindsNoAltimeter() {
    QFETCH(int, model);
    QFETCH(bool, silent);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, sent);
    useModel(model);
    sim().setSilent(silent);
    QVERIFY(!open());
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(sim().received(), sent);
    QVERIFY(status->texts.isEmpty());  // never on screen
    gone();
    for (QWidget* top : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<SetupWindow*>(top));
  }

  // An identification that brings no byte: no model, no firmware, and no presets read.
  void identificationWithNoBytes() {
    afterPresenceTest(sim(), [](Sim& a) { a.setFault('i', Fault::Silent, 1, 1); });
    SetupWindow* s = open();
    QCOMPARE(bench->alerts.texts, QStringList{"Error in GDVID data length: 0"});
    QCOMPARE(s->DeviceID, 0);
    QCOMPARE(s->Model()->text(), QString("?????"));
    QCOMPARE(s->FWRev()->text(), QString());
    QCOMPARE(sim().received(), QByteArray("\ri").repeated(3) + readingHeard(sim(), 0));
    QCOMPARE(status->texts.last(), QString("Not read: Model"));
    QVERIFY(!s->SoundButton()->isVisible());
  }

  // A selected preset outside 1 to 9, a failed read's 0 included, checks no button, is no
  // pending change and is never sent.
  void presetChoiceOutsideTheButtons_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("status");
    QTest::newRow("12") << Setup([](Sim& s) { s.settings['#'] = 12; }) << kReady;
    QTest::newRow("0") << Setup([](Sim& s) { s.settings['#'] = 0; }) << kReady;
    QTest::newRow("read failed") << Setup([](Sim& s) { s.ignoreSetting('#'); }) << "Not read: Preset #";
  }
  void presetChoiceOutsideTheButtons() {
    QFETCH(Setup, setup);
    QFETCH(QString, status);
    noApogeeDelays();
    setup(sim());
    SetupWindow* s = open();
    QCOMPARE(this->status->texts.last(), status);
    for (int i = 1; i <= 9; ++i) QVERIFY(!s->Prof(i)->isChecked());
    sim().clearReceived();
    s->SirenDelayBox()->setText("30");
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('k', 30, 2));
    bench->alerts.texts.clear();
    s->CancelButton()->click();
    QVERIFY(bench->alerts.texts.isEmpty());
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  // ---- a read in which exchanges fail

  void failedReadsAreNeitherCorrectedNorWritten() {
    noApogeeDelays();
    sim().ignoreSetting('l');
    sim().ignoreSetting('m', 3);
    SetupWindow* s = open();
    QCOMPARE(bench->alerts.texts, QStringList(2, "Error in GS data length: 0"));
    QCOMPARE(status->texts.last(), QString("Not read: Launch Detect, Main 3"));
    QVERIFY(s->StatusMsg()->toolTip().isEmpty());
    QCOMPARE(s->LDTBox()->text(), QString("0"));
    QCOMPARE(s->Main1(3)->text(), QString());
    QVERIFY(!anyFlag(s));

    // An update of something else leaves them as they are, in the window and in the altimeter.
    sim().clearReceived();
    status->texts.clear();
    s->SirenDelayBox()->setText("30");
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('k', 30, 2));
    QCOMPARE(s->LDTBox()->text(), QString("0"));
    QCOMPARE(s->Main1(3)->text(), QString());
    QCOMPARE(status->texts.last(), QString("Updating Complete."));
    QCOMPARE(sim().settings['l'], 300);
    QCOMPARE(sim().mainDeploy[3], 500);

    // Once the user types into one, it is checked and written like any other.
    sim().clearReceived();
    QTest::keyClicks(s->Main1(3), "50");
    s->UpdateButton()->click();
    QCOMPARE(s->Main1(3)->text(), QString("100"));
    QCOMPARE(sim().received(), heard('m', 100, 2, 3));
    QCOMPARE(status->texts.last(), QString("Updating Complete.  Out-of-limits values corrected."));
  }

  // Unplugged right after the presence test: nothing is read, and an update has nothing of its
  // own to correct or write.
  void unpluggedAfterThePresenceTest() {
    auto asked = std::make_shared<int>(0);
    sim().onCommand(Sim::kAwake, 'i', [asked](Sim& a) { a.setSilent(++*asked == 3); });
    SetupWindow* s = open();
    QVERIFY(s);
    const QString all =
        "Not read: Siren Delay, Powerup Delay, Launch Detect, Telemetry, Preset #, Model, "
        "Serial #, NumFlights";
    QCOMPARE(s->StatusMsg()->text(), all);
    QCOMPARE(s->StatusMsg()->toolTip(), all);
    QCOMPARE(s->Model()->text(), QString("?????"));
    QCOMPARE(s->LDTBox()->text(), QString("0"));
    sim().setSilent(false);
    sim().clearReceived();
    s->UpdateButton()->click();
    QVERIFY(sim().received().isEmpty());
    QCOMPARE(s->StatusMsg()->text(), QString("Nothing changed, no need to update!"));
    QCOMPARE(s->LDTBox()->text(), QString("0"));
  }

  // ---- Refresh

  void refreshWithoutChangesAsksNothing() {
    SetupWindow* s = opened();
    sim().settings['k'] = 45;
    sim().mainDeploy[9] = 2500;
    s->RefreshButton()->click();
    QVERIFY(bench->alerts.texts.isEmpty());
    QCOMPARE(sim().received(), QByteArray("\ri\ri\ri") + readingHeard(sim(), 3));
    QCOMPARE(status->texts, (QStringList{"Looking for altimeter...",
                                         "Altimeter found, getting information from altimeter...",
                                         kGettingPresets, kReady}));
    QCOMPARE(s->SirenDelayBox()->text(), QString("45"));
    QCOMPARE(s->Main1(9)->text(), QString("2500"));
    QVERIFY(s->Prof(1)->isChecked());
    QVERIFY(!anyFlag(s));
  }

  void refreshWithChangesAsks_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
  }
  void refreshWithChangesAsks() {
    QFETCH(bool, answer);
    SetupWindow* s = opened();
    s->Main1(4)->setText("1234");
    bench->alerts.answers = {answer};
    s->RefreshButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kLoseChangesBox});
    if (!answer) {
      QVERIFY(sim().received().isEmpty());
      QVERIFY(status->texts.isEmpty());
      QCOMPARE(s->StatusMsg()->text(), kReady);
      QCOMPARE(s->Main1(4)->text(), QString("1234"));
      QVERIFY(s->MainChanged[4]);
    } else {
      QCOMPARE(sim().received(), QByteArray("\ri\ri\ri") + readingHeard(sim(), 3));
      QCOMPARE(s->Main1(4)->text(), QString("600"));
      QVERIFY(!anyFlag(s));
    }
  }

  // Without an altimeter Refresh says so and keeps everything, pending changes included.
  void refreshFindsNoAltimeter() {
    SetupWindow* s = opened();
    s->LDTBox()->setText("250");
    sim().setSilent(true);
    s->RefreshButton()->click();
    QCOMPARE(bench->alerts.texts,
             (QStringList{kLoseChangesBox, "DiagCode: 02, 0", "DiagCode: 02, 0", "DiagCode: 02, 0"}));
    QCOMPARE(status->texts,
             (QStringList{"Looking for altimeter...", "Altimeter not found, check connections and power."}));
    QCOMPARE(s->LDTBox()->text(), QString("250"));
    QVERIFY(s->LDTChanged);
    bench->alerts.texts.clear();
    bench->alerts.answers = {false};
    s->CancelButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kCloseBox});
    QVERIFY(SetupWindow::existing());
  }

  // Refresh finds another model: its name right after the identification; the Sound button
  // keeps what the opening made of it; a Wisp's preset rows are emptied and disabled.
  void refreshFindsAnotherModel_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");
    QTest::newRow("TR300") << 2 << "TR300";
    QTest::newRow("Wisp") << 1 << "Wisp";
  }
  void refreshFindsAnotherModel() {
    QFETCH(int, model);
    QFETCH(QString, name);
    SetupWindow* s = opened();
    sim().model = model;
    if (model == 1) sim().removeCommand(Sim::kAwake, '#');
    s->RefreshButton()->click();
    QCOMPARE(sim().received(), QByteArray("\ri").repeated(model) + readingHeard(sim(), model));
    QCOMPARE(s->Model()->text(), name);
    QVERIFY(s->SoundButton()->isVisible() && s->SoundButton()->isEnabled());
    for (int i = 1; i <= 9; ++i) {
      QCOMPARE(s->Prof(i)->isEnabled(), model != 1);
      QCOMPARE(s->Prof(i)->isChecked(), model != 1 && i == 1);
      QCOMPARE(s->Main1(i)->text().isEmpty(), model == 1);
    }
    // On a Wisp the emptied preset rows wait for nothing.
    s->CancelButton()->click();
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // ---- Update Alt

  // Each correction as the altimeter receives it: the field's text after the press, the value
  // written (after the wake-up, the letter and the preset's index byte) and the status.
  void updateCorrects_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("corrected");
    const Setup none;
    QTest::newRow("TR300 launch detect 100") << 2 << none << 'l' << 0 << "100"
                                             << "160" << 160 << true;
    QTest::newRow("TRQX launch detect 160") << 3 << none << 'l' << 0 << "160"
                                            << "160" << 160 << false;
    QTest::newRow("Wisp launch detect 100") << 1 << none << 'l' << 0 << "100"
                                            << "100" << 100 << false;
    QTest::newRow("Wisp launch detect 30") << 1 << none << 'l' << 0 << "30"
                                           << "40" << 40 << true;
    QTest::newRow("Wisp launch detect 500") << 1 << none << 'l' << 0 << "500"
                                            << "300" << 300 << true;
    QTest::newRow("Wisp launch detect 150.7") << 1 << none << 'l' << 0 << "150.7"
                                              << "150.7" << 150 << false;
    QTest::newRow("code 7 launch detect -5")
        << 3 << Setup([](Sim& s) { afterPresenceTest(s, [](Sim& a) { a.model = 7; }); }) << 'l' << 0 << "-5"
        << "0" << 0 << true;
    QTest::newRow("TRQX powerup delay 75") << 3 << none << 'p' << 0 << "75"
                                           << "60" << 60 << true;
    QTest::newRow("TR300 siren delay abc") << 2 << none << 'k' << 0 << "abc"
                                           << "abc" << 0 << false;
    QTest::newRow("Wisp siren delay -2") << 1 << none << 'k' << 0 << "-2"
                                         << "0" << 0 << true;
    QTest::newRow("TRQX main 12000") << 3 << none << 'm' << 3 << "12000"
                                     << "9999" << 9999 << true;
    QTest::newRow("TRQX main 50") << 3 << none << 'm' << 3 << "50"
                                  << "100" << 100 << true;
    QTest::newRow("TR300 main 150.7") << 2 << none << 'm' << 8 << "150.7"
                                      << "150.7" << 150 << false;
    QTest::newRow("TR300 apogee delay -1") << 2 << none << 'h' << 6 << "-1"
                                           << "0" << 0 << true;
  }
  void updateCorrects() {
    QFETCH(int, model);
    QFETCH(Setup, setup);
    QFETCH(char, letter);
    QFETCH(int, preset);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, written);
    QFETCH(bool, corrected);
    useModel(model);
    noApogeeDelays();
    if (setup) setup(sim());
    SetupWindow* s = opened();
    fieldOf(s, letter, preset)->setText(typed);
    s->UpdateButton()->click();
    QCOMPARE(fieldOf(s, letter, preset)->text(), shown);
    const int width = letter == 'h' ? 1 : 2;
    QCOMPARE(sim().received(), heard(letter, written, width, preset > 0 ? preset : -1));
    QCOMPARE(held(sim(), letter, preset), written);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(status->texts, (QStringList{"Updating, please stand by...",
                                         corrected ? "Updating Complete.  Out-of-limits values corrected."
                                                   : "Updating Complete."}));
    QVERIFY(!anyFlag(s));
  }

  // A number pasted with more digits than a double holds is the largest of numbers, not 0: it
  // goes through the field's limits as any large value does.
  void pastedNumbersTooLongForADouble_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");
    // `count` digits: the first digit (after a sign) and then `digit` again and again.
    auto digits = [](const char* first, char digit, int count) {
      return QString::fromLatin1(first) + QString(count - 1, QLatin1Char(digit));
    };
    for (int count : {400, 10000}) {
      auto row = [count](const char* name) -> QTestData& {
        return QTest::addRow("%s, %d digits", name, count);
      };
      row("launch detect") << 3 << 'l' << 0 << digits("2", '2', count) << "300" << 300;
      row("Wisp launch detect") << 1 << 'l' << 0 << digits("2", '2', count) << "300" << 300;
      row("powerup delay") << 3 << 'p' << 0 << digits("9", '9', count) << "60" << 60;
      row("siren delay") << 2 << 'k' << 0 << digits("9", '9', count) << "120" << 120;
      row("main 1") << 3 << 'm' << 1 << digits("9", '9', count) << "9999" << 9999;
      row("main 2") << 2 << 'm' << 2 << digits("1", '0', count) << "9999" << 9999;
      row("apogee delay 5") << 3 << 'h' << 5 << digits("9", '9', count) << "6" << 6;
    }
    auto negative = [](const char* name) -> QTestData& {
      return QTest::addRow("%s, minus and 400 digits", name);
    };
    negative("launch detect") << 3 << 'l' << 0 << digits("-2", '2', 400) << "160" << 160;
    negative("Wisp launch detect") << 1 << 'l' << 0 << digits("-2", '2', 400) << "40" << 40;
    negative("powerup delay") << 3 << 'p' << 0 << digits("-9", '9', 400) << "0" << 0;
    negative("siren delay") << 2 << 'k' << 0 << digits("-9", '9', 400) << "0" << 0;
    negative("main 1") << 3 << 'm' << 1 << digits("-9", '9', 400) << "100" << 100;
    negative("apogee delay 5") << 3 << 'h' << 5 << digits("-9", '9', 400) << "0" << 0;
  }
  void pastedNumbersTooLongForADouble() {
    QFETCH(int, model);
    QFETCH(char, letter);
    QFETCH(int, preset);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, written);
    useModel(model);
    noApogeeDelays();
    SetupWindow* s = opened();
    QLineEdit* field = fieldOf(s, letter, preset);
    QApplication::clipboard()->setText(pasted);
    field->selectAll();
    field->paste();
    QCOMPARE(field->text(), pasted);
    s->UpdateButton()->click();
    QCOMPARE(field->text(), shown);
    const int width = letter == 'h' ? 1 : 2;
    QCOMPARE(sim().received(), heard(letter, written, width, preset > 0 ? preset : -1));
    QCOMPARE(held(sim(), letter, preset), written);
    QCOMPARE(bench->alerts.texts, letter == 'h' && written > 0 ? QStringList{kWarningBox} : QStringList());
    QCOMPARE(status->texts, (QStringList{"Updating, please stand by...",
                                         "Updating Complete.  Out-of-limits values corrected."}));
  }

  // Every field changed: one exchange each, a second after the press, in the writing's order.
  void updateWritesEverythingInOrder() {
    SetupWindow* s = opened();
    s->LDTBox()->setText("200");
    s->SirenDelayBox()->setText("30");
    s->PowerupDelayBox()->setText("10");
    s->TelemStat()->setCurrentIndex(2);
    s->Prof(5)->click();
    for (int i = 1; i <= 9; ++i) {
      s->Main1(i)->setText(QString::number(1000 + i));
      s->AD1(i)->setText(QString::number(i % 3));
    }
    const qint64 pressedUs = bench->clock.nowUs();
    s->UpdateButton()->click();
    QByteArray expected =
        heard('l', 200, 2) + heard('k', 30, 2) + heard('p', 10, 2) + heard('t', 2, 1) + heard('#', 5, 1);
    for (int i = 1; i <= 9; ++i) expected += heard('m', 1000 + i, 2, i) + heard('h', i % 3, 1, i);
    QCOMPARE(sim().received(), expected);
    // The second's wait, in whole ticks: at least 59 of them after a press made within a tick.
    QVERIFY(sim().heard().first().us - pressedUs >= 59 * 1000000 / 60);
    QCOMPARE(bench->alerts.texts, QStringList{kWarningBox});
    QCOMPARE(status->texts, (QStringList{"Updating, please stand by...", "Updating Complete."}));
    QCOMPARE(sim().settings['#'], 5);
    QCOMPARE(sim().settings['t'], 2);
    QCOMPARE(sim().mainDeploy[9], 1009);
    QCOMPARE(sim().apogeeDelay[8], 2);
    QCOMPARE(s->Profile, 5);
    QVERIFY(!anyFlag(s));
    // Everything written: Close asks nothing.
    bench->alerts.texts.clear();
    s->CancelButton()->click();
    QVERIFY(bench->alerts.texts.isEmpty());
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  void updateWritesOnlyWhatChanged() {
    noApogeeDelays();
    SetupWindow* s = opened();
    s->SirenDelayBox()->setText("21");
    s->Main1(4)->setText("7");  // and back to what it was: still a change
    s->Main1(4)->setText("600");
    s->Prof(2)->click();
    s->Prof(1)->click();  // the altimeter's own preset again: no change
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('k', 21, 2) + heard('m', 600, 2, 4));
    // Pressed again at once, nothing is left.
    sim().clearReceived();
    s->UpdateButton()->click();
    QVERIFY(sim().received().isEmpty());
    QCOMPARE(status->texts.last(), QString("Nothing changed, no need to update!"));
  }

  void nothingChangedSendsNothing() {
    SetupWindow* s = opened();  // presets with apogee delays: no warning without a change
    s->UpdateButton()->click();
    QVERIFY(sim().received().isEmpty());
    QVERIFY(bench->alerts.texts.isEmpty());
    QCOMPARE(status->texts, QStringList{"Nothing changed, no need to update!"});
  }

  void onlyAnotherPresetChosen() {
    noApogeeDelays();
    SetupWindow* s = opened();
    s->Prof(4)->click();
    QCOMPARE(s->ProfileSelected, 4);
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('#', 4, 1));
    QCOMPARE(s->Profile, 4);
    QCOMPARE(sim().settings['#'], 4);
  }

  // Any apogee delay above 0 on screen asks first, whatever is written; Cancel writes nothing
  // and keeps the corrections with their flags, for the next press.
  void apogeeDelayWarning() {
    SetupWindow* s = opened();  // preset 2 holds a delay of 1
    s->SirenDelayBox()->setText("25");
    s->LDTBox()->setText("100");
    bench->alerts.answers = {false};
    s->UpdateButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kWarningBox});
    QVERIFY(sim().received().isEmpty());
    QVERIFY(status->texts.isEmpty());
    QCOMPARE(s->StatusMsg()->text(), kReady);
    QCOMPARE(s->LDTBox()->text(), QString("160"));
    QVERIFY(s->LDTChanged && s->SDChanged);

    s->UpdateButton()->click();  // OK this time
    QCOMPARE(sim().received(), heard('l', 160, 2) + heard('k', 25, 2));
    // The corrections were made by the earlier press; this one corrected nothing.
    QCOMPARE(status->texts.last(), QString("Updating Complete."));
  }

  void fractionalApogeeDelayWarnsAndWritesZero() {
    noApogeeDelays();
    SetupWindow* s = opened();
    s->AD1(4)->setText("0.5");
    s->UpdateButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kWarningBox});
    QCOMPARE(sim().received(), heard('h', 0, 1, 4));
    QCOMPARE(s->AD1(4)->text(), QString("0.5"));
  }

  // A Wisp has no presets: whatever its preset fields hold is neither checked, nor written, nor
  // the cause of a warning.
  void wispIgnoresItsPresetFields() {
    useModel(1);
    SetupWindow* s = opened();
    s->Main1(2)->setText("50");
    s->AD1(2)->setText("4");
    s->LDTBox()->setText("200");
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('l', 200, 2));
    QVERIFY(bench->alerts.texts.isEmpty());
    QCOMPARE(s->Main1(2)->text(), QString("50"));
  }

  // A write that does not reach the altimeter is reported and stays to be written.
  void failedWriteIsReported() {
    noApogeeDelays();
    SetupWindow* s = opened();
    s->LDTBox()->setText("200");
    s->SirenDelayBox()->setText("30");
    s->Main1(2)->setText("900");
    sim().ignoreSetting('k');
    s->UpdateButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{"Error in GS data length: 0"});
    QCOMPARE(status->texts.last(), QString("Update incomplete: 1 setting not written."));
    QVERIFY(!s->LDTChanged && s->SDChanged && !s->MainChanged[2]);
    QCOMPARE(sim().settings['k'], 20);
    QCOMPARE(sim().settings['l'], 200);
    QCOMPARE(sim().mainDeploy[2], 900);

    sim().clearReceived();
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('k', 30, 2));
    QCOMPARE(status->texts.last(), QString("Updating Complete."));
  }

  void unpluggedBeforeTheUpdate() {
    noApogeeDelays();
    SetupWindow* s = opened();
    s->LDTBox()->setText("200");
    s->TelemStat()->setCurrentIndex(0);
    s->Prof(3)->click();
    sim().setSilent(true);
    s->UpdateButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList(3, kNotFound));
    QCOMPARE(status->texts.last(), QString("Update incomplete: 3 settings not written."));
    QVERIFY(s->LDTChanged && s->TChanged);
    QCOMPARE(s->Profile, 1);
    bench->alerts.texts.clear();
    bench->alerts.answers = {false};
    s->CancelButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kCloseBox});
  }

  // ---- one failure per action on a lost cable

  void cablePulledInTheRead_data() {
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<QByteArray>("exchange");  // the bytes it begins with, as the altimeter hears them
    QTest::addColumn<int>("byte");             // the byte of it with which the cable goes
    QTest::addColumn<bool>("left");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("status");  // empty: the window closed
    QTest::newRow("opening: presence test") << false << QByteArray("\ri") << 1 << true
                                            << QStringList{"DiagCode: 02, 0", kNotFoundBox} << QString();
    QTest::newRow("opening: siren delay's letter")
        << false << QByteArray("\rk") << 2 << true << QStringList{"Error in GS data length: 0"}
        << "Not read: Siren Delay, Powerup Delay, Launch Detect, Telemetry, Preset #, Model, Serial #, "
           "NumFlights";
    QTest::newRow("opening: launch detect's write-back")
        << false << QByteArray("\rl") << 4 << false << QStringList{kNotFound}
        << "Not read: Launch Detect, Telemetry, Preset #, "
           "Model, Serial #, NumFlights";
    QTest::newRow("opening: main 5's index")
        << false << QByteArray("\rm\x05") << 3 << true << QStringList{"Error in GS data length: 0"}
        << "Not read: Main 5-9, Apogee Delay 5-9";
    QTest::newRow("Refresh: serial number's letter")
        << true << QByteArray("\rs") << 2 << false << QStringList{"Error in GSN data length: 0"}
        << "Not read: Serial #, NumFlights, Main 1-9, Apogee Delay 1-9";
  }
  // The read stops at the first exchange that failed on the lost port: that exchange's message
  // alone, and the status names every field it did not read. With the cable back, Refresh reads
  // them all.
  void cablePulledInTheRead() {
    QFETCH(bool, refresh);
    QFETCH(QByteArray, exchange);
    QFETCH(int, byte);
    QFETCH(bool, left);
    QFETCH(QStringList, messages);
    QFETCH(QString, status);
    SetupWindow* s = refresh ? opened() : nullptr;
    const QByteArray all = QByteArray("\ri\ri\ri") + readingHeard(sim(), 3);
    sim().pullCableAtHostByte(int(all.indexOf(exchange)) + byte,
                              left ? Sim::Pull::AfterItLeft : Sim::Pull::WhileLeaving);
    if (refresh)
      s->RefreshButton()->click();
    else
      s = open();
    QCOMPARE(bench->alerts.texts, messages);
    if (status.isEmpty()) {
      QVERIFY(!s);
      return;
    }
    QVERIFY(s);
    QCOMPARE(s->StatusMsg()->toolTip().isEmpty() ? s->StatusMsg()->text() : s->StatusMsg()->toolTip(),
             status);
    QVERIFY(!anyFlag(s));

    // Plugged back in a few seconds later (the altimeter has long given up the command it had
    // begun to hear).
    bench->clock.advance(3 * VirtualClock::kUsPerSecond);
    bench->ports.names << "ttyUSB0";
    bench->alerts.texts.clear();
    sim().clearReceived();
    s->RefreshButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(sim().received(), all);
    QCOMPARE(s->StatusMsg()->text(), kReady);
  }

  // ---- the cable pulled at each byte of an update

  void cablePulledInTheUpdate_data() {
    QTest::addColumn<int>("byte");   // of the update, from 1
    QTest::addColumn<bool>("left");  // the byte left before the cable went, or went with it
    int n = 0;
    for (const Written& w : multiSettingUpdate()) {
      const QByteArray bytes = heard(w.letter, w.value, 2, w.index);
      for (int k = 0; k < bytes.size(); ++k) {
        ++n;
        for (bool left : {true, false})
          QTest::addRow("byte %d (%c %d, byte %d), %s", n, w.letter, w.index, k + 1,
                        left ? "after it left" : "while it left")
              << n << left;
      }
    }
  }
  // A setting counts as written only when all of its bytes went out. The status counts what the
  // altimeter does not hold, exactly those flags stay set, the next update writes exactly those
  // once the cable is back, and Refresh then shows what the altimeter holds.
  void cablePulledInTheUpdate() {
    QFETCH(int, byte);
    QFETCH(bool, left);
    useModel(2);
    noApogeeDelays();
    sim().settings['k'] = 10;
    SetupWindow* s = opened();
    const QList<Written> update = multiSettingUpdate();
    s->LDTBox()->setText("200");
    s->SirenDelayBox()->setText("20");
    for (int i = 4; i <= 9; ++i) s->Main1(i)->setText(QString::number(1000 + i));

    // What the row should leave: the setting whose byte it is (the settings before it are
    // written), and which of its bytes: the wake-up (1), the letter (2), the index (3 of a
    // preset), the value's high and low bytes. Only a last byte that left makes it written.
    int setting = 0, at = byte;
    auto sizeOf = [&](int k) { return int(heard(update[k].letter, 0, 2, update[k].index).size()); };
    while (at > sizeOf(setting)) at -= sizeOf(setting++);
    const bool lastByte = at == sizeOf(setting);
    const int holding = setting + (lastByte && left ? 1 : 0);  // settings the altimeter holds
    const int missing = int(update.size()) - holding;
    // One message: the exchange that failed on the lost port; none when nothing was left to write.
    QStringList messages;
    if (at == 2 || (at == 3 && update[setting].index >= 0))
      messages << "Error in GS data length: 0";  // the letter or the index: no reply comes
    else if (missing > 0)
      messages << kNotFound;

    sim().pullCableAtHostByte(byte, left ? Sim::Pull::AfterItLeft : Sim::Pull::WhileLeaving);
    s->UpdateButton()->click();
    QCOMPARE(bench->alerts.texts, messages);
    QCOMPARE(status->texts.last(), missing == 0 ? QString("Updating Complete.")
                                   : missing == 1
                                       ? QString("Update incomplete: 1 setting not written.")
                                       : QString("Update incomplete: %1 settings not written.").arg(missing));
    QByteArray rest;
    for (int k = 0; k < update.size(); ++k) {
      const Written& w = update[k];
      QCOMPARE(held(sim(), w.letter, w.index) == w.value, k < holding);
      const bool flag = w.letter == 'l'   ? s->LDTChanged
                        : w.letter == 'k' ? s->SDChanged
                                          : s->MainChanged[w.index];
      QCOMPARE(flag, k >= holding);
      if (k >= holding) rest += heard(w.letter, w.value, 2, w.index);
    }
    QVERIFY(!s->PUDChanged && !s->TChanged);

    // The cable back in a few seconds later: the next update writes what is missing, and only
    // that.
    bench->clock.advance(3 * VirtualClock::kUsPerSecond);
    bench->ports.names << "ttyUSB0";
    sim().clearReceived();
    bench->alerts.texts.clear();
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), rest);
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(status->texts.last(),
             missing == 0 ? QString("Nothing changed, no need to update!") : QString("Updating Complete."));
    QVERIFY(!anyFlag(s));
    s->RefreshButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList());
    QCOMPARE(s->LDTBox()->text(), QString::number(sim().settings['l']));
    QCOMPARE(s->SirenDelayBox()->text(), QString::number(sim().settings['k']));
    for (int i = 1; i <= 9; ++i) QCOMPARE(s->Main1(i)->text(), QString::number(sim().mainDeploy[i]));
    for (const Written& w : update) QCOMPARE(held(sim(), w.letter, w.index), w.value);
  }

  // ---- Close

  void closeWithoutChangesAsksNothing_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("Wisp") << 1;
    QTest::newRow("TR300") << 2;
    QTest::newRow("TRQX") << 3;
  }
  void closeWithoutChangesAsksNothing() {
    QFETCH(int, model);
    useModel(model);
    SetupWindow* s = opened();
    if (model == 1) s->Main1(1)->setText("5");  // no presets: not a change
    s->CancelButton()->click();
    QVERIFY(bench->alerts.texts.isEmpty());
    QVERIFY(sim().received().isEmpty());
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  void closeAsksWithUnsentChanges() {
    SetupWindow* s = opened();
    s->LDTBox()->setText("30");
    s->LDTBox()->setText("300");  // typed back: still a change
    bench->alerts.answers = {false};
    s->CancelButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kCloseBox});
    QVERIFY(s->isVisible() && s->LDTChanged);
    QCOMPARE(s->LDTBox()->text(), QString("300"));
    // No button is the cancel button: Escape leaves the window as it is.
    QTest::keyClick(s->LDTBox(), Qt::Key_Escape);
    QVERIFY(s->isVisible());
    QCOMPARE(bench->alerts.texts.size(), 1);
    // Return in a field is the Close button; OK closes and the edits are gone.
    QTest::keyClick(s->LDTBox(), Qt::Key_Return);
    QCOMPARE(bench->alerts.texts, QStringList(2, kCloseBox));
    QVERIFY(sim().received().isEmpty());
    gone();
    QVERIFY(!SetupWindow::existing());
    // A new window reads the altimeter anew.
    SetupWindow* again = open();
    QCOMPARE(again->LDTBox()->text(), QString("300"));
    QVERIFY(!again->LDTChanged);
  }

  void closeAsksAfterAnotherPreset() {
    SetupWindow* s = opened();
    s->Prof(7)->click();
    bench->alerts.answers = {false};
    s->CancelButton()->click();
    QCOMPARE(bench->alerts.texts, QStringList{kCloseBox});
    s->Prof(1)->click();
    s->CancelButton()->click();
    QCOMPARE(bench->alerts.texts.size(), 1);
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  // ---- while an exchange runs

  // During the opening's read, the buttons start nothing, the fields take no typing, and Close
  // closes the window once the read has ended.
  void buttonsStartNothingDuringTheRead() {
    QStringList printLog;
    ScriptedPrintDialogs dialogs(&printLog);
    bool checked = false;
    bench->clock.scheduleAtTick(60, [&] {
      SetupWindow* s = SetupWindow::existing();
      QVERIFY(s && s->exchanging());
      s->RefreshButton()->click();
      s->UpdateButton()->click();
      s->PrintButton()->click();
      s->HelpButton()->click();
      QVERIFY(!HelpWindow::existing() || !HelpWindow::existing()->isVisible());
      QTest::keyClicks(s->SirenDelayBox(), "9");
      QTest::mouseClick(s->Prof(6), Qt::LeftButton);
      QCOMPARE(s->SirenDelayBox()->text(), QString("20"));
      QVERIFY(!s->Prof(6)->isChecked());
      s->CancelButton()->click();
      checked = true;
    });
    open();
    QVERIFY(checked);
    QCOMPARE(sim().received(), QByteArray("\ri\ri\ri") + readingHeard(sim(), 3));
    QVERIFY(printLog.isEmpty());
    QVERIFY(bench->alerts.texts.isEmpty());
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  void closeWaitsForTheUpdate() {
    noApogeeDelays();
    SetupWindow* s = opened();
    s->LDTBox()->setText("200");
    s->Main1(9)->setText("3000");
    bench->clock.scheduleAtTick(bench->clock.ticks() + 30, [s] { s->CancelButton()->click(); });
    s->UpdateButton()->click();
    QCOMPARE(sim().received(), heard('l', 200, 2) + heard('m', 3000, 2, 9));
    QVERIFY(bench->alerts.texts.isEmpty());
    gone();
    QVERIFY(!SetupWindow::existing());
  }

  // ---- the settings sheet

  void printsTheSheet() {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdfinfo.isEmpty() || pdftoppm.isEmpty()) QSKIP("poppler-utils are not installed");
    // From Altimeter > Setup, with a page setup saved in the preferences.
    Window1* w = bench->openWindow();
    w->PageSettings.reset();
    w->Prefs.PageSetupString = pageSetupTextFor(QPageSize::A5);
    w->WritePrefs();
    QFile prefs(PrefsFile::filePath());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    const QByteArray prefsBefore = prefs.readAll();
    prefs.close();
    const QString setupBefore = w->Prefs.PageSetupString;

    QVERIFY(w->_AltimeterSetup_Action());
    SetupWindow* s = SetupWindow::existing();
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->parentWidget(), w);
    s->LDTBox()->setText("12345");  // shown as on screen, unsent
    QStringList log;
    ScriptedPrintDialogs dialogs(&log);
    dialogs.pdfPath = dir_.filePath("sheet.pdf");
    dialogs.onPageSetup = [](QPrinter& p) {
      p.setPageSize(QPageSize(QPageSize::A4));
      p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    };
    s->PrintButton()->click();
    QCOMPARE(log, (QStringList{"page setup", "print"}));
    // One shared page setup object, made bare (no saved setup applied) and landscape.
    QVERIFY(w->PageSettings);
    QCOMPARE(w->PageSettings->pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(w->PageSettings->pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(w->Prefs.PageSetupString, setupBefore);
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QCOMPARE(prefs.readAll(), prefsBefore);

    QProcess info;
    info.start(pdfinfo, {dialogs.pdfPath});
    QVERIFY(info.waitForFinished());
    const QString infoText = QString::fromLatin1(info.readAllStandardOutput());
    QVERIFY2(infoText.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(infoText));
    QVERIFY2(infoText.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)?")),
             qPrintable(infoText));

    const QString png = dir_.filePath("sheet");
    QCOMPARE(QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", dialogs.pdfPath, png}), 0);
    const QImage page(png + ".png");
    QCOMPARE(page.size(), QSize(842, 595));
    // The rectangle in the printer's units, seen at 72 dots per inch.
    const PageMetrics m = pageMetricsOf(*w->PageSettings);
    const SheetRect r = SettingsSheet::placement(m.W, m.H, 575, 380);
    const double k = 72.0 / m.resolution;
    const int x0 = qRound(r.x * k), y0 = qRound(r.y * k), x1 = qRound((r.x + r.w) * k),
              y1 = qRound((r.y + r.h) * k);
    QVERIFY(qAbs(x1 - x0 - 421) <= 1);  // half the page's width
    QVERIFY(qAbs(y1 - y0 - 220) <= 1);  // 842 x 300 / 575, halved
    auto dark = [&](int x, int y) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (qGray(page.pixel(x + dx, y + dy)) < 80) return true;
      return false;
    };
    auto white = [&](int x, int y) { return qGray(page.pixel(x, y)) > 250; };
    // The black outline, with white page around it.
    QVERIFY(dark((x0 + x1) / 2, y0) && dark((x0 + x1) / 2, y1) && dark(x0, (y0 + y1) / 2) &&
            dark(x1, (y0 + y1) / 2));
    QVERIFY(white((x0 + x1) / 2, y0 - 4) && white(x0 - 4, (y0 + y1) / 2) && white(x1 + 4, (y0 + y1) / 2));
    QVERIFY(white(20, 20) && white(821, 575));
    // Inside, the window's own background.
    const QColor inside = page.pixel(x0 + 6, y1 - 4);
    QVERIFY2(inside != QColor(Qt::white), qPrintable(inside.name()));
  }

  // The sheet's print job is named after the main window's document. Needs pdfinfo.
  void theSheetsJobIsNamedAfterTheDocument() {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) QSKIP("poppler-utils are not installed");
    Window1* w = bench->openWindow();
    w->Document.reading(dir_.filePath("Launch 3.zv2"));  // as if opened from that file
    w->Document.read();
    QVERIFY(w->_AltimeterSetup_Action());
    SetupWindow* s = SetupWindow::existing();
    QVERIFY(s);
    ScriptedPrintDialogs dialogs;
    dialogs.pdfPath = dir_.filePath("named sheet.pdf");
    s->PrintButton()->click();
    QProcess info;
    info.start(pdfinfo, {dialogs.pdfPath});
    QVERIFY(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression("Title:\\s+Launch 3\\.zv2\\n")), qPrintable(text));
    QVERIFY(w->PageSettings->docName().isEmpty());
  }

  void cancelledDialogsPrintNothing_data() {
    QTest::addColumn<bool>("pageSetup");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("page setup cancelled") << false << QStringList{"page setup"};
    QTest::newRow("print cancelled") << true << QStringList{"page setup", "print"};
  }
  void cancelledDialogsPrintNothing() {
    QFETCH(bool, pageSetup);
    QFETCH(QStringList, shown);
    SetupWindow* s = opened();
    QStringList log;
    ScriptedPrintDialogs dialogs(&log);
    dialogs.pdfPath = dir_.filePath("none.pdf");
    dialogs.pageSetupAnswers = {pageSetup};
    dialogs.printAnswers = {false};
    s->PrintButton()->click();
    QCOMPARE(log, shown);
    QVERIFY(!QFile::exists(dialogs.pdfPath));
    // The page setup object stays for the run, landscape.
    QVERIFY(pageSettings);
    QCOMPARE(pageSettings->pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(bench->alerts.texts.isEmpty());
  }

  // ---- help and sound

  void helpShowsTheSetupHelpOnce() {
    HelpWindow::showHelp("Plot Help", "something else");
    SetupWindow* s = opened();
    for (int press = 0; press < 2; ++press) {
      s->HelpButton()->click();
      HelpWindow* h = HelpWindow::existing();
      QVERIFY(h && h->isVisible());
      QCOMPARE(h->windowTitle(), QString("Setup Help"));
      QCOMPARE(h->HelpText()->toPlainText(), kSetupHelp);
    }
  }

  void soundOpensTheBeeperWindowOnModel3Only_data() {
    QTest::addColumn<int>("model");
    QTest::newRow("TR300") << 2;
    QTest::newRow("TRQX") << 3;
  }
  void soundOpensTheBeeperWindowOnModel3Only() {
    QFETCH(int, model);
    useModel(model);
    int& opened = soundOpened;
    SetupWindow* s = open();
    QVERIFY(s);
    QCOMPARE(s->SoundButton()->isVisible(), model == 3);
    s->SoundButton()->click();
    QCOMPARE(opened, model == 3 ? 1 : 0);
    // Not while the window writes.
    if (model == 3) {
      s->LDTBox()->setText("200");
      bench->clock.scheduleAtTick(bench->clock.ticks() + 10, [s] { s->SoundButton()->click(); });
      bench->alerts.answers = {true};
      s->UpdateButton()->click();
      QCOMPARE(opened, 1);
    }
    s->CancelButton()->click();
  }

  // From the main window, the Sound button opens the beeper window over the setup window.
  void soundFromTheMenuOpensTheBeeperWindow() {
    Window1* w = bench->openWindow();
    QVERIFY(w->_AltimeterSetup_Action());
    SetupWindow* s = SetupWindow::existing();
    QVERIFY(s);
    sim().clearReceived();
    s->SoundButton()->click();
    SoundWindow* beeper = SoundWindow::existing();
    QVERIFY(beeper && beeper->isVisible());
    QCOMPARE(beeper->parentWidget(), s);
    QVERIFY(sim().received().contains('b'));
    beeper->close();
    s->CancelButton()->click();
  }

 private:
  static QString pageSetupTextFor(QPageSize::PageSizeId id) {
    QPrinter p(QPrinter::HighResolution);
    p.setPageSize(QPageSize(id));
    return pageSetupText(p);
  }
};

QTEST_MAIN(SetupWindowTest)
#include "setup_window_test.moc"
