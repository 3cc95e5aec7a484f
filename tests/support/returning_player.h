#pragma once
// A player who has been here before: a profile is stored, so the profile panel closes itself at
// once and the home screen is free to tap. Call it after the engine exists, before a level loads.

#include <string_view>

#include "platform/store/persistent_store.h"

namespace mztest {

inline void StoreProfile(std::string_view json = R"({"Name":"Mia","Gender":2,"TimeCreated":1})") {
    engine::PersistentStore::Get().SetString("MzUserData", json);
}

}  // namespace mztest
