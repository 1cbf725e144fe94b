#pragma once
// "Setup": the altimeter's settings and its nine deployment presets. The window reads them when
// it opens and on Refresh, records which fields the user changed, and writes only those on
// Update Alt, each brought within its limits first. Print puts a picture of its upper part on a
// page, Help explains it, and Sound (model 3) opens the beeper window.
//
// It is handed what it uses: the link to the altimeter, the program's version, the main window's
// page setup object, its parent for modality and the way to open the beeper window. While one of
// its exchanges runs its fields take no input, its buttons start nothing, and Close waits until
// the exchange has ended.

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

#include "altimeter/logic/SetupSettings.h"
#include "app/SingleInstance.h"
#include "link/serial/AltimeterLink.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

class SetupWindow : public QDialog, public SingleInstance<SetupWindow> {
  Q_OBJECT
  // The change flags, one for each field: it changed since the reading filled it or the writing
  // wrote it. The preset choice has none; it counts as changed while a preset other than the
  // altimeter's is chosen. Declared first, as the names below refer into it.
  SetupSettings::FieldFlags changed_{};

 public:
  // `parent` is the window it is modal over and goes with; `openSound` may be empty.
  // `documentName` gives the name of the main window's document, which names the settings
  // sheet's print job ("Untitled" when it gives none).
  SetupWindow(AltimeterLink& link, float softRev, std::unique_ptr<QPrinter>& pageSettings, QWidget* parent,
              std::function<void()> openSound, std::function<QString()> documentName = {});
  ~SetupWindow() override;

  // ---- properties
  qint32 DeviceID = 0;  // model code from the window's own reading of the identification
  qint32 SerialNumber = 0;
  qint32 SortieSerial = 0;
  qint32 Profile = 0;          // the preset the altimeter uses, as last read or written
  qint32 ProfileSelected = 0;  // the preset button chosen on screen
  bool SafeToExit = false;

  // The change flags by their names, read-only.
  const bool& LDTChanged = changed_[SetupSettings::LaunchDetect];
  const bool& PUDChanged = changed_[SetupSettings::PowerupDelay];
  const bool& SDChanged = changed_[SetupSettings::SirenDelay];
  const bool& TChanged = changed_[SetupSettings::Telemetry];
  // One kind of preset field's flags by preset number; false for a number outside 1 to 9.
  class PresetFlags {
   public:
    PresetFlags(const SetupSettings::FieldFlags& flags, int (*field)(int)) : flags_(flags), field_(field) {}
    bool operator[](int preset) const {
      return SetupSettings::isValidPreset(preset) && flags_[field_(preset)];
    }

   private:
    const SetupSettings::FieldFlags& flags_;
    int (*field_)(int);
  };
  const PresetFlags MainChanged{changed_, SetupSettings::mainField};
  const PresetFlags ApDelChanged{changed_, SetupSettings::apogeeDelayField};

  // ---- operations
  void CancelButton_Action();
  void UpdateButton_Action();
  void TelemStat_Change();
  void SirenDelayBox_TextChange();
  void PowerupDelayBox_TextChange();
  void LDTBox_TextChange();
  void HelpButton_Action();
  void Main1_TextChange(int index);
  void AD1_TextChange(int index);
  void Prof_Action(int index);
  void RefreshButton_Action();
  void PrintButton_Action();
  void SoundButton_Action();
  void Event_Open();

  // True while one of the window's readings or writings talks to the altimeter.
  bool exchanging() const { return exchanging_; }

