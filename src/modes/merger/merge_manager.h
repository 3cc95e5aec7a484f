#pragma once
// Merges a dropped unit with the equal unit on its target tile, by the merge rule (MzMergeRule):
// both go, and the unit of the next level appears on the target tile (a storing base stores it). onMerge is raised after every
// completed merge, for the level content's sounds and effects (see MzMergeListener).
//
// Scene wiring: one object of the level with the MzMergeManager, an MzDefaultMerger (required)
// and an MzDefaultMergeDetector (optional: a detector has a further say over the rule).

#include "framework/singleton.h"
#include "platform/core/delegate_list.h"

namespace engine {
class GameObject;
}
class IMzMergeDetector;
class IMzMerger;

class MzMergeManager : public MzSingleton<MzMergeManager> {
  public:
    static inline engine::DelegateList<> onMerge;

    // go1 is the dropped unit, go2 the unit on its target tile. False when nothing changed: the
    // rule or the detector turned the pair down (no unit of the next level exists: an error line),
    // or there is no merger (neither unit is removed then).
    bool Merge(engine::GameObject* go1, engine::GameObject* go2);

  protected:
    void OnStart() override;

  private:
    IMzMergeDetector* _mergeDetector = nullptr;
    IMzMerger* _merger = nullptr;
};
