/*
 * Plays one list of bursts on selection and another on deselection; neither call stops bursts the
 * other has started.
 */
#include "toolkit/selection/selection_particles.h"

namespace {
// Unset entries are skipped, so a gap in the list does not keep the later bursts from playing.
void PlayAll(const std::vector<engine::Ref<engine::ParticleBurst>>& systems) {
    for (const auto& system : systems)
        if (system) system->Play();
}
}  // namespace

void MzSelectionParticles::Select() {
    PlayAll(selectionParticles);
}

void MzSelectionParticles::Deselect() {
    PlayAll(deselectionParticles);
}
