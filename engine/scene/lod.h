// Level-of-detail groups: a node (the owner) with simpler level nodes that the render pass
// shows in its place by distance from the camera. Internal to the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/node.h"

struct QxLodGroup {
  std::int32_t visibleValue = 0;  // the owner's visible flag at creation; 0 stops the switching
  QxNode* owner = nullptr;
  QxNode* current = nullptr;  // the node in use: the owner or one level node
  std::vector<float> distancesSq;
  std::vector<QxNode*> levels;  // an entry is null once its node has left the group
  QxLodGroup* next = nullptr;
};

// The node a visibility change acts on: the group's current node, or the node itself.
QxNode* QxLodVisibilityTarget(QxNode* node);
// Calls visit on every level node still in the group the node owns; nothing for other nodes.
template <typename Visit>
void QxLodForEachLevel(QxNode* node, Visit visit);

// Shows the level the owner's distance from the camera selects (view: world to camera, 4x4).
void QxLodGroupSelect(QxLodGroup& group, const float* view);
// Runs the selection for every group of the world whose visible value is set.
void QxLodSelectAll(const float* view);

// Takes a node out of level-of-detail handling: a level node leaves its group, an owner
// dissolves its group and hides its level nodes.
void QxLodRemoveRecord(QxNode* node);
// Gives every level node of the group the node owns the owner's local matrix and axes.
void QxLodCopyPlacement(QxNode* owner);
// Frees the world's two group lists, clearing the group references of their members.
void QxLodListsFree();

// The owner of a group is the one node with the group and no owner.
inline bool QxLodIsOwner(const QxNode* node) { return node && node->lodGroup && !node->lodOwner; }

template <typename Visit>
void QxLodForEachLevel(QxNode* node, Visit visit) {
  if (!QxLodIsOwner(node)) return;
  for (QxNode* level : node->lodGroup->levels)
    if (level) visit(level);
}
