/*
 * Listens for hit-text events while enabled; each is projected from world to screen and becomes a
 * new copy of the template under `parent`, which gets its text and then animates. The main camera
 * is looked up once, at start; without it or a template, an error is logged and the event dropped.
 */
#include "ui/hit_text_launcher.h"

#include "framework/register_event.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "ui/hit_text.h"

using namespace Mazlo::Tools::Events;

void MzHitTextLauncher::OnStart() {
    _mainCamera = engine::Camera::Main();
}

void MzHitTextLauncher::OnEnable() {
    MzEventStartListening<MzHitTextEvent>(this);
}

void MzHitTextLauncher::OnDisable() {
    MzEventStopListening<MzHitTextEvent>(this);
}

void MzHitTextLauncher::OnMzEvent(MzHitTextEvent e) {
    if (!_mainCamera || !hitTextTemplate) {
        engine::Log::Error("MzHitTextLauncher \"{}\" needs a main camera and a hit-text template",
                           GetGameObject().Name);
        return;
    }
    const glm::vec3 screen = _mainCamera->WorldToScreenPoint(e.Pos);
    // Only screen x and y are used; z is set to 0, and the quaternion, w first, means no rotation.
    engine::GameObject& go = engine::Instantiate(hitTextTemplate, {screen.x, screen.y, 0.0f},
                                                 glm::quat(1, 0, 0, 0), parent.Get());
    HitText* hit = go.GetComponent<HitText>();
    if (!hit) {
        engine::Log::Error("The hit-text template of \"{}\" has no HitText", GetGameObject().Name);
        // HitText is what removes a finished copy, so one without it has to be destroyed here.
        engine::Destroy(go);
        return;
    }
    hit->SetText(e.Text);
    hit->PlayEffect();
}
