// The owner count of heavy data shared between copies of a component (a creature's model
// data, for one): every copy that shares the data belongs to one group, and the last holder
// of the group is the one that frees the data.
#pragma once

#include <memory>

namespace game {

class SharedOwnerCount {
 public:
  // A new group with this object as its only holder.
  SharedOwnerCount() : group_(std::make_shared<Group>()) {}
  SharedOwnerCount(const SharedOwnerCount&) = delete;
  SharedOwnerCount& operator=(const SharedOwnerCount&) = delete;

  // Leaves the current group and joins the holders of other's data.
  void JoinOwnersOf(const SharedOwnerCount& other) { group_ = other.group_; }
  // Leaves the current group for a new one of its own (after taking data of its own).
  void LeaveOwners() { group_ = std::make_shared<Group>(); }

  // The number of other objects that share the data; 0 when this object is the only holder.
  int OtherHolders() const { return static_cast<int>(group_.use_count()) - 1; }
  // Whether the data is this object's alone, so that it frees them when it goes.
  bool IsSoleHolder() const { return group_.use_count() == 1; }
  bool SharesWith(const SharedOwnerCount& other) const { return group_ == other.group_; }

 private:
  struct Group {};
  std::shared_ptr<Group> group_;
};

}  // namespace game
