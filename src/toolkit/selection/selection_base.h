#pragma once
// Base of every selection effect component: one object that can be selected and deselected.

#include "platform/core/component.h"
#include "toolkit/selection/select_interfaces.h"

class MzSelectionBase : public engine::Component, public IMzSelect, public IMzDeselect {
  public:
    void Select() override = 0;
    void Deselect() override = 0;
};
