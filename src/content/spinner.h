#pragma once
// Turns its object round and round on the screen (a loading indicator), in real time so that it
// keeps turning in slow motion too.

#include "platform/core/component.h"

namespace content {

class Spinner : public engine::Component {
  public:
    // Degrees per second; positive turns clockwise.
    float speed = 270;

  protected:
    void OnUpdate() override;

  private:
    float _angle = 0;
};

}  // namespace content
