#pragma once
// Easing curves: map a tween's progress (0 to 1) to the share of the way from start to end.
// Elastic and back curves leave 0..1 on the way (overshoot), and every curve ends at exactly 1.

namespace engine {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,  // the default of every tween
    QuadInOut,
    ElasticIn,
    ElasticOut,
    BackOut,
    SineInOut,
};

// The eased share for progress `t`, clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace engine
