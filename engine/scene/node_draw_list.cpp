/*
 * Keeps the world's draw order as a doubly linked list of nodes, with the first and last nodes
 * held in the head. Nodes can be appended, unlinked, or moved one place or to an end. Without a
 * world, every operation does nothing.
 */
#include "engine/core/world.h"
#include "engine/scene/node.h"

namespace {
QxDrawListHead* head() { return g_world ? g_world->drawList : nullptr; }

// A null before inserts the node at the front.
void insertAfter(QxDrawListHead& list, QxNode* node, QxNode* before) {
  node->drawPrev = before;
  node->drawNext = before ? before->drawNext : list.first;
  if (node->drawNext)
    node->drawNext->drawPrev = node;
  else
    list.last = node;
  if (before)
    before->drawNext = node;
  else
    list.first = node;
}
}  // namespace

void QxDrawListAppend(QxNode* node) {
  if (QxDrawListHead* list = head()) insertAfter(*list, node, list->last);
}

void QxDrawListUnlink(QxNode* node) {
  QxDrawListHead* list = head();
  if (!list) return;
  if (node->drawPrev)
    node->drawPrev->drawNext = node->drawNext;
  else if (list->first == node)
    list->first = node->drawNext;
  if (node->drawNext)
    node->drawNext->drawPrev = node->drawPrev;
  else if (list->last == node)
    list->last = node->drawPrev;
  node->drawNext = node->drawPrev = nullptr;
}

void QxDrawListMoveLater(QxNode* node, int step) {
  QxDrawListHead* list = head();
  // A node that is already last stays put.
  if (!list || list->last == node) return;
  QxNode* successor = node->drawNext;
  QxDrawListUnlink(node);
  // The successor is taken before unlinking; step 1 reinserts after it, one place later, and any
  // other step moves the node to the end.
  insertAfter(*list, node, step == 1 && successor ? successor : list->last);
}

void QxDrawListMoveEarlier(QxNode* node, int step) {
  QxDrawListHead* list = head();
  if (!list || list->first == node) return;
  QxNode* predecessor = node->drawPrev;
  QxDrawListUnlink(node);
  // Step 1 inserts after the predecessor's predecessor, one place earlier; if the predecessor was
  // first, that is null and the node goes to the front.
  insertAfter(*list, node, step == 1 && predecessor ? predecessor->drawPrev : nullptr);
}
