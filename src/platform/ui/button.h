#pragma once
// A push button: its click listeners run once when a press that began on it is released over it,
// while it is interactable and its object active. Listeners are added and removed by owner and
// operation (see DelegateList).
//
//   button.onClick.Add(this, &MzUIButtonBase::Execute);
//   button.onClick.Remove(this, &MzUIButtonBase::Execute);

#include "platform/core/delegate_list.h"
#include "platform/ui/selectable.h"

namespace engine {

class Button : public Selectable {
  public:
    DelegateList<> onClick;

  protected:
    void OnPointerUp(glm::vec2 screen, bool over) override;
};

}  // namespace engine
