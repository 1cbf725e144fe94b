#pragma once
// Every target seeds itself: a run reads the committed seeds of its format (fuzz/seeds/<name>)
// and its dictionary (fuzz/<name>.dict) unless told otherwise. A run given no corpus works in a
// corpus folder of the build and starts from the seeds; a run given corpus folders reads the
// seeds besides; a run given files (to reproduce a crash) or merging is left as it is.
// Called from LLVMFuzzerInitialize, which libFuzzer runs before it reads its command line.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

inline void addSeeds(int* argc, char*** argv, const char* name) {
  static std::vector<std::string> words;
  static std::vector<char*> pointers;
  bool dict = false, folders = false;
  for (int i = 1; i < *argc; ++i) {
    const char* a = (*argv)[i];
    if (a[0] == '-') {
      if (std::strncmp(a, "-merge=", 7) == 0) return;
      dict = dict || std::strncmp(a, "-dict=", 6) == 0;
      continue;
    }
    struct stat st;
    if (stat(a, &st) != 0 || !S_ISDIR(st.st_mode)) return;  // files to run, each once
    folders = true;
  }
  words.assign(*argv, *argv + *argc);
  if (!dict) words.push_back(std::string("-dict=") + ZT_FUZZ_SOURCE "/" + name + ".dict");
  if (!folders) {
    const std::string corpus = std::string(ZT_FUZZ_CORPUS "/") + name;
    std::error_code ignored;
    std::filesystem::create_directories(corpus, ignored);
    words.push_back(corpus);  // the first folder: where new inputs are kept
  }
  words.push_back(std::string(ZT_FUZZ_SOURCE "/seeds/") + name);
  pointers.clear();
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  *argc = int(words.size());
  *argv = pointers.data();
}
