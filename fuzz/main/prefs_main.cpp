// libFuzzer's entry point for the prefs target (fuzz/prefs_fuzz.cpp).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzPrefs(data, size);
}
