#pragma once
// A procedural animation: a function of time that poses named parts of a character (offsets,
// rotations and scales on top of each part's rest pose), with an optional root-motion path.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct PartPose {
    glm::vec3 offset{0.0f};                      // added to the rest position (parent space)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // applied after the rest rotation
    glm::vec3 scale{1.0f};                       // multiplies the rest scale
};

// The parts a sample writes; later writes to the same part replace earlier ones. A pose keeps its
// slots across clears: a clip writes its parts in the same order every frame, so each write finds
// its part in the next slot, and a slot keeps naming the same part until the layout changes.
class Pose {
  public:
    void Set(std::string_view part, const PartPose& pose);
    const PartPose* Find(std::string_view part) const;
    void Clear() { _count = 0; }
    // The parts written since the last clear, in slot order.
    std::span<const std::pair<std::string, PartPose>> Parts() const {
        return {_parts.data(), _count};
    }
    // Changes (to a value no other pose had) whenever a slot comes to name another part: while it
    // stays, slot i names the same part as before, so a binding of slots to parts holds.
    std::uint64_t Layout() const { return _layout; }

    // a * (1 - w) + b * w, part by part (a part missing from one side is at rest there).
    static void Blend(const Pose& a, const Pose& b, float w, Pose& out);

  private:
    // Slots [0, _count) are written; the others keep their names for the next writes. No name is
    // in two slots.
    std::vector<std::pair<std::string, PartPose>> _parts;
    std::size_t _count = 0;
    std::uint64_t _layout = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = true;
    // Poses the parts at `time` seconds into the clip (already wrapped for looping clips).
    std::function<void(float time, Pose& pose)> sample;
    // Displacement of the whole character from the clip's start at `time`, in its local space.
    std::function<glm::vec3(float time)> rootMotion;
};

}  // namespace engine
