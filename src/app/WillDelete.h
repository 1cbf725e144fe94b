#pragma once
// The discard confirmation: asks before an action drops a flight or a comment that has not been
// saved. exec() answers: Accepted for OK, Rejected for Cancel; the main window keeps the answer
// in its DeleteOK (Window1::confirmDiscard), asking only when there are unsaved changes.

#include <QDialog>

#include "app/SingleInstance.h"

class QLabel;
class QPainter;
class QPushButton;

class WillDelete : public QDialog, public SingleInstance<WillDelete> {
  Q_OBJECT
 public:
  // Visible at once, already modal; the caller's exec() waits for the answer.
  explicit WillDelete(QWidget* parent);
  ~WillDelete() override;

  QPushButton* CancelButton() const { return CancelButton_; }
  QPushButton* OKButton() const { return OKButton_; }
  QLabel* Label1() const { return Label1_; }

  void CancelButton_Action();
  void OKButton_Action();
  void Event_Paint(QPainter& g);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void answer(bool deleteOK);

  QPushButton* CancelButton_ = nullptr;
  QPushButton* OKButton_ = nullptr;
  QLabel* Label1_ = nullptr;
  bool answered_ = false;
};
