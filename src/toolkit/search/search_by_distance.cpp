#include "toolkit/search/search_by_distance.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/unknown_value.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "util/utilities.h"

engine::GameObject* MzSearchByDistance::Search() {
    switch (searchType) {
        case SearchType::Closest:
            return FindClosest();
        case SearchType::Farthest:
            return FindFarthest();
    }
    engine::ThrowUnknownValue("searchType", searchType);
}

engine::GameObject* MzSearchByDistance::FindClosest() {
    const auto found = DoSearch();
    // The tag filter can leave a list that is present but empty, so both the optional and the list
    // are tested before front() is read.
    return found && !found->empty() ? found->front() : nullptr;
}

engine::GameObject* MzSearchByDistance::FindFarthest() {
    const auto found = DoSearch();
    return found && !found->empty() ? found->back() : nullptr;
}

std::optional<std::vector<engine::GameObject*>> MzSearchByDistance::DoSearch() {
    auto objects = SearchForObjects();
    if (!objects || objects->empty()) return std::nullopt;
    if (tagFilter) {
        // An empty tag ends the search with no result instead of falling back to the unfiltered
        // objects.
        if (tagToFilter.empty()) {
            engine::Log::Error("Tag Field Is Empty In {} Component",
                               GetGameObject().Name + " (" + TypeName() + ")");
            return std::nullopt;
        }
        *objects = MzUtilities::TagFilter(*objects, tagToFilter);
    }
    MzUtilities::SortByDistance(*objects, GetTransform());
    return objects;
}

std::optional<std::vector<engine::GameObject*>> MzSearchByDistance::SearchForObjects() {
    _buffer.resize(static_cast<std::size_t>(std::max<std::int32_t>(maxProcessingObjects, 0)));
    const int found =
        engine::Physics::OverlapSphere(GetTransform().Position(), searchableRadius, _buffer.data(),
                                       static_cast<int>(_buffer.size()), layerToSearch);
    if (found <= 0) return std::nullopt;
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<std::size_t>(found));
    for (int i = 0; i < found; ++i)
        objects.push_back(&_buffer[static_cast<std::size_t>(i)]->GetGameObject());
    return objects;
}
