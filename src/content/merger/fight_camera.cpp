#include "content/merger/fight_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/merger/unit_look.h"
#include "modes/merger/fight/merger_fighter.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace content {

namespace {

// The points of a fighter the screen must hold: its feet and both ends of the health bar over
// its head (a metre wide).
void AddFighter(std::vector<glm::vec3>& points, const MzMergerFighter& f) {
    const glm::vec3 feet = f.GetTransform().Position();
    const float bar = 1.9f * LevelScale(f.level) + 1.1f;
    points.push_back(feet);
    points.push_back(feet + glm::vec3(-0.55f, bar, 0));
    points.push_back(feet + glm::vec3(0.55f, bar, 0));
}

}  // namespace

engine::Camera* FightCamera::Cam() const {
    if (engine::Camera* c = camera.Get()) return c;
    return GetGameObject().GetComponent<engine::Camera>();
}

void FightCamera::OnStart() {
    if (_started) return;
    _started = true;
    if (engine::Camera* c = Cam()) _pitchView = c->GetTransform().Position();
}

void FightCamera::OnFightStart() {
    OnStart();
    _framing = true;
    _returning = false;
    _sinceFramed = 1e9f;
}

void FightCamera::OnFightEnd(FightOutcome) {
    _framing = false;
    _returning = true;
}

glm::vec3 FightCamera::ViewOf(const std::vector<glm::vec3>& points) const {
    const engine::Camera* c = Cam();
    if (!c || points.empty()) return _pitchView;
    const engine::Transform& t = c->GetTransform();
    const glm::vec3 forward = t.Forward(), up = t.Up(), right = t.Right();
    if (forward.y > -1e-3f) return _pitchView;  // not looking down at the pitch
    const glm::mat4 projection = c->ProjectionMatrix();
    const float tanHalf = std::tan(glm::radians(c->fieldOfView) * 0.5f);
    const float aspect = c->Aspect();

    glm::vec3 low = points.front(), high = points.front();
    for (const glm::vec3& p : points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 centre{(low.x + high.x) / 2, 0, (low.z + high.z) / 2};
    // The free band of the screen, in viewport units.
    const glm::vec2 bandLow{sideMargin, bottomMargin};
    const glm::vec2 bandHigh{1 - sideMargin, 1 - topMargin};

    // The camera `d` metres back from the centre, moved across so the points sit in the middle of
    // the band; whether they all fit there.
    const auto place = [&](float d, glm::vec3& at) {
        at = centre - forward * d;
        for (int pass = 0; pass < 2; ++pass) {
            const glm::mat4 vp = projection * glm::lookAtLH(at, at + forward, up);
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const glm::vec3& p : points) {
                const glm::vec4 clip = vp * glm::vec4(p, 1);
                if (clip.w <= 1e-4f) return false;
                const glm::vec2 v = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f;
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            if (pass == 1)
                return lo.x >= bandLow.x && lo.y >= bandLow.y && hi.x <= bandHigh.x &&
                       hi.y <= bandHigh.y;
            // A step of the camera across moves what it sees the other way, by about the step
            // over the view's width at the distance looked at.
            const glm::vec2 off = (lo + hi) * 0.5f - (bandLow + bandHigh) * 0.5f;
            at += right * (off.x * 2 * d * tanHalf * aspect) + up * (off.y * 2 * d * tanHalf);
        }
        return false;
    };

    const float farthest = std::max(_pitchView.y / -forward.y, nearest);
    glm::vec3 at;
    if (!place(farthest, at)) return at;
    float fits = farthest, misses = nearest;
    if (place(nearest, at)) return at;
    for (int i = 0; i < 14; ++i) {
        const float mid = (fits + misses) / 2;
        (place(mid, at) ? fits : misses) = mid;
    }
    place(fits, at);
    return at;
}

void FightCamera::OnUpdate() {
    if (!_framing && !_returning) return;
    engine::Camera* c = Cam();
    if (!c) return;
    const float dt = engine::Time::DeltaTime();
    glm::vec3 target = _pitchView;
    if (_framing) {
        _sinceFramed += dt;
        if (_sinceFramed >= reframeEvery) {
            std::vector<glm::vec3> points;
            for (const MzMergerFighter* f : MzMergerFighter::All())
                if (f->IsAlive()) AddFighter(points, *f);
            if (points.empty()) return;
            _target = ViewOf(points);
            _sinceFramed = 0;
        }
        target = _target;
    }
    engine::Transform& t = c->GetTransform();
    const glm::vec3 here = t.Position();
    const float k = 1 - std::exp(-follow * dt);
    glm::vec3 next = here + (target - here) * k;
    if (_returning && glm::distance(next, target) < 0.01f) {
        next = target;
        _returning = false;
    }
    t.SetPosition(next);
}

}  // namespace content
