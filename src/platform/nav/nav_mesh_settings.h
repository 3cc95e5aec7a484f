#pragma once
// What a navigation mesh is built from and for: the layers whose static colliders make the ground
// and the obstacles, the walking agent it is shaped for, and the resolution of the voxel grid.

#include "platform/physics/layer_mask.h"

namespace engine {

struct NavMeshSettings {
    // Static, solid colliders on these layers are walked on or walked around.
    LayerMask layers = LayerMask::GetMask({"Default", "Ground"});
    float agentRadius = 0.5f;  // the mesh keeps this far from walls and edges
    float agentHeight = 2.0f;  // headroom needed under overhangs
    float agentClimb = 0.4f;   // highest step walked up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.2f;     // horizontal voxel size: finer is more exact and slower to build
    float cellHeight = 0.2f;   // vertical voxel size
};

}  // namespace engine
