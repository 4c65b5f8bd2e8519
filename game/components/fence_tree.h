// One node of a move tree: the move it stands for, the combo id it carries (-1 for none) and
// the moves that may follow it, owned.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class CFenceTree {
 public:
  CFenceTree() = default;
  CFenceTree(std::int32_t moveKey, std::int32_t comboId) : moveKey_(moveKey), comboId_(comboId) {}
  virtual ~CFenceTree() = default;
  CFenceTree(const CFenceTree&) = delete;
  CFenceTree& operator=(const CFenceTree&) = delete;

  // Appends a child; returns 1.
  virtual int AddChild(std::unique_ptr<CFenceTree> child);
  // Deletes child `index`, keeping the others in order; 0 for an index out of range.
  virtual int RemoveChild(int index);
  // Appends the node's combo id (when not negative), then each child's, depth first; true
  // when the list is not empty afterwards.
  virtual bool CollectIds(std::vector<std::int32_t>& ids) const;
  // A deep copy of the node and all its descendants.
  virtual std::unique_ptr<CFenceTree> Clone() const;

  std::int32_t MoveKey() const { return moveKey_; }
  std::int32_t ComboId() const { return comboId_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  CFenceTree* Child(int index) const { return children_[static_cast<std::size_t>(index)].get(); }

 private:
  std::int32_t moveKey_ = 0;
  std::int32_t comboId_ = -1;
  std::vector<std::unique_ptr<CFenceTree>> children_;
};

using FenceTrees = std::vector<std::unique_ptr<CFenceTree>>;

// One deep copy per tree.
FenceTrees CloneFenceTrees(const FenceTrees& trees);

// Prunes the branches that lead to no combo: the children are filtered first (those not kept
// dropped, order kept); a node with children left is kept, a bare node only when it carries a
// combo id. The node itself is the caller's to drop.
bool FilterFenceTree(CFenceTree& node);

}  // namespace game
