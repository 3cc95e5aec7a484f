/*
 * Plays a unit's entrance when its object is enabled during play. ExpectMerge raises a flag shared
 * by all units, and the next OnEnable takes it to choose between the plain pop and the fuller
 * merge entrance. Outside play the object keeps its built pose.
 */
#include "content/merger/unit_arrival.h"

#include <glm/glm.hpp>

#include "content/merger/merge_sounds.h"
#include "flow/level_manager.h"
#include "flow/sound_manager.h"
#include "platform/core/transform.h"
#include "platform/render/particle_burst.h"
#include "platform/tween/tweens.h"

namespace content {

bool UnitArrival::_mergePending = false;

void UnitArrival::OnEnable() {
    // Taken and cleared before the level check, so even an enable outside play uses the flag up
    // and a later bought unit can't inherit it.
    const bool merged = _mergePending;
    _mergePending = false;
    MzLevelManager* level = MzLevelManager::Instance();
    if (!level || level->LevelState != MzLevelState::Progress) return;

    auto& tweens = engine::Tweens::Get();
    const glm::vec3 at = GetTransform().Position();
    if (engine::Transform* body = figure.Get()) {
        // The built size is read before shrinking because it is the tween's target; it already
        // carries the level's scale.
        const glm::vec3 size = body->LocalScale();
        body->SetLocalScale(size * (merged ? 0.6f : 0.15f));
        tweens.LocalScale(*body, size, kPopTime)
            .SetEase(merged ? engine::Ease::ElasticOut : engine::Ease::BackOut);
    }
    if (MzSoundManager* sound = MzSoundManager::Instance())
        sound->PlayFx(merged ? merge_sounds::Merge() : merge_sounds::Spawn(), at);
    if (!merged) return;

    if (engine::ParticleBurst* burst = sparks.Get()) burst->Play();
    if (engine::Transform* b = badge.Get()) {
        // From the chest, small, up to its place; then a little pop.
        const glm::vec3 rest = b->LocalPosition();
        const glm::vec3 size = b->LocalScale();
        // Only the height changes: a badge resting at 2.0 starts at 0.9 and rises straight up.
        b->SetLocalPosition({rest.x, rest.y * 0.45f, rest.z});
        b->SetLocalScale(size * 0.3f);
        tweens.LocalMove(*b, rest, kBadgeRiseTime).SetEase(engine::Ease::BackOut);
        tweens.LocalScale(*b, size, kBadgeRiseTime).SetEase(engine::Ease::ElasticOut);
    }
}

}  // namespace content
