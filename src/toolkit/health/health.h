#pragma once
// Health with change notifications. Every change clamps to [0, maxHealth] and reports, in order:
//   SetHealth:    onSetHealth(clamped value), onHealthChange(fraction)
//   AddHealth:    the SetHealth reports, onAddHealth(amount), onHealthChange(fraction)
//   RemoveHealth: the SetHealth reports, onRemoveHealth(amount), onZeroHealth() when at or below
//                 zero (again on every later hit), onHealthChange(fraction)
// The fraction is CurrentHealth / maxHealth (0 while maxHealth is not positive). GetHealth raises
// onGetHealth() before it answers. Subscribe with Add and unsubscribe with Remove on the lists.

#include "platform/core/delegate_list.h"
#include "toolkit/health/health_base.h"

class MzHealth : public MzHealthBase {
  public:
    MzHealth() {
        initialHealth = 100;
        maxHealth = 100;
    }

    engine::DelegateList<float> onSetHealth;
    engine::DelegateList<> onGetHealth;
    engine::DelegateList<> onZeroHealth;
    engine::DelegateList<float> onAddHealth;
    engine::DelegateList<float> onRemoveHealth;
    engine::DelegateList<float> onHealthChange;

    void SetHealth(float health) override;
    float GetHealth() override;
    void AddHealth(float healthToAdd) override;
    void RemoveHealth(float healthToRemove) override;

    // CurrentHealth as a fraction of maxHealth.
    float Fraction() const;
};
