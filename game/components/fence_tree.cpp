/*
 * Implements the move-tree node: children owned through unique_ptrs, depth-first id collection,
 * deep copies and pruning. FilterFenceTree works bottom up through RemoveChild, so dropping a
 * child deletes its whole subtree.
 */
#include "game/components/fence_tree.h"

namespace game {

int CFenceTree::AddChild(std::unique_ptr<CFenceTree> child) {
  children_.push_back(std::move(child));
  return 1;
}

int CFenceTree::RemoveChild(int index) {
  if (index < 0 || index >= ChildCount()) return 0;
  children_.erase(children_.begin() + index);
  return 1;
}

bool CFenceTree::CollectIds(std::vector<std::int32_t>& ids) const {
  if (comboId_ >= 0) ids.push_back(comboId_);
  for (const auto& child : children_) child->CollectIds(ids);
  // The result covers the whole list, ids already there before the call included, so a non-empty
  // list passed in always gives true.
  return !ids.empty();
}

std::unique_ptr<CFenceTree> CFenceTree::Clone() const {
  auto copy = std::make_unique<CFenceTree>(moveKey_, comboId_);
  copy->children_.reserve(children_.size());
  for (const auto& child : children_) copy->children_.push_back(child->Clone());
  return copy;
}

FenceTrees CloneFenceTrees(const FenceTrees& trees) {
  FenceTrees copies;
  copies.reserve(trees.size());
  for (const auto& tree : trees) copies.push_back(tree->Clone());
  return copies;
}

bool FilterFenceTree(CFenceTree& node) {
  // The index advances only for a kept child; after RemoveChild the next child has shifted into
  // the same slot.
  for (int index = 0; index < node.ChildCount();) {
    if (FilterFenceTree(*node.Child(index)))
      ++index;
    else
      node.RemoveChild(index);
  }
  return node.ChildCount() > 0 || node.ComboId() >= 0;
}

}  // namespace game
