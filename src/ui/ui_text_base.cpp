/*
 * Looks for the label at start and again on each update while it is unset, so UpdateText does not
 * depend on OnStart having run.
 */
#include "ui/ui_text_base.h"

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

void MzUITextBase::FindLabel() {
    if (!text) text = GetGameObject().GetComponent<engine::Text>();
}

void MzUITextBase::OnStart() {
    FindLabel();
}

void MzUITextBase::UpdateText(const std::string& textToUpdate) {
    FindLabel();
    if (text) text->SetText(prefix + textToUpdate + suffix);
}
