/*
 * Turns a tween's progress into its eased share with one closed formula per curve. The input is
 * clamped first, so a caller may pass a progress slightly past the end, and nothing is kept
 * between calls.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kElasticStep = 2.0f * kPi / 3.0f;  // three wobbles over the curve
constexpr float kBackOvershoot = 1.70158f;         // about 10% past the end
}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::QuadInOut:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::ElasticIn:
            if (t <= 0.0f || t >= 1.0f) return t;
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((t * 10.0f - 10.75f) * kElasticStep);
        case Ease::ElasticOut:
            // The formula alone misses the end: at t = 1 it gives 1 + 2^-10 * 0.5, about 1.0005,
            // so the end points are returned as they are.
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticStep) + 1.0f;
        case Ease::BackOut: {
            // u runs from -1 to 0; the curve peaks at about 1.1 near t = 0.58, then comes back to
            // 1.
            const float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::SineInOut:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    }
    return t;
}

}  // namespace engine
