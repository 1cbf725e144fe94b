#pragma once
// "Select a Port": the serial port chooser. Six radio buttons for the first six of the system's
// serial ports; OK asks the port's owner to open the chosen one.

#include <QDialog>
#include <functional>

#include "app/SingleInstance.h"
#include "link/logic/PortChooser.h"

class PortOwner;
class QButtonGroup;
class QPushButton;
class QRadioButton;

class PortSelectWindow : public QDialog, public SingleInstance<PortSelectWindow> {
  Q_OBJECT
 public:
  // Opens on the port `port` has chosen; OK asks it to open the chosen port and, when the port
  // changed, calls `writePrefs`. A dialog of `parent`, going with it.
  PortSelectWindow(PortOwner& port, std::function<void()> writePrefs, QWidget* parent);
  ~PortSelectWindow() override;

  qint32 ThePort() const { return chooser_.ThePort; }
  QString PortName() const { return chooser_.PortName; }

  void Layout();
  void CreateControls();
  QRadioButton* RadioButton1() const { return buttons_[0]; }
  QRadioButton* RadioButton2() const { return buttons_[1]; }
  QRadioButton* RadioButton6() const { return buttons_[5]; }
  QRadioButton* RadioButton5() const { return buttons_[4]; }
  QRadioButton* RadioButton4() const { return buttons_[3]; }
  QRadioButton* RadioButton3() const { return buttons_[2]; }
  QPushButton* PortOK() const { return PortOK_; }
  QPushButton* PortCancel() const { return PortCancel_; }
  QPushButton* RescanButton() const { return RescanButton_; }

  void RadioButton1_Action() { chooseButton(1); }
  void RadioButton2_Action() { chooseButton(2); }
  void RadioButton6_Action() { chooseButton(6); }
  void RadioButton5_Action() { chooseButton(5); }
  void RadioButton4_Action() { chooseButton(4); }
  void RadioButton3_Action() { chooseButton(3); }
  void PortOK_Action();
  void PortCancel_Action();
  void RescanButton_Action();
  void Event_Open();
  void ScanForPorts();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void _CreateControls0();
  void chooseButton(int k);

  PortOwner& port_;
  std::function<void()> writePrefs_;
  PortChooser chooser_;
  QRadioButton* buttons_[PortChooser::kButtons] = {};
  QButtonGroup* group_ = nullptr;
  QPushButton* PortOK_ = nullptr;
  QPushButton* PortCancel_ = nullptr;
  QPushButton* RescanButton_ = nullptr;
};
