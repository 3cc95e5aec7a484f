#pragma once
// Lines up the children of its object at a fixed spacing along the chosen axes, counted from the
// world origin.

#include "platform/core/component.h"

class MzSpacer : public engine::Component {
  public:
    float space = 2;
    bool x = true;
    bool y = false;
    bool z = false;

    // Child i goes to i * space on every chosen axis and 0 on the others, in world coordinates.
    void Execute();
};
