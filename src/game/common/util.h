// Small helpers used across the game: the pointer-over-control test, white-space removal, colour
// parsing and comparison, list shuffling and rotation, layers, and the one haptics entry point.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/haptic_types.h"
#include "util/list_util.h"
#include "util/math.h"
#include "util/random.h"

namespace host {
class SceneObject;
}

class Util {
  public:
    // True when a UI hit test at the pointer (the first finger on a touch screen, else the mouse)
    // finds an element that takes pointer events.
    static bool IsPointerOverUIObject();
    static std::string RemoveWhitespace(std::string_view input);
    // Plays the haptic through the platform's haptics service; no checks of its own.
    static void Vibrate(HapticTypes type);
    static util::Vec3 Rotate(util::Vec3 v, float angleRadians);
    // "#" + hex as an HTML colour, with alpha replaced by the given one.
    static util::Color GetColor(std::string_view hex, double alpha);
    static bool ColorMatchs(util::Color a, util::Color b);
    // A draw from 0 up to amt, amt excluded, from the global generator.
    static int Rand(int amt);
    // A new list in random order, keyed from Util's own clock-seeded generator.
    template <class T>
    static std::vector<T> RandomizeList(const std::vector<T>& list) {
        return util::RandomizeList(list, rng());
    }
    template <class T>
    static std::shared_ptr<std::vector<T>> ShiftLeft(const std::shared_ptr<std::vector<T>>& list,
                                                     int shiftBy) {
        return util::ShiftLeft(list, shiftBy);
    }
    template <class T>
    static std::shared_ptr<std::vector<T>> ShiftRight(const std::shared_ptr<std::vector<T>>& list,
                                                      int shiftBy) {
        return util::ShiftRight(list, shiftBy);
    }
    // The object and every descendant, inactive ones included.
    static void SetLayerRecursively(host::SceneObject& object, int layer);
    static void trace(std::string_view str, bool sendToLogger = true);
    static void Setup() {}
    static void ScreenShake() {}

  private:
    static util::Random& rng();
};
