#include "engine/scene/lod.h"

#include "engine/core/world.h"

// No group is ever listed until level-of-detail groups exist; the lists only need emptying.
void QxLodListsFree() {
  if (!g_world) return;
  g_world->lodGroupsFirst[0] = g_world->lodGroupsFirst[1] = nullptr;
  g_world->lodGroupsLast[0] = g_world->lodGroupsLast[1] = nullptr;
}
