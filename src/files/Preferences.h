#pragma once
// The Preferences window: edits a copy of the display choices it is handed and hands the copy
// back on OK, the only way out of it. Not modal; one at a time.

#include <QDialog>
#include <functional>

#include "app/SingleInstance.h"
#include "app/logic/PrefsFile.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class Preferences : public QDialog, public SingleInstance<Preferences> {
  Q_OBJECT
 public:
  // Opens on a copy of `current`; OK hands the copy, with the choices made in it, to
  // `accepted` and closes the window.
  Preferences(const PrefsFile::Values& current, std::function<void(const PrefsFile::Values&)> accepted);
  ~Preferences() override;

  // The choices being edited, under the window's own names for them.
  bool MarkerShow() const { return edited_.ShowMarkers; }
  bool Farenheit() const { return edited_.Farenheit; }
  bool PrintColor() const { return edited_.PrintInColor; }
  bool PlotNegs() const { return edited_.PlotNegAlts; }

  QGroupBox* TempDispGroup() const { return TempDispGroup_; }
  QRadioButton* FarenheitButton() const { return FarenheitButton_; }
  QRadioButton* CelsiusButton() const { return CelsiusButton_; }
  QGroupBox* PrintColorGroup() const { return PrintColorGroup_; }
  QRadioButton* ColorButton() const { return ColorButton_; }
  QRadioButton* BWButton() const { return BWButton_; }
  QGroupBox* MarkersGroup() const { return MarkersGroup_; }
  QRadioButton* MarkerShowButton() const { return MarkerShowButton_; }
  QRadioButton* MarkerHideButton() const { return MarkerHideButton_; }
  QGroupBox* MarkersGroup1() const { return MarkersGroup1_; }
  QRadioButton* NegsYesButton() const { return NegsYesButton_; }
  QRadioButton* NegsNoButton() const { return NegsNoButton_; }
  QPushButton* CloseButton() const { return CloseButton_; }

  void Event_Open();
  void FarenheitButton_Action() { edited_.Farenheit = true; }
  void CelsiusButton_Action() { edited_.Farenheit = false; }
  void ColorButton_Action() { edited_.PrintInColor = true; }
  void BWButton_Action() { edited_.PrintInColor = false; }
  void MarkerShowButton_Action() { edited_.ShowMarkers = true; }
  void MarkerHideButton_Action() { edited_.ShowMarkers = false; }
  void NegsYesButton_Action() { edited_.PlotNegAlts = true; }
  void NegsNoButton_Action() { edited_.PlotNegAlts = false; }
  void CloseButton_Action();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape: the window has no way out but OK

 private:
  QGroupBox* group(const char* name, const QString& caption, const QRect& r);
  QRadioButton* radio(QGroupBox* g, const char* name, const QString& caption, const QPoint& at,
                      void (Preferences::*action)());

  PrefsFile::Values edited_;
  std::function<void(const PrefsFile::Values&)> accepted_;
  bool closing_ = false;
  QGroupBox* TempDispGroup_ = nullptr;
  QRadioButton* FarenheitButton_ = nullptr;
  QRadioButton* CelsiusButton_ = nullptr;
  QGroupBox* PrintColorGroup_ = nullptr;
  QRadioButton* ColorButton_ = nullptr;
  QRadioButton* BWButton_ = nullptr;
  QGroupBox* MarkersGroup_ = nullptr;
  QRadioButton* MarkerShowButton_ = nullptr;
  QRadioButton* MarkerHideButton_ = nullptr;
  QGroupBox* MarkersGroup1_ = nullptr;
  QRadioButton* NegsYesButton_ = nullptr;
  QRadioButton* NegsNoButton_ = nullptr;
  QPushButton* CloseButton_ = nullptr;
};
