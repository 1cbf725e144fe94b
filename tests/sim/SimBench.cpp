#include "sim/SimBench.h"

#include <QCoreApplication>

#include "app/Window1.h"
#include "link/PortSelectWindow.h"
#include "link/serial/SerialConnection.h"

SimBench::SimBench(int model, QStringList portNames) : ports(std::move(portNames)), sim(model) {
  SerialTransports::setFactory([this] { return std::make_unique<SimTransport>(&sim, &clock, &ports); });
}

SimBench::~SimBench() {
  closeWindow();
  SerialTransports::setFactory({});
}

Window1* SimBench::freshMainWindow(AlertRecorder& alerts) {
  Window1* w = Window1::instance();
  if (PortSelectWindow* chooser = PortSelectWindow::existing()) chooser->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Whatever port an earlier window saved and this one reopened, it starts with none.
  w->Serial1()->close();
  w->PortChosen = false;
  w->SerPort = -1;
  alerts.texts.clear();
  return w;
}

Window1* SimBench::openWindow(int index) {
  Window1* w = mainWindow();
  w->PortChosen = w->Serial1()->openPort(index);
  w->SerPort = w->PortChosen ? index : -1;
  return w;
}

void SimBench::closeWindow() {
  if (Window1* w = Window1::existing()) {
    w->FileChanged = false;
    w->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 SimBench::ticksOf(const std::function<void()>& work) {
  const qint64 start = clock.nowUs();
  work();
  return (clock.nowUs() - start) * 60 / VirtualClock::kUsPerSecond;
}
