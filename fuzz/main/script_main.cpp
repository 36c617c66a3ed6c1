// libFuzzer's entry point for the script target (fuzz/script_fuzz.cpp).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzScript(data, size);
}
