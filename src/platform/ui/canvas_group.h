#pragma once
// Settings for a whole subtree: its alpha multiplies every graphic under it (nested groups
// multiply), and it can make the subtree's widgets non-interactive or let the pointer pass
// through them.

#include "platform/ui/ui_behaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
  public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;

    void Group(UiPass& pass) override;
};

}  // namespace engine
