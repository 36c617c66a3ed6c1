// What AnimateObj and RotateObj share: the space their steps act in, the reading of a step from
// scene data, and the steps played as one tween sequence of the component's node. The two differ
// only in the tween a step makes (a move or a turn, in local or world space) and in the step's
// field that holds its end, so the reader and the builder are given those.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/core/component.h"
#include "host/core/field_traits.h"
#include "host/tween/ease.h"
#include "host/tween/sequence.h"
#include "util/math.h"

namespace host {
class Node;
class Tweens;
}  // namespace host

enum class MoveSpace { Local, World };

// Reads the fields both step kinds share plus the named target (AnimateObj's "pos", RotateObj's
// "rot"); an unknown key is an error, so a misspelt field never passes unnoticed.
bool ReadAnimStep(const nlohmann::json& j, const char* targetKey, host::Ease& ease, float& time,
                  util::Vec3& target, host::LoadContext& ctx, std::string& err);

// One of the tweens of Tweens that take a node to an end pose over a time: Move, MoveLocal,
// Rotate or RotateLocal.
using PoseTween = host::Tween (host::Tweens::*)(host::Node& node, util::Vec3 end, float seconds);

// A step as the builder reads it.
struct SequenceStep {
    host::Ease ease = host::Ease::InOutSine;
    float seconds = 0;
    util::Vec3 end;
};

// Kills `sequence`, then, when there are steps, makes in its place one sequence of `tween`s of the
// owner's node, the i-th to `step(i)`'s end with its ease over its time, each starting where the
// one before it ended (the first where the node stands); targets it at the owner's object, loops
// it forever when `loop`, and plays it. No steps, nothing played.
void PlayStepSequence(host::Sequence& sequence, const host::Component& owner, PoseTween tween,
                      bool loop, std::size_t stepCount,
                      const std::function<SequenceStep(std::size_t)>& step);
