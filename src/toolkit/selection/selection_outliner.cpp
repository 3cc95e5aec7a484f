/*
 * Toggles the referenced outline component and does nothing when none is set.
 */
#include "toolkit/selection/selection_outliner.h"

void MzSelectionOutliner::Select() {
    if (outlinable) outlinable->SetEnabled(true);
}

void MzSelectionOutliner::Deselect() {
    if (outlinable) outlinable->SetEnabled(false);
}

// Hides an outline left enabled in the scene; a Select made before this call is undone by it.
void MzSelectionOutliner::OnStart() {
    Deselect();
}
