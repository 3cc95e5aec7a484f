#pragma once
// The physics layer a piece of a merge level lives on, by the layer's name ("Units" for units and
// fighters, "Board" for the tiles, "Ground" for the pitch, "Default" for the obstacles).

#include <string_view>

namespace content {

// The layer named `name`; the default layer 0 when no layer has that name (the piece then still
// collides and is still hit, only no mask tells it apart).
int MergerLayer(std::string_view name);

}  // namespace content
