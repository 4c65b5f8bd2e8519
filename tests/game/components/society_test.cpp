/*
 * Tests the member array and update pass of CSociety, and the shared-owner count that lets
 * components share data. Recorder logs each call as "name.Call(ticks)" and logs its own deletion,
 * so each test compares the exact sequence a pass produced. The fixture attaches heap Recorders
 * kept in `owned` and releases those the society is expected to delete itself. A ManualClock
 * drives Tick and the timers.
 */
#include "game/components/society.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manual_clock.h"

namespace {

using game::CGCBase;
using game::CSociety;
using testing_support::ManualClock;

using CallLog = std::vector<std::string>;

// A component that writes each call it receives into a shared log, "name.Call(ticks)".
class Recorder : public CGCBase {
 public:
  Recorder(std::string name, CallLog* log) : name_(std::move(name)), log_(log) {}
  ~Recorder() override { log_->push_back(name_ + ".deleted"); }

  // The hook runs after the call is logged, so a test can act in the middle of a pass, for example
  // by deleting another member.
  int Update(int ticks) override {
    Note("Update", ticks);
    if (onUpdate) onUpdate();
    return 1;
  }
  int UpdateFrame(int ticks) override {
    Note("UpdateFrame", ticks);
    return 1;
  }
  int UpdateAlways(int ticks) override {
    Note("UpdateAlways", ticks);
    return 1;
  }

  std::function<void()> onUpdate;

 private:
  void Note(const char* call, int ticks) { log_->push_back(name_ + "." + call + "(" + std::to_string(ticks) + ")"); }
  std::string name_;
  CallLog* log_;
};

class SocietyTest : public ::testing::Test {
 protected:
  // Heap members attached in order; deleting them is left to the test or the society.
  Recorder* Attach(const std::string& name) {
    auto* member = new Recorder(name, &log);
    EXPECT_EQ(member->AttachToSociety(&society), 1);
    // The fixture keeps ownership, so members the society never deletes are freed by `owned` after
    // the society has detached them.
    owned.emplace_back(member);
    return member;
  }
  // Releases a member the society is about to delete.
  void Disown(Recorder* member) {
    // Without this release, `owned` would delete a second time a member the society has already
    // deleted.
    for (auto& p : owned)
      if (p.get() == member) p.release();
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (int i = 0; i < society.MemberCount(); ++i) names.push_back(Name(society.Member(i)));
    return names;
  }
  // Names come from attach position ('A' + index in `owned`), not from the Recorder's own name, so
  // the third member is "C" whatever it was called.
  std::string Name(const CGCBase* member) const {
    for (std::size_t k = 0; k < owned.size(); ++k)
      if (owned[k].get() == member) return std::string(1, static_cast<char>('A' + k));
    return "?";
  }

  ManualClock clock{3000};  // 100 counts per tick
  CallLog log;
  std::vector<std::unique_ptr<Recorder>> owned;
  // Declared last, so it is destroyed before `owned` and detaches its members while they still
  // exist.
  CSociety society;  // destroyed first: detaches whatever members are left
};

// Once kCapacity members are attached, a further attach returns 0 and leaves the component with no
// society. Null, and a component that already belongs to another society, are refused as well.
TEST_F(SocietyTest, RefusesTheHundredAndFirstNullAndAttachedComponents) {
  for (int i = 0; i < CSociety::kCapacity; ++i) Attach("m");
  Recorder extra("extra", &log);
  EXPECT_EQ(extra.AttachToSociety(&society), 0);
  EXPECT_EQ(society.MemberCount(), CSociety::kCapacity);
  EXPECT_EQ(extra.IsAttached(), 0);
  EXPECT_EQ(extra.Society(), nullptr);

  CSociety other;
  EXPECT_EQ(society.AddMember(nullptr), 0);
  EXPECT_EQ(extra.AttachToSociety(nullptr), 0);
  EXPECT_EQ(other.AddMember(owned.front().get()), 0) << "already attached";
  EXPECT_EQ(other.MemberCount(), 0);
}

// Removing C (index 2) moves the last member, E, into its slot, so A B C D E becomes A B E D and E
// reports index 2. Removing C a second time returns 0.
TEST_F(SocietyTest, RemovalMovesTheLastMemberIntoTheGap) {
  for (const char* name : {"A", "B", "C", "D", "E"}) Attach(name);
  Recorder* c = owned[2].get();
  Recorder* e = owned[4].get();
  EXPECT_EQ(c->DetachFromSociety(), 1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "E", "D"}));
  EXPECT_EQ(e->MemberIndex(), 2);
  EXPECT_EQ(c->IsAttached(), 0);
  EXPECT_EQ(c->DetachFromSociety(), 0) << "no owner any more";
  EXPECT_EQ(society.RemoveMember(c), 0);
}

