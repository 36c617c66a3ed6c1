/*
 * Lays the holder's children out in one pass that carries three running values from child to
 * child: multiplier, newPos and currentColor. SetChilds resets currentColor itself but leaves the
 * other two to its callers, so each caller sets multiplier back to _Multiplier first. Update also
 * rebuilds newPos, the colours and the requirements, while Awake lays out from the newPos and
 * _Requirements the component already holds.
 */
#include "game/track/tile_childs.h"

#include <cmath>
#include <string>

#include "game/track/bonus_tile.h"
#include "host/core/log.h"
#include "host/core/node.h"
#include "host/core/scene_object.h"
#include "host/render/sprite_renderer.h"
#include "util/number_text.h"

namespace {

// The tile multiplier from the running value: divided in single precision, then rounded to one
// decimal in double precision with halves to the even digit (rint under the default rounding
// mode), then back to single precision, so 1.2 reads 1.2 and not 1.20000005.
float TileMultiplier(float running) {
    // A running value of 12.5 gives 1.25, which scales to 12.5 and rounds to the even 12, so the
    // tile reads 1.2.
    const auto m = static_cast<double>(running / 10.0f);
    return static_cast<float>(std::rint(m * 10.0) / 10.0);
}

}  // namespace

void TileChilds::Awake() {
    multiplier = _Multiplier;
    // The test compares lengths alone: a list at least as long as colors is used as it stands,
    // whatever alpha it holds.
    if (spriteColors.size() < colors.size()) SetSpriteColorList();
    SetChilds();
}

void TileChilds::Update() {
    if (!_Set) return;
    // Cleared before the work, so one setting of the switch gives one rebuild.
    _Set = false;
    multiplier = _Multiplier;
    const util::Vec3 at = transform().position();
    newPos = {at.x, at.y, 0};
    SetSpriteColorList();
    // Has to come before SetChilds, which reads both rebuilt lists.
    SetRequiremennts();
    SetChilds();
}

void TileChilds::SetChilds() {
    currentColor = 0;
    const std::vector<host::Node*> children = transform().children();
    if (colors.empty() && !children.empty()) {
        host::Log::Warning("TileChilds '" + gameObject().name() +
                           "' has no colors: the tile sprites keep their own colour");
    }
    for (size_t k = 0; k < children.size(); ++k) {
        host::Node& child = *children[k];
        child.SetLocalPosition(newPos);
        // Taken before multiplier advances, so the defaults 10 and 2 name the children 1, 1.2, 1.4
        // and so on.
        const float m = TileMultiplier(multiplier);
        if (BonusTile* tile = child.object().GetComponent<BonusTile>()) {
            tile->_Multiplier = m;
            tile->_TileParent = this;
            // k counts every child, so one without a BonusTile still uses up its place in
            // _Requirements.
            if (k < _Requirements.size()) {
                tile->_Requirement = static_cast<float>(_Requirements[k]);
            } else {
                host::Log::Error("TileChilds '" + gameObject().name() + "' has " +
                                 std::to_string(_Requirements.size()) + " _Requirements for tile " +
                                 std::to_string(k + 1) + ": the tile keeps its requirement " +
                                 util::GeneralText(tile->_Requirement));
            }
        }
        child.object().SetName(util::GeneralText(m));
        // The unrounded value advances, so the rounding in m does not build up along the
        // staircase.
        multiplier += multiStep;
        newPos = newPos + util::Vec3{0, yDist, zDist};
        if (!colors.empty()) {
            // The modulo restarts the cycle: with 3 colours the fifth child has currentColor 4 and
            // takes index 1.
            const size_t index = static_cast<size_t>(currentColor) % colors.size();
            auto* sprite = child.object().GetComponentInChildren<host::SpriteRenderer>(true);
            if (sprite != nullptr && index < spriteColors.size()) {
                sprite->color = spriteColors[index];
            }
        }
        ++currentColor;
    }
}

void TileChilds::SetSpriteColorList() {
    spriteColors.clear();
    for (util::Color c : colors) {
        c.a = _SpriteAlpha;
        spriteColors.push_back(c);
    }
}

// The first group stores 20 and leaves a at 30 with step 20; the second stores 30 and 50 and
// leaves 70 with step 30.
void TileChilds::SetRequiremennts() {
    _Requirements.clear();
    int a = 20;
    int step = 10;
    for (int g = 1; g <= 9; ++g) {
        for (int j = 0; j < g; ++j) {
            _Requirements.push_back(a);
            a += step;
        }
        // Grows after the group's last addition, so the jump into the next group still uses the
        // old step.
        step += 10;
    }
}

// newPos and _Requirements need their entries here because Awake lays out from them without
// rebuilding them.
void TileChilds::Describe(host::TypeBuilder<TileChilds>& t) {
    t.Field("_Set", &TileChilds::_Set);
    t.Field("zDist", &TileChilds::zDist);
    t.Field("yDist", &TileChilds::yDist);
    t.Field("newPos", &TileChilds::newPos);
    t.Field("_Multiplier", &TileChilds::_Multiplier);
    t.Field("multiplier", &TileChilds::multiplier);
    t.Field("multiStep", &TileChilds::multiStep);
    t.Field("_BasePostReq", &TileChilds::_BasePostReq);
    t.Field("_PostReqMulti", &TileChilds::_PostReqMulti);
    t.Field("_BasePostMoney", &TileChilds::_BasePostMoney);
    t.Field("_PostMoneyMulti", &TileChilds::_PostMoneyMulti);
    t.Field("currentColor", &TileChilds::currentColor);
    t.Field("_SpriteAlpha", &TileChilds::_SpriteAlpha);
    t.Field("spriteColors", &TileChilds::spriteColors);
    t.Field("colors", &TileChilds::colors);
    t.Field("_Requirements", &TileChilds::_Requirements);
}
