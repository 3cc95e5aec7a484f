/*
 * Additions and removals go through SetHealth, which clamps and stores the value before raising
 * events, so listeners already find the new health.
 */
#include "toolkit/health/health.h"

#include <algorithm>

float MzHealth::Fraction() const {
    return maxHealth > 0 ? CurrentHealth / maxHealth : 0.0f;
}

void MzHealth::SetHealth(float health) {
    // std::clamp needs an upper bound no lower than the lower one; a maxHealth of -5 gives the
    // range 0 to 0.
    const float clamped = std::clamp(health, 0.0f, std::max(maxHealth, 0.0f));
    CurrentHealth = clamped;
    onSetHealth.Invoke(clamped);
    onHealthChange.Invoke(Fraction());
}

float MzHealth::GetHealth() {
    onGetHealth.Invoke();
    return CurrentHealth;
}

void MzHealth::AddHealth(float healthToAdd) {
    SetHealth(CurrentHealth + healthToAdd);
    onAddHealth.Invoke(healthToAdd);
    onHealthChange.Invoke(Fraction());
}

void MzHealth::RemoveHealth(float healthToRemove) {
    SetHealth(CurrentHealth - healthToRemove);
    // Reports the amount asked for, not the amount lost: removing 50 from 30 reports 50.
    onRemoveHealth.Invoke(healthToRemove);
    if (CurrentHealth <= 0) onZeroHealth.Invoke();
    onHealthChange.Invoke(Fraction());
}