  // ---- controls
  QLabel* Label1() const { return Labels_.value(0); }
  QLabel* Label2() const { return Labels_.value(1); }
  QLabel* Label3() const { return Labels_.value(2); }
  QLabel* Label4() const { return Labels_.value(3); }
  QLabel* Label5() const { return Labels_.value(4); }
  QLabel* Label6() const { return Labels_.value(5); }
  QLabel* Label7() const { return Labels_.value(6); }
  QLabel* Label8() const { return Labels_.value(7); }
  QLabel* Label9() const { return Labels_.value(8); }
  QLabel* Label10() const { return Labels_.value(9); }
  QLabel* Label11() const { return Labels_.value(10); }
  QLabel* Label12() const { return Labels_.value(11); }
  QLabel* Model() const { return Model_; }
  QLabel* SN() const { return SN_; }
  QLabel* FWRev() const { return FWRev_; }
  QLabel* SWRev() const { return SWRev_; }
  QLabel* FS() const { return FS_; }
  QLineEdit* LDTBox() const { return LDTBox_; }
  QLineEdit* PowerupDelayBox() const { return PowerupDelayBox_; }
  QLineEdit* SirenDelayBox() const { return SirenDelayBox_; }
  QComboBox* TelemStat() const { return TelemStat_; }
  // Elements 1 to 9; none for any other index.
  QRadioButton* Prof(int i) const { return SetupSettings::isValidPreset(i) ? Prof_[i] : nullptr; }
  QLineEdit* Main1(int i) const { return SetupSettings::isValidPreset(i) ? Main1_[i] : nullptr; }
  QLineEdit* AD1(int i) const { return SetupSettings::isValidPreset(i) ? AD1_[i] : nullptr; }
  QPushButton* PrintButton() const { return PrintButton_; }
  QPushButton* RefreshButton() const { return RefreshButton_; }
  QPushButton* HelpButton() const { return HelpButton_; }
  QPushButton* SoundButton() const { return SoundButton_; }
  QPushButton* UpdateButton() const { return UpdateButton_; }
  QPushButton* CancelButton() const { return CancelButton_; }
  QLabel* StatusMsg() const { return StatusMsg_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();

  // The window as plain values, for the rules of the settings.
  SetupSettings::Sheet sheet() const;
  // The text field of a field, none for the telemetry popup and the preset choice.
  QLineEdit* textField(int field) const;
  // The user edited a field: what it shows is now the user's, whether its read failed or not.
  void edited(int field) { unread_[field] = false; }

  // Runs one reading or writing with the window's fields held and its buttons idle; a Close
  // pressed meanwhile is carried out afterwards. False when the window has gone.
  bool exclusive(const std::function<void()>& work);
  // An exchange of the reading or writing under way failed: when the port was lost since it
  // began, it stops at that failure, and what it has not asked for counts as not read, what it
  // has not written as not written.
  void exchangeFailed() { action_.failed(link_); }
  // The presence test: true when an altimeter of a model in the table answers. `gone` is set
  // when the window or the link went while it waited.
  bool presenceTest(bool* gone);
  // The read shared by the opening and Refresh; false when the window or the link went.
  bool readAltimeter(bool refresh);
  // Reads one setting into its control; false when the window or the link went.
  bool readSetting(int field, QList<int>* failed);
  void showStatus(const QString& text);
  void selectPreset(qint32 preset);
  void deselectPresets();
  // Nothing may start: an exchange of this window or of another runs, or the link has gone.
  bool linkUnavailable() const;

  QPointer<AltimeterLink> link_;
  float softRev_;
  std::unique_ptr<QPrinter>& pageSettings_;
  std::function<void()> openSound_;
  std::function<QString()> documentName_;

  bool exchanging_ = false;
  bool closeRequested_ = false;
  AltimeterLink::Action action_;  // the reading or writing under way
  SetupSettings::FieldFlags unread_{};

  QVector<QLabel*> Labels_;
  QLabel* Model_ = nullptr;
  QLabel* SN_ = nullptr;
  QLabel* FWRev_ = nullptr;
  QLabel* SWRev_ = nullptr;
  QLabel* FS_ = nullptr;
  QLineEdit* LDTBox_ = nullptr;
  QLineEdit* PowerupDelayBox_ = nullptr;
  QLineEdit* SirenDelayBox_ = nullptr;
  QComboBox* TelemStat_ = nullptr;
  std::array<QRadioButton*, 10> Prof_{};
  std::array<QLineEdit*, 10> Main1_{};
  std::array<QLineEdit*, 10> AD1_{};
  QButtonGroup* ProfGroup_ = nullptr;
  QPushButton* PrintButton_ = nullptr;
  QPushButton* RefreshButton_ = nullptr;
  QPushButton* HelpButton_ = nullptr;
  QPushButton* SoundButton_ = nullptr;
  QPushButton* UpdateButton_ = nullptr;
  QPushButton* CancelButton_ = nullptr;
  QLabel* StatusMsg_ = nullptr;
};
