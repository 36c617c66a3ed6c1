// A tile of the end section: the runner either meets its like requirement (the tile's gate swings
// open) or does not (the level ends with the tile's multiplier). So far what the runner reads; the
// tile's labels come with the end section.
#pragma once

#include "host/component.h"
#include "host/node.h"
#include "host/registry.h"

class BonusTile : public host::Component {
  public:
    float _Requirement = 0;       // likes the runner needs to pass the tile
    float _Multiplier = 1;        // the level's multiplier when the runner cannot pass
    host::Ref<host::Node> _Gate;  // swings open when the runner passes

    static void Describe(host::TypeBuilder<BonusTile>& t);
};
