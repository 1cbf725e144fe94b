#pragma once
// "Acquiring...": the progress window of a download, one progress bar that the transfer
// advances after every sample block. Shown without waiting; the flight-selection window that
// started the download closes it when the download returns.

#include <QDialog>

#include "app/SingleInstance.h"

class QProgressBar;

class ProgWind : public QDialog, public SingleInstance<ProgWind> {
  Q_OBJECT
 public:
  // A dialog of `parent` (the main window), going with it.
  explicit ProgWind(QWidget* parent);
  ~ProgWind() override;

  void Layout();
  void CreateControls();
  QProgressBar* ProgBar() const { return ProgBar_; }
  void Event_Open();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void _CreateControls0();

  QProgressBar* ProgBar_ = nullptr;
};
