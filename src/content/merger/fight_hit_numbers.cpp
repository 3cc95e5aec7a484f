#include "content/merger/fight_hit_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/ui_kit.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "util/utilities.h"

namespace content {

namespace {

constexpr glm::vec4 kShadow{0.02f, 0.04f, 0.12f, 0.9f};
constexpr glm::vec2 kShadowOffset{0, -5};

// The places a number may take around the spot it wants, best first: the spot, then up (the way
// it rises, the nearest to its fighter), beside, and last below. Steps in shares of its size,
// rows a little more than its height apart so that neighbours never touch.
struct Step {
    float dx, dy, cost;
};
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = [] {
        std::vector<Step> all;
        for (int row = -1; row <= 3; ++row)
            for (int col = -3; col <= 3; ++col) {
                const float cost = 1.0f * static_cast<float>(std::abs(col)) +
                                   (row < 0 ? 1.6f : 0.8f) * static_cast<float>(std::abs(row));
                all.push_back(
                    {0.55f * static_cast<float>(col), 1.04f * static_cast<float>(row), cost});
            }
        std::stable_sort(all.begin(), all.end(),
                         [](const Step& a, const Step& b) { return a.cost < b.cost; });
        return all;
    }();
    return steps;
}

}  // namespace

bool HitNumberBox::Overlaps(const HitNumberBox& other) const {
    const glm::vec2 gap = glm::abs(centre - other.centre);
    const glm::vec2 reach = (size + other.size) * 0.5f;
    return gap.x < reach.x && gap.y < reach.y;
}

void FightHitNumber::PlayEffect() {
    const glm::vec3 p = GetTransform().LocalPosition();
    _start = {p.x, p.y};
    _scale = GetTransform().LocalScale();
    if (text) _colour = text->color;
    if (shadow) _shadowColour = shadow->color;
    _age = 0;
    Pose();
}

glm::vec2 FightHitNumber::Centre() const {
    const glm::vec3 p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void FightHitNumber::OnUpdate() {
    if (_age < 0) return;
    _age += engine::Time::DeltaTime();
    if (_age >= duration) {
        _age = -1;
        engine::Destroy(GetGameObject());
        return;
    }
    Pose();
}

void FightHitNumber::Pose() {
    const float u = duration > 0 ? std::clamp(_age / duration, 0.0f, 1.0f) : 1.0f;
    // An even rise: every number in the air moves alike, so none catches up with another.
    GetTransform().SetLocalPosition({_start.x, _start.y + kRise * u, 0});
    // A pop to kPop in the first tenth, settling to full size by the fifth.
    const float pop = u < 0.1f   ? 0.6f + (kPop - 0.6f) * (u / 0.1f)
                      : u < 0.2f ? kPop + (1.0f - kPop) * ((u - 0.1f) / 0.1f)
                                 : 1.0f;
    GetTransform().SetLocalScale(_scale * pop);
    const float alpha = u < 0.5f ? 1.0f : 1.0f - (u - 0.5f) / 0.5f;
    if (text) text->color = {_colour.r, _colour.g, _colour.b, _colour.a * alpha};
    if (shadow)
        shadow->color = {_shadowColour.r, _shadowColour.g, _shadowColour.b,
                         _shadowColour.a * alpha};
}

glm::vec4 FightHitNumbers::NumberColour(Side hurt) {
    return glm::mix(SideColour(hurt), glm::vec4(1), 0.2f);
}

std::optional<glm::vec2> FightHitNumbers::FreePlace(glm::vec2 want, glm::vec2 size,
                                                    const std::vector<HitNumberBox>& taken) {
    for (const Step& step : Steps()) {
        const HitNumberBox box{want + glm::vec2(step.dx * size.x, step.dy * size.y), size};
        if (std::none_of(taken.begin(), taken.end(),
                         [&](const HitNumberBox& other) { return box.Overlaps(other); }))
            return box.centre;
    }
    return std::nullopt;
}

std::vector<HitNumberBox> FightHitNumbers::InTheAir() {
    std::erase_if(_flying, [](const Flying& f) {
        const FightHitNumber* n = f.number.Get();
        return !n || !n->GetGameObject().ActiveInHierarchy();
    });
    std::vector<HitNumberBox> boxes;
    boxes.reserve(_flying.size());
    for (const Flying& f : _flying) boxes.push_back({f.number->Centre(), f.size});
    return boxes;
}

FightHitNumber* FightHitNumbers::Show(float damage, Side hurt, const glm::vec3& at) {
    engine::Transform& on = layer ? *layer : GetTransform();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return nullptr;
    const glm::vec3 screen = camera->WorldToScreenPoint(at);
    if (screen.z <= 0) return nullptr;
    const glm::vec3 local = on.InverseTransformPoint({screen.x, screen.y, 0});

    const auto rounded = static_cast<std::int32_t>(std::lround(std::max(damage, 0.0f)));
    const std::string words = "-" + MzUtilities::ConvertNumberToShorthand(rounded);
    // The label's size at its largest, with a little air around it.
    const glm::vec2 size{static_cast<float>(words.size()) * fontSize * 0.62f + 20,
                         fontSize * 1.15f};
    const std::optional<glm::vec2> place =
        FreePlace({local.x, local.y}, size * FightHitNumber::kPop, InTheAir());
    if (!place) return nullptr;

    const float font = fontSize;
    const glm::vec4 colour = NumberColour(hurt);
    engine::GameObject& go = engine::Instantiate(
        [&](engine::GameObject& root) {
            root.Name = "Hit Number";
            auto& rect = root.UseTransform<engine::RectTransform>();
            rect.SetSizeDelta(size);
            auto label = [&](const char* name, const glm::vec4& c,
                             glm::vec2 offset) -> engine::Text& {
                auto& r = ui::Stretched(root, name);
                r.SetAnchoredPosition(offset);
                auto& t = r.GetGameObject().AddComponent<engine::Text>(words);
                t.fontSize = font;
                t.bold = true;
                t.color = c;
                t.raycastTarget = false;
                t.wrap = false;
                return t;
            };
            auto& number = root.AddComponent<FightHitNumber>();
            number.shadow = &label("Shadow", kShadow, kShadowOffset);
            number.text = &label("Text", colour, {0, 0});
        },
        on.TransformPoint({place->x, place->y, 0}), glm::quat(1, 0, 0, 0), &on);
    auto* number = go.GetComponent<FightHitNumber>();
    number->PlayEffect();
    _flying.push_back({number, size * FightHitNumber::kPop});
    return number;
}

}  // namespace content
