/*
 * Writes the labels of one end tile and works out what its end posts ask and pay. Awake fills in
 * missing references, then Start runs Initialize, which handles mirroring and texts before
 * InitializePosts derives the post values from the tile's sibling index and the holder's tuning.
 * Those values depend on the tile already sitting in its final place under the holder. The flash
 * is a separate path: TileTouched schedules ChangeColor once, and the two share the flash flags.
 */
#include "game/track/bonus_tile.h"

#include <cmath>

#include "game/track/end_system_post.h"
#include "game/track/tile_childs.h"
#include "host/core/log.h"
#include "host/core/scene_object.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"
#include "util/number_text.h"
#include "util/random.h"

namespace {

// Gives a label a negative local x scale (y and z kept), which undoes the mirroring of its tile.
void Unmirror(host::Text3D* label) {
    if (label == nullptr) return;
    host::Node& node = label->transform();
    const util::Vec3 s = node.localScale();
    // The sign is forced, not flipped, so Initialize can run again: x 1 becomes -1 and then stays
    // -1, where a plain negation would mirror the label back.
    node.SetLocalScale({-std::fabs(s.x), s.y, s.z});
}

// A value between the powers of the previous and this tile, t of the way from the first.
float Between(float base, float growth, int i, float t) {
    // With base 10, growth 2, i 3 and t 0.5 the powers are 40 and 80, giving 60. Callers pass i of
    // at least 1, since i 0 would reach for the power -1.
    const float previous = base * std::pow(growth, static_cast<float>(i - 1));
    const float next = base * std::pow(growth, static_cast<float>(i));
    return previous + (next - previous) * t;
}

}  // namespace

void BonusTile::Awake() {
    if (!_Text) _Text = gameObject().GetComponentInChildren<host::Text3D>(true);
    if (!_MultiplierText) _MultiplierText = gameObject().GetComponentInChildren<host::Text3D>(true);
    CollectPosts();
}

void BonusTile::CollectPosts() {
    // Cleared first because Awake and InitializePosts both collect; appending would list each post
    // twice.
    posts.clear();
    for (EndSystemPost* post : gameObject().GetComponentsInChildren<EndSystemPost>(true)) {
        posts.emplace_back(post);
    }
}

void BonusTile::Start() {
    Initialize();
}

void BonusTile::Initialize() {
    if (transform().localScale().x < 0) {
        Unmirror(_Text.get());
        Unmirror(_MultiplierText.get());
    }
    if (host::Text3D* label = _MultiplierText.get()) {
        label->text = "X" + util::GeneralText(_Multiplier);
    }
    if (!_IsBonusTile) {
        if (host::Text3D* label = _Text.get()) label->text = util::GeneralText(_Requirement);
    }
    InitializePosts();
}

void BonusTile::InitializePosts() {
    CollectPosts();
    // Leaving before the holder check keeps a tile without posts from warning or using up random
    // draws.
    if (posts.empty()) return;
    const TileChilds* holder = _TileParent.get();
    if (holder == nullptr) {
        host::Log::Warning("Bonus tile '" + gameObject().name() +
                           "' has end posts but no TileChilds holder: their values are unset");
        return;
    }
    const int i = transform().GetSiblingIndex();
    const int n = holder->transform().childCount();
    // The base values stand for tile 0, including a holder with a single tile, because both
    // branches below need i > 0.
    float requirement = holder->_BasePostReq;
    float amount = holder->_BasePostMoney;
    if (i > 0 && i == n - 1) {
        // The last tile jumps well past the curve: with base 10, growth 2 and five tiles, i is 4
        // and the power 8, so it asks 2560, while an ordinary tile there would ask at most 160.
        const auto twice = static_cast<float>(2 * i);
        requirement = holder->_BasePostReq * std::pow(holder->_PostReqMulti, twice);
        amount = holder->_BasePostMoney * std::pow(holder->_PostMoneyMulti, twice);
    } else if (i > 0) {
        // Requirement and amount get separate draws, so they vary independently. Both come from
        // the shared generator, so adding or reordering draws shifts the results of later users.
        const float r1 = util::Random::Global().Range(0.5f, 1.0f);
        const float r2 = util::Random::Global().Range(0.5f, 1.0f);
        requirement = Between(holder->_BasePostReq, holder->_PostReqMulti, i, r1);
        amount = Between(holder->_BasePostMoney, holder->_PostMoneyMulti, i, r2);
    }
    for (const auto& ref : posts) {
        EndSystemPost* post = ref.get();
        if (post == nullptr) continue;
        post->_ReqLikes = requirement;
        post->_WinningAmount = amount;
        // The post's own Awake may have written its labels from the earlier values, so they are
        // rewritten here.
        post->UpdateInfo();
    }
}

void BonusTile::TileTouched() {
    if (flashing) return;
    // The flag is still unset on this path, so a later touch tries again and can flash once a
    // renderer is assigned.
    if (!_FlashRenderer) {
        host::Log::Warning("Bonus tile '" + gameObject().name() +
                           "' cannot flash: it has no _FlashRenderer");
        return;
    }
    // Set before scheduling; a second repeating call would toggle the colour twice per period.
    flashing = true;
    // Scheduled on the game clock itself, so the 0.1 s rhythm does not drift with the frames.
    InvokeRepeating("ChangeColor", 0.1f, 0.1f);
}

void BonusTile::ChangeColor() {
    host::MeshRenderer* renderer = _FlashRenderer.get();
    host::Material* material = renderer != nullptr ? renderer->material() : nullptr;
    // Leaving before the toggle keeps flashLight in step with the colour last applied.
    if (material == nullptr) return;
    flashLight = !flashLight;
    material->color = flashLight ? _FlashLightColor : _FlashBaseColor;
}

void BonusTile::Describe(host::TypeBuilder<BonusTile>& t) {
    t.Field("_IsBonusTile", &BonusTile::_IsBonusTile);
    t.Field("_Gate", &BonusTile::_Gate);
    t.Field("_Requirement", &BonusTile::_Requirement);
    t.Field("_Multiplier", &BonusTile::_Multiplier);
    t.Field("_Text", &BonusTile::_Text);
    t.Field("_MultiplierText", &BonusTile::_MultiplierText);
    t.Field("posts", &BonusTile::posts);
    t.Field("_TileParent", &BonusTile::_TileParent);
    t.Field("_FlashRenderer", &BonusTile::_FlashRenderer);
    t.Field("_FlashBaseColor", &BonusTile::_FlashBaseColor);
    t.Field("_FlashLightColor", &BonusTile::_FlashLightColor);
    t.Operation("Initialize", &BonusTile::Initialize);
    t.Operation("InitializePosts", &BonusTile::InitializePosts);
    t.Operation("TileTouched", &BonusTile::TileTouched);
    // TileTouched schedules this operation by the same string, so the two names must change
    // together.
    t.Operation("ChangeColor", &BonusTile::ChangeColor);
}
