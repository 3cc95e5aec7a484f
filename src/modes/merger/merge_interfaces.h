#pragma once
// The two halves of a merge, each a component on the merge manager's object: whether two units
// may merge, and what merging does to them.

namespace engine {
class GameObject;
}

class IMzMergeDetector {
  public:
    virtual ~IMzMergeDetector() = default;
    virtual bool CanMerge(engine::GameObject* obj1, engine::GameObject* obj2) = 0;
};

class IMzMerger {
  public:
    virtual ~IMzMerger() = default;
    virtual void Merge(engine::GameObject* obj1, engine::GameObject* obj2) = 0;
};
