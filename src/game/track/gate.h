// A gate on the track: raises or lowers the runner's range or fire rate by its value. Thrown likes
// push its signed value up (a negative gate wears down and turns positive), each hit showing a
// floating "+n" label, a scale pulse and a light haptic. The runner applies the gate when it runs
// through it (player_contacts.cpp reads `type` and `value`).
#pragma once

#include "game/track/multiplier_type.h"
#include "game/track/throw_target.h"
#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/particle_effect.h"
#include "host/render/text3d.h"

namespace host {
class SceneObject;
}

// The pulse fields (gettingHitTime, _GettingHitScale, _MinHitInterval, lastHitTime, defScale,
// animIE) come from ThrowTarget; they are registered after _GlowParticle and before
// scoresAdded, the order scene data and tools list them in.
//
// The signed value of a gate is -value for the decrease types and +value otherwise; `value` itself
// is never negative once a throw item has hit the gate. A hit of t moves the signed value up by t:
// a gate at -5 hit by 2 stands at -3, hit by 5 at +0 and is positive from then on. Nothing turns
// a positive gate negative.
class Gate : public ThrowTarget {
  public:
    // ---- tuning (scene data) ----
    MultiplierType type = MultiplierType::IncreaseRange;  // what changes, and which way
    float value = 2;  // magnitude in gate units (the runner scales it by its effectiveness)

    // ---- references ----
    host::Ref<host::Text3D> _ValText;  // the sign and the abbreviated value: "+2", "-1.5M"
    host::Ref<host::Text3D> _Text;     // the quantity: "RANGE" or "FIRERATE"
    // The glow; its start colour follows the sign (GameController's gate colours). It is
    // restarted by deactivating and activating its object, so it belongs on a child of the gate.
    host::Ref<host::ParticleEffect> _GlowParticle;

    Gate() = default;
    Gate(MultiplierType type, float value);

    // Adds a gate of this type and value to the object; it sets itself up at once when the
    // object is active (as a gate placed by scene data does at creation).
    static Gate* AddTo(host::SceneObject& object, MultiplierType type, float value);

    // Creation: no labels shown yet, the rest scale of the pulse taken from the node, Setup().
    void Awake() override;
    // A throw item (tag "ThrowItem") adds its value to the signed value, goes back to its pool,
    // and the gate shows a score label, pulses and asks for a LightImpact haptic. Every other
    // volume is ignored. Each hit is traced as `gate`.
    void OnTriggerEnter(host::Collider& other) override;

    // Writes both labels from type and value, then SetCorrectParticles(). A type outside the
    // four known ones leaves _Text alone and empties _ValText.
    void Setup();
    // Colours the glow for the sign and restarts it.
    void SetCorrectParticles();
    // True for DecreaseRange and DecreaseFireRate.
    bool IsNegative() const;
    // A negative type becomes its positive counterpart; the glow is recoloured.
    void ChangeSign();
    // One floating "+scoreAdd" label above _ValText, from the runner's 3D pool (the template is
    // GameController's _3DScoreAnim, a Text3D with a DespawnToPool). It rises 2 units a second
    // for a random lifetime; the first label of a gate stays opaque, the second with even odds,
    // later ones fade. Without a controller, a runner or a template nothing is shown.
    void ShowScoreAnim(int scoreAdd);

    // ---- reading the state ----
    // Score labels shown so far, and whether the latest one stays fully opaque.
    int ScoresAdded() const { return scoresAdded; }
    bool LatestLabelOpaque() const { return showfull; }

    static void Describe(host::TypeBuilder<Gate>& t);

  private:
    // ---- state (registered) ----
    int scoresAdded = 0;   // score labels shown so far
    bool showfull = true;  // whether the latest score label stays fully opaque
};
