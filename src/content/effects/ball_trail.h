#pragma once
// A short ribbon behind a fast object (the kicked ball): the last few places it passed, thinning
// and fading towards the tail. The ribbon shrinks away point by point once the object slows down,
// and it never draws while the object stands still. The points live in a fixed buffer: a frame of
// trail costs no allocation.

#include <array>
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class LineRenderer;
}

namespace content {

class BallTrail : public engine::Component {
  public:
    static constexpr std::size_t kMaxPoints = 12;

    // The ribbon, drawn in world space; usually on a child so it does not turn with the object.
    engine::Ref<engine::LineRenderer> line;
    // Below this speed (metres a second of game time) the trail drains instead of growing.
    float minSpeed = 4.0f;
    // A new point is kept once the object has moved this far from the last one.
    float pointSpacing = 0.22f;
    // Points dropped from the tail per second of real time while the object is slow.
    float drainRate = 40.0f;

    std::size_t PointCount() const { return _count; }

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    void Push(const glm::vec3& p);
    void Publish();

    std::array<glm::vec3, kMaxPoints> _points{};  // _points[0] is the head
    std::size_t _count = 0;
    glm::vec3 _last{0.0f};
    float _drain = 0;
};

}  // namespace content
