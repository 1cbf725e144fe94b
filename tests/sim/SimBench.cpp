#include "sim/SimBench.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "app/Window1.h"
#include "link/PortSelectWindow.h"
#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"

SimBench::SimBench(int model, QStringList portNames) : ports(std::move(portNames)), sim(model) {
  SerialTransports::setFactory([this] { return std::make_unique<SimTransport>(&sim, &clock, &ports); });
}

SimBench::~SimBench() {
  dropHost();
  closeWindow();
  SerialTransports::setFactory({});
}

Window1* SimBench::freshMainWindow(AlertRecorder& alerts) {
  Window1* w = Window1::instance();
  if (PortSelectWindow* chooser = PortSelectWindow::existing()) chooser->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Whatever port an earlier window saved and this one reopened, it starts with none.
  w->Serial1()->close();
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

qint64 SimBench::ticksOf(const std::function<void()>& work) {
  const qint64 start = clock.nowUs();
  work();
  return (clock.nowUs() - start) * 60 / VirtualClock::kUsPerSecond;
}

void SimBench::makeLink(int index) {
  if (owner_) return;
  owner_ = new QObject;
  link_ = new AltimeterLink(owner_);
  auto* connection = new SerialConnection(owner_);
  link_->setConnection(connection);
  QObject::connect(connection, &SerialConnection::DataAvailable, link_, &AltimeterLink::dataAvailable);
  link_->openPort(index);
  QObject::connect(owner_, &QObject::destroyed, [this] {
    owner_ = nullptr;
    link_ = nullptr;
  });
}

AltimeterLink& SimBench::link() {
  makeLink(0);
  return *link_;
}

QWidget* SimBench::host(int index) {
  if (host_) return host_;
  makeLink(index);
  host_ = new QWidget;
  host_->setObjectName(QStringLiteral("host"));
  owner_->setParent(host_);
  QObject::connect(host_, &QObject::destroyed, [this] { host_ = nullptr; });
  return host_;
}

void SimBench::dropHost() {
  if (host_)
    delete host_;
  else
    delete owner_;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
