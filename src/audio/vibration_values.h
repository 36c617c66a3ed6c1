// One direct vibration of the Android system vibrator: how long and how strong.
#pragma once

#include <cstdint>

struct VibrationValues {
    std::int64_t duration = 0;  // vibration length in milliseconds; must be positive
    // Strength as the Android system takes it: 1 (weakest) to 255 (strongest), or -1 for the
    // device's default strength.
    int amplitude = -1;
};
