/*
 * Keeps each node's children as a singly linked list through firstChild and nextSibling, with
 * parent pointing back. Linking first unlinks the node and then appends it at the end of the new
 * parent's list. Setting a parent by handle applies the same parent to every level
 * QxLodForEachLevel visits.
 */
#include "engine/scene/lod.h"
#include "engine/scene/node.h"
#include "engine/scene/transform.h"

void QxNodeUnlinkFromParent(QxNode* node) {
  QxNode* parent = node->parent;
  if (parent) {
    if (parent->firstChild == node) {
      parent->firstChild = node->nextSibling;
    } else {
      // When the node is not found among the siblings, the list is left alone, but the node's own
      // links are still cleared below.
      for (QxNode* sibling = parent->firstChild; sibling; sibling = sibling->nextSibling)
        if (sibling->nextSibling == node) {
          sibling->nextSibling = node->nextSibling;
          break;
        }
    }
  }
  node->parent = nullptr;
  node->nextSibling = nullptr;
}

void QxNodeReleaseChildren(QxNode* node) {
  QxNode* child = node->firstChild;
  while (child) {
    QxNode* next = child->nextSibling;
    // Each child keeps its own subtree; only its tie to this node is cut.
    child->parent = nullptr;
    child->nextSibling = nullptr;
    child = next;
  }
  node->firstChild = nullptr;
}

bool QxNodeLink(QxNode* node, QxNode* parent) {
  for (const QxNode* ancestor = parent; ancestor; ancestor = ancestor->parent)
    if (ancestor == node) return false;  // a cycle would hang every walk up the tree
  // Unlinking first means relinking to the same parent moves the node to the end rather than
  // listing it twice.
  QxNodeUnlinkFromParent(node);
  node->parent = parent;
  if (!parent) return true;
  if (!parent->firstChild) {
    parent->firstChild = node;
    return true;
  }
  QxNode* last = parent->firstChild;
  while (last->nextSibling) last = last->nextSibling;
  last->nextSibling = node;
  return true;
}

QxNodeHandle QxNodeGetParent(QxNodeHandle handle) {
  const QxNode* node = QxNodeResolve(handle);
  return node ? QxNodeHandleOf(node->parent) : 0;
}

void QxNodeSetParent(QxNodeHandle handle, QxNodeHandle parent) {
  QxNode* node = QxNodeResolve(handle);
  if (!node) return;
  QxNode* parentNode = QxNodeParentFromHandle(parent);
  QxNodeLink(node, parentNode);
  // Each level is linked on its own, so one refused link does not stop the others.
  QxLodForEachLevel(node, [parentNode](QxNode* level) { QxNodeLink(level, parentNode); });
}
