#include "content/effects/points_flight.h"

#include <string>

#include "content/effects/points_count_up.h"
#include "flow/game_manager.h"
#include "flow/level_manager.h"
#include "flow/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"
#include "util/utilities.h"

namespace content {

void PointsFlight::PlayEffect() {
    engine::Transform& t = GetTransform();
    auto& tweens = engine::Tweens::Get();
    engine::Ref<engine::GameObject> self(&GetGameObject());
    const glm::vec3 s = t.LocalScale();
    const glm::vec3 start = t.Position();
    const glm::vec3 end = destination ? destination->Position() : start + glm::vec3(0, 300, 0);

    // A hop up on the spot, then the arc to the counter while the text shrinks into the coin.
    engine::Sequence seq = tweens.NewSequence(engine::Ref<engine::Tracked>(&GetGameObject()));
    t.SetLocalScale(s * 0.4f);
    seq.Append(tweens.LocalScale(t, s * 1.3f, duration * 0.3f).SetEase(engine::Ease::BackOut));
    seq.Append(tweens
                   .Jump(
                       engine::Ref<engine::Tracked>(&t), [&t] { return t.Position(); },
                       [&t](const glm::vec3& p) { t.SetPosition(p); }, end, 140, 1, duration * 0.7f)
                   .SetEase(engine::Ease::QuadIn));
    seq.Join(tweens.LocalScale(t, s * 0.6f, duration * 0.7f).SetEase(engine::Ease::QuadIn));
    seq.OnComplete([self, counter = counter, clip = landClip, end] {
        // The level pays its reward after its own delay; the counter shows it as the text lands.
        const MzLevelManager* level = MzLevelManager::Instance();
        const int reward = level ? level->PointsOnLevelCompletion : 0;
        if (PointsCountUp* c = counter.Get())
            c->CountTo(MzUtilities::SaturatingAdd(MzGameManager::Points(), reward));
        if (clip) MzSoundManager::Instance()->PlayFx(clip, end);
        if (self) engine::Destroy(*self);
    });
}

// Subscribes to the level's completion only while enabled; OnDisable must remove the same pair of
// object and method.
void PointsFlightLauncher::OnEnable() {
    MzLevelManager::onLevelComplete.Add(this, &PointsFlightLauncher::Launch);
}

void PointsFlightLauncher::OnDisable() {
    MzLevelManager::onLevelComplete.Remove(this, &PointsFlightLauncher::Launch);
}

void PointsFlightLauncher::Launch() {
    const MzLevelManager* level = MzLevelManager::Instance();
    const int reward = level ? level->PointsOnLevelCompletion : 0;
    MzHitTextEvent e;
    // Without a `from` transform the launcher's own position is the start.
    e.Pos = (from ? from->Position() : GetTransform().Position()) + offset;
    e.Text = "+" + std::to_string(reward);
    // Calls the handler directly, so no other hit-text listener hears of this event.
    OnMzEvent(e);
}

}  // namespace content
