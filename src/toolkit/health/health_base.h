#pragma once
// Base of the health components: a current value that starts at initialHealth, and the four
// operations that change or read it.

#include "platform/core/component.h"
#include "toolkit/health/health_interfaces.h"

class MzHealthBase : public engine::Component, public IMzHealth {
  public:
    float initialHealth = 0;
    float maxHealth = 0;
    float CurrentHealth = 0;

    void SetHealth(float health) override = 0;
    float GetHealth() override = 0;
    virtual void AddHealth(float healthToAdd) = 0;
    virtual void RemoveHealth(float healthToRemove) = 0;

  protected:
    // Unclamped and silent: an initialHealth above maxHealth stays until the first change.
    void OnStart() override { CurrentHealth = initialHealth; }
};
