#include "content/merger/fighter_feel.h"

#include <cmath>
#include <string>

#include "content/merger/fight_hit_numbers.h"
#include "content/merger/merge_sounds.h"
#include "flow/sound_manager.h"
#include "framework/events/hit_text_event.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/tween/tweens.h"

namespace content {

void FighterFeel::OnStart() {
    _numbers = engine::FindFirstActive<FightHitNumbers>();
}

void FighterFeel::OnHit(float damage) {
    if (_down || damage <= 0) return;
    // The bar shows from the first blow on (the fill follows the health's next report).
    if (healthBar && !healthBar->ActiveSelf()) healthBar->SetActive(true);
    const glm::vec3 at = hitPoint ? hitPoint->Position() : GetTransform().Position();
    if (FightHitNumbers* numbers = _numbers.Get())
        numbers->Show(damage, side, at);
    else
        MzHitTextEvent::Trigger("-" + std::to_string(static_cast<int>(std::lround(damage))), at);
    if (MzSoundManager* sound = MzSoundManager::Instance()) sound->PlayFx(merge_sounds::Hit(), at);
    if (engine::Transform* body = figure.Get()) {
        // A squash that springs back; a running one is replaced, so blows never shrink it.
        auto& tweens = engine::Tweens::Get();
        tweens.KillAll(*body);
        const glm::vec3 size = glm::vec3(body->LocalScale().x);
        body->SetLocalScale({size.x * 1.12f, size.y * 0.86f, size.z * 1.12f});
        tweens.LocalScale(*body, size, 0.22f).SetEase(engine::Ease::BackOut);
    }
}

void FighterFeel::OnDown() {
    if (_down) return;
    // Set before the routine starts, so a second call returns early and can't start another fade.
    _down = true;
    for (engine::GameObject* go : {badge.Get(), healthBar.Get(), ring.Get()})
        if (go) go->SetActive(false);
    if (MzSoundManager* sound = MzSoundManager::Instance())
        sound->PlayFx(merge_sounds::Fall(), GetTransform().Position());
    StartRoutine(FallAndFade());
}

void FighterFeel::OnStrike() {
    engine::GameObject* held = ball.Get();
    // A ball that is already hidden has its return pending, so a second strike within that time
    // starts no second routine.
    if (_down || !held || !held->ActiveSelf()) return;
    held->SetActive(false);
    StartRoutine(NewBall());
}

engine::Routine FighterFeel::NewBall() {
    static const engine::WaitForSeconds wait{kNewBallTime};
    co_await wait;
    // The ball is looked up again after the wait, because the fighter may have gone down or lost
    // the ball meanwhile.
    if (engine::GameObject* held = ball.Get(); held && !_down) held->SetActive(true);
}

engine::Routine FighterFeel::FallAndFade() {
    static const engine::WaitForSeconds lie{kLieTime};
    co_await lie;
    engine::Transform* body = figure.Get();
    if (!body) co_return;
    // The figure's own see-through copies of its materials, faded out together.
    const engine::Shader* glass = engine::Shader::Find("Transparent");
    auto& tweens = engine::Tweens::Get();
    for (engine::MeshRenderer* r :
         body->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        for (const engine::MaterialPtr& m : r->Materials()) {
            if (glass) m->SetShader(*glass);
            engine::Material* material = m.get();
            tweens.Fade(
                engine::Ref<engine::Tracked>(r), [material] { return material->Color(); },
                [material](const glm::vec4& c) { material->SetColor(c); }, 0.0f, kFadeTime);
        }
        r->castShadows = false;
    }
    static const engine::WaitForSeconds fade{kFadeTime};
    co_await fade;
    if (figure) figure->GetGameObject().SetActive(false);
}

}  // namespace content
