#pragma once
// What the pointer gestures (MzClickToSelect, MzClickToHold) share: the ray through the pointer
// from their camera, the rule that a press over the UI belongs to the UI, and the tag filter of
// the object a press picks.

#include <string>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

// Casts the pointer's ray from the camera's near towards its far clip plane, with unlimited
// length; no hit (an empty collider) when nothing is there.
engine::RaycastHit MzCastPointerRay(
    const engine::Camera& camera, engine::LayerMask layers,
    engine::QueryTriggers triggers = engine::QueryTriggers::UseGlobal);
// Whether the pointer is over an interactable part of the UI: a press there is the UI's.
bool MzPointerOverUi();
// The object a press on `hit` picks: the hit collider's object when it passes the tag filter
// (`tagFilter` off, or the object carries `tag`); none otherwise.
engine::GameObject* MzPickedObject(const engine::RaycastHit& hit, bool tagFilter,
                                   const std::string& tag);
