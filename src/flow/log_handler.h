#pragma once
// Switches the whole log on or off for the run, from the first scene.

#include "platform/core/component.h"

class MzLogHandler : public engine::Component {
  public:
    bool enableLogs = true;

  protected:
    void OnCreate() override;
};
