// libFuzzer's entry point for the save record target (fuzz/save_record_fuzz.cpp).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzSaveRecord(data, size);
}
