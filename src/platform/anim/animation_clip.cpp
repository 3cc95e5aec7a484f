/*
 * Stores part poses in a flat list searched by name, and mixes two such lists into a third.
 */
#include "platform/anim/animation_clip.h"

namespace engine {

void Pose::Set(std::string_view part, const PartPose& pose) {
    for (auto& [name, p] : _parts)
        if (name == part) {
            p = pose;
            return;
        }
    _parts.emplace_back(std::string(part), pose);
}

// The pointer goes into the list, so a Set that adds a part, or a Clear, may leave it dangling.
const PartPose* Pose::Find(std::string_view part) const {
    for (const auto& [name, p] : _parts)
        if (name == part) return &p;
    return nullptr;
}

// out is cleared first, so it must not be a or b. An offset of 2 on a part found only in a gives
// 1.5 at w 0.25.
void Pose::Blend(const Pose& a, const Pose& b, float w, Pose& out) {
    out.Clear();
    const PartPose rest;
    auto mix = [&](const PartPose& x, const PartPose& y) {
        PartPose r;
        r.offset = glm::mix(x.offset, y.offset, w);
        r.rotation = glm::slerp(x.rotation, y.rotation, w);
        r.scale = glm::mix(x.scale, y.scale, w);
        return r;
    };
    for (const auto& [name, p] : a.Parts()) {
        const PartPose* q = b.Find(name);
        out.Set(name, mix(p, q ? *q : rest));
    }
    for (const auto& [name, q] : b.Parts())
        if (!a.Find(name)) out.Set(name, mix(rest, q));
}

}  // namespace engine
