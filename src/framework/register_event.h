#pragma once
// The subscription shortcuts components call in their enable and disable steps:
//
//   void OnEnable() override { MzEventStartListening<MzLevelStateEvent>(this); }
//   void OnDisable() override { MzEventStopListening<MzLevelStateEvent>(this); }

#include "framework/event_manager.h"

namespace Mazlo::Tools::Events {

inline namespace RegisterEvent {

template <class T>
void MzEventStartListening(IMzEventListener<T>* caller) {
    MzEventManager::AddListener<T>(caller);
}

template <class T>
void MzEventStopListening(IMzEventListener<T>* caller) {
    MzEventManager::RemoveListener<T>(caller);
}

}  // namespace RegisterEvent

}  // namespace Mazlo::Tools::Events
