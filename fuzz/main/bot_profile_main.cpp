// libFuzzer's entry point for the bot profile target (fuzz/bot_profile_fuzz.cpp).
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::FuzzBotProfile(data, size);
}
