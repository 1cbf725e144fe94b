#pragma once
// "Select Flight To Download": the flight-selection windows. DataWindow16 serves the 16-slot
// altimeters (model 3), DataWindow31 the 31-slot ones (models 1 and 2); they are one design
// with the values and layout of their size. Each opening checks for the altimeter, reads its
// flight count, newest slot and identification, and lists the stored flights on its flight
// buttons, the newest on the last; Start hands the chosen flight to the download.

#include <QDialog>
#include <QPointer>
#include <QVector>
#include <functional>

#include "app/SingleInstance.h"
#include "link/logic/FlightSelection.h"

class AltimeterLink;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

class FlightSelectWindow : public QDialog {
  Q_OBJECT
 public:
  // Downloads the chosen flight; the window closes once it returns.
  using Start = std::function<void(const FlightSelection::Choice&)>;
  ~FlightSelectWindow() override;

  qint32 SortieSerial = -1;
  qint32 SortieBuffer = FlightSelection::kSlotNotRead;
  qint32 BuffOff = FlightSelection::kNotChosen;

  QPushButton* CancelData() const { return CancelData_; }
  QPushButton* StartData() const { return StartData_; }
  // Flight button k, 1-based (BufSel1 to BufSel16 or BufSel31).
  QRadioButton* BufSel(int k) const { return BufSel_.value(k - 1); }
  int flightButtons() const { return geometry_.slotCount; }
  QLabel* Label1() const { return Label1_; }
  QLabel* Label2() const { return Label2_; }
  QLabel* Label3() const { return Label3_; }
  QLabel* Label4() const { return Label4_; }
  QLabel* Label5() const { return Label5_; }
  QLabel* Label6() const { return Label6_; }
  QLabel* Model() const { return Model_; }
  QLabel* FWRev() const { return FWRev_; }
  QLabel* SN() const { return SN_; }
  QLabel* TotalFlights() const { return TotalFlights_; }

  void CancelData_Action();
  void StartData_Action();
  void BufSel_Action(int k);
  void Event_Open();

 protected:
  // The opening talks through `link`; Start calls `start`. The window becomes a dialog of
  // `parent` once its opening has succeeded.
  FlightSelectWindow(const FlightSelection::Geometry& geometry, AltimeterLink& link, Start start,
                     QWidget* parent);
  // Layout, controls and the open event; the window shows itself when the opening succeeds.
  void create();
  // The window has given up its instance; the next reference makes a new one.
  virtual void released() = 0;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  // True while the altimeter is being talked to: the buttons do nothing then.
  bool linkBusy() const;

  FlightSelection::Geometry geometry_;
  QPointer<AltimeterLink> link_;
  Start start_;
  QPointer<QWidget> parent_;
  // The identification the opening read, which only Start writes into the flight record.
  int model_ = 0;
  float firmwareRevision_ = 0;
  qint32 serialNumber_ = 0;

  QPushButton* CancelData_ = nullptr;
  QPushButton* StartData_ = nullptr;
  QVector<QRadioButton*> BufSel_;
  QButtonGroup* group_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label3_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label5_ = nullptr;
  QLabel* Label6_ = nullptr;
  QLabel* Model_ = nullptr;
  QLabel* FWRev_ = nullptr;
  QLabel* SN_ = nullptr;
  QLabel* TotalFlights_ = nullptr;
};

class DataWindow16 : public FlightSelectWindow, public SingleInstance<DataWindow16> {
  Q_OBJECT
 public:
  DataWindow16(AltimeterLink& link, Start start, QWidget* parent);
  ~DataWindow16() override;

 protected:
  void released() override { releaseInstance(this); }
};

class DataWindow31 : public FlightSelectWindow, public SingleInstance<DataWindow31> {
  Q_OBJECT
 public:
  DataWindow31(AltimeterLink& link, Start start, QWidget* parent);
  ~DataWindow31() override;

 protected:
  void released() override { releaseInstance(this); }
};
