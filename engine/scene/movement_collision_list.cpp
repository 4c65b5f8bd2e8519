// Collision partners of nodes and the public contact queries.
#include <algorithm>

#include "engine/core/pools.h"
#include "engine/core/world.h"
#include "engine/scene/movement.h"
#include "engine/scene/node.h"
#include "engine/scene/terrain.h"

namespace {

// A linear search of the node's list by partner pointer. The list holds at most one entry per
// partner, because setEntry updates an existing entry before it would append.
std::vector<QxCollisionEntry>::iterator findEntry(QxNode* node, const QxNode* partner) {
  return std::find_if(node->collisions.begin(), node->collisions.end(),
                      [partner](const QxCollisionEntry& entry) { return entry.partner == partner; });
}

QxCollisionEntry* entryNaming(QxNode* node, const QxNode* partner) {
  const auto found = findEntry(node, partner);
  return found == node->collisions.end() ? nullptr : &*found;
}

// Registering the same partner again only replaces the kind.
void setEntry(QxNode* node, int kind, QxNode* partner) {
  if (QxCollisionEntry* entry = entryNaming(node, partner))
    entry->kind = kind;
  else
    node->collisions.push_back({kind, partner});
}

// Returns whether an entry was found and erased.
bool removeEntry(QxNode* node, const QxNode* partner) {
  const auto named = findEntry(node, partner);
  if (named == node->collisions.end()) return false;
  node->collisions.erase(named);
  return true;
}

// A created node (registration keeps pointers, which node destruction clears).
QxNode* createdNode(QxNodeHandle handle) { return handle == 0 ? nullptr : QxNodeResolve(handle); }

// Clears the result of an earlier test, so a test that finds nothing leaves no stale partner or
// triangle index behind.
void forgetContact(QxNode* node) {
  node->collidedPartner = nullptr;
  node->contact = -1;
}

// On contact each node records the other as its collidedPartner. The contact triangle indices are
// set only inside meshesTouch, for mesh pairs.
bool touch(QxNode* a, int kindA, QxNode* b, int kindB) {
  if (!QxNodesTouch(a, kindA, b, kindB)) return false;
  a->collidedPartner = b;
  b->collidedPartner = a;
  return true;
}

// The nodes an object stands for: a node, or the part nodes of a model object.
std::vector<QxNode*> objectNodes(QxHandle handle) {
  if (QxHandleKind(handle) == kQxKindModel) {
    std::vector<QxNode*> nodes;
    if (const QxModelObject* model = QxModelLookup(handle))
      for (const QxModelPart& part : model->parts)
        if (part.node) nodes.push_back(part.node);
    return nodes;
  }
  QxNode* node = QxNodeResolve(handle);
  return node ? std::vector<QxNode*>{node} : std::vector<QxNode*>{};
}

}  // namespace

// A partner is tested only if it lists this node back, and it takes part with the kind it
// registered for itself. The loop stops at the first touching partner. This node's contact state
// is cleared once; each partner's is cleared just before its own test.
int QxNodeCollidesWithPartners(QxNode* node) {
  if (node->collisions.empty()) return 0;
  forgetContact(node);
  for (const QxCollisionEntry& entry : node->collisions) {
    QxNode* partner = entry.partner;
    const QxCollisionEntry* back = entryNaming(partner, node);
    if (!back) continue;
    forgetContact(partner);
    if (touch(node, entry.kind, partner, back->kind)) return 1;
  }
  return 0;
}

// The entry is added or updated on both nodes so the pair is mutual, which
// QxNodeCollidesWithPartners needs. A node cannot partner itself, and both kinds must be 1 or 2.
int QxNodeCollisionAdd(QxNodeHandle handle, int kind, QxNodeHandle partnerHandle, int partnerKind) {
  QxNode* node = createdNode(handle);
  QxNode* partner = createdNode(partnerHandle);
  const auto validKind = [](int k) { return k == 1 || k == 2; };
  if (!node || !partner || node == partner || !validKind(kind) || !validKind(partnerKind)) return 0;
  setEntry(node, kind, partner);
  setEntry(partner, partnerKind, node);
  return 1;
}

int QxNodeCollisionRemove(QxNodeHandle handle, QxNodeHandle partnerHandle) {
  QxNode* node = createdNode(handle);
  QxNode* partner = createdNode(partnerHandle);
  if (!node || !partner) return 0;
  const bool listed = removeEntry(node, partner);
  // Both removals always run, and the result is 1 when either list held an entry.
  return removeEntry(partner, node) || listed ? 1 : 0;
}

int QxNodeCollides(QxNodeHandle handle) {
  QxNode* node = QxNodeResolve(handle);
  return node ? QxNodeCollidesWithPartners(node) : 0;
}

int QxNodePairCollide(QxNodeHandle a, int kindA, QxNodeHandle b, int kindB) {
  QxNode* first = QxNodeResolve(a);
  QxNode* second = QxNodeResolve(b);
  if (!first || !second) return 0;
  forgetContact(first);
  forgetContact(second);
  return touch(first, kindA, second, kindB) ? 1 : 0;
}

// A model stands for its part nodes. Every node of a is paired with every node of b, and the loop
// stops at the first contact.
int QxObjectsCollide(QxHandle a, int kindA, QxHandle b, int kindB) {
  if (!g_qx.ready) return 0;
  const std::vector<QxNode*> first = objectNodes(a);
  const std::vector<QxNode*> second = objectNodes(b);
  for (QxNode* x : first)
    for (QxNode* y : second) {
      forgetContact(x);
      forgetContact(y);
      if (touch(x, kindA, y, kindB)) return 1;
    }
  return 0;
}
