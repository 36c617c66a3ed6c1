// The names of the animation parameters, held in one place so that every animated part (the limbs
// of digits and posts) uses the same set.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/registry.h"

class AnimParamManager : public host::Component {
  public:
    // The first one created; later ones do not replace it.
    inline static host::Ref<AnimParamManager> Instance;

    std::string _IdleParam;  // trigger of the limbs' idle
    std::string _WalkParam;
    std::string _ZombieWalkParam;
    std::string _FallGroundParam;
    std::string _RunParam;  // trigger of the limbs' run
    std::string _DeathParam;
    std::string _PushingParam;
    std::string _RunSpeed;  // float parameter of the limbs' run speed
    std::string _DanceParam_1;
    std::string _DanceParam_2;
    std::string _ShowParam;
    std::string _HideParam;

    void Awake() override;

    static void Describe(host::TypeBuilder<AnimParamManager>& t);
};
