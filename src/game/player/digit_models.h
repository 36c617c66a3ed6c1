// The digit rows shared by the player's like count and the like items of the track: splitting a
// value into decimal digits, bringing a row of pooled digit objects up to date with the fewest
// object changes, restarting them, and laying the row out to the left of a button.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/player/number.h"
#include "host/core/node.h"
#include "host/core/object.h"
#include "util/math.h"

// The name of the holder node of each digit; the holder wobbles, the digit is its only child.
inline constexpr const char* kDigitHolderName = "SingleDigitParent";

// What one row is built from. `templates` holds ten digit templates in digit order (index d shows
// digit d); digit objects are spawned from and despawned to `pool`.
struct DigitRowSetup {
    const std::vector<host::Ref<Number>>* templates = nullptr;
    std::string pool;
    host::Node* digitParent = nullptr;  // parent of the holders
    util::Vec3 wobbleAngle;             // amplitude of each new holder's wobble (Euler, degrees)
    float wobbleHalfTime = 0.4f;        // seconds of one half swing

    // Where the like items' rows differ from the player's (the player keeps the defaults).
    // A copy that replaces a digit takes the local scale of the object it replaces.
    bool keepOldScale = false;
    // New holders wobble. Without the wobble a new holder is levelled instead: its local rotation
    // becomes (0, Y, Z) of its world Euler angles, each brought into [0, 360).
    bool wobble = true;
    // When set, the first animator of every new copy (the copy itself or a descendant) gets this
    // controller and its object is restarted, so the digit's animation starts afresh.
    std::optional<std::string> animatorController;
};

class DigitModels {
  public:
    // Number of decimal digits: 1 for 0, else floor(log10(value) + 1). value must be >= 0.
    static int DigitCount(int value);
    // The digits of a value >= 0, most significant first: 407 gives 4, 0, 7; 0 gives 0. A
    // negative value gives an empty list.
    static std::vector<int> Digits(int value);

    // Brings `numbersInUse` from showing `oldDigits` to showing `newDigits`: a changed digit gets
    // a fresh copy in the old one's holder (same local position, the template's rotation) and the
    // old object goes back to the pool; an equal digit keeps its object; a new position gets a new
    // holder named kDigitHolderName with a wobble; surplus objects go back to the pool and their
    // holders stay, empty. The setup's item options change scale, animator and holder as they
    // say. A missing template or parent skips that digit with a warning; with no templates at all
    // the row shows nothing.
    static void UpdateModels(const DigitRowSetup& setup, const std::vector<int>& oldDigits,
                             const std::vector<int>& newDigits,
                             std::vector<host::Ref<Number>>& numbersInUse);
    // Deactivates and at once reactivates every digit object (restarting its animations).
    static void Restart(const std::vector<host::Ref<Number>>& numbersInUse);
    // Lays the row out in the local units of `digitParent`, growing to the left of a button of
    // width `buttonWidth`, with `gap` between neighbours. Digit i is w(i) = its local scale x x its
    // MeshSizeMeasure size x wide and h(i) tall (0 without a MeshSizeMeasure). Each holder stands
    // at (a + w/2, -h/2, 0) with its digit at (0, h/2, 0) inside it, so the wobble turns the digit
    // about its foot. Returns the cursor after the last digit: sum(w)/2 - buttonWidth/2.
    static float Layout(host::Node& digitParent, const std::vector<host::Ref<Number>>& numbersInUse,
                        float buttonWidth, float gap);
    // The sum of w(i) over the row.
    static float TotalWidth(const std::vector<host::Ref<Number>>& numbersInUse);
    // Places the digits from the cursor `start`, most significant first: a digit without a holder
    // gets one; the holder stands at the digit's centre (a + w/2), lowered by h/2 when
    // `lowerHolders` (else at y 0); the digit stands at (0, h/2, 0) inside it; `gap` follows each
    // digit. Returns the cursor after the last digit.
    static float Place(host::Node& digitParent, const std::vector<host::Ref<Number>>& numbersInUse,
                       float start, float gap, bool lowerHolders);
    // The endless wobble of a holder: from -angle to +angle and back, each half in halfTime.
    static void StartWobble(host::Node& holder, util::Vec3 angle, float halfTime);
};
