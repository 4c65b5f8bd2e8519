#include "game/components/society.h"

#include <algorithm>
#include <utility>

namespace game {

CGCBase::CGCBase() = default;

CGCBase::~CGCBase() {
  if (society_) CGCBase::DetachFromSociety();
}

int CGCBase::UpdateFrame(int) { return 1; }

int CGCBase::UpdateAlways(int) { return 1; }

int CGCBase::AttachToSociety(CSociety* society) {
  if (!society) return 0;
  const int accepted = society->AddMember(this);
  if (accepted) society_ = society;
  return accepted;
}

int CGCBase::DetachFromSociety() {
  if (!society_) return 0;
  const int released = society_->RemoveMember(this);
  if (released) society_ = nullptr;
  return released;
}

int CGCBase::IsAttached() { return society_ ? 1 : 0; }

void CGCBase::Show(int) {}

void CGCBase::SetSuspended(int suspended) { suspended_ = suspended; }

int CGCBase::ResetTimers(int withSociety) {
  timer_.Reset();
  if (withSociety) {
    if (!society_) return 0;
    society_->Timer().Reset();
  }
  return 1;
}

int CGCBase::ExchangeUserValue(int value) { return std::exchange(userValue_, value); }

CSociety::CSociety() = default;

CSociety::~CSociety() { DetachAll(); }

int CSociety::AddMember(CGCBase* component) {
  if (count_ >= kCapacity || !component || component->IsAttached()) return 0;
  members_[count_] = component;
  component->memberIndex_ = count_;
  ++count_;
  return 1;
}

int CSociety::RemoveMember(CGCBase* component) {
  if (!component || !component->IsAttached() || count_ == 0) return 0;
  // Only a member of this society may be removed: the index of a component registered
  // elsewhere would overwrite another member's entry.
  const int index = component->memberIndex_;
  if (index < 0 || index >= count_ || members_[index] != component) return 0;
  RemoveAt(index);
  return 1;
}

void CSociety::RemoveAt(int index) {
  CGCBase* leaving = members_[index];
  CGCBase* last = members_[count_ - 1];
  members_[index] = last;
  last->memberIndex_ = index;
  members_[count_ - 1] = nullptr;
  --count_;
  // A member that leaves during a pass, above all one deleted by another member's update,
  // gets no deferred visual update afterwards.
  if (updating_) std::erase(deferred_, leaving);
}

void CSociety::DetachAll() {
  for (int remaining = count_; remaining > 0 && count_ > 0; --remaining) members_[0]->DetachFromSociety();
}

int CSociety::Tick() {
  const int due = timer_.Poll();
  if (due == 0 || paused_) return 0;
  const int ticks = std::min(due, kMaxTicksPerUpdate);
  UpdateMembers(ticks);
  return ticks;
}

int CSociety::UpdateMembers(int ticks) {
  deferred_.clear();
  updating_ = true;
  // The count is re-read after every member: updates may attach, detach or delete members.
  for (int i = 0; i < count_; ++i) {
    CGCBase* member = members_[i];
    if (!member) continue;
    if (member->IsDead()) {
      // Its destructor detaches it, moving the last member into index i, visited next. A
      // member registered without being attached is taken out here, as nothing else would.
      if (member->Society() != this) RemoveAt(i);
      delete member;
      --i;
      continue;
    }
    if (member->IsSuspended()) continue;
    if (!member->IsHeld()) {
      member->Update(ticks);
      if (member->IsDeferred()) {
        deferred_.push_back(member);
      } else {
        member->UpdateFrame(ticks);
      }
    }
    member->UpdateAlways(ticks);
  }
  // Index-based: a deferred update may still delete another deferred member.
  for (std::size_t k = 0; k < deferred_.size(); ++k) deferred_[k]->UpdateFrame(ticks);
  deferred_.clear();
  updating_ = false;
  return 1;
}

int CSociety::SetPaused(int paused) {
  if (paused == paused_) return 0;
  paused_ = paused;
  return 1;
}

}  // namespace game
