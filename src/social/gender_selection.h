#pragma once
// Turns gender button presses into the run's gender choice and shows it with two markers (for
// example highlight frames around the buttons).

#include "framework/events.h"
#include "framework/gender.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
}

class MzGenderSelection : public engine::Component,
                          public Mazlo::Tools::Events::IMzEventListener<MzGenderSelectionEvent>,
                          public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    engine::Ref<engine::GameObject> maleSelection;
    engine::Ref<engine::GameObject> femaleSelection;

    // The last gender chosen in this run; None before the first choice.
    static Gender SelectedGender() { return _selectedGender; }
    // Forgets the choice, as a new run starts.
    static void ClearSelection() { _selectedGender = Gender::None; }

    void OnMzEvent(MzGenderSelectionEvent e) override;
    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline Gender _selectedGender = Gender::None;
};
