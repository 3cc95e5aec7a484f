#pragma once
// The two teams' health at the top of the screen while they fight: the player's team on the left
// in its blue, the enemy's on the right in its red, each bar the share of the team's starting
// health still standing (the share that decides a fight that runs out of time). Hidden until the
// fight starts; from then on every change of a fighter's health moves the bars at once, and they
// keep the last reading after the fight.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class MzHealth;
class MzMergerFightReferee;

namespace content {

class TeamHealthBars : public engine::Component {
  public:
    engine::Ref<MzMergerFightReferee> referee;
    // Shown from the fight's start.
    engine::Ref<engine::GameObject> bars;
    engine::Ref<engine::Image> playerFill;
    engine::Ref<engine::Image> enemyFill;

  protected:
    void OnUpdate() override;
    void OnDisable() override;

  private:
    void Show();
    void Refresh();

    // The healths followed, to be left when the bars go.
    std::vector<engine::Ref<MzHealth>> _followed;
};

// Builds the bars, hidden, on the mode layer of the level's canvas, following `referee`.
TeamHealthBars& BuildTeamHealthBars(engine::GameObject& modeUi, MzMergerFightReferee& referee);

}  // namespace content
