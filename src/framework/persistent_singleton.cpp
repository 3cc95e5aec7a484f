#include "framework/persistent_singleton.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace {

std::size_t IndexIn(const std::vector<std::unique_ptr<engine::GameObject>>& list,
                    const engine::GameObject& object) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &object) return i;
    return list.size();
}

}  // namespace

void MzSingletonSupport::KeepAcrossLoads(engine::GameObject& object) {
    engine::Engine& eng = engine::Engine::Current();
    engine::Scene* scene = object.GetScene();
    engine::GameObject* parent = object.Parent();
    if (!parent && scene == &eng.PersistentScene()) return;
    const auto& list = parent ? parent->Children() : scene->Roots();
    const std::size_t index = IndexIn(list, object);

    object.MarkPersistent();

    // A scene that is waking up walks its roots (and each object its children) by index; taking
    // this object out moves the next one into its place, where that walk would pass over it. Waking
    // it here is harmless when nothing is walking: awake components are left as they are.
    if (index < list.size() && scene->Loaded()) eng.ObjectActivated(*list[index]);
}
