#include "platform/ui/layout_group.h"

#include "platform/ui/ui_pass.h"

namespace engine {

void LayoutGroup::Layout(UiPass& pass) {
    Arrange();
    // Arranging may have resized this object.
    pass.Relayout();
}

}  // namespace engine
