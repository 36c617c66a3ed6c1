/*
 * Passes the game's small helper calls on to the host engine and the util library; the only state
 * held here is the generator behind rng().
 */
#include "game/common/util.h"

#include <chrono>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/platform/haptics_service.h"
#include "host/platform/input.h"
#include "host/ui/ui_hit_test.h"
#include "util/text_util.h"

bool Util::IsPointerOverUIObject() {
    const host::Input& input = host::Input::Current();
    // On a touch screen the pointer is the first finger; elsewhere the mouse.
    const util::Vec2 pointer =
        input.touchCount() > 0 ? input.GetTouch().position : input.mousePosition();
    return host::IsOverUI(pointer);
}

std::string Util::RemoveWhitespace(std::string_view input) {
    return util::RemoveWhitespace(input);
}

void Util::Vibrate(HapticTypes type) {
    // The enum's number goes to the service unchanged, so renumbering HapticTypes would change
    // which effect plays.
    host::HapticsService::Current().Play(static_cast<int>(type));
}

util::Vec3 Util::Rotate(util::Vec3 v, float angleRadians) {
    return util::Rotate(v, angleRadians);
}

util::Color Util::GetColor(std::string_view hex, double alpha) {
    return util::GetColor(hex, alpha);
}

bool Util::ColorMatchs(util::Color a, util::Color b) {
    return util::ColorMatchs(a, b);
}

int Util::Rand(int amt) {
    return util::Random::Global().Range(0, amt);
}

void Util::SetLayerRecursively(host::SceneObject& object, int layer) {
    // The visitor returns true for each object so that the walk goes on through the whole subtree.
    object.VisitSubtree(true, [layer](host::SceneObject& o) {
        o.SetLayer(layer);
        return true;
    });
}

void Util::trace(std::string_view str, bool /*sendToLogger*/) {
    host::Log::Info(str);
}

// Built on the first call and returned by reference, so successive shuffles continue one sequence
// instead of restarting it. The cast keeps the low 32 bits of the clock count.
util::Random& Util::rng() {
    // Seeded once from the clock, apart from the global generator that --seed controls.
    static util::Random generator(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}
