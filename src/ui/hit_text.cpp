/*
 * Plays a floating text's whole life as one tween sequence: jump, growth and fade are all inserted
 * at time 0, and completion destroys the object. PlayEffect reads position, scale and color when
 * called, so the object has to be placed before it.
 */
#include "ui/hit_text.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/random/random.h"
#include "platform/tween/tweens.h"
#include "platform/ui/text.h"

void HitText::SetText(std::string txtToSet) {
    if (text) text->SetText(std::move(txtToSet));
}

void HitText::PlayEffect() {
    engine::Transform& t = GetTransform();
    const glm::vec4 c = text ? text->color : glm::vec4(1);
    const glm::vec3 s = t.LocalScale();
    const float k = engine::Random::Range(1.0f, 1.2f);
    const float dx = engine::Random::Range(-kSpread, kSpread);
    const glm::vec3 p = t.LocalPosition();

    auto& tweens = engine::Tweens::Get();
    engine::Sequence seq = tweens.NewSequence(engine::Ref<engine::Tracked>(&GetGameObject()));
    seq.Insert(0, tweens.LocalJump(t, {p.x + dx, p.y + kRise, p.z}, kHop, 1, duration));
    seq.Insert(0, tweens.LocalScale(t, s * k, duration));
    if (engine::Text* label = text.Get()) {
        // With duration 0.5 the fade waits 0.25 s and lasts 0.2 s, ending at 0.45 s, before the
        // jump and growth end at 0.5 s.
        seq.Insert(0, tweens
                          .Color(
                              engine::Ref<engine::Tracked>(label), [label] { return label->color; },
                              [label](const glm::vec4& v) { label->color = v; },
                              glm::vec4(c.r, c.g, c.b, 0.0f), duration / 2.5f)
                          .SetDelay(duration * 0.5f));
    }
    // Checked at completion, because something else may have destroyed the object first.
    engine::Ref<engine::GameObject> self(&GetGameObject());
    seq.OnComplete([self] {
        if (self) engine::Destroy(*self);
    });
}
