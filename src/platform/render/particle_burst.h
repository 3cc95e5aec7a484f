#pragma once
// A burst of camera-facing particles: Play() throws `count` of them out of the object's position
// in a cone around its up axis; they fall under gravity, shrink and fade over their lifetime.
// Particles live in world space, so moving the emitter afterwards leaves them where they are.

#include <cstdint>
#include <vector>

#include "platform/render/render_frame.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace engine {

class ParticleBurst : public Renderer {
  public:
    int count = 24;
    float lifetime = 0.9f;        // seconds of scaled time
    float lifetimeJitter = 0.3f;  // fraction
    float speed = 3.0f;
    float speedJitter = 0.4f;   // fraction
    float spreadAngle = 50.0f;  // degrees from the up axis; 180 throws in every direction
    glm::vec3 gravity{0, -6.0f, 0};
    float drag = 0.6f;  // share of speed lost per second
    float startSize = 0.18f;
    float endSize = 0.04f;
    glm::vec4 startColor{1.0f, 0.92f, 0.4f, 1.0f};
    glm::vec4 endColor{1.0f, 0.5f, 0.2f, 0.0f};
    // When set, each particle takes one of these colours (confetti); its alpha still fades from
    // startColor.a to endColor.a.
    std::vector<glm::vec4> palette;
    bool additive = false;
    bool playOnEnable = false;
    TexturePtr texture;  // null uses the soft round dot

    void Play();
    void Stop();  // removes the live particles
    bool IsPlaying() const { return !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    void Advance(float dt) override;
    bool NeedsAdvance() const override { return !_particles.empty(); }
    void Collect(RenderFrame& frame, const CollectContext& ctx) override;

  protected:
    void OnEnable() override;

  private:
    struct Particle {
        glm::vec3 position, velocity;
        float age, life;
        int colour;  // index into the palette, or -1
    };
    float Random();  // 0..1

    std::vector<Particle> _particles;
    std::uint32_t _seed = 0;
};

}  // namespace engine
