/*
 * Accumulates an angle in unscaled time, wrapped below 360 so that float precision holds over long
 * runs.
 */
#include "content/spinner.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace content {

void Spinner::OnUpdate() {
    _angle = std::fmod(_angle + speed * engine::Time::UnscaledDeltaTime(), 360.0f);
    GetTransform().SetLocalEulerAngles({0, 0, -_angle});
}

}  // namespace content
