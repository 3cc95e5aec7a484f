/*
 * Runs the hit test first, even on passes without a draw list.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/ui_pass.h"

namespace engine {

void Graphic::Draw(UiPass& pass) {
    pass.TestHit(*this, pass.rect);
    if (pass.drawList && !_culled) Fill(pass);
}

}  // namespace engine
