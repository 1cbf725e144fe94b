#pragma once
// Time on a 57600 bit/s line of 8 data bits, no parity and 1 stop bit: 10 bits a byte, so a byte
// takes 10/57600 s (173.6 microseconds). Times are in nanoseconds, counted from a whole number
// of bytes so that no rounding adds up over a long reply.

#include <QtGlobal>

namespace Wire {

constexpr qint64 kBitsPerByte = 10;
constexpr qint64 kBitRate = 57600;
constexpr qint64 kNsPerSecond = 1000000000;

// The time `bytes` bytes take on the wire, rounded up to the nanosecond.
constexpr qint64 ns(qint64 bytes) { return (bytes * kBitsPerByte * kNsPerSecond + kBitRate - 1) / kBitRate; }
constexpr double seconds(qint64 bytes) { return double(bytes * kBitsPerByte) / double(kBitRate); }

}  // namespace Wire

// A USB serial adapter as the common ones (FTDI's) behave towards the host: the bytes that have
// come in from the altimeter wait in the adapter until 62 of them are waiting, a full USB packet,
// or until the next tick of its latency timer, which runs every 16 ms, or every 1 ms once the
// host has asked for low latency. Bytes from the host go out at once.
class UsbAdapterModel {
 public:
  static constexpr int kPacketBytes = 62;
  static constexpr qint64 kTimerNs = 16000000;
  static constexpr qint64 kLowLatencyTimerNs = 1000000;

  bool lowLatency = false;
  qint64 timerNs() const { return lowLatency ? kLowLatencyTimerNs : kTimerNs; }

  struct Packet {
    qint64 atNs;  // when it leaves for the host
    int count;    // the bytes it carries, from the first one waiting
  };
  // `arrivalNs(k)` is when the k-th byte not yet passed on, of `waiting`, comes into the adapter
  // (in order). The timer's ticks fall on whole multiples of its period.
  template <class ArrivalOf>
  Packet next(int waiting, const ArrivalOf& arrivalNs) const {
    const qint64 period = timerNs();
    const qint64 tick = (arrivalNs(0) / period + 1) * period;
    if (waiting >= kPacketBytes && arrivalNs(kPacketBytes - 1) <= tick)
      return {arrivalNs(kPacketBytes - 1), kPacketBytes};
    int count = 0;
    while (count < waiting && arrivalNs(count) <= tick) ++count;
    return {tick, count};
  }
};
