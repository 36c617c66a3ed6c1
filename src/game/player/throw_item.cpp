/*
 * Runs one throw from launch to return. Initialize stamps the start time and sets `move`; Update
 * then moves the item each frame until its lifetime is over.
 */
#include "game/player/throw_item.h"

#include <string>

#include "host/core/scene_object.h"
#include "host/core/time.h"
#include "scene/despawn_to_pool.h"

void ThrowItem::Start() {
    ShowValue();
}

void ThrowItem::Initialize() {
    ShowValue();
    move = true;
    startTime = host::Time::time();
}

void ThrowItem::ShowValue() {
    if (host::Text3D* text = _Text.get()) text->text = "+" + std::to_string(_Value);
}

void ThrowItem::Update() {
    if (!move) return;
    // Expiry is checked before moving, so the last frame adds no travel.
    if (host::Time::time() - startTime >= _Lifetime) {
        // Cleared first, so an item without a DespawnToPool simply stays where it stopped.
        move = false;
        if (DespawnToPool* despawn = gameObject().GetComponent<DespawnToPool>()) {
            despawn->BackToPool();
        }
        return;
    }
    // With a _Dir of length 1, speed 20 and a 0.02 s frame, the step is 0.4.
    transform().Translate(_Dir * (_Speed * host::Time::deltaTime()));
}

void ThrowItem::Describe(host::TypeBuilder<ThrowItem>& t) {
    t.Field("_Value", &ThrowItem::_Value);
    t.Field("move", &ThrowItem::move);
    t.Field("_Dir", &ThrowItem::_Dir);
    t.Field("_Speed", &ThrowItem::_Speed);
    t.Field("_Lifetime", &ThrowItem::_Lifetime);
    t.Field("startTime", &ThrowItem::startTime);
    t.Field("_Text", &ThrowItem::_Text);
    t.Operation("Initialize", &ThrowItem::Initialize);
}
