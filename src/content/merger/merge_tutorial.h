#pragma once
// The tutorial of the first merge level, four steps: buy a unit, buy a second one, drag one onto
// the other to merge them, and start the fight. Each step shows its hint and the finger on what to
// do, and ends when the player's action has taken effect: the unit bought with the spawn button
// standing on the board, the merge, the press of the fight button. A step that cannot be done (the board already full, no equal pair to merge)
// is passed over, so a replayed level never gets stuck.

#include "framework/event_listener_interface.h"
#include "framework/events/ui_button_event.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class GameObject;
}
class MzFightButton;
class MzMoSpawnButton;
class MzTilesBase;
class MzTutorialManager;

namespace content {

class MergeTutorialDriver : public engine::Component,
                            public Mazlo::Tools::Events::IMzEventListener<MzUIButtonEvent> {
  public:
    enum Step { SpawnFirst = 0, SpawnSecond = 1, Merge = 2, Fight = 3 };

    engine::Ref<MzTutorialManager> manager;
    engine::Ref<MzTilesBase> playerBase;

    bool Running() const { return _running; }
    // Whether the step's action can be done now.
    bool Possible(Step step) const;
    // Run by each step when it begins: a step that cannot be done is passed over at once.
    void Begin(Step step);

    void OnMzEvent(MzUIButtonEvent e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

  private:
    void OnTutorialStarted() { _running = true; }
    void OnTutorialEnded() { _running = false; }
    void OnMerge();
    int Current() const;

    bool _running = false;
    // A spawn step whose press waits for its unit, and the units on the board at the press.
    int _spawnStep = -1;
    int _unitsAtPress = 0;
};

// Builds the steps, their hint, the finger and the driver on the mode layer.
void BuildMergeTutorial(engine::GameObject& modeUi, MzTilesBase& playerBase, MzMoSpawnButton& spawn,
                        MzFightButton& fight);

}  // namespace content
