/*
 * Points the serial transport factory at the bench's simulated altimeter, and builds the link on
 * first use under one owner whose deletion takes link and connection along.
 */
#include "sim/SimBench.h"

#include <QCoreApplication>

#include "link/serial/AltimeterLink.h"
#include "link/serial/SerialConnection.h"

SimBench::SimBench(int model, QStringList portNames) : ports(std::move(portNames)), sim(model) {
  SerialTransports::setFactory([this] { return std::make_unique<SimTransport>(&sim, &clock, &ports); });
}

SimBench::~SimBench() {
  dropHost();
  if (closeMainWindow_) closeMainWindow_();
  // The factory captured this bench, so it must not outlive it.
  SerialTransports::setFactory({});
}

qint64 SimBench::ticksOf(const std::function<void()>& work) {
  const qint64 start = clock.nowUs();
  work();
  // The division truncates: 10 ms gives 0 ticks, half a second 30.
  return (clock.nowUs() - start) * 60 / VirtualClock::kUsPerSecond;
}

void SimBench::makeLink(int index) {
  if (owner_) return;
  owner_ = new QObject;
  top_ = owner_;
  link_ = new AltimeterLink(owner_);
  auto* connection = new SerialConnection(owner_);
  link_->setConnection(connection);
  QObject::connect(connection, &SerialConnection::DataAvailable, link_, &AltimeterLink::dataAvailable);
  link_->openPort(index);
  // However the owner dies, the pointers are cleared, so the next link() builds afresh.
  QObject::connect(owner_, &QObject::destroyed, [this] {
    owner_ = nullptr;
    link_ = nullptr;
  });
}

AltimeterLink& SimBench::link() {
  makeLink(0);
  return *link_;
}

void SimBench::dropHost() {
  delete top_.data();
  // Carries out pending deleteLater() calls now, without waiting for an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
