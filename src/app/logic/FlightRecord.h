#pragma once
// One flight: its samples and its figures. The arrays are allocated once, at their full size,
// and never grow: every writer must stay below kSampleCapacity.

#include <QtGlobal>
#include <memory>

constexpr int kSampleCapacity = 23001;  // indices 0 to 23000
constexpr int kNotFired = 99999;        // firing index of an output that did not fire
constexpr int kNoCurrent = 255;         // firing current with no reading

template <class T>
class SampleArray {
 public:
  SampleArray() : d_(new T[kSampleCapacity]()) {}
  SampleArray(const SampleArray& o) : d_(new T[kSampleCapacity]) {
    std::copy(o.d_.get(), o.d_.get() + kSampleCapacity, d_.get());
  }
  SampleArray& operator=(const SampleArray& o) {
    std::copy(o.d_.get(), o.d_.get() + kSampleCapacity, d_.get());
    return *this;
  }
  T& operator[](int i) {
    Q_ASSERT(i >= 0 && i < kSampleCapacity);
    return d_[i];
  }
  const T& operator[](int i) const {
    Q_ASSERT(i >= 0 && i < kSampleCapacity);
    return d_[i];
  }
  // Reads outside the array give 0 instead of faulting; for callers that index by outside data.
  T at(int i) const { return (i >= 0 && i < kSampleCapacity) ? d_[i] : T(); }
  static constexpr int size() { return kSampleCapacity; }
  T* data() { return d_.get(); }
  const T* data() const { return d_.get(); }
  void fill(T v) { std::fill(d_.get(), d_.get() + kSampleCapacity, v); }

 private:
  std::unique_ptr<T[]> d_;
};

struct FlightRecord {
  SampleArray<qint32> AltData;   // feet above ground
  SampleArray<qint32> TempData;  // hundredths of a degree C, firing markers after a download
  SampleArray<qint32> VoltData;  // hundredths of a volt on model 1, tenths on models 2 and 3
  SampleArray<float> SmoothAlt;  // feet
  SampleArray<float> Velocity;   // feet per second

  qint32 NumSamps = 0;
  qint32 Apogee = 0;       // feet above ground
  qint32 Ground = 0;       // feet above sea level
  qint32 MainSetting = 0;  // feet
  qint32 ApogeeDelay = 0;  // seconds
  qint32 DrogueFired = 0;
  qint32 MainFired = 0;
  qint32 MaxIDrogue = 0;  // amperes
  qint32 MaxIMain = 0;    // amperes
  qint32 FlightNumber = 0;
  qint32 SerialNumber = 0;
  qint32 DeviceID = 0;  // model code
  float FirmRev = 0;    // major + minor / 10
  bool GotData = false;
  // The flight ended by power loss: its apogee label reads "PWRLOSS", it carries an end-marker
  // sample, and the plots leave out its last two samples.
  bool PowerLoss = false;
};
