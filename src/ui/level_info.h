#pragma once
// The level number the player sees ("Level-7"), filled in once when the label starts.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}

class MzLevelInfo : public engine::Component {
  public:
    engine::Ref<engine::Text> levelTxt;
    std::string prefix = "Level-";

  protected:
    void OnStart() override;
};
