/*
 * Simulates short-lived particles on the CPU and turns them into camera-facing quads. Play appends
 * new particles to the shared list without clearing it, so bursts can overlap; Advance ages, moves
 * and drops them; Collect appends the visible ones to the frame as one batch. A particle stores
 * only its motion, age and palette index, so size and colour are worked out from the current
 * settings at each Collect.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/procedural_textures.h"

namespace engine {

// Xorshift never turns a non-zero state into zero, so zero can stand for not yet seeded.
float ParticleBurst::Random() {
    // Own little generator: bursts must not shift the game's seeded random sequence.
    if (_seed == 0)
        _seed =
            0x9E3779B9u ^ static_cast<std::uint32_t>(GetGameObject().InstanceId() * 2654435761u);
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    // Both ends can come up: all 24 low bits set gives exactly 1.
    return static_cast<float>(_seed & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleBurst::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleBurst::Play() {
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::vec3 up = t.Up();
    const glm::vec3 right = t.Right();
    const glm::vec3 fwd = t.Forward();
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // Equal steps in z cover equal areas of a sphere, so drawing z evenly between this cosine and
    // 1 avoids crowding at the axis. At 50 degrees z runs from about 0.643 to 1; at 180 it runs
    // from -1.
    const float cosMax = std::cos(spread);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around `up`.
        const float z = 1.0f - Random() * (1.0f - cosMax);
        const float phi = Random() * 2.0f * glm::pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 dir = up * z + right * (r * std::cos(phi)) + fwd * (r * std::sin(phi));
        const float s = speed * (1.0f + speedJitter * (Random() * 2.0f - 1.0f));
        // The floor keeps life above zero, as Collect divides by it.
        const float life =
            std::max(0.05f, lifetime * (1.0f + lifetimeJitter * (Random() * 2.0f - 1.0f)));
        // Random() can return exactly 1, which with five colours gives index 5; the modulo brings
        // it back to 0.
        const int colour = palette.empty()
                               ? -1
                               : static_cast<int>(Random() * static_cast<float>(palette.size())) %
                                     static_cast<int>(palette.size());
        _particles.push_back({origin, dir * s, 0.0f, life, colour});
    }
}

void ParticleBurst::Stop() {
    _particles.clear();
}

void ParticleBurst::Advance(float dt) {
    if (dt <= 0) return;
    // With drag 0.6 and a step of 0.1 s this is 0.94. The clamp stops a long step from reversing
    // the velocity.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleBurst::Collect(RenderFrame& frame, const CollectContext& ctx) {
    if (_particles.empty()) return;
    DynBatch b;
    b.first = static_cast<std::uint32_t>(frame.dynVertices.size());
    b.texture = texture ? texture.get() : ProceduralTextures::Particle().get();
    b.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    glm::vec4 tint(1.0f);
    if (const Material* mat = SharedMaterial().get()) tint = mat->Color();
    for (const auto& p : _particles) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float half = glm::mix(startSize, endSize, t) * 0.5f;
        if (!ctx.Visible(p.position, half)) continue;
        glm::vec4 c = glm::mix(startColor, endColor, t);
        // The index was chosen in Play; if the palette has shrunk since, the particle falls back
        // to the start and end colours.
        if (p.colour >= 0 && p.colour < static_cast<int>(palette.size()))
            c = glm::vec4(glm::vec3(palette[static_cast<std::size_t>(p.colour)]), c.a);
        c *= tint;
        const glm::vec3 rx = ctx.cameraRight * half, uy = ctx.cameraUp * half;
        const DynVertex bl{p.position - rx - uy, {0, 1}, c}, br{p.position + rx - uy, {1, 1}, c},
            tr{p.position + rx + uy, {1, 0}, c}, tl{p.position - rx + uy, {0, 0}, c};
        frame.dynVertices.insert(frame.dynVertices.end(), {bl, br, tr, bl, tr, tl});
    }
    // Culled particles add no vertices, so the count is taken afterwards and an empty batch is not
    // pushed.
    b.count = static_cast<std::uint32_t>(frame.dynVertices.size()) - b.first;
    if (b.count) frame.dynBatches.push_back(b);
}

}  // namespace engine
