// The page mounts the data folder on emscripten's IndexedDB file system (see the page's script);
// a copy runs as one IndexedDB transaction, between frames, so it holds whole commits only.
#include <emscripten.h>

#include "platform/core/storage_sync.h"

// The page's script inline below is JavaScript, which the C++ layout would break (a regular
// expression's spaces), so this file keeps its own layout.
// clang-format off
namespace engine::StorageSync {

namespace {
bool g_written = false;
}

void Written() { g_written = true; }

void AfterFrame() {
    if (!g_written) return;
    // The page copies when it can (one copy at a time); a write during a copy asks again.
    const int started = EM_ASM_INT({ return Module["mzSyncStorage"] ? Module["mzSyncStorage"]() : 1; });
    if (started) g_written = false;
}

}  // namespace engine::StorageSync
// clang-format on
