/*
 * Turns a collider's settings into a Bullet shape and answers ray and sphere queries with exact
 * formulas. BuildShape fills a RayShape with the same clamped sizes it gives Bullet, so both
 * describe one solid; RayEnter and SphereTouches then work from the RayShape alone. They expect
 * points and directions in the shape's own frame, centred on the origin, which is the frame
 * FrameOf places in the world.
 */
#include "platform/physics/collider_geometry.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/bullet_convert.h"

namespace engine::detail {

// Holds every input BuildShape reads. The collider's center is not among them, as it only moves
// the frame.
ShapeKey KeyOf(const glm::vec3& scale, ColliderShape kind, const glm::vec3& dims) {
    return {kind, dims, scale};
}

// A btTransform has no scale, so scale goes into the shape's size and, here, into the offset of
// the center. Unrotated at (10, 0, 0) with scale 2, a center of (1, 0, 0) lands at (12, 0, 0).
btTransform FrameOf(const Pose& pose, const glm::vec3& center) {
    return btTransform(ToBt(pose.rotation),
                       ToBt(pose.position + pose.rotation * (pose.scale * center)));
}

// innerRadius receives the radius of the largest sphere that fits inside the shape around its
// center. In exact, only the fields its kind uses are written.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeKey& k, float& innerRadius,
                                             RayShape& exact) {
    exact.kind = k.kind;
    // A mirrored object has negative scale, but sizes must be positive; kMin keeps a flattened
    // shape from reaching zero.
    const glm::vec3 s = glm::abs(k.scale);
    constexpr float kMin = 1e-4f;
    switch (k.kind) {
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(glm::abs(k.dimensions) * s * 0.5f, glm::vec3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(btScalar(0.04), btScalar(smallest * 0.5f)));
            innerRadius = smallest;
            exact.half = half;
            return box;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot become an ellipsoid, so the largest scale wins.
            const float r = std::max(std::abs(k.dimensions.x) * std::max({s.x, s.y, s.z}), kMin);
            innerRadius = r;
            exact.radius = r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Capsule: {
            const int axis = std::clamp(static_cast<int>(k.dimensions.z), 0, 2);
            // The two axes across the capsule set its radius: for axis 1 these are 2 and 0, so z
            // and x.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::abs(k.dimensions.x) * across, kMin);
            // height includes the caps, while Bullet takes the length between their centers.
            // Radius 0.5 and height 2 at scale 1 give h - 2r = 1 for Bullet and a halfLength of
            // 0.5.
            const float h = std::max(std::abs(k.dimensions.y) * s[axis], 2 * r);
            innerRadius = r;
            exact.radius = r;
            exact.halfLength = h / 2 - r;
            exact.axis = axis;
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h - 2 * r);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h - 2 * r);
            return std::make_unique<btCapsuleShape>(r, h - 2 * r);
        }
    }
    return nullptr;
}

