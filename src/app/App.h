#pragma once
// The application object. It has no menu handlers of its own (they all belong to the main
// window); it receives the desktop's open-document requests.

#include <QApplication>

class App : public QApplication {
  Q_OBJECT
 public:
  App(int& argc, char** argv);

  // The platform's Quit: closes the main window by its usual road, which may be cancelled.
  static void quitRequested();

  // A flight file opened from the desktop: read by the main window without the open dialog.
  static void Event_OpenDocument(const QString& path);

 protected:
  bool event(QEvent* e) override;
};
