#pragma once
// Settings of the ad-mediation service: its SDK key. Nothing here shows or loads an ad; the key is
// empty in the code and set with the scene for a release.

#include <string>

#include "platform/core/component.h"

class MzAdMediationConfig : public engine::Component {
  public:
    std::string sdkKey;

  protected:
    void OnStart() override {}
};
