/*
 * Starts the listener when this component is enabled and stops it when disabled.
 */
#include "content/merger/merge_reactions.h"

#include "modes/merger/merge_listener.h"

namespace content {

void MergeReactions::OnEnable() {
    if (listener) listener->StartListening();
}

void MergeReactions::OnDisable() {
    if (listener) listener->StopListening();
}

}  // namespace content