// Returns the ray parameter where the ray enters the shape, or -1 for a miss or a start inside;
// normal is meaningful only on a hit. d must have length 1, as the sphere and cap formulas leave
// out its square; the result is then a distance.
float RayEnter(const RayShape& shape, const glm::vec3& o, const glm::vec3& d, glm::vec3& normal) {
    switch (shape.kind) {
        case ColliderShape::Box: {
            float enter = -std::numeric_limits<float>::infinity();
            float leave = std::numeric_limits<float>::infinity();
            int face = -1;
            float side = 0;
            // Cuts the ray against three pairs of planes: it is inside from the latest entry to
            // the earliest exit. With half 1, o = (-3, 0, 0) and d = (1, 0, 0), x gives 2 and 4,
            // the other axes are skipped, and the result is 2 with normal (-1, 0, 0).
            for (int a = 0; a < 3; ++a) {
                const float h = shape.half[a];
                // Parallel to this pair of faces: dividing would blow up, and the ray either stays
                // between them or misses.
                if (std::abs(d[a]) < 1e-12f) {
                    if (std::abs(o[a]) > h) return -1;
                    continue;
                }
                float t0 = (-h - o[a]) / d[a], t1 = (h - o[a]) / d[a];
                float s = -1;  // entering through the -h face
                if (t0 > t1) {
                    std::swap(t0, t1);
                    s = 1;
                }
                if (t0 > enter) {
                    enter = t0;
                    face = a;
                    side = s;
                }
                leave = std::min(leave, t1);
                if (enter > leave) return -1;
            }
            // A negative entry means that the ray starts inside the box or has it behind.
            if (face < 0 || enter < 0) return -1;
            normal = glm::vec3(0.0f);
            normal[face] = side;
            return enter;
        }
        case ColliderShape::Sphere: {
            const float b = glm::dot(o, d);
            const float c = glm::dot(o, o) - shape.radius * shape.radius;
            const float disc = b * b - c;
            // c is negative when the origin is inside the sphere.
            if (c < 0 || disc < 0) return -1;
            const float t = -b - std::sqrt(disc);
            if (t < 0) return -1;
            normal = (o + t * d) / shape.radius;
            return t;
        }
        case ColliderShape::Capsule: {
            const int a = shape.axis;
            const float r = shape.radius, hl = shape.halfLength;
            // Distance to the nearest point of the capsule's middle segment. It is tested first,
            // because a ray from inside could otherwise report the surface of a cap.
            auto inside = [&](const glm::vec3& p) {
                glm::vec3 q = p;
                q[a] -= std::clamp(p[a], -hl, hl);
                return glm::dot(q, q) < r * r;
            };
            if (inside(o)) return -1;
            float best = -1;
            // The side: an infinite cylinder, kept between the caps.
            glm::vec3 o2 = o, d2 = d;
            o2[a] = 0;
            d2[a] = 0;
            // d2 has lost its part along the axis and is shorter than 1, so this quadratic keeps
            // its leading term. Near zero the ray runs along the axis and cannot enter through the
            // side.
            const float A = glm::dot(d2, d2);
            if (A > 1e-12f) {
                const float B = glm::dot(o2, d2), C = glm::dot(o2, o2) - r * r;
                const float disc = B * B - A * C;
                if (disc >= 0) {
                    const float t = (-B - std::sqrt(disc)) / A;
                    if (t >= 0 && std::abs(o[a] + t * d[a]) <= hl) {
                        best = t;
                        normal = (o2 + t * d2) / r;
                    }
                }
            }
            // The caps: half spheres at both ends.
            for (const float end : {-hl, hl}) {
                glm::vec3 oc = o;
                oc[a] -= end;
                const float b = glm::dot(oc, d);
                const float disc = b * b - (glm::dot(oc, oc) - r * r);
                if (disc < 0) continue;
                const float t = -b - std::sqrt(disc);
                const glm::vec3 p = oc + t * d;
                if (t < 0 || (end > 0 ? p[a] < 0 : p[a] > 0)) continue;
                if (best < 0 || t < best) {
                    best = t;
                    normal = p / r;
                }
            }
            return best;
        }
    }
    return -1;
}

// Compares squared distances, which saves the root; just touching counts.
bool SphereTouches(const RayShape& shape, const glm::vec3& p, float r) {
    switch (shape.kind) {
        case ColliderShape::Box: {
            // Per axis, how far p lies beyond the face, or 0 within it. With half 1, p = (2, 0, 0)
            // and r = 1, this is (1, 0, 0), which still touches.
            const glm::vec3 outside = glm::max(glm::abs(p) - shape.half, glm::vec3(0.0f));
            return glm::dot(outside, outside) <= r * r;
        }
        case ColliderShape::Sphere: {
            const float reach = shape.radius + r;
            return glm::dot(p, p) <= reach * reach;
        }
        case ColliderShape::Capsule: {
            glm::vec3 q = p;
            // Leaves the offset from the nearest point of the middle segment, so the capsule is
            // tested like a sphere.
            q[shape.axis] -= std::clamp(p[shape.axis], -shape.halfLength, shape.halfLength);
            const float reach = shape.radius + r;
            return glm::dot(q, q) <= reach * reach;
        }
    }
    return false;
}

}  // namespace engine::detail
