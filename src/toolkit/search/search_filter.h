#pragma once
// One test a searchable object runs over the candidate its rule found: false rejects it.

#include "platform/core/component.h"

namespace engine {
class GameObject;
}

class MzSearchFilter : public engine::Component {
  public:
    virtual bool ApplyFilter(engine::GameObject* objToFilter) = 0;
};
