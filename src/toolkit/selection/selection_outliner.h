#pragma once
// Shows the object's outline while selected. Outlines start hidden.

#include "platform/core/ref.h"
#include "platform/render/outline.h"
#include "toolkit/selection/selection_base.h"

class MzSelectionOutliner : public MzSelectionBase {
  public:
    // The outline component of the object; none leaves selection without an outline.
    engine::Ref<engine::Outline> outlinable;

    void Select() override;
    void Deselect() override;

  protected:
    void OnStart() override;
};
