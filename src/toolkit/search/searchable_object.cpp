#include "toolkit/search/searchable_object.h"

engine::GameObject* MzSearchableObject::Search() {
    MzSearchBase* rule = searchRule.Get();
    if (!rule) return nullptr;
    engine::GameObject* candidate = rule->Search();
    if (!candidate) return nullptr;
    for (const auto& filter : filters) {
        // A filter destroyed with its object no longer has a say.
        if (MzSearchFilter* f = filter.Get(); f && !f->ApplyFilter(candidate)) return nullptr;
    }
    return candidate;
}
