// The bench's members for window tests: the link's owner as a widget, and the main window.
#include <QCoreApplication>
#include <QWidget>

#include "app/Window1.h"
#include "link/PortSelectWindow.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"
#include "sim/SimBench.h"

QWidget* SimBench::host(int index) {
  if (host_) return host_;
  makeLink(index);
  host_ = new QWidget;
  host_->setObjectName(QStringLiteral("host"));
  owner_->setParent(host_);
  top_ = host_;
  QObject::connect(host_, &QObject::destroyed, [this] { host_ = nullptr; });
  return host_;
}

Window1* SimBench::mainWindow() {
  closeMainWindow_ = &SimBench::closeWindow;
  return freshMainWindow(alerts);
}

Window1* SimBench::freshMainWindow(AlertRecorder& alerts) {
  Window1* w = Window1::instance();
  if (PortSelectWindow* chooser = PortSelectWindow::existing()) chooser->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Whatever port an earlier window saved and this one reopened, it starts with none.
  w->link()->closePort();
  w->link()->forgetPort();
  alerts.texts.clear();
  return w;
}

Window1* SimBench::openWindow(int index) {
  Window1* w = mainWindow();
  w->link()->openPort(index);
  return w;
}

void SimBench::closeWindow() {
  if (Window1* w = Window1::existing()) {
    w->Document.reset();
    w->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
