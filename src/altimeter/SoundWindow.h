#pragma once
// "Modify Beep Frequency": tunes the pitch of a model 3 altimeter's beeper to the resonance of
// its particular beeper. The window reads the beep variable when it opens; Higher and Lower
// step a new value, Play Old and Play New have the altimeter sound the old or the new tone,
// Update writes the new value and Cancel the old one back. Every talk with the altimeter runs
// the presence test first, and the window closes when no model 3 altimeter answers it.
//
// Nothing is written that did not come from the altimeter: until a usable value has been read
// the buttons that play, step or update stay disabled, and Cancel closes without writing.

#include <QDialog>
#include <QPointer>

#include "app/SingleInstance.h"
#include "link/serial/AltimeterLink.h"

class QLabel;
class QPushButton;

class SoundWindow : public QDialog, public SingleInstance<SoundWindow> {
  Q_OBJECT
 public:
  // The Sound button's way in: opens the window over `parent` and reads the altimeter, or
  // brings the open one forward. Passed over while another exchange is in progress.
  static void open(AltimeterLink& link, QWidget* parent);

  SoundWindow(AltimeterLink& link, QWidget* parent);
  ~SoundWindow() override;

  qint32 OldBeepVariable = 0;
  qint32 NewBeepVariable = 0;

  QPushButton* CancelButton() const { return CancelButton_; }
  QPushButton* HelpButton() const { return HelpButton_; }
  QLabel* Label1() const { return Label1_; }
  QLabel* Label2() const { return Label2_; }
  QPushButton* PlayOldButton() const { return PlayOldButton_; }
  QPushButton* PlayNewButton() const { return PlayNewButton_; }
  QPushButton* HigherButton() const { return HigherButton_; }
  QPushButton* LowerButton() const { return LowerButton_; }
  QLabel* OldFreq() const { return OldFreq_; }
  QLabel* NewFreq() const { return NewFreq_; }
  QPushButton* UpdateButton() const { return UpdateButton_; }

  void CancelButton_Action();
  void HelpButton_Action();
  void PlayOldButton_Action();
  void PlayNewButton_Action();
  void HigherButton_Action();
  void LowerButton_Action();
  void UpdateButton_Action();
  void Event_Open();
  // Each runs the presence test first. False when the window has closed (no model 3 answered)
  // or the link ended the exchange: the caller stops without touching the window. A button's
  // action also stops, with the window open, at an exchange that failed on a port lost within
  // the action, and when the lost port could not be opened again (false then too).
  bool SetVariable(qint32 value);
  bool PlayTone();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // The presence test: true when a model 3 altimeter answered; otherwise the window closes,
  // unless it holds a value read and the lost port could not be opened again.
  bool presenceTest();
  void showNewValue();
  // A button's action begins: an exchange that fails on a port lost from now on ends it.
  void beginAction() { action_.begin(link_); }
  void exchangeFailed() { action_.failed(link_); }

  QPointer<AltimeterLink> link_;
  AltimeterLink::Action action_;  // the button's action under way
  QPushButton* CancelButton_ = nullptr;
  QPushButton* HelpButton_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QPushButton* PlayOldButton_ = nullptr;
  QPushButton* PlayNewButton_ = nullptr;
  QPushButton* HigherButton_ = nullptr;
  QPushButton* LowerButton_ = nullptr;
  QLabel* OldFreq_ = nullptr;
  QLabel* NewFreq_ = nullptr;
  QPushButton* UpdateButton_ = nullptr;
};
