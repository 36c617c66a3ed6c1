/*
 * Keeps a row of pooled digit objects in step with a number and positions them. A value is split
 * by Digits, UpdateModels compares old and new digits position by position and replaces, adds or
 * returns objects, and Layout or Place then sets the positions from measured sizes. Each digit
 * sits in a holder node: the holder carries the wobble and the place in the row, so a digit can be
 * swapped without disturbing either. Objects must go back to the same pool they were spawned from,
 * which is why the setup travels through the helpers.
 */
#include "game/player/digit_models.h"

#include <cmath>

#include "game/track/mesh_size_measure.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/render/animator.h"
#include "host/tween/tweens.h"
#include "util/math.h"

namespace {

// Exponents up to 9 fit in a 32-bit int, which is enough for the ten digits of the largest value.
int PowerOfTen(int exponent) {
    int p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Returns null when the digit can't be shown; callers then leave the row as it is for that digit.
const Number* TemplateFor(const DigitRowSetup& setup, int digit) {
    // A row without any templates is a scene that shows no digits: nothing to warn about.
    if (setup.templates == nullptr || setup.templates->empty()) return nullptr;
    if (digit < 0 || digit >= static_cast<int>(setup.templates->size())) {
        host::Log::Warning("Digit row: no template for digit " + std::to_string(digit));
        return nullptr;
    }
    const Number* templ = (*setup.templates)[static_cast<size_t>(digit)].get();
    if (templ == nullptr) {
        host::Log::Warning("Digit row: the template of digit " + std::to_string(digit) +
                           " is missing");
    }
    return templ;
}

// A copy of the digit's template from the pool, with the template's rotation as its local
// rotation (it is a root until the caller attaches it).
Number* SpawnDigit(const DigitRowSetup& setup, const Number& templ) {
    host::SceneObject* copy = host::Pools::Current().Spawn(setup.pool, templ.gameObject());
    if (copy == nullptr) return nullptr;
    copy->node().SetLocalRotation(templ.gameObject().node().localRotation());
    Number* number = copy->GetComponent<Number>();
    // A template object found without a Number on its copy still yields a usable row entry.
    if (number == nullptr) number = copy->AddComponent<Number>();
    return number;
}

void Despawn(const DigitRowSetup& setup, Number& number) {
    host::Pools::Current().Despawn(setup.pool, number.gameObject());
}

// The name matters: Place recognises a holder by it alone and would wrap the digit again if it
// differed.
host::Node& NewHolder(host::Node& parent) {
    host::SceneObject* holder = host::Engine::Current().scene().CreateObject(kDigitHolderName);
    holder->node().SetParent(&parent, true);
    return holder->node();
}

// Gives the copy's first animator the row's controller and restarts it from its first state.
void SetUpAnimator(const DigitRowSetup& setup, Number& copy) {
    if (!setup.animatorController) return;
    host::Animator* animator = copy.gameObject().GetComponentInChildren<host::Animator>();
    if (animator == nullptr) return;
    animator->controller = *setup.animatorController;
    animator->gameObject().SetActive(false);
    animator->gameObject().SetActive(true);
}

// A holder that does not wobble stands level: no tilt about x, its world turn about y and z kept.
void Level(host::Node& holder) {
    // World angles of (30, -90, 0) become local angles of (0, 270, 0).
    const util::Vec3 world = holder.eulerAngles();
    holder.SetLocalEulerAngles({0, util::WrapDegrees(world.y), util::WrapDegrees(world.z)});
}

// Swaps the object inside the existing holder. The template and the copy are obtained first, so if
// either fails the old digit stays in place and in its slot.
void ReplaceDigit(const DigitRowSetup& setup, Number& old, int digit, host::Ref<Number>& slot) {
    const Number* templ = TemplateFor(setup, digit);
    if (templ == nullptr) return;
    Number* copy = SpawnDigit(setup, *templ);
    if (copy == nullptr) return;
    host::Node& oldNode = old.gameObject().node();
    // The old object's pose and parent are read before it is despawned, since it belongs to the
    // pool afterwards.
    const util::Vec3 localPosition = oldNode.localPosition();
    const util::Vec3 localScale = oldNode.localScale();
    host::Node& copyNode = copy->gameObject().node();
    copyNode.SetParent(oldNode.parent(), true);
    Despawn(setup, old);
    if (setup.keepOldScale) copyNode.SetLocalScale(localScale);
    copyNode.SetLocalPosition(localPosition);
    copyNode.SetLocalRotation(templ->gameObject().node().localRotation());
    slot = copy;
    SetUpAnimator(setup, *copy);
}

// The holder is created only once a copy exists, so a missing template or a failed spawn leaves no
// empty holder behind.
void AddDigit(const DigitRowSetup& setup, int digit, std::vector<host::Ref<Number>>& numbers) {
    const Number* templ = TemplateFor(setup, digit);
    if (templ == nullptr) return;
    if (setup.digitParent == nullptr) {
        host::Log::Warning("Digit row: no digit parent");
        return;
    }
    Number* copy = SpawnDigit(setup, *templ);
    if (copy == nullptr) return;
    host::Node& holder = NewHolder(*setup.digitParent);
    copy->gameObject().node().SetParent(&holder, true);
    if (!setup.wobble) Level(holder);
    SetUpAnimator(setup, *copy);
    numbers.emplace_back(copy);
    // The holder swings rather than the digit, so a later ReplaceDigit puts the new copy into a
    // wobble already under way.
    if (setup.wobble) DigitModels::StartWobble(holder, setup.wobbleAngle, setup.wobbleHalfTime);
}

// A local scale of 2 and a measured width of 0.5 give a width of 1. Without a measure the digit
// counts as zero-sized and only the gap separates it from the next.
util::Vec2 ScaledSize(const Number& number) {
    const MeshSizeMeasure* measure = number.gameObject().GetComponent<MeshSizeMeasure>();
    if (measure == nullptr) return {0, 0};
    const util::Vec3 scale = number.gameObject().node().localScale();
    return {scale.x * measure->size.x, scale.y * measure->size.y};
}

}  // namespace

int DigitModels::DigitCount(int value) {
    // Zero has no finite logarithm, so it is answered here. For 999 the formula gives
    // floor(3.9996) = 3, and for 1000 floor(4) = 4.
    if (value <= 0) return 1;
    return static_cast<int>(std::floor(std::log10(static_cast<double>(value)) + 1));
}

std::vector<int> DigitModels::Digits(int value) {
    std::vector<int> digits;
    if (value < 0) return digits;
    int rest = value;
    // Peels digits off from the highest power down: 305 / 100 gives 3 and leaves 5, 5 / 10 gives
    // 0, 5 / 1 gives 5. Inner zeros are kept because the powers are stepped one by one.
    for (int p = DigitCount(value) - 1; p >= 0; --p) {
        const int power = PowerOfTen(p);
        const int d = rest / power;
        digits.push_back(d);
        rest -= d * power;
    }
    return digits;
}

// Positions are compared from the most significant digit. Going from 12 to 112 keeps the first 1,
// replaces the 2 with a 1 and adds a 2 at the end.
void DigitModels::UpdateModels(const DigitRowSetup& setup, const std::vector<int>& oldDigits,
                               const std::vector<int>& newDigits,
                               std::vector<host::Ref<Number>>& numbersInUse) {
    for (size_t i = 0; i < newDigits.size(); ++i) {
        if (i < oldDigits.size()) {
            // The row can hold fewer objects than oldDigits has digits, because a digit that could
            // not be created adds no entry.
            if (oldDigits[i] == newDigits[i] || i >= numbersInUse.size()) continue;
            Number* old = numbersInUse[i].get();
            if (old == nullptr) continue;
            ReplaceDigit(setup, *old, newDigits[i], numbersInUse[i]);
            continue;
        }
        AddDigit(setup, newDigits[i], numbersInUse);
    }
    // Surplus entries leave from the back, the least significant end. An entry whose object is
    // already gone is simply dropped.
    while (numbersInUse.size() > newDigits.size()) {
        if (Number* surplus = numbersInUse.back().get()) Despawn(setup, *surplus);
        numbersInUse.pop_back();
    }
}

void DigitModels::Restart(const std::vector<host::Ref<Number>>& numbersInUse) {
    for (const host::Ref<Number>& ref : numbersInUse) {
        Number* number = ref.get();
        if (number == nullptr) continue;
        number->gameObject().SetActive(false);
        number->gameObject().SetActive(true);
    }
}

float DigitModels::Layout(host::Node& digitParent,
                          const std::vector<host::Ref<Number>>& numbersInUse, float buttonWidth,
                          float gap) {
    const float n = static_cast<float>(numbersInUse.size());
    // Two digits of width 1, a gap of 0.5 and a button of width 4 give -(2 + 1 + 1) = -4. Place
    // then puts the holders at x -3.5 and -2 and returns -1.
    const float start = -(buttonWidth / 2 + TotalWidth(numbersInUse) / 2 + gap * n);
    return Place(digitParent, numbersInUse, start, gap, true);
}

float DigitModels::TotalWidth(const std::vector<host::Ref<Number>>& numbersInUse) {
    float widths = 0;
    for (const host::Ref<Number>& ref : numbersInUse) {
        if (const Number* number = ref.get()) widths += ScaledSize(*number).x;
    }
    return widths;
}

float DigitModels::Place(host::Node& digitParent,
                         const std::vector<host::Ref<Number>>& numbersInUse, float start, float gap,
                         bool lowerHolders) {
    float a = start;
    for (const host::Ref<Number>& ref : numbersInUse) {
        Number* number = ref.get();
        if (number == nullptr) continue;
        host::Node& digit = number->gameObject().node();
        host::Node* holder = digit.parent();
        // A digit straight under some other parent, or under none, gets a holder here; one made by
        // AddDigit or ReplaceDigit keeps the holder it has.
        if (holder == nullptr || holder->object().name() != kDigitHolderName) {
            holder = &NewHolder(digitParent);
            digit.SetParent(holder, true);
        }
        const util::Vec2 size = ScaledSize(*number);
        // The cursor marks the digit's left edge, so half the width leads to its centre and the
        // other half, plus the gap, to the next left edge.
        a += size.x / 2;
        // For a height of 2 the lowered holder is at y -1 and the digit at +1 inside it, so the
        // digit's origin is back at 0 while the turning point lies below it.
        holder->SetLocalPosition({a, lowerHolders ? -size.y / 2 : 0, 0});
        digit.SetLocalPosition({0, size.y / 2, 0});
        a += size.x / 2 + gap;
    }
    return a;
}

void DigitModels::StartWobble(host::Node& holder, util::Vec3 angle, float halfTime) {
    // Starting at -angle, where the second half swing also ends, lets the loop repeat without a
    // jump. A halfTime of 0.4 gives a full cycle of 0.8 seconds.
    holder.SetLocalEulerAngles(-angle);
    host::Tweens& tweens = host::Tweens::Current();
    host::Sequence sequence = tweens.MakeSequence();
    sequence.Append(tweens.RotateLocal(holder, angle, halfTime));
    sequence.Append(tweens.RotateLocal(holder, -angle, halfTime));
    sequence.SetTarget(holder);
    sequence.SetLoops(-1);
}
