#pragma once
// Settings of the install-attribution service, one app token per mobile platform. Nothing here
// sends anything; they are empty in the code and set with the scene for a release.

#include <string>

#include "platform/core/component.h"

class MzAttributionConfig : public engine::Component {
  public:
    std::string androidAppToken;
    std::string iosAppToken;

  protected:
    void OnStart() override {}
};
