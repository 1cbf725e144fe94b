#pragma once
// The one shared help window: a titled, read-only, scrolling text with a Close button. It holds
// no text of its own; every Help button gives it a title and a text, then shows it.

#include <QDialog>

#include "app/SingleInstance.h"

class QPushButton;
class QTextEdit;

class HelpWindow : public QDialog, public SingleInstance<HelpWindow> {
  Q_OBJECT
 public:
  // Created hidden, so the caller fills title and text before anything is seen.
  HelpWindow();
  ~HelpWindow() override;

  // The calling sequence of every Help button: set the title, replace the text, show the
  // window without waiting for it.
  static void showHelp(const QString& title, const QString& text);

  QPushButton* DoneButton() const { return DoneButton_; }
  QTextEdit* HelpText() const { return HelpText_; }

  void DoneButton_Action();
  // Moves the first visible line by deltaY lines; the pointer and deltaX play no part.
  // Returns false: the event is not reported as handled.
  bool HelpText_MouseWheel(QTextEdit* area, int x, int y, int deltaX, int deltaY);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void placeControls();

  QPushButton* DoneButton_ = nullptr;
  QTextEdit* HelpText_ = nullptr;
  int wheelRemainder_ = 0;  // eighths of a degree not yet worth a whole line
};
