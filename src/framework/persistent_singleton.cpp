/*
 * Passes the object on to its own MarkPersistent, adding nothing else.
 */
#include "framework/persistent_singleton.h"

void MzSingletonSupport::KeepAcrossLoads(engine::GameObject& object) { object.MarkPersistent(); }
