// A thrown like: flies straight along _Dir for its lifetime, carrying _Value likes to the first
// track object it enters (the track object reads it and sends it back to its pool), and goes
// back to its pool by itself when its lifetime is over. Its object carries the tag "ThrowItem".
#pragma once

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/text3d.h"
#include "util/math.h"

class ThrowItem : public host::Component {
  public:
    // ---- tuning (the thrower sets them before each launch) ----
    int _Value = 0;           // likes carried
    util::Vec3 _Dir;          // flight direction; its length scales the speed
    float _Speed = 0;         // speed factor
    float _Lifetime = 0.25f;  // seconds of flight

    // ---- references ----
    host::Ref<host::Text3D> _Text;  // optional label showing "+<value>"

    // Shows the value on the label.
    void Start() override;
    // Launches: `move`, startTime = now, and the label shows the value.
    void Initialize();
    // While flying: once _Lifetime has passed, stops and returns to the pool through its
    // DespawnToPool (if any); otherwise moves by _Dir x _Speed x frame time.
    void Update() override;

    // In flight (`move`).
    bool Flying() const { return move; }

    static void Describe(host::TypeBuilder<ThrowItem>& t);

  private:
    void ShowValue();

    // ---- state (registered) ----
    bool move = false;    // flying
    float startTime = 0;  // game time of launch
};
