#include "content/merger/team_health_bars.h"

#include "content/merger/unit_look.h"
#include "content/ui_kit.h"
#include "modes/merger/fight/merger_fight_referee.h"
#include "modes/merger/fight/merger_fighter.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/health/health.h"

namespace content {

namespace {

// One team's bar: a dark pill, the fill in the team's colour from the outer end, the team's name.
engine::Image& Bar(engine::GameObject& parent, const char* name, float x, Side side,
                   const char* title) {
    auto& go = ui::Rect(parent, name, {0.5f, 0.5f}, {x, 0}, {470, 64}).GetGameObject();
    ui::Pill(go, {0.02f, 0.05f, 0.16f, 0.75f}, 64).raycastTarget = false;
    auto& fill = ui::Stretched(go, "Fill", 8).GetGameObject().AddComponent<engine::Image>();
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = side == Side::Player ? engine::FillOrigin::Left : engine::FillOrigin::Right;
    // A shade darker than the team's colour, so the white name on it stays easy to read.
    fill.color = glm::mix(SideColour(side), glm::vec4(0, 0, 0, 1), 0.15f);
    fill.raycastTarget = false;
    ui::LabelStyle style;
    style.size = 40;
    style.shadow = {0, -3};
    style.alignment =
        side == Side::Player ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight;
    auto& label = ui::Rect(go, "Name", {0.5f, 0.5f}, {0, 0}, {420, 56}).GetGameObject();
    ui::Label(label, title, style);
    return fill;
}

}  // namespace

void TeamHealthBars::OnUpdate() {
    const MzMergerFightReferee* r = referee.Get();
    if (!r || !r->Running() || !bars || bars->ActiveSelf()) return;
    Show();
}

void TeamHealthBars::Show() {
    bars->SetActive(true);
    for (MzMergerFighter* f : MzMergerFighter::All()) {
        MzHealth* health = f->health.Get();
        if (!health) continue;
        health->onHealthChange.Add(this, "team bars", [this](float) { Refresh(); });
        _followed.emplace_back(health);
    }
    Refresh();
}

void TeamHealthBars::Refresh() {
    const MzMergerFightReferee* r = referee.Get();
    // Once the fight is over the bars keep its last reading.
    if (!r || !r->Running()) return;
    if (engine::Image* fill = playerFill.Get())
        fill->fillAmount = r->HealthShare(FightSide::Player);
    if (engine::Image* fill = enemyFill.Get()) fill->fillAmount = r->HealthShare(FightSide::Enemy);
}

void TeamHealthBars::OnDisable() {
    for (const engine::Ref<MzHealth>& followed : _followed)
        if (MzHealth* health = followed.Get()) health->onHealthChange.Remove(this, "team bars");
    _followed.clear();
}

TeamHealthBars& BuildTeamHealthBars(engine::GameObject& modeUi, MzMergerFightReferee& referee) {
    auto& holder = ui::Rect(modeUi, "TeamHealth", {0.5f, 1}, {0, -326}, {1000, 64}).GetGameObject();
    auto& bars = ui::Stretched(holder, "Bars").GetGameObject();
    auto& watch = holder.AddComponent<TeamHealthBars>();
    watch.referee = &referee;
    watch.bars = &bars;
    watch.playerFill = &Bar(bars, "Player", -255, Side::Player, "YOU");
    watch.enemyFill = &Bar(bars, "Enemy", 255, Side::Enemy, "RIVALS");
    bars.SetActive(false);
    return watch;
}

}  // namespace content
