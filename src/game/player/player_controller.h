// The player: the like count that runs down the track. So far the parts the game flow needs:
// the registered Instance, the count and its start value, the thrown value, the effects pool,
// the drag flag and the start of the run. Steering, the digit models, shooting and the contacts
// come with the player's own work.
#pragma once

#include <string>

#include "host/component.h"
#include "host/registry.h"

class PlayerController : public host::Component {
  public:
    // The registered player; a later one takes over only once the registered one is destroyed.
    inline static host::Ref<PlayerController> Instance;

    int _CurrentCount = 0;  // the like count
    int _ThrowValue = 1;    // likes each projectile carries (set by the upgrades)
    std::string _3DPool;    // the pool of digits, throw items and 3D effects
    bool _Dragging = false;
    bool move = false;  // the player runs and shoots
    float moneyCollected = 0;

    // A finger drag is steering the player.
    bool Dragging() const { return _Dragging; }
    // Money won in the end section of this level.
    float MoneyCollected() const { return moneyCollected; }
    void SetMoneyCollected(float money) { moneyCollected = money; }

    void Awake() override;
    // UpdateStartCount().
    void Start() override;

    // The count from the post-count upgrade: added to the count during Gameplay, else set.
    // Traced as `count` {value}.
    void UpdateStartCount();
    // Same as UpdateStartCount (bound in scene data).
    void SetLevel();
    // Starts the run (`move`).
    void OnStartLevel();
    // The upgrade effect at the runner.
    void ShowUpgradeParticles();

    static void Describe(host::TypeBuilder<PlayerController>& t);
};
