// Tween shortcuts for the render and UI models: colour and alpha of 3D texts, UI texts and
// images, sprites and a renderer's material instance; an image's fill amount; an element's
// anchored position; a group's alpha. Each tween's target is the component, so it ends silently
// when the component is destroyed, and Tweens::Kill(component) stops it.
#pragma once

#include "host/tween/tweens.h"
#include "util/math.h"

namespace host {

class CanvasGroup;
class RectTransform;
class Renderer;
class SpriteRenderer;
class Text3D;
class UIImage;
class UIText;

Tween TweenColor(Text3D& text, util::Color end, float seconds);
Tween TweenColor(UIText& text, util::Color end, float seconds);
Tween TweenColor(UIImage& image, util::Color end, float seconds);
Tween TweenColor(SpriteRenderer& sprite, util::Color end, float seconds);
// The renderer's own material instance (made on first use), never the shared material.
Tween TweenColor(Renderer& renderer, util::Color end, float seconds);

Tween TweenAlpha(Text3D& text, float end, float seconds);
Tween TweenAlpha(UIText& text, float end, float seconds);
Tween TweenAlpha(UIImage& image, float end, float seconds);
Tween TweenAlpha(SpriteRenderer& sprite, float end, float seconds);
Tween TweenAlpha(Renderer& renderer, float end, float seconds);
Tween TweenAlpha(CanvasGroup& group, float end, float seconds);

Tween TweenFillAmount(UIImage& image, float end, float seconds);
Tween TweenAnchoredPosition(RectTransform& element, util::Vec2 end, float seconds);

}  // namespace host
