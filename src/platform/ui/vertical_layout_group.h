#pragma once
// Stacks the active children from the top down, `spacing` apart inside the padding. Children keep
// their heights; with controlChildWidth they are stretched across the group, else centred. With
// fitHeight the group's own height follows its children (the content of a scroll view).

#include "platform/ui/layout_group.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
  public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    bool controlChildWidth = true;
    bool fitHeight = true;

    void Arrange() override;
};

}  // namespace engine
