#pragma once
// Files the game writes (the store, the analytics log) reach the disk as they are written on the
// desktop. In the browser they live in the page's memory and are copied to IndexedDB in the
// background soon after a write, so a reload or a closed tab keeps them. Main thread only.

namespace engine::StorageSync {

// Says that a file under the data folder has just been written (a committed store write, an
// appended log line). Costs nothing on the desktop.
void Written();
// Once a frame, after its work: starts a copy to IndexedDB when something was written since the
// last one and none is on its way. Never waits for it.
void AfterFrame();

}  // namespace engine::StorageSync
