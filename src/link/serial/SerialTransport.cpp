/*
 * Hands out serial transports: make() asks the installed factory, and while that is empty it
 * builds the Qt one, so an empty factory restores the default.
 */
#include "link/serial/SerialTransport.h"

#include "link/serial/QtSerialTransport.h"

namespace {
SerialTransportFactory factory;
}

namespace SerialTransports {

std::unique_ptr<SerialTransport> make() {
  if (factory) return factory();
  return std::make_unique<QtSerialTransport>();
}

SerialTransportFactory setFactory(SerialTransportFactory f) {
  SerialTransportFactory old = std::move(factory);
  factory = std::move(f);
  return old;
}

}  // namespace SerialTransports
