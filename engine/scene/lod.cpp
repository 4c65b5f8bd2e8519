#include "engine/scene/lod.h"

#include <algorithm>
#include <cstring>

#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/scene/transform.h"

namespace {

QxLodGroup*& listFirst() { return g_world->lodGroupsFirst[0]; }
QxLodGroup*& listLast() { return g_world->lodGroupsLast[0]; }

void appendGroup(QxLodGroup* group) {
  if (listLast())
    listLast()->next = group;
  else
    listFirst() = group;
  listLast() = group;
}

void unlinkGroup(QxLodGroup* group) {
  QxLodGroup* previous = nullptr;
  for (QxLodGroup* at = listFirst(); at; previous = at, at = at->next) {
    if (at != group) continue;
    (previous ? previous->next : listFirst()) = at->next;
    if (listLast() == at) listLast() = previous;
    return;
  }
}

// A level is refused when it is missing, under construction, the owner itself or already
// in a group: each of those would leave two groups switching one node.
bool acceptableLevel(const QxNode* level, const QxNode* owner) {
  return level && level->slot >= 0 && level != owner && !level->lodGroup;
}

// A level node is drawn in the owner's place, so it takes over the owner's switches (its own
// fog word stays).
void copyOwnerSettings(QxNode& level, const QxNode& owner) {
  level.chain = owner.chain;
  level.visible = owner.visible;
  level.cullTest = owner.cullTest;
  level.drawMode = owner.drawMode;
  level.up = owner.up;
  level.forward = owner.forward;
  const std::int32_t fog = level.options.fog;
  level.options = owner.options;
  level.options.fog = fog;
  // The draw list keeps translucent nodes last; the copied opacity decides the level's place.
  if (!QxNodeInDrawList(level)) return;
  if (level.options.opacityByte == 255)
    QxDrawListMoveEarlier(&level, 0);
  else
    QxDrawListMoveLater(&level, 0);
}

void leaveGroup(QxNode* level) {
  level->lodGroup = nullptr;
  level->lodOwner = nullptr;
}

void dissolve(QxLodGroup* group) {
  unlinkGroup(group);
  for (QxNode* level : group->levels) {
    if (!level) continue;
    leaveGroup(level);
    level->visible = 0;
  }
  group->owner->lodGroup = nullptr;
  delete group;
}

}  // namespace

QxNode* QxLodVisibilityTarget(QxNode* node) {
  return node->lodGroup && node->lodGroup->current ? node->lodGroup->current : node;
}

void QxLodGroupSelect(QxLodGroup& group, const float* view) {
  float world[12];
  QxNodeWorldMatrix(group.owner, world);
  float position[3];
  QxVectorTransform4(position, world + 9, view);
  const float distanceSq = QxVectorDot(position, position);
  QxNode* chosen = group.owner;
  for (std::size_t i = 0; i < group.levels.size(); ++i) {
    if (distanceSq > group.distancesSq[i]) {
      chosen = group.levels[i];
      break;
    }
  }
  if (!chosen) return;
  const std::int32_t visible = group.current->visible;
  group.owner->visible = 0;
  for (QxNode* level : group.levels)
    if (level) level->visible = 0;
  group.current = chosen;
  chosen->visible = visible;
}

void QxLodSelectAll(const float* view) {
  for (QxLodGroup* group = listFirst(); group; group = group->next)
    if (group->visibleValue) QxLodGroupSelect(*group, view);
}

void QxLodRemoveRecord(QxNode* node) {
  QxLodGroup* group = node->lodGroup;
  if (!group) return;
  if (QxLodIsOwner(node)) {
    dissolve(group);
    return;
  }
  std::replace(group->levels.begin(), group->levels.end(), node, static_cast<QxNode*>(nullptr));
  // A group never keeps a node that is not in it as the one in use: the owner takes over
  // with the leaving node's visibility, so the group stays safe to switch when that node goes.
  if (group->current == node) {
    group->current = group->owner;
    group->owner->visible = node->visible;
  }
  leaveGroup(node);
}

void QxLodListsFree() {
  if (!g_world) return;
  while (listFirst()) {
    QxLodGroup* group = listFirst();
    for (QxNode* level : group->levels)
      if (level) leaveGroup(level);
    listFirst() = group->next;
    group->owner->lodGroup = nullptr;
    delete group;
  }
  listLast() = nullptr;
  g_world->lodGroupsFirst[1] = g_world->lodGroupsLast[1] = nullptr;
}

void QxLodCopyPlacement(QxNode* owner) {
  QxLodForEachLevel(owner, [owner](QxNode* level) {
    std::memcpy(level->local, owner->local, sizeof level->local);
    level->matrixChanged = 1;
    level->up = owner->up;
    level->forward = owner->forward;
  });
}

void QxNodeLodCreate(QxNodeHandle handle, const QxNodeHandle* levels, const float* distances, int count) {
  if (!QxEngineHasWorld()) return;
  QxNode* owner = QxNodeResolve(handle);
  if (!owner) return;
  if (owner->lodGroup) QxLodRemoveRecord(owner);
  auto* group = new QxLodGroup;
  group->owner = group->current = owner;
  owner->lodGroup = group;
  for (int i = 0; levels && distances && i < count; ++i) {
    QxNode* level = QxNodeResolve(levels[i]);
    if (!acceptableLevel(level, owner)) continue;
    level->visible = 0;
    level->lodGroup = group;
    level->lodOwner = owner;
    group->levels.push_back(level);
    group->distancesSq.push_back(distances[i] * distances[i]);
    copyOwnerSettings(*level, *owner);
  }
  owner->lodOwner = nullptr;
  appendGroup(group);
  group->visibleValue = owner->visible;
}

int QxNodeLodRemove(QxNodeHandle handle) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return 0;
  QxLodRemoveRecord(node);
  return 1;
}
