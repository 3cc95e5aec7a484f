#pragma once
// Finding one object around the searcher: the best candidate, or none.

namespace engine {
class GameObject;
}

class IMzSearch {
  public:
    virtual ~IMzSearch() = default;
    virtual engine::GameObject* Search() = 0;
};
