#pragma once
// The shapes of colliders: the Bullet shape a collider's kind, dimensions and scale build, and the
// exact shape ray casts are tested against.

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <glm/glm.hpp>

#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/world_pose.h"

namespace engine::detail {

// Everything a collider's Bullet shape is built from.
struct ShapeKey {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 dimensions{0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const ShapeKey&) const = default;
};

// The exact shape, for ray casts and overlaps: Bullet's convex tests err by millimetres near
// margins.
struct RayShape {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 half{0.5f};  // box half extents
    float radius = 0.5f;
    float halfLength = 0;  // capsule: half the distance between the cap centres
    int axis = 1;
};

ShapeKey KeyOf(const glm::vec3& scale, ColliderShape kind, const glm::vec3& dims);
// The frame of a collider's shape: its object's pose moved by the collider's centre.
btTransform FrameOf(const Pose& pose, const glm::vec3& center);
// Builds the Bullet shape of `k`, with its smallest half extent and its exact ray shape.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& k, float& innerRadius,
                                             RayShape& exact);
// Nearest entry of a ray (origin o, unit direction d, both in the shape's frame) into the shape:
// the distance, or a negative value for a miss. Rays that start inside a shape do not hit it.
float RayEnter(const RayShape& shape, const glm::vec3& o, const glm::vec3& d, glm::vec3& normal);
// Whether a sphere (centre p in the shape's frame, radius r) touches or enters the shape.
bool SphereTouches(const RayShape& shape, const glm::vec3& p, float r);

}  // namespace engine::detail
