// The haptics service: plays one short haptic of a numbered type. The backend installs the
// implementation; until then a silent one stands in.
#pragma once

namespace host {

class HapticsService {
  public:
    // Types are numbered 0 .. kHapticTypeCount - 1. Their meaning belongs to the game, which names
    // them in its own haptic types enumeration (selection, success, warning, failure, light,
    // medium and heavy impact, in that order); the engine layer only carries the number.
    static constexpr int kHapticTypeCount = 7;

    virtual ~HapticsService() = default;

    // The installed service, or the built-in one that plays nothing.
    static HapticsService& Current();
    // Not owned; the caller keeps it alive while installed. nullptr puts the built-in one back.
    static void SetCurrent(HapticsService* service);

    // Plays the haptic of `hapticType`. A number outside the range is logged as a warning and
    // nothing is played.
    void Play(int hapticType);

  protected:
    // Called by Play with a number already known to be in range.
    virtual void PlayHaptic(int hapticType) = 0;
};

}  // namespace host
