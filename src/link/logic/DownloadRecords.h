#pragma once
// The replies of a flight download, decoded without any window or port: the apogee reply, the
// firing-current record, the flight header and the sample blocks, with the progress the
// transfer reports. The statistics panel's texts for them are StatisticsPanel's.

#include <QByteArray>
#include <QString>
#include <utility>

#include "app/logic/FlightRecord.h"

namespace DownloadRecords {

constexpr int kApogeeLength = 3;
constexpr int kCurrentsLength = 8;
constexpr int kBlockLength = 48;  // 8 samples of 6 bytes
constexpr int kSamplesPerBlock = 8;
constexpr int kBlockTicks = 30;  // half a second for a block to come whole

// ---- the apogee reply ("a" and the slot): 3 bytes, big-endian; a first byte of 255 marks a
// flight ended by power loss.
struct Apogee {
  bool powerLoss = false;
  qint32 feet = 0;
};
Apogee decodeApogee(const QByteArray& reply);

// ---- the firing-current record ("d" and the slot): bytes 1 and 2 are the flight's peak
// drogue and main currents in amperes, 255 for no reading.
struct Currents {
  qint32 drogue = kNoCurrent;
  qint32 main = kNoCurrent;
};
Currents decodeCurrents(const QByteArray& record);

// ---- the flight header ("q" and the slot): 4 bytes on model 1, 7 on the others.
int headerLength(int deviceId);
struct Header {
  qint32 ground = 0;         // feet above sea level, signed
  qint32 numSamps = 0;       // after the caps
  bool withOutputs = false;  // the 7-byte header: the two fields below were sent
  qint32 mainSetting = 0;
  qint32 apogeeDelay = 0;
};
// `reply` must hold headerLength(deviceId) bytes.
Header decodeHeader(const QByteArray& reply, int deviceId);
// The sample count as the altimeter's memory can hold it: above 23000 on model 3 or 11000 on
// the others the count is not believed, and the largest flight recorded is taken instead.
qint32 capSampleCount(qint64 count, int deviceId);

// ---- sample blocks (a bare "d"): 48 bytes, sample k at 6k: altitude 24 bits (above 10000000
// negative, by two's complement), temperature 16 bits signed, battery byte (+190 on model 1).
struct Sample {
  qint32 altitude = 0;
  qint32 temperature = 0;
  qint32 battery = 0;
};
Sample decodeSample(const QByteArray& block, int k, int deviceId);
// Blocks the transfer asks for: one more than NumSamps / 8, so 1 to 8 samples past the count.
int blockCount(qint32 numSamps);
// Stores the samples of block `block` at indices 8 * block to 8 * block + 7, leaving out any
// that would lie past the sample arrays. Returns how many were stored.
int storeBlock(FlightRecord& r, int block, const QByteArray& bytes, int deviceId);
// The progress bar's value once block `block` of a flight of `numSamps` has come: 101 × 8b /
// (NumSamps - 8), kept within 0 to 100, and 100 after the last block.
int progressValue(int block, qint32 numSamps);

// ---- completion
// The firing markers of samples 0 to count - 1: one less than the index of the last sample
// whose temperature reads above 100 C (drogue) and, once that is taken off, below -50 C (main);
// kNotFired when no sample carries one.
std::pair<qint32, qint32> firingMarkers(const FlightRecord& r, qint32 count);

}  // namespace DownloadRecords
