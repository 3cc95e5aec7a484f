#pragma once
// The search rule by distance: the colliders overlapping a sphere around the component (on the
// chosen layers, optionally of one tag), nearest first; the rule's candidate is the nearest or the
// farthest of them. The overlap keeps at most maxProcessingObjects colliders, so in a crowd the
// candidate is the best of those the physics world reported first, not of all in range.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/layer_mask.h"
#include "toolkit/search/search_base.h"

namespace engine {
class Collider;
}

enum class SearchType : std::int32_t { Closest = 0, Farthest = 1 };

class MzSearchByDistance : public MzSearchBase {
  public:
    SearchType searchType = SearchType::Closest;
    engine::LayerMask layerToSearch = engine::LayerMask::Everything();
    bool tagFilter = false;
    std::string tagToFilter;
    float searchableRadius = 5.0f;
    // The size of the overlap buffer: the most colliders one search considers.
    std::int32_t maxProcessingObjects = 10;

    // The nearest or farthest object by searchType; throws std::out_of_range for another value.
    engine::GameObject* Search() override;
    engine::GameObject* FindClosest();
    engine::GameObject* FindFarthest();
    // The objects in range (tag-filtered when asked), nearest first; none when there is none or
    // the tag to filter by is empty.
    std::optional<std::vector<engine::GameObject*>> DoSearch();
    // The objects of the colliders in the sphere, in the physics world's order (an object with
    // several colliders may appear several times); none when there is none.
    std::optional<std::vector<engine::GameObject*>> SearchForObjects();

  private:
    std::vector<engine::Collider*> _buffer;
};
