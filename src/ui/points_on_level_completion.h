#pragma once
// The points a won level awards, on a label, in plain decimal.

#include "ui/ui_text_base.h"

class MzPointsOnLevelCompletion : public MzUITextBase {
  public:
    bool updatePointsOnStart = false;

    void UpdatePoints();

  protected:
    void OnStart() override;
};
