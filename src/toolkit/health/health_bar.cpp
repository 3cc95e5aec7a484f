/*
 * Keeps one callback registered with a health while the bar is enabled, and copies each value it
 * reports into the image's fill.
 */
#include "toolkit/health/health_bar.h"

void MzHealthBar::OnEnable() {
    Subscribe();
}

void MzHealthBar::OnStart() {
    if (_subscribed != health) {
        Unsubscribe();
        Subscribe();
    }
}

void MzHealthBar::OnDisable() {
    Unsubscribe();
}

void MzHealthBar::Subscribe() {
    _subscribed = health;
    if (MzHealth* h = _subscribed.Get()) h->onHealthChange.Add(this, &MzHealthBar::OnHealthChange);
}

void MzHealthBar::Unsubscribe() {
    if (MzHealth* h = _subscribed.Get())
        h->onHealthChange.Remove(this, &MzHealthBar::OnHealthChange);
    // Cleared so that a second call finds nothing to remove.
    _subscribed = nullptr;
}

void MzHealthBar::OnHealthChange(float currentHealth) {
    if (engine::Image* image = filler.Get()) image->fillAmount = currentHealth;
}
