// On the desktop every write is on disk when it returns: nothing to copy.
#include "platform/core/storage_sync.h"

namespace engine::StorageSync {

void Written() {}
void AfterFrame() {}

}  // namespace engine::StorageSync
