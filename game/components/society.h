// Game components and the societies that drive them.
//
// Every object of the game that lives in time derives from CGCBase and is registered in a
// CSociety, which polls its own tick timer once per frame and gives each member a logic
// update with the ticks that passed, then a visual update.
#pragma once

#include <array>
#include <vector>

#include "game/components/shared_owner.h"
#include "game/components/tick_timer.h"

namespace game {

class CSociety;

class CGCBase {
 public:
  CGCBase();
  // Detaches from the owning society when attached.
  virtual ~CGCBase();
  CGCBase(const CGCBase&) = delete;
  CGCBase& operator=(const CGCBase&) = delete;

  // Logic update with the ticks that passed.
  virtual int Update(int ticks) = 0;
  // Visual update after the logic update; 1 by default.
  virtual int UpdateFrame(int ticks);
  // Runs even while the component is held; 1 by default.
  virtual int UpdateAlways(int ticks);
  // Asks the society to take this component and, when it does, keeps it as the owner;
  // returns the society's answer (0 for a null society).
  virtual int AttachToSociety(CSociety* society);
  // Asks the owner to let this component go and, when it does, forgets the owner; returns
  // the owner's answer (0 without owner).
  virtual int DetachFromSociety();
  virtual int IsAttached();
  virtual void Show(int visible);
  virtual void SetSuspended(int suspended);
  // Resets this component's tick timer and, with withSociety, the owner's timer as well
  // (0 when there is no owner).
  virtual int ResetTimers(int withSociety);
  // Stores the new user value and returns the previous one.
  virtual int ExchangeUserValue(int value);

  CSociety* Society() const { return society_; }
  int MemberIndex() const { return memberIndex_; }
  bool IsSuspended() const { return suspended_ != 0; }
  // A held component gets only UpdateAlways from its society.
  void SetHeld(int held) { held_ = held; }
  bool IsHeld() const { return held_ != 0; }
  // A dead component is deleted by its society at the society's next update.
  void SetDead(int dead) { dead_ = dead; }
  bool IsDead() const { return dead_ != 0; }
  // A deferred component's visual update runs after every member's logic update.
  void SetDeferred(int deferred) { deferred_ = deferred; }
  bool IsDeferred() const { return deferred_ != 0; }
  CTickTimer& Timer() { return timer_; }
  SharedOwnerCount& SharedOwners() { return sharedOwners_; }

 private:
  friend class CSociety;

  CSociety* society_ = nullptr;
  SharedOwnerCount sharedOwners_;
  int userValue_ = 0;
  int memberIndex_ = 0;
  int suspended_ = 0;
  int held_ = 0;
  int dead_ = 0;
  CTickTimer timer_;
  int deferred_ = 0;
};

class CSociety {
 public:
  static constexpr int kCapacity = 100;
  // The most ticks one update hands to the members; the rest of a long stall is dropped.
  static constexpr int kMaxTicksPerUpdate = 4;

  CSociety();
  // Detaches the members that are left; it never deletes them.
  virtual ~CSociety();
  CSociety(const CSociety&) = delete;
  CSociety& operator=(const CSociety&) = delete;

  // Registers a component that is not attached anywhere; 0 when full or refused. Callers use
  // CGCBase::AttachToSociety, which also records the owner.
  virtual int AddMember(CGCBase* component);
  // Unregisters a member; the last member takes its place.
  virtual int RemoveMember(CGCBase* component);
  // Detaches every member without deleting it.
  virtual void DetachAll();
  // Polled once per frame: updates the members with the due ticks (at most four) and
  // returns that number; 0 when no tick is due or while paused (the due ticks are dropped).
  virtual int Tick();
  // Deletes dead members and gives the others their updates.
  virtual int UpdateMembers(int ticks);
  // 0 when the flag is already in force, else stores it and returns 1.
  virtual int SetPaused(int paused);

  int MemberCount() const { return count_; }
  CGCBase* Member(int index) const { return index >= 0 && index < count_ ? members_[index] : nullptr; }
  bool IsPaused() const { return paused_ != 0; }
  void SetListenerFollow(int follow) { listenerFollow_ = follow; }
  bool ListenerFollows() const { return listenerFollow_ != 0; }
  CTickTimer& Timer() { return timer_; }

 private:
  void RemoveAt(int index);

  int count_ = 0;
  std::array<CGCBase*, kCapacity> members_{};
  int paused_ = 0;
  int listenerFollow_ = 0;
  CTickTimer timer_;
  // The members whose visual update waits for the end of the current pass; kept between
  // passes so that deferral allocates only while the list grows.
  std::vector<CGCBase*> deferred_;
  bool updating_ = false;
};

}  // namespace game
