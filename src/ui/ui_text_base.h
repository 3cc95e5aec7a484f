#pragma once
// A label that shows a value between a prefix and a suffix.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Text;
}

class MzUITextBase : public engine::Component {
  public:
    // Found on the same object when not set.
    engine::Ref<engine::Text> text;
    std::string prefix;
    std::string suffix;

    // Shows prefix + textToUpdate + suffix.
    virtual void UpdateText(const std::string& textToUpdate);

  protected:
    void OnStart() override;
    void FindLabel();
};
