/*
 * Holds the parts of the bus that need no payload type: taking a listener out of a channel,
 * dropping emptied slots, searching by object and describing scene objects for traces.
 */
#include "framework/event_manager.h"

#include <algorithm>

namespace Mazlo::Tools::Events {

namespace detail {

void MzEventChannel::Compact() {
    std::erase(slots, nullptr);
    holes = false;
}

MzTraceJson TraceObject(const engine::GameObject* object) {
    if (!object) return nullptr;
    return MzTraceJson{{"name", object->Name}, {"id", object->InstanceId()}};
}

}  // namespace detail

void MzEventManager::RemoveSlot(detail::MzEventChannel& ch, const IMzEventListenerBase* listener) {
    for (std::size_t i = ch.slots.size(); i-- > 0;) {
        if (ch.slots[i] != listener) continue;
        if (ch.depth > 0) {
            // A delivery walks this list: keep every other element where it is.
            ch.slots[i] = nullptr;
            // Makes the outermost DeliveryScope call Compact when it ends.
            ch.holes = true;
        } else {
            ch.slots.erase(ch.slots.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Counts down even when the slot is only emptied, so HasEntry can be false while a
        // delivery still walks the list.
        --ch.live;
        return;
    }
}

bool MzEventManager::HoldsObject(MzEventType type, const void* object) {
    if (!type || type->live == 0) return false;
    return std::any_of(type->slots.begin(), type->slots.end(),
                       [object](const IMzEventListenerBase* slot) {
                           // The cast gives the complete object's address, which is equal for all
                           // its listener interfaces.
                           return slot && dynamic_cast<const void*>(slot) == object;
                       });
}

}  // namespace Mazlo::Tools::Events
