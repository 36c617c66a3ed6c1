// Marks the limbs of a digit or a post (the part that Number shows or hides). The run and idle
// animation of the limbs comes with the posts' work.
#pragma once

#include "host/component.h"
#include "host/registry.h"

class LimbAnimation : public host::Component {
  public:
    static void Describe(host::TypeBuilder<LimbAnimation>& /*t*/) {}
};
