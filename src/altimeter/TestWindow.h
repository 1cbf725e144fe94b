#pragma once
// "Altimeter Test": ground checks of a connected altimeter. Self Test compares the battery,
// temperature and pressure with fixed limits, Get Data shows them, Volt Test watches the battery
// for loose wiring, Fire Drogue and FireMain switch an output on for a second, and on model 3
// the highest firing currents recorded are shown. The window is fitted to the model that
// answers its presence test, and closes when none answers.
//
// One exchange at a time: a button that would talk to the altimeter while another exchange
// waits is passed over, and the watch's timer takes no reading then. The watch alone holds the
// link most of the time, so a test pressed while the watch's own reading waits is kept and run
// as soon as that reading has succeeded; a reading that fails drops it. Close works at any
// time: a reading under way ends with the window, a test firing runs on until its off code is
// out.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "altimeter/logic/TestFiring.h"
#include "app/SingleInstance.h"

class AltimeterLink;
class QLabel;
class QPushButton;
class QTimer;

class TestWindow : public QDialog, public SingleInstance<TestWindow> {
  Q_OBJECT
 public:
  // Altimeter > Test: opens the window over `parent` and runs its open event, or brings the
  // open one forward. `farenheit` is the unit of Get Data's temperature. Passed over while
  // another exchange is in progress.
  static void open(AltimeterLink& link, bool farenheit, QWidget* parent);

  TestWindow(AltimeterLink& link, bool farenheit, QWidget* parent);
  ~TestWindow() override;

  qint32 LocalDevId = 0;
  bool DoVoltTest = false;
  qint32 OldVolts = 0;

  QPushButton* CloseButton() const { return CloseButton_; }
  QPushButton* GetDataButton() const { return GetDataButton_; }
  QPushButton* VoltTestButton() const { return VoltTestButton_; }
  QPushButton* FireDrogueButton() const { return FireDrogueButton_; }
  QPushButton* FireMainButton() const { return FireMainButton_; }
  QPushButton* SelfTestButton() const { return SelfTestButton_; }
  QLabel* Label1() const { return Label1_; }
  QLabel* Label2() const { return Label2_; }
  QLabel* SelfTestResult() const { return SelfTestResult_; }
  QLabel* DataResult() const { return DataResult_; }
  QLabel* VoltTestResult() const { return VoltTestResult_; }
  QLabel* TestFireLabel() const { return TestFireLabel_; }
  QPushButton* HelpButton() const { return HelpButton_; }
  QTimer* Timer1() const { return Timer1_; }
  QLabel* FFLabel3() const { return FFLabel3_; }
  QLabel* FFLabel4() const { return FFLabel4_; }
  QLabel* MaxDILabel() const { return MaxDILabel_; }
  QLabel* MaxMILabel() const { return MaxMILabel_; }
  QLabel* FFLabel1() const { return FFLabel1_; }
  QLabel* FFLabel2() const { return FFLabel2_; }
  QLabel* MaxDIFLabel() const { return MaxDIFLabel_; }
  QLabel* MaxMIFLabel() const { return MaxMIFLabel_; }

  void Event_Open();
  void CloseButton_Action();
  void SelfTestButton_Action();
  void GetDataButton_Action();
  void FireDrogueButton_Action();
  void FireMainButton_Action();
  void HelpButton_Action();
  void VoltTestButton_Action();
  void Timer1_Action();
  // The presence test, the window fitted to the model and, on model 3, the highest firing
  // currents. False when the window has closed (no altimeter of a known model answered, or the
  // user closed it meanwhile): the caller stops without touching it.
  bool FillInCurrent();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void fire(const TestFiring::Output& output);
  // Ends the watch with this status line.
  void stopWatch(const QString& text);
  // The watch takes no further reading (a reading under way is not judged); its caption and
  // status line stay as they are.
  void haltWatch() {
    DoVoltTest = false;
    ++watchRun_;
  }
  // The watch's reading is over: the count it gave, for the tick that asked for it.
  void judgeReading(bool ok, qint32 count);
  // True when the watch's own reading holds the link: the first press made meanwhile is kept
  // for runKeptPress(), any further one dropped.
  bool keptForAfterReading(void (TestWindow::*action)());
  // The watch's reading has ended: the kept press runs at once when the reading succeeded, and
  // is dropped when it failed.
  void runKeptPress(bool readingOk);
  // The window went, or was closed, while a wait let events run.
  static bool gone(const QPointer<TestWindow>& self) { return !self || self->closed_; }

  QPointer<AltimeterLink> link_;
  const bool farenheit_;
  bool closed_ = false;
  // The window's readings end as soon as this goes, which it does when the window closes.
  std::unique_ptr<QObject> requester_;
  bool starting_ = false;      // the watch's first reading is under way
  bool watchReading_ = false;  // a reading of the watch, its first or a tick's, holds the link
  void (TestWindow::*keptPress_)() = nullptr;
  quint64 watchRun_ = 0;  // a new number for every start and stop of the watch

  QPushButton* CloseButton_ = nullptr;
  QPushButton* GetDataButton_ = nullptr;
  QPushButton* VoltTestButton_ = nullptr;
  QPushButton* FireDrogueButton_ = nullptr;
  QPushButton* FireMainButton_ = nullptr;
  QPushButton* SelfTestButton_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* SelfTestResult_ = nullptr;
  QLabel* DataResult_ = nullptr;
  QLabel* VoltTestResult_ = nullptr;
  QLabel* TestFireLabel_ = nullptr;
  QPushButton* HelpButton_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QLabel* FFLabel3_ = nullptr;
  QLabel* FFLabel4_ = nullptr;
  QLabel* MaxDILabel_ = nullptr;
  QLabel* MaxMILabel_ = nullptr;
  QLabel* FFLabel1_ = nullptr;
  QLabel* FFLabel2_ = nullptr;
  QLabel* MaxDIFLabel_ = nullptr;
  QLabel* MaxMIFLabel_ = nullptr;
};
