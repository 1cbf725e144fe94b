// Any bytes in the preferences file: the reader must not crash, and whatever it reads must
// survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>

#include "FuzzSeeds.h"
#include "app/logic/PrefsFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  addSeeds(argc, argv, "prefs");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const PrefsFile::Reading first = PrefsFile::parse(bytes);
  if (first.outcome != PrefsFile::Outcome::Read) {
    if (first.outcome != PrefsFile::Outcome::Corrupt || !(first.values == PrefsFile::Values())) std::abort();
    return 0;
  }
  const PrefsFile::Values& v = first.values;
  if (v.width < 512 || v.width > 1999 || v.height < 466 || v.height > 1999) std::abort();
  const PrefsFile::Reading again = PrefsFile::parse(PrefsFile::serialise(v, first.portName));
  if (again.outcome != PrefsFile::Outcome::Read || !(again.values == v) || again.portName != first.portName)
    std::abort();
  return 0;
}
