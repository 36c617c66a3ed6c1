// libFuzzer's entry point for the scene loader target (fuzz/scene_loader_fuzz.cpp).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzSceneLoader(data, size);
}
