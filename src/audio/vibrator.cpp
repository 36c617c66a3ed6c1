/*
 * Turns a vibration request into a trace event on Android, after range checks that drop a bad
 * request with a warning instead of clamping it.
 */
#include "audio/vibrator.h"

#include <string>

#include "host/core/log.h"
#include "host/core/trace.h"
#include "host/platform/platform.h"

namespace {

constexpr int kDefaultAmplitude = -1;
constexpr int kMaxAmplitude = 255;

bool ValidAmplitude(int amplitude) {
    // The two accepted ranges do not touch: -1, 1 and 255 pass, while 0, -2 and 256 fail.
    return amplitude == kDefaultAmplitude || (amplitude >= 1 && amplitude <= kMaxAmplitude);
}

}  // namespace

void Vibrator::Awake() {
    if (!Instance) Instance = this;
}

void Vibrator::Vibrate(VibrationValues v) {
    // Tested before the values, so out-of-range requests on other platforms return without a
    // warning.
    if (!host::Platform::Current().IsAndroid()) return;
    if (v.duration <= 0) {
        host::Log::Warning("Vibrator: duration must be positive, got " +
                           std::to_string(v.duration) + " ms; not vibrating");
        return;
    }
    if (!ValidAmplitude(v.amplitude)) {
        host::Log::Warning("Vibrator: amplitude must be -1 or 1 to 255, got " +
                           std::to_string(v.amplitude) + "; not vibrating");
        return;
    }
    host::Trace::Current().Emit(
        "haptic", {{"type", kTraceType}, {"duration", v.duration}, {"amplitude", v.amplitude}});
}

int Vibrator::getSDKInt() const {
    return -1;
}
