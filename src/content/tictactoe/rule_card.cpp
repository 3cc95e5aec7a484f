#include "content/tictactoe/rule_card.h"

#include "content/ui_kit.h"
#include "framework/register_event.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace content {

using namespace Mazlo::Tools::Events;

void RuleCard::OnEnable() {
    MzEventStartListening<MzLevelStateEvent>(this);
}
void RuleCard::OnDisable() {
    MzEventStopListening<MzLevelStateEvent>(this);
}

void RuleCard::OnMzEvent(MzLevelStateEvent e) {
    if (e.State == MzLevelState::Progress) {
        _left = duration;
        SetShown(true);
    } else if (e.State == MzLevelState::End) {
        _left = 0;
        SetShown(false);
    }
}

void RuleCard::OnUpdate() {
    if (_left <= 0) return;
    _left -= engine::Time::UnscaledDeltaTime();
    if (_left <= 0) SetShown(false);
}

void RuleCard::SetShown(bool shown) {
    // The card's look is its children: this object stays enabled to hear the level.
    const engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) t.GetChild(i).GetGameObject().SetActive(shown);
}

RuleCard& BuildOverrideRuleCard(engine::GameObject& layer) {
    // On the grass between the goal's foot (42% of the height up in every window, the camera
    // keeping its height of view) and the kickers' heads (31%): clear of the goal and its tiles.
    auto& holder = ui::Rect(layer, "RuleCard", {0.5f, 0.365f}, {0, 0}, {1000, 130}).GetGameObject();
    auto& look = ui::Stretched(holder, "Look").GetGameObject();
    ui::Pill(look, {0.02f, 0.06f, 0.2f, 0.82f}, 130).raycastTarget = false;
    ui::LabelStyle style;
    style.size = 50;
    style.color = ui::Palette::Gold;
    style.shadow = {0, -3};
    ui::Label(ui::Stretched(look, "Text", 20).GetGameObject(), RuleCard::kOverrideRule, style)
        .raycastTarget = false;
    look.SetActive(false);
    return holder.AddComponent<RuleCard>();
}

}  // namespace content
