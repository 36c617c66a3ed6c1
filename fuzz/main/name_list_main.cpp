// libFuzzer's entry point for the name list target (fuzz/name_list_fuzz.cpp).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzNameList(data, size);
}
