#pragma once
// Plays particle bursts on selection and others on deselection.

#include <vector>

#include "platform/core/ref.h"
#include "platform/render/particle_burst.h"
#include "toolkit/selection/selection_base.h"

class MzSelectionParticles : public MzSelectionBase {
  public:
    std::vector<engine::Ref<engine::ParticleBurst>> selectionParticles;
    std::vector<engine::Ref<engine::ParticleBurst>> deselectionParticles;

    // Plays every selection system, in order.
    void Select() override;
    // Plays every deselection system, in order.
    void Deselect() override;
};
