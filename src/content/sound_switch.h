#pragma once
// A menu button that switches the music or the sound effects on and off through the sound manager,
// and shows the switch's state: a speaker with waves on a bright face, or crossed out on a dark
// one.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
}

namespace content {

class SoundSwitch : public engine::Component {
  public:
    enum class Channel { Music, Effects };

    Channel channel = Channel::Music;
    engine::Ref<engine::Image> face;
    engine::Ref<engine::Image> icon;
    glm::vec4 onColor{1, 1, 1, 1};
    glm::vec4 offColor{0.5f, 0.5f, 0.5f, 1};

    // Flips the switch (wired to the button's clicks).
    void Toggle();
    bool On() const;

  protected:
    void OnEnable() override { Refresh(); }

  private:
    void Refresh();
};

}  // namespace content
