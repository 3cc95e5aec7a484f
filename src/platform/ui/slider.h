#pragma once
// A bar with a value from 0 to 1: the fill rectangle spans the value's share of its parent and the
// handle sits at the value. When interactable, a press on it (or a drag) sets the value from the
// pointer; code sets it with SetValue (a progress bar).

#include "platform/core/delegate_list.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Runs with the new value whenever it changes.
    DelegateList<float> onValueChanged;

    float Value() const { return _value; }
    // Clamps to 0..1; runs onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);

    void Layout(UiPass& pass) override;

  protected:
    void OnPointerDown(glm::vec2 screen) override { FollowPointer(screen); }
    bool FollowsPointer() const override { return true; }
    void OnPointerMove(glm::vec2 screen) override { FollowPointer(screen); }

  private:
    void FollowPointer(glm::vec2 screen);
    void PlaceParts();
    // The rectangle the value runs across: the handle's parent, else the fill's, else this one.
    RectTransform& Track() const;

    float _value = 0;
};

}  // namespace engine
