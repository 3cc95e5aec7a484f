#include "platform/anim/animation_clip.h"

namespace engine {

namespace {

// Layouts are numbered across all poses, so a binding made for one pose never fits another.
std::uint64_t NextLayout() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

void Pose::Set(std::string_view part, const PartPose& pose) {
    if (_count < _parts.size() && _parts[_count].first == part) {
        _parts[_count++].second = pose;
        return;
    }
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        if (_parts[i].first != part) continue;
        if (i < _count) {
            _parts[i].second = pose;  // written twice: the later write wins
            return;
        }
        std::swap(_parts[i], _parts[_count]);  // kept further on: it moves up to the next slot
        _parts[_count++].second = pose;
        _layout = NextLayout();
        return;
    }
    if (_count < _parts.size())
        _parts[_count] = {std::string(part), pose};  // a new part takes a kept slot's place
    else
        _parts.emplace_back(std::string(part), pose);
    ++_count;
    _layout = NextLayout();
}

const PartPose* Pose::Find(std::string_view part) const {
    for (std::size_t i = 0; i < _count; ++i)
        if (_parts[i].first == part) return &_parts[i].second;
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
