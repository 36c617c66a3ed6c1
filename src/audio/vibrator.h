// Direct one-shot vibrations through the Android system vibrator, beside the haptics service
// that every game haptic goes through (Util::Vibrate). Nothing in the game calls it.
//
// This build has no Android system layer, so on Android a vibration is recorded as a `haptic`
// trace event (type -1, with the `duration` and `amplitude` asked for) instead of reaching a
// device; on every other platform the component does nothing.
#pragma once

#include "audio/vibration_values.h"
#include "host/core/component.h"

class Vibrator : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<Vibrator> Instance;

    // The `type` a direct vibration carries in the `haptic` trace event, apart from the haptic
    // types 0 to 6 of the haptics service.
    static constexpr int kTraceType = -1;

    void Awake() override;

    // Android only: one vibration of v.duration milliseconds at v.amplitude. Elsewhere it does
    // nothing and raises no error. Values the Android system would refuse (duration <= 0, an
    // amplitude other than -1 or 1 to 255) are refused with a warning and nothing vibrates.
    void Vibrate(VibrationValues v);

    // Android only: the system's API level; -1 on other platforms, and -1 on Android too while
    // no system layer reports it (this build has none).
    int getSDKInt() const;
};