TEST_F(SocietyTest, RefusesToRemoveAMemberOfAnotherSociety) {
  Attach("A");
  Attach("B");
  CSociety other;
  Recorder stranger("stranger", &log);
  ASSERT_EQ(stranger.AttachToSociety(&other), 1);
  EXPECT_EQ(society.RemoveMember(&stranger), 0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(stranger.DetachFromSociety(), 1);
}

// Neither DetachAll nor the society's destructor deletes members: the survivor is detached, and no
// "deleted" entry is logged for it.
TEST_F(SocietyTest, DetachAllAndTheDestructorDetachWithoutDeleting) {
  Attach("A");
  Attach("B");
  Attach("C");
  society.DetachAll();
  EXPECT_EQ(society.MemberCount(), 0);
  for (auto& member : owned) EXPECT_EQ(member->IsAttached(), 0);

  auto temporary = std::make_unique<CSociety>();
  Recorder survivor("survivor", &log);
  ASSERT_EQ(survivor.AttachToSociety(temporary.get()), 1);
  temporary.reset();
  EXPECT_EQ(survivor.IsAttached(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "survivor.deleted"), 0);
}

// The dead B is deleted when the pass reaches it, and C, moved into its slot, is updated in the
// same pass, so no member is skipped.
TEST_F(SocietyTest, DeadMemberInMidArrayIsDeletedAndItsReplacementUpdatedInTheSamePass) {
  Attach("A");
  Recorder* b = Attach("B");
  Attach("C");
  b->SetDead(1);
  // The society deletes B during the pass, so the fixture must stop owning it.
  Disown(b);
  society.UpdateMembers(1);
  EXPECT_EQ(log, (CallLog{"A.Update(1)", "A.UpdateFrame(1)", "A.UpdateAlways(1)", "B.deleted",
                          "C.Update(1)", "C.UpdateFrame(1)", "C.UpdateAlways(1)"}));
  EXPECT_EQ(society.MemberCount(), 2);
  EXPECT_EQ(society.Member(1), owned[2].get());
}

// AddMember registers `loose` without AttachToSociety, and it is absent from `owned`. It still
// sits at index 0, so its deletion is logged first.
TEST_F(SocietyTest, DeadMemberRegisteredWithoutAttachingIsStillTakenOut) {
  auto* loose = new Recorder("loose", &log);
  ASSERT_EQ(society.AddMember(loose), 1);
  Attach("A");
  loose->SetDead(1);
  society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 1);
  EXPECT_EQ(log.front(), "loose.deleted");
}

TEST_F(SocietyTest, HeldGetsOnlyUpdateAlwaysAndSuspendedGetsNothing) {
  Recorder* held = Attach("H");
  Recorder* suspended = Attach("S");
  held->SetHeld(1);
  suspended->SetSuspended(1);
  society.UpdateMembers(2);
  EXPECT_EQ(log, (CallLog{"H.UpdateAlways(2)"}));
}

// A deferred member gets Update and UpdateAlways in order, but its UpdateFrame waits until every
// member has had its logic update.
TEST_F(SocietyTest, DeferredVisualUpdatesRunAfterEveryLogicUpdate) {
  Attach("A")->SetDeferred(1);
  Attach("B");
  society.UpdateMembers(1);
  EXPECT_EQ(log, (CallLog{"A.Update(1)", "A.UpdateAlways(1)", "B.Update(1)", "B.UpdateFrame(1)",
                          "B.UpdateAlways(1)", "A.UpdateFrame(1)"}));
}

// K deletes V during its own Update, before V's deferred UpdateFrame is due. The log shows V is
// not called again, and only K remains, named "B" by position.
TEST_F(SocietyTest, MemberDeletedByAnotherDuringAPassIsNeverCalledAgain) {
  Recorder* victim = Attach("V");
  victim->SetDeferred(1);
  Recorder* killer = Attach("K");
  Disown(victim);
  killer->onUpdate = [victim] { delete victim; };
  society.UpdateMembers(1);
  EXPECT_EQ(log, (CallLog{"V.Update(1)", "V.UpdateAlways(1)", "K.Update(1)", "V.deleted",
                          "K.UpdateFrame(1)", "K.UpdateAlways(1)"}));
  EXPECT_EQ(Order(), (std::vector<std::string>{"B"}));
}

