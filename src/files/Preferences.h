#pragma once
// The Preferences window: edits copies of the main window's four display choices and hands
// them over on OK, the only way out of it. Not modal; one at a time.

#include <QDialog>
#include <functional>

#include "app/SingleInstance.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

class Preferences : public QDialog, public SingleInstance<Preferences> {
  Q_OBJECT
 public:
  // The main window's display choices.
  struct Choices {
    bool Farenheit = true;
    bool ShowMarkers = true;
    bool PrintInColor = true;
    bool PlotNegAlts = false;
  };
  // Opens on `current`; OK hands the choices made to `accepted` and closes the window.
  Preferences(const Choices& current, std::function<void(const Choices&)> accepted);
  ~Preferences() override;

  // The choices being edited, in the main window's terms once OK copies them.
  bool MarkerShow = false;
  bool Farenheit = false;
  bool PrintColor = false;
  bool PlotNegs = false;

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
  void FarenheitButton_Action() { Farenheit = true; }
  void CelsiusButton_Action() { Farenheit = false; }
  void ColorButton_Action() { PrintColor = true; }
  void BWButton_Action() { PrintColor = false; }
  void MarkerShowButton_Action() { MarkerShow = true; }
  void MarkerHideButton_Action() { MarkerShow = false; }
  void NegsYesButton_Action() { PlotNegs = true; }
  void NegsNoButton_Action() { PlotNegs = false; }
  void CloseButton_Action();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;  // Escape: the window has no way out but OK

 private:
  QGroupBox* group(const char* name, const QString& caption, const QRect& r);
  QRadioButton* radio(QGroupBox* g, const char* name, const QString& caption, const QPoint& at,
                      void (Preferences::*action)());

  Choices current_;
  std::function<void(const Choices&)> accepted_;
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
