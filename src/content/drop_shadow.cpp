/*
 * Copies a source label's words and style onto the text component of its own object, doing nothing
 * while either is missing.
 */
#include "content/drop_shadow.h"

#include "platform/core/game_object.h"

namespace content {

void DropShadow::Follow() {
    engine::Text* from = source.Get();
    auto* to = GetGameObject().GetComponent<engine::Text>();
    if (!from || !to) return;
    if (to->GetText() != from->GetText()) to->SetText(from->GetText());
    to->fontSize = from->fontSize;
    to->bold = from->bold;
    to->alignment = from->alignment;
    // Colour is not copied, so a source faded to alpha 0 has to cull its shadow explicitly.
    to->SetCulled(from->Culled() || from->color.a <= 0.0f);
}

}  // namespace content
