#include "link/logic/FlightSeries.h"

#include <algorithm>

#include "app/logic/Models.h"

namespace FlightSeries {

namespace {

constexpr int kDerivedMinimum = 51;  // fewer samples are too short to smooth

int heldCount(const FlightRecord& r) { return std::clamp(r.NumSamps, 0, kSampleCapacity); }

// Mean of four consecutive values, truncated toward zero as the altimeter's own tools do.
qint32 mean4(const qint32* w) {
  const qint64 sum = qint64(w[0]) + w[1] + w[2] + w[3];
  return qint32(double(sum) / 4.0);
}

// The threshold below which a drop from one sample to the next counts as a spike, by the
// level the flight is at; outside the table the previous sample's threshold holds.
qint32 dropThreshold(qint32 before, qint32 current) {
  if (before < 0 || before > 110000) return current;
  if (before <= 500) return 25;
  if (before <= 3000) return 50;
  if (before <= 15000) return 100;
  return 200;
}

float meanOf(const qint32* w, int count) {
  qint64 sum = 0;
  for (int k = 0; k < count; ++k) sum += w[k];
  return float(double(sum) / count);
}

// s[i] = the mean of w[i - 19] to w[i + 19] for i = first to last: each element starts at 0
// and takes the 39 values one at a time, every sum stored in single precision. Sums of whole
// feet below 2^24 in size are whole numbers that single precision holds exactly, so adding in
// single precision rounds just as adding in double and storing does; then eight elements are
// summed side by side, which the processor does at once. Larger altitudes take the long way.
void wideMeans(const std::vector<qint32>& w, SampleArray<float>& s, int first, int last) {
  if (first > last) return;
  constexpr qint32 kExact = 1 << 24;
  const bool small = std::all_of(w.begin() + (first - 19), w.begin() + (last + 20),
                                 [](qint32 v) { return v > -kExact && v < kExact; });
  int i = first;
  if (small) {
    std::vector<float> wf(w.begin(), w.end());
    constexpr int kLanes = 8;
    for (; i + kLanes - 1 <= last; i += kLanes) {
      float sum[kLanes] = {};
      for (int k = -19; k <= 19; ++k)
        for (int j = 0; j < kLanes; ++j) sum[j] += wf[size_t(i + j + k)];
      for (int j = 0; j < kLanes; ++j) s[i + j] = float(double(sum[j]) / 39);
    }
  }
  for (; i <= last; ++i) {
    float sum = 0;
    for (int k = -19; k <= 19; ++k) sum = float(double(sum) + w[size_t(i + k)]);
    s[i] = float(double(sum) / 39);
  }
}

}  // namespace

int powerLossScanLimit(int deviceId) { return Models::of(deviceId).powerLossScanLimit; }
int powerLossMarkerVolts(int deviceId) { return Models::of(deviceId).powerLossMarkerVolts; }

bool powerLossCut(FlightRecord& r) {
  if (!r.PowerLoss) return false;
  const int limit = powerLossScanLimit(r.DeviceID);
  const int reach = std::min(limit, heldCount(r));
  const qint32 volts = powerLossMarkerVolts(r.DeviceID);
  for (int i = 0; i < reach; ++i) {
    if (r.AltData[i] == -1 && r.VoltData[i] == volts) {
      r.NumSamps = i + 1;
      return true;
    }
  }
  // No marker in reach: the flight ends at the scan limit, or sooner when fewer samples came.
  r.NumSamps = std::min(r.NumSamps, limit);
  return true;
}

std::vector<qint32> repairedAltitudes(const FlightRecord& r) {
  const int n = heldCount(r);
  std::vector<qint32> w(r.AltData.data(), r.AltData.data() + n);
  if (n < kDerivedMinimum) return w;
  int upBudget = 3;
  int downBudget = 3;
  qint32 threshold = 0;
  for (int i = 4; i <= n - 4; ++i) {
    const qint32 before = mean4(&w[size_t(i) - 4]);
    const qint32 after = mean4(&w[size_t(i)]);
    // A lone sample far above its predecessor while the level after it hardly moved.
    if (qint64(after) - before < 50 && qint64(w[i]) > qint64(w[i - 1]) + 70) {
      if (--upBudget >= 0)
        w[i] = w[i - 1];
      else
        upBudget = 0;
    }
    threshold = dropThreshold(before, threshold);
    if (qint64(w[i]) < qint64(w[i - 1]) - threshold) {
      if (--downBudget >= 0)
        w[i] = w[i - 1];
      else
        downBudget = 0;
    }
  }
  return w;
}

void deriveSeries(FlightRecord& r) {
  const int n = heldCount(r);
  if (n < kDerivedMinimum) {
    for (int i = 0; i < n; ++i) {
      r.SmoothAlt[i] = float(r.AltData[i]);
      r.Velocity[i] = 0;
    }
    return;
  }
  const std::vector<qint32> w = repairedAltitudes(r);

  // The first highest sample; the wide smoothing starts only after it.
  qint32 highest = 0;
  int a = 0;
  for (int i = 0; i < n; ++i) {
    if (w[i] > highest) {
      highest = w[i];
      a = i;
    }
  }

  SampleArray<float>& s = r.SmoothAlt;
  s[0] = float(w[0]);
  s[1] = meanOf(&w[0], 3);
  for (int i = 2; i <= std::min(a + 20, n - 3); ++i) s[i] = meanOf(&w[size_t(i) - 2], 5);
  // The descent is smoothed over 39 samples, summed in single precision.
  wideMeans(w, s, a + 21, n - 21);
  for (int i = n - 20; i <= n - 3; ++i) s[i] = meanOf(&w[size_t(i) - 2], 5);
  s[n - 2] = meanOf(&w[size_t(n) - 3], 3);
  s[n - 1] = float(w[size_t(n) - 1]);

  SampleArray<float>& v = r.Velocity;
  v[0] = 0;
  for (int i = 1; i <= 3; ++i) v[i] = float((double(s[i]) - s[i - 1]) * 20);
  for (int i = 4; i <= n - 11; ++i) {
    const double ahead = (double(s[i]) + s[i + 1] + s[i + 2] + s[i + 3]) / 4;
    const double behind = (double(s[i - 4]) + s[i - 3] + s[i - 2] + s[i - 1]) / 4;
    v[i] = float((ahead - behind) * 5);
  }
  // The last ten samples have no four ahead: they take the mean of the ten before them.
  double tail = 0;
  for (int i = n - 20; i <= n - 11; ++i) tail += v[i];
  const float m = float(tail / 10);
  for (int i = n - 10; i <= n - 1; ++i) v[i] = m;
}

}  // namespace FlightSeries