// At 100 counts per tick, 600 counts means six ticks are due. Tick passes at most 4, and the other
// two are dropped rather than carried over.
TEST_F(SocietyTest, TickCapsDueTicksAtFourAndDropsThemWhilePaused) {
  Attach("A");
  EXPECT_EQ(society.Tick(), 0);
  EXPECT_TRUE(log.empty());
  clock.set(600);  // six ticks due
  EXPECT_EQ(society.Tick(), 4);
  EXPECT_EQ(log, (CallLog{"A.Update(4)", "A.UpdateFrame(4)", "A.UpdateAlways(4)"}));
  EXPECT_EQ(society.Tick(), 0) << "the two extra ticks are lost";

  log.clear();
  EXPECT_EQ(society.SetPaused(1), 1);
  EXPECT_EQ(society.SetPaused(1), 0);
  // Time spent paused is not caught up after unpausing; only the 100 counts from 1000 to 1100 give
  // one tick.
  clock.set(1000);
  EXPECT_EQ(society.Tick(), 0);
  EXPECT_EQ(society.SetPaused(0), 1);
  EXPECT_EQ(society.Tick(), 0) << "time spent paused is not caught up";
  clock.set(1100);
  EXPECT_EQ(society.Tick(), 1);
  EXPECT_EQ(log.size(), 3u);
}

// ResetTimers(0) works on a component with no society, but ResetTimers(1) resets the society's
// timer, so it returns 0 without one.
TEST_F(SocietyTest, ResetTimersNeedsAnOwnerForTheSocietyTimer) {
  Recorder loose("loose", &log);
  EXPECT_EQ(loose.ResetTimers(0), 1);
  EXPECT_EQ(loose.ResetTimers(1), 0);

  Recorder* member = Attach("A");
  clock.set(550);
  // Resetting at 550 restarts the schedule there, so no tick is due at 550 and one is due 100
  // counts later, at 650.
  EXPECT_EQ(member->ResetTimers(1), 1);
  society.Timer().SetRate(30.0);  // reschedules from the reset start
  EXPECT_EQ(society.Tick(), 0);
  clock.set(650);
  EXPECT_EQ(society.Tick(), 1);
}

TEST_F(SocietyTest, ExchangeUserValueReturnsThePreviousValue) {
  Recorder component("c", &log);
  EXPECT_EQ(component.ExchangeUserValue(7), 0);
  EXPECT_EQ(component.ExchangeUserValue(-3), 7);
}

// JoinOwnersOf links counts into one group, even through a copy of a copy. OtherHolders counts the
// group's other members, and LeaveOwners or destruction takes a holder out.
TEST(SharedOwnerCount, CountsTheOtherHoldersAndLeavesNoGroupBehind) {
  game::SharedOwnerCount original;
  EXPECT_TRUE(original.IsSoleHolder());
  EXPECT_EQ(original.OtherHolders(), 0);
  {
    game::SharedOwnerCount copy;
    copy.JoinOwnersOf(original);
    game::SharedOwnerCount second;
    second.JoinOwnersOf(copy);
    EXPECT_EQ(original.OtherHolders(), 2);
    EXPECT_TRUE(second.SharesWith(original));
    second.LeaveOwners();
    EXPECT_TRUE(second.IsSoleHolder());
    EXPECT_EQ(original.OtherHolders(), 1);
    EXPECT_FALSE(original.IsSoleHolder());
  }
  EXPECT_TRUE(original.IsSoleHolder()) << "the copies' holds end with them";
}

// A component that frees shared data only as the last of its holders.
class DataHolder : public CGCBase {
 public:
  explicit DataHolder(int* freed) : freed_(freed) {}
  // A copy joins its source's owner group, so the group tracks how many holders share freed_.
  DataHolder(DataHolder& shareFrom) : freed_(shareFrom.freed_) { SharedOwners().JoinOwnersOf(shareFrom.SharedOwners()); }
  ~DataHolder() override {
    // Only the last holder in the group counts the data as freed.
    if (SharedOwners().IsSoleHolder()) ++*freed_;
  }
  int Update(int) override { return 1; }

 private:
  int* freed_;
};

// Releasing the original and the copy-of-copy frees nothing, because `copy` still holds the data;
// freeing happens only when `copy` goes.
TEST(SharedOwnerCount, TheLastComponentHoldingTheDataFreesIt) {
  int freed = 0;
  auto original = std::make_unique<DataHolder>(&freed);
  auto copy = std::make_unique<DataHolder>(*original);
  auto copyOfCopy = std::make_unique<DataHolder>(*copy);
  original.reset();
  copyOfCopy.reset();
  EXPECT_EQ(freed, 0);
  copy.reset();
  EXPECT_EQ(freed, 1);
}

}  // namespace
