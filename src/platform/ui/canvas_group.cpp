/*
 * Folds a group into the pass state: alpha 0.5 inside 0.5 gives 0.25, and a false flag outside
 * wins.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/ui/ui_pass.h"

namespace engine {

void CanvasGroup::Group(UiPass& pass) {
    pass.state.alpha *= std::clamp(alpha, 0.0f, 1.0f);
    pass.state.interactable = pass.state.interactable && interactable;
    pass.state.blocksRaycasts = pass.state.blocksRaycasts && blocksRaycasts;
}

}  // namespace engine
