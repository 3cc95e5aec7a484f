#pragma once
// A thrown or kicked ball on its way to a fighter: it flies on an arc to the target's aim point
// (following the target as it moves) and hits on arrival. A target that fell meanwhile is missed;
// the ball is gone either way.

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <glm/glm.hpp>

class MzMergerFighter;

class MzFightProjectile : public engine::Component {
  public:
    engine::Ref<MzMergerFighter> target;
    float damage = 0;
    float flightTime = 0.5f;
    // Height of the arc's top per metre of the throw.
    float arc = 0.2f;

    // Starts the flight from the object's present position.
    void Launch(MzMergerFighter& at, float hitDamage, float speed);

  protected:
    void OnUpdate() override;

  private:
    glm::vec3 _from{0};
    float _distance = 0;
    float _clock = 0;
    bool _flying = false;
};
