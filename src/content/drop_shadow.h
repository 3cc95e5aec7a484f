#pragma once
// The drop shadow of a label: a second label under it that keeps the same words.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace content {

class DropShadow : public engine::Component {
  public:
    engine::Ref<engine::Text> source;

  protected:
    void OnStart() override { Follow(); }
    void OnUpdate() override { Follow(); }

  private:
    void Follow();
};

}  // namespace content
