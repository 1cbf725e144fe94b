#pragma once
// The settings the setup window reads, checks and writes, apart from the window: the table of
// settings (command letter, index byte, width, how a value is shown), the order of the reading
// and of the writing, the limits that Update Alt puts into out-of-range fields, the rule for
// what waits to be written, and the status texts.
//
// Every field is one number: the four general settings, the preset choice, then the main
// deploy altitudes and the apogee delays of presets 1 to 9.

#include <QList>
#include <QString>
#include <array>

namespace SetupSettings {

enum Field : int {
  LaunchDetect,
  PowerupDelay,
  SirenDelay,
  Telemetry,
  PresetChoice,
  kFirstMain,
  kFirstApogeeDelay = kFirstMain + 9,
  kFieldCount = kFirstApogeeDelay + 9,
};
constexpr int mainField(int preset) { return kFirstMain + preset - 1; }
constexpr int apogeeDelayField(int preset) { return kFirstApogeeDelay + preset - 1; }
constexpr bool isMain(int field) { return field >= kFirstMain && field < kFirstApogeeDelay; }
constexpr bool isApogeeDelay(int field) { return field >= kFirstApogeeDelay && field < kFieldCount; }
// The preset a main deploy or apogee delay field belongs to; 0 for the others.
constexpr int presetOf(int field) {
  return isMain(field) ? field - kFirstMain + 1 : isApogeeDelay(field) ? field - kFirstApogeeDelay + 1 : 0;
}
constexpr bool isValidPreset(int preset) { return preset >= 1 && preset <= 9; }
// Telemetry start has the entries 0 "Never", 1 "OnPad" and 2 "OnLaunch".
constexpr int kTelemetryEntries = 3;

// One row of the settings table: what the setting exchange is called with.
struct Setting {
  char letter;   // the command letter, sent as one byte
  qint32 index;  // the index byte sent after it, -1 for none (the preset number for a preset)
  qint32 width;  // bytes of the value read and written back, high byte first
};
Setting setting(int field);
// The text the reading puts into a text field for the value read: plain decimal for the general
// settings, "####" for a main deploy altitude and "##" for an apogee delay (so 0 shows empty).
QString shownText(int field, qint32 value);

// Models 2 and 3 have presets: their rows are read, checked and written.
bool hasPresets(int model);
// The reading asks for the preset choice on every model code but 1.
bool readsPresetChoice(int model);
// The reading's first four exchanges: siren delay, powerup delay, launch detect, telemetry.
QList<int> generalReadOrder();
// The writing's order: launch detect, siren delay, powerup delay, telemetry, the preset choice,
// then main deploy and apogee delay of preset 1, of preset 2, ... of preset 9.
QList<int> writeOrder();

// What is sent for a text: the number it begins with (leadingNumber: "abc" is 0, "12abc" 12),
// truncated toward zero ("150.7" is 150), brought within the `width` bytes it is sent in. The
// limit checks compare that number before truncation.
qint32 valueWritten(const QString& text, int width);

// What the window shows and has recorded, as plain values.
struct Sheet {
  int model = 0;                           // the window's DeviceID
  std::array<QString, kFieldCount> texts;  // the text fields' texts
  int telemetry = 0;                       // chosen entry of the telemetry popup, -1 for none
  qint32 profile = 0;                      // the preset the altimeter uses, as last read or written
  qint32 profileSelected = 0;              // the preset button chosen on screen
  std::array<bool, kFieldCount> changed{};
  // The last read of the field failed and the user has not edited it since: what it shows did
  // not come from the altimeter.
  std::array<bool, kFieldCount> unread{};
};

// The preset choice counts as changed while a preset button other than the altimeter's own is
// chosen; a choice outside 1 to 9 names no button and counts as none.
bool presetChoiceChanged(const Sheet& s);
// Something waits to be written: one of the general fields changed, or, on models 2 and 3, the
// preset choice or a preset field. Close, Refresh and Update Alt all ask this.
bool pendingChanges(const Sheet& s);

// Update Alt's first step. Every field the model checks is brought within its limits, in the
// table's order, whatever changed; a replaced field counts as changed. Fields whose read failed
// and that the user has not touched are left alone.
struct LimitCheck {
  QList<int> replaced;     // the fields whose text was replaced, in the order of the checks
  bool corrected = false;  // some field's text was replaced
  bool warning = false;    // some preset shows an apogee delay above 0
};
LimitCheck applyLimits(Sheet& s);

// One setting exchange of Update Alt.
struct Write {
  int field;
  Setting setting;
  qint32 value;
};
// The exchanges of one Update Alt, in the writing's order: only what changed, never a field
// whose read failed, never a preset choice outside 1 to 9, presets only on models 2 and 3.
QList<Write> writes(const Sheet& s);

// The field's name in the status line ("Launch Detect", "Main 3").
QString fieldName(int field);
// After a read in which exchanges failed: which fields could not be read, presets gathered by
// kind ("Not read: Siren Delay, Main 1-9, Apogee Delay 2,5"). `others` are shown labels that
// could not be read ("Model", "Serial #", "NumFlights").
QString notReadStatus(const QList<int>& fields, const QStringList& others);
// After Update Alt when some writes failed.
QString notWrittenStatus(int count);

inline const QString kGettingInformation = QStringLiteral("Getting information from altimeter...");
inline const QString kLookingForAltimeter = QStringLiteral("Looking for altimeter...");
inline const QString kNotFoundStatus = QStringLiteral("Altimeter not found, check connections and power.");
inline const QString kFoundGettingInformation =
    QStringLiteral("Altimeter found, getting information from altimeter...");
inline const QString kGettingPresets = QStringLiteral("Getting Presets from altimeter...");
inline const QString kReady = QStringLiteral("Ready to accept changes.");
inline const QString kNothingChanged = QStringLiteral("Nothing changed, no need to update!");
inline const QString kUpdating = QStringLiteral("Updating, please stand by...");
inline const QString kUpdated = QStringLiteral("Updating Complete.");
inline const QString kUpdatedCorrected =
    QStringLiteral("Updating Complete.  Out-of-limits values corrected.");

inline const QString kLoseChangesTitle = QStringLiteral("Lose Changes");
inline const QString kLoseChangesQuestion = QStringLiteral(
    "You have made changes to the setup information without updating the altimeter.  Refreshing the "
    "screen will erase your changes without updating the altimeter.  Continue anyway?");
inline const QString kApogeeWarningTitle = QStringLiteral("Apogee Delay Warning");
inline const QString kApogeeWarning = QStringLiteral(
    "At least one Preset has the Apogee Delay set to a value other than 0.  If you do this without "
    "understanding the consequences, it can damage your rocket.  Do you want to proceed?");
inline const QString kCloseQuestion =
    QStringLiteral("You haven't updated your changes to the altimeter.  Continue anyway?");

}  // namespace SetupSettings
