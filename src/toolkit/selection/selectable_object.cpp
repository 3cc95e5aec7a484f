/*
 * Fans one call out to separate effect components. Nothing here records whether the object is
 * selected, so a repeated Select reaches every set effect again and each effect has to cope with
 * that itself.
 */
#include "toolkit/selection/selectable_object.h"

#include "toolkit/selection/selection_material.h"
#include "toolkit/selection/selection_offset.h"
#include "toolkit/selection/selection_outliner.h"
#include "toolkit/selection/selection_particles.h"

void MzSelectableObject::Select() {
    // SelectionOffset does not derive from MzSelectionBase, so it is driven through its own pair
    // of methods.
    if (selectionOffset) selectionOffset->ApplySelectionOffset();
    if (selectionMaterial) selectionMaterial->Select();
    if (selectionOutliner) selectionOutliner->Select();
    if (selectionParticles) selectionParticles->Select();
}

void MzSelectableObject::Deselect() {
    if (selectionOffset) selectionOffset->RemoveSelectionOffset();
    if (selectionMaterial) selectionMaterial->Deselect();
    if (selectionOutliner) selectionOutliner->Deselect();
    if (selectionParticles) selectionParticles->Deselect();
}
