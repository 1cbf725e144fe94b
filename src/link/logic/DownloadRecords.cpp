/*
 * Turns the raw replies of a flight download into plain values and puts the samples into the
 * flight record's arrays. The functions keep no state of their own; the device id selects the
 * model's rules from Models. storeBlock decodes each block through decodeSample, and firingMarkers
 * later reads the temperatures stored that way.
 */
#include "link/logic/DownloadRecords.h"

#include <algorithm>

#include "app/logic/Models.h"
#include "link/logic/LinkBytes.h"

using LinkBytes::bigEndian;
using LinkBytes::byteAt;

namespace DownloadRecords {

namespace {

constexpr int kSampleBytes = 6;

// Two bytes high first, read as a signed 16-bit value.
qint32 signed16(qint64 u) { return u > 32767 ? qint32(u - 65536) : qint32(u); }

}  // namespace

Apogee decodeApogee(const QByteArray& reply) {
  Apogee a;
  if (byteAt(reply, 1) == 255) {
    a.powerLoss = true;  // the other two bytes mean nothing then
    return a;
  }
  a.feet = qint32(bigEndian(reply, 1, 3));
  return a;
}

Currents decodeCurrents(const QByteArray& record) { return {byteAt(record, 1), byteAt(record, 2)}; }

int headerLength(int deviceId) { return Models::of(deviceId).headerLength; }

qint32 capSampleCount(qint64 count, int deviceId) {
  const Models::Model& m = Models::of(deviceId);
  // A count equal to believedSamples still passes; a larger one is replaced by largestFlight, not
  // cut to the limit.
  return count > m.believedSamples ? m.largestFlight : qint32(count);
}

Header decodeHeader(const QByteArray& reply, int deviceId) {
  Header h;
  h.ground = signed16(bigEndian(reply, 1, 2));
  h.numSamps = capSampleCount(bigEndian(reply, 3, 2), deviceId);
  h.withOutputs = Models::headerHasDeployment(deviceId);
  if (h.withOutputs) {
    h.mainSetting = qint32(bigEndian(reply, 5, 2));
    h.apogeeDelay = byteAt(reply, 7);
  }
  return h;
}

Sample decodeSample(const QByteArray& block, int k, int deviceId) {
  // Sample 1, for example, has its altitude in bytes 7 to 9, temperature in 10 and 11, and battery
  // in 12.
  const int at = kSampleBytes * k + 1;  // byteAt counts from 1
  Sample s;
  const qint64 u = bigEndian(block, at, 3);
  // 16777214 becomes -2.
  s.altitude = u > 10000000 ? qint32(u - 16777216) : qint32(u);
  s.temperature = signed16(bigEndian(block, at + 3, 2));
  s.battery = byteAt(block, at + 5) + Models::of(deviceId).batteryOffset;
  return s;
}

// The extra block is added even to exact multiples: 16 samples give 3 blocks, and 0 or fewer give
// 1.
int blockCount(qint32 numSamps) { return std::max(numSamps, 0) / kSamplesPerBlock + 1; }

int storeBlock(FlightRecord& r, int block, const QByteArray& bytes, int deviceId) {
  int stored = 0;
  // Only whole samples are taken from a short block: 20 bytes store 3.
  for (int k = 0; k < kSamplesPerBlock && kSampleBytes * (k + 1) <= bytes.size(); ++k) {
    const qint64 index = qint64(block) * kSamplesPerBlock + k;
    if (index < 0 || index >= kSampleCapacity) break;
    const Sample s = decodeSample(bytes, k, deviceId);
    const int i = int(index);
    r.AltData[i] = s.altitude;
    r.TempData[i] = s.temperature;
    r.VoltData[i] = s.battery;
    ++stored;
  }
  return stored;
}

int progressValue(int block, qint32 numSamps) {
  if (block >= blockCount(numSamps) - 1) return 100;
  const qint32 divisor = numSamps - kSamplesPerBlock;
  // 8 samples at block 0 would otherwise compute 0 / 0, which has no int value.
  if (divisor <= 0) return 0;
  const double v = 101.0 * (double(kSamplesPerBlock) * block) / divisor;
  // The clamp matters near the end: 16 samples at block 1 give 101.
  return std::clamp(int(v), 0, 100);
}

std::pair<qint32, qint32> firingMarkers(const FlightRecord& r, qint32 count) {
  qint32 drogue = kNotFired, main = kNotFired;
  const int n = std::clamp(count, 0, kSampleCapacity);
  for (int i = 0; i < n; ++i) {
    double t = r.TempData[i] / 100.0;
    if (t > 100) {
      t -= 200;
      drogue = i - 1;
    }
    // Tested after the 200 is taken off, so one sample can mark both: 12000 reads 120, sets
    // drogue, becomes -80 and sets main.
    if (t < -50) main = i - 1;
  }
  return {drogue, main};
}

}  // namespace DownloadRecords
