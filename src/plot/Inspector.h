#pragma once
// The raw-data window: the flight's samples as a table that can be selected and copied to the
// clipboard as tab-separated lines. An ordinary window that its Close button only hides; it
// has no close box and goes away with the main window.

#include <QWidget>

#include "app/SingleInstance.h"

class QPushButton;
class QTableView;
class RawDataModel;

class Inspector : public QWidget, public SingleInstance<Inspector> {
  Q_OBJECT
 public:
  Inspector();
  ~Inspector() override;

  QTableView* RawDataBox() const { return RawDataBox_; }
  QPushButton* InspectorClose() const { return InspectorClose_; }
  QPushButton* CopyButton() const { return CopyButton_; }
  QPushButton* SelectAllButton() const { return SelectAllButton_; }
  // The rows behind RawDataBox.
  RawDataModel* rawData() const { return model_; }

  void InspectorClose_Action();
  void CopyButton_Action();
  void SelectAllButton_Action();
  // Shows the temperature column in the unit now chosen.
  void UpdateTemps(bool fahrenheit);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void Event_Open();

  RawDataModel* model_ = nullptr;
  QTableView* RawDataBox_ = nullptr;
  QPushButton* InspectorClose_ = nullptr;
  QPushButton* CopyButton_ = nullptr;
  QPushButton* SelectAllButton_ = nullptr;
};
