#pragma once
// The player's points on a label, abbreviated (1.5K), kept up to date by the points events.

#include <cstdint>

#include "framework/events.h"
#include "ui/ui_text_base.h"

class MzPoints : public MzUITextBase, public Mazlo::Tools::Events::IMzEventListener<MzPointsEvent> {
  public:
    // Carried like the reward label's setting; the start step always shows the points.
    bool updatePointsOnStart = false;

    void OnMzEvent(MzPointsEvent e) override;
    void UpdatePoints(std::int32_t pointsToUpdate);

  protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};
