#pragma once
// Fades a canvas group (a whole subtree) in and out as a filler.

#include "platform/core/ref.h"
#include "ui/filler_base.h"

namespace engine {
class CanvasGroup;
}

class MzCanvasGroupFiller : public MzFillerBase {
  public:
    // Found on the same object when not set.
    engine::Ref<engine::CanvasGroup> canvasGroup;

  protected:
    void Init() override;
    void OnUpdate() override;
};
