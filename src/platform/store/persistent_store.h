#pragma once
// The running game's store: in memory until the application opens its file.

#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace engine {

class PersistentStore : public EngineSystem {
  public:
    Store store = Store::InMemory();

    static Store& Get() { return Engine::Current().GetSystem<PersistentStore>().store; }
    static void Use(Store s) {
        Engine::Current().GetSystem<PersistentStore>().store = std::move(s);
    }
};

}  // namespace engine
