#pragma once
// The fighter a unit sends onto the pitch when the fight begins: the unit's athlete, full size,
// with its health and the bar over its head, a navigation agent to walk around the obstacles, the
// merge fighter (find the nearest rival, walk up, strike at the sport's rhythm; footballers kick
// and basketball players throw a ball of their own, boxers punch) and the feel of its blows and
// fall.

#include "content/merger/level.h"
#include "content/merger/unit_look.h"
#include "platform/core/scene.h"

namespace content {

engine::Template FighterTemplate(SportKit sport, int level, Side side);

}  // namespace content
