/*
 * Each function hands the current Tweens a getter and a setter for one property of a model, along
 * with the model, the end value and the duration. The lambdas hold a plain pointer, so they may
 * run only while the model lives. Renderers differ from the other models in that their colour sits
 * in a material, reached through two helpers.
 */
#include "host/tween/model_tweens.h"

#include "host/render/material.h"
#include "host/render/renderer.h"
#include "host/render/sprite_renderer.h"
#include "host/render/text3d.h"
#include "host/ui/canvas_group.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_text.h"

namespace host {
namespace {

// Every model below keeps its colour in a public `color`; one template serves them all.
template <class M>
Tween ColorOf(M& model, util::Color end, float seconds) {
    M* m = &model;
    return Tweens::Current().ToColor(
        model, [m] { return m->color; }, [m](util::Color c) { m->color = c; }, end, seconds);
}

// ToAlpha takes the same whole-colour getter and setter as ToColor; only the end value is a single
// float.
template <class M>
Tween AlphaOf(M& model, float end, float seconds) {
    M* m = &model;
    return Tweens::Current().ToAlpha(
        model, [m] { return m->color; }, [m](util::Color c) { m->color = c; }, end, seconds);
}

// Goes through material(), so even reading gives the renderer its own copy and the tween leaves
// others sharing the asset unchanged. The material is looked up on each call, so one set midway is
// picked up. Without a material the colour reads as white.
util::Color MaterialColor(Renderer* r) {
    const Material* m = r->material();
    return m ? m->color : util::Color::White();
}

// Without a material the write is dropped.
void SetMaterialColor(Renderer* r, util::Color c) {
    if (Material* m = r->material()) m->color = c;
}

}  // namespace

Tween TweenColor(Text3D& text, util::Color end, float seconds) {
    return ColorOf(text, end, seconds);
}
Tween TweenColor(UIText& text, util::Color end, float seconds) {
    return ColorOf(text, end, seconds);
}
Tween TweenColor(UIImage& image, util::Color end, float seconds) {
    return ColorOf(image, end, seconds);
}
Tween TweenColor(SpriteRenderer& sprite, util::Color end, float seconds) {
    return ColorOf(sprite, end, seconds);
}
Tween TweenColor(Renderer& renderer, util::Color end, float seconds) {
    Renderer* r = &renderer;
    return Tweens::Current().ToColor(
        renderer, [r] { return MaterialColor(r); }, [r](util::Color c) { SetMaterialColor(r, c); },
        end, seconds);
}

Tween TweenAlpha(Text3D& text, float end, float seconds) {
    return AlphaOf(text, end, seconds);
}
Tween TweenAlpha(UIText& text, float end, float seconds) {
    return AlphaOf(text, end, seconds);
}
Tween TweenAlpha(UIImage& image, float end, float seconds) {
    return AlphaOf(image, end, seconds);
}
Tween TweenAlpha(SpriteRenderer& sprite, float end, float seconds) {
    return AlphaOf(sprite, end, seconds);
}
Tween TweenAlpha(Renderer& renderer, float end, float seconds) {
    Renderer* r = &renderer;
    return Tweens::Current().ToAlpha(
        renderer, [r] { return MaterialColor(r); }, [r](util::Color c) { SetMaterialColor(r, c); },
        end, seconds);
}
// A group has a bare alpha and no colour, hence ToFloat rather than ToAlpha.
Tween TweenAlpha(CanvasGroup& group, float end, float seconds) {
    CanvasGroup* g = &group;
    return Tweens::Current().ToFloat(
        group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, end, seconds);
}

// Reads the field directly but writes through SetFillAmount, so each step passes through the
// setter.
Tween TweenFillAmount(UIImage& image, float end, float seconds) {
    UIImage* i = &image;
    return Tweens::Current().ToFloat(
        image, [i] { return i->fillAmount; }, [i](float v) { i->SetFillAmount(v); }, end, seconds);
}

Tween TweenAnchoredPosition(RectTransform& element, util::Vec2 end, float seconds) {
    RectTransform* e = &element;
    return Tweens::Current().ToVec2(
        element, [e] { return e->anchoredPosition(); },
        [e](util::Vec2 p) { e->SetAnchoredPosition(p); }, end, seconds);
}

}  // namespace host
