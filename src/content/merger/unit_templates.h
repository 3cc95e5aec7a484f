#pragma once
// The merge mode's templates for one sport and side: the unit of every level, which stands on a
// tile, can be dragged (the player's) and spawns its fighter when the fight begins, and the
// scene's merge machinery (the drag gesture on the camera, the merge manager and its reactions).

#include <memory>

#include "content/merger/level.h"
#include "content/merger/unit_look.h"
#include "modes/merger/merger_constants.h"
#include "platform/core/scene.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine
class MzMergerDataSo;

namespace content {

Sports ToSports(SportKit sport);

// The unit table of a sport and side, levels 1 to kMaxUnitLevel; made once for the run.
std::shared_ptr<MzMergerDataSo> UnitData(SportKit sport, Side side);

// The unit of `level`. The player's units carry the drag, the tile search and its filters.
// The table is held weakly: it holds the templates.
engine::Template UnitTemplate(SportKit sport, int level, Side side,
                              std::weak_ptr<MzMergerDataSo> data);

// The drag gesture on the camera and the merge manager with its reactions.
void BuildMergeMechanics(engine::Scene& scene, engine::Camera* camera);

}  // namespace content
