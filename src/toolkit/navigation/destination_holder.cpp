#include "toolkit/navigation/destination_holder.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"

void MzDestinationHolder::SetDestination(engine::Transform* target) {
    destination = target;
}

glm::vec3 MzDestinationHolder::GetDestinationPosition() {
    if (engine::Transform* t = destination.Get()) return t->Position();
    engine::Log::Error("GetDestinationPosition on {0}: no destination is set",
                       GetGameObject().Name);
    return glm::vec3(0.0f);
}

glm::quat MzDestinationHolder::GetDestinationRotation() {
    if (engine::Transform* t = destination.Get()) return t->Rotation();
    engine::Log::Error("GetDestinationRotation on {0}: no destination is set",
                       GetGameObject().Name);
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
