/*
 * Each Show call takes a pooled copy of the template, styles it, then places and animates it.
 * Pooled labels come back with whatever the last use left on them, so Style and Animate reset
 * text, font, colour, position and scale each time. One random duration drives the despawn timer
 * and the tweens.
 */
#include "game/flow/floating_money_label.h"

#include <utility>

#include "game/flow/color_manager.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/pools.h"
#include "host/core/scene_object.h"
#include "host/render/text3d.h"
#include "host/tween/tweens.h"
#include "scene/despawn_to_pool.h"
#include "util/number_text.h"
#include "util/random.h"

namespace {

// A text on the object itself wins over one on a child; null when neither exists.
host::Text3D* LabelOf(host::SceneObject& object) {
    if (auto* text = object.GetComponent<host::Text3D>()) return text;
    return object.GetComponentInChildren<host::Text3D>(true);
}

util::Color NormalMoneyColor() {
    const ColorManager* colors = ColorManager::Instance.get();
    return colors != nullptr ? colors->_NormalMoneyCountColor : util::Color::White();
}

// An empty list or no ColorManager logs an error and falls back to the normal colour, which is
// white without a ColorManager.
util::Color ViralMoneyColor() {
    const ColorManager* colors = ColorManager::Instance.get();
    if (colors == nullptr || colors->_ViralMoneyCountColor.empty()) {
        host::Log::Error(
            "ColorManager: _ViralMoneyCountColor is empty; the label keeps its colour");
        return NormalMoneyColor();
    }
    const auto& list = colors->_ViralMoneyCountColor;
    // The upper bound must be exclusive, as the result is used directly as an index.
    return list[static_cast<size_t>(
        util::Random::Global().Range(0, static_cast<int>(list.size())))];
}

}  // namespace

FloatingMoneyLabel::FloatingMoneyLabel(const host::Node& templ, std::string pool, Look look)
    : templ_(templ), pool_(std::move(pool)), look_(look) {}

void FloatingMoneyLabel::Show(util::Vec3 pos, float money, bool isViral) const {
    host::SceneObject* label = host::Pools::Current().Spawn(pool_, templ_.object());
    if (label == nullptr) return;
    Style(*label, money, isViral);
    Animate(*label, pos);
}

void FloatingMoneyLabel::Style(host::SceneObject& label, float money, bool isViral) const {
    host::Text3D* text = LabelOf(label);
    if (text == nullptr) return;
    text->text = "$" + util::FixedText(money, 1);
    host::Node& node = label.node();
    if (node.childCount() > 0) node.GetChild(0)->object().SetActive(isViral);
    text->fontStyle = isViral ? host::FontStyle::Bold : host::FontStyle::Normal;
    text->fontSizeMax = isViral ? look_.viralSize : look_.normalSize;
    util::Color color = isViral ? ViralMoneyColor() : NormalMoneyColor();
    // The fade of an earlier use ends at alpha 0, so a reused label would stay invisible without
    // this.
    color.a = 1;
    text->color = color;
}

void FloatingMoneyLabel::Animate(host::SceneObject& label, util::Vec3 pos) const {
    util::Random& rng = util::Random::Global();
    const float sideways = rng.Range(-0.75f, 0.75f);
    label.SetActive(true);
    host::Node& node = label.node();
    node.SetPosition({pos.x + sideways, pos.y, pos.z - 0.5f});

    const float d = rng.Range(0.6f, 1.0f);
    if (auto* despawn = label.GetComponent<DespawnToPool>()) {
        // A pool name already set on the template is kept.
        if (despawn->_PoolName.empty()) despawn->_PoolName = pool_;
        despawn->Initialize(2 * d);
    }

    host::Tweens& tweens = host::Tweens::Current();
    if (host::Text3D* text = LabelOf(label)) {
        const auto get = [text] { return text->color; };
        const auto set = [text](util::Color c) { text->color = c; };
        host::Sequence fade = tweens.MakeSequence();
        // The target is the colour the text already has, so this step only holds it before the
        // fade. With d = 0.8 it holds 0.48 s and fades 0.8 s, done at 1.28 s, before the despawn
        // at 1.6 s.
        fade.Append(tweens.ToColor(*text, get, set, text->color, 0.6f * d));
        fade.Append(tweens.ToAlpha(*text, get, set, 0, d));
        fade.SetTarget(*text);
    }
    // Taken from the template, not the label, so a punch cut short cannot carry over into the next
    // use.
    const util::Vec3 scale = templ_.localScale();
    node.SetLocalScale(scale);
    tweens.PunchScale(node, scale * 0.5f, d, 3, 1);
    tweens.Move(node, {pos.x + sideways, pos.y + 3 * d, pos.z - 0.5f}, d);
}
