#pragma once
// Fills and empties an image (a bar, a ring) as a filler.

#include "platform/core/ref.h"
#include "ui/filler_base.h"

namespace engine {
class Image;
}

class MzImageFiller : public MzFillerBase {
  public:
    // Found on the same object when not set.
    engine::Ref<engine::Image> img;

  protected:
    void Init() override;
    void OnUpdate() override;
};
