#pragma once
// Drives up to four selection effects together: lift, material, outline and particles, in that
// order. Effects left unset are skipped, so an object can use any mix of them.

#include "platform/core/ref.h"
#include "toolkit/selection/selection_base.h"

class SelectionOffset;
class MzSelectionMaterial;
class MzSelectionOutliner;
class MzSelectionParticles;

class MzSelectableObject : public MzSelectionBase {
  public:
    engine::Ref<SelectionOffset> selectionOffset;
    engine::Ref<MzSelectionMaterial> selectionMaterial;
    engine::Ref<MzSelectionOutliner> selectionOutliner;
    engine::Ref<MzSelectionParticles> selectionParticles;

    void Select() override;
    void Deselect() override;
};
