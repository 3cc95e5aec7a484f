/*
 * Turns a list of points into camera-facing triangles, appended to the frame's dynamic vertices,
 * plus one batch that names their range. Collect brings the points to world space, culls them by a
 * bounding sphere, takes texture and tint from the shared material, then walks the line emitting a
 * quad per segment. Width, colour and texture coordinate follow the distance covered, so the total
 * length is measured before that walk.
 */
#include "platform/render/line_renderer.h"

#include <stdexcept>
#include <string>

#include "platform/core/transform.h"

namespace engine {

// A negative count is taken as zero.
void LineRenderer::SetPositionCount(int count) {
    _positions.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3(0));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("index " + std::to_string(index) + " outside 0.." +
                                std::to_string(PositionCount()));
    _positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount())
        throw std::out_of_range("index " + std::to_string(index) + " outside 0.." +
                                std::to_string(PositionCount()));
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::Collect(RenderFrame& frame, const CollectContext& ctx) {
    const std::size_t n = _positions.size();
    // A single point has no segment, so nothing is drawn or counted as culled.
    if (n < 2) return;
    _world.resize(n);
    if (useWorldSpace) {
        _world = _positions;
    } else {
        const glm::mat4 m = GetTransform().LocalToWorldMatrix();
        for (std::size_t i = 0; i < n; ++i) _world[i] = glm::vec3(m * glm::vec4(_positions[i], 1));
    }
    glm::vec3 lo = _world[0], hi = _world[0];
    for (const auto& p : _world) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The ribbon reaches only half its width from the line, so a whole width is a roomy margin:
    // widths 0.1 and 0.3 with multiplier 2 add 0.6 where 0.3 would do.
    const float maxWidth = std::max(startWidth, endWidth) * widthMultiplier;
    if (!ctx.Visible((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + maxWidth)) {
        ++frame.culled;
        return;
    }

    DrawItem look;
    const Material* mat = SharedMaterial().get();
    if (mat) Resolve(*mat, look);
    const glm::vec4 tint = look.baseColor;

    // Total length, so width and colour follow distance along the line.
    float total = 0;
    for (std::size_t i = 1; i < n; ++i) total += glm::length(_world[i] - _world[i - 1]);
    // Guards the division by total below when the points all but coincide.
    if (total <= 1e-6f) return;

    DynBatch b;
    b.first = static_cast<std::uint32_t>(frame.dynVertices.size());
    b.texture = look.baseMap;
    b.blend = mat ? look.blend : BlendMode::Opaque;
    // A see-through end colour forces alpha blending, replacing whatever mode the material chose.
    if (startColor.a < 0.999f || endColor.a < 0.999f) b.blend = BlendMode::Alpha;

    // Side offset at each point: across the averaged direction, perpendicular to the view.
    auto direction = [&](std::size_t i) {
        // Skips repeated points so doubled entries do not break the ribbon.
        for (std::size_t k = i + 1; k < n; ++k) {
            const glm::vec3 d = _world[k] - _world[i];
            if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        }
        for (std::size_t k = i; k-- > 0;) {
            const glm::vec3 d = _world[i] - _world[k];
            if (glm::dot(d, d) > 1e-12f) return glm::normalize(d);
        }
        return glm::vec3(1, 0, 0);
    };
    float along = 0;
    glm::vec3 prevL{0}, prevR{0};
    glm::vec4 prevC{0};
    float prevU = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) along += glm::length(_world[i] - _world[i - 1]);
        const float t = along / total;
        glm::vec3 dir = direction(i);
        if (i > 0) {
            const glm::vec3 back = _world[i] - _world[i - 1];
            // Blending the way out with the way in turns the joint's edge halfway between its two
            // segments.
            if (glm::dot(back, back) > 1e-12f) dir = glm::normalize(dir + glm::normalize(back));
        }
        glm::vec3 toCamera = ctx.cameraPosition - _world[i];
        glm::vec3 side = glm::cross(dir, toCamera);
        // The cross product vanishes when the line points at the camera, so world up, then the x
        // axis, stand in to give normalize a usable length.
        if (glm::dot(side, side) < 1e-12f) side = glm::cross(dir, glm::vec3(0, 1, 0));
        if (glm::dot(side, side) < 1e-12f) side = glm::vec3(1, 0, 0);
        // Half the width goes to each side: widths 0.2 and 0.4 with multiplier 1 give 0.3 at t
        // 0.5, so 0.15 each way.
        side = glm::normalize(side) * (glm::mix(startWidth, endWidth, t) * widthMultiplier * 0.5f);
        const glm::vec3 L = _world[i] - side, R = _world[i] + side;
        const glm::vec4 c = glm::mix(startColor, endColor, t) * tint;
        if (i > 0) {
            // The two triangles share the diagonal from a to cc and repeat its ends, so a segment
            // costs six vertices and 3 points give 12.
            const DynVertex a{prevL, {prevU, 1}, prevC}, bb{prevR, {prevU, 0}, prevC},
                cc{R, {t, 0}, c}, d{L, {t, 1}, c};
            frame.dynVertices.insert(frame.dynVertices.end(), {a, bb, cc, a, cc, d});
        }
        prevL = L;
        prevR = R;
        prevC = c;
        prevU = t;
    }
    b.count = static_cast<std::uint32_t>(frame.dynVertices.size()) - b.first;
    frame.dynBatches.push_back(b);
}

}  // namespace engine
