// The kind of a gate: what it changes of the player. The two decrease kinds are negative gates and
// turn into their increase counterparts when thrown likes change their sign.
#pragma once

enum class MultiplierType {
    IncreaseRange = 0,
    DecreaseRange = 1,
    IncreaseFireRate = 2,
    DecreaseFireRate = 3,
};
