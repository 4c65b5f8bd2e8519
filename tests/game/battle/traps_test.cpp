// Traps: the countdown timer, the cell list, the level table, the fire and escalation
// schedule of the manager and the traps it builds at the throw points.
#include "game/battle/traps.h"

#include <cmath>
#include <vector>

#include "enemy_fixture.h"
#include "game/battle/thrown_weapons.h"
#include "hazard_fixture.h"

namespace {

using game::CXPCountDownTimer;
using game::CXPTrapManager;

// Each case builds a running timer with `remaining` ticks and ticks it once: 5 less 3 leaves 2 and
// keeps running, while 5 less 5 or 9 stops at 0 rather than going negative, and a timer already at
// 0 stops on any tick.
TEST(CountDownTimer, TicksDownAndStopsWhenTheCountIsReachedOrPassed) {
  struct Case {
    int remaining, ticks, left, running;
  };
  for (const Case c : {Case{5, 3, 2, 1}, Case{5, 5, 0, 0}, Case{5, 9, 0, 0}, Case{0, 1, 0, 0}}) {
    CXPCountDownTimer timer(c.remaining, 1);
    EXPECT_EQ(timer.Tick(c.ticks), c.running) << c.remaining << " - " << c.ticks;
    EXPECT_EQ(timer.Remaining(), c.left);
    EXPECT_EQ(timer.IsDone(), c.left == 0);
  }
  // The test expects only the first two Set calls to add up, 10 + 5 = 15, the call with 3 to
  // change nothing, and none of them to start the timer.
  CXPCountDownTimer timer;
  timer.Set(10, 1);
  timer.Set(5, 2);
  timer.Set(99, 3);
  EXPECT_EQ(timer.Remaining(), 15);
  EXPECT_EQ(timer.Running(), 0);
}

// A cell that records when it was fired and ticked.
class CountingCell : public game::CXPCell {
 public:
  // Fire appends the cell's id to the shared vector, so a test can tell which cells fired and in
  // what order; Tick only sums the ticks and always returns 1.
  explicit CountingCell(std::vector<int>* fired, int id) : fired_(fired), id_(id) {}
  void Fire() override { fired_->push_back(id_); }
  int Tick(int ticks) override {
    ticked += ticks;
    return 1;
  }
  int ticked = 0;

 private:
  std::vector<int>* fired_;
  int id_;
};

// At counts from 1, so slot 0 and any slot past Count give null, while Contains reports a
// zero-based index (1 for the cell at At(2)). Adding a cell already held leaves the count at 2.
TEST(CellManager, CountsFromOneAndKeepsEachCellOnce) {
  std::vector<int> fired;
  game::CXPCellManager cells;
  auto* first = new CountingCell(&fired, 1);
  auto* second = new CountingCell(&fired, 2);
  cells.Add(std::unique_ptr<game::CXPCell>(first));
  cells.Add(std::unique_ptr<game::CXPCell>(second));
  cells.Add(std::unique_ptr<game::CXPCell>(first));  // already held
  EXPECT_EQ(cells.Count(), 2);
  EXPECT_EQ(cells.At(0), nullptr);
  EXPECT_EQ(cells.At(1), first);
  EXPECT_EQ(cells.At(2), second);
  EXPECT_EQ(cells.At(3), nullptr);
  int index = -1;
  EXPECT_TRUE(cells.Contains(second, &index));
  EXPECT_EQ(index, 1);
  cells.TickAll(4);
  EXPECT_EQ(first->ticked, 4);
  EXPECT_EQ(second->ticked, 4);
}

// The interval starts at 60 on level 1 and grows by 30 a level (level 4: 60 + 3 × 30 = 150).
// Levels of 0 or below give 0 and 0, and levels above 10 give level 10's values.
TEST(TrapLevels, IntervalsAndStepsWithOutOfRangeLevelsClamped) {
  struct Case {
    int level, interval, step;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 60, 3}, Case{2, 90, 3}, Case{4, 150, 3}, Case{10, 330, 3},
                       Case{-3, 0, 0}, Case{14, 330, 3}}) {
    const game::TrapLevelSettings settings = game::TrapLevel(c.level);
    EXPECT_EQ(settings.interval, c.interval) << c.level;
    EXPECT_EQ(settings.step, c.step) << c.level;
  }
}

// The ticks (counted from 1) on which the manager fired, over `ticks` single-tick updates.
std::vector<int> fireTicks(CXPTrapManager& manager, int ticks, std::vector<int>& fired) {
  // A tick counts as a firing when any cell appended to `fired` during that single-tick update.
  std::vector<int> when;
  for (int t = 1; t <= ticks; ++t) {
    const std::size_t before = fired.size();
    manager.Update(1);
    if (fired.size() != before) when.push_back(t);
  }
  return when;
}

// Seeding makes the choice of cell repeatable. The escalations at 180, 360 and 540 each take 3 off
// the interval (150, 147, 144, 141), so the throws come at 150, 300, 300 + 147 = 447 and 447 + 144
// = 591.
TEST(TrapManager, LevelFourFirstThrowsAfter150TicksAndShortensItsIntervalEvery180) {
  platform::srand(1);
  std::vector<int> fired;
  CXPTrapManager manager;
  for (int id = 1; id <= 3; ++id) manager.Add(std::make_unique<CountingCell>(&fired, id));
  const game::TrapLevelSettings level = game::TrapLevel(4);
  manager.Configure(1800 / 10, level.interval, level.step);
  EXPECT_EQ(fireTicks(manager, 600, fired), (std::vector<int>{150, 300, 447, 591}));
  EXPECT_EQ(manager.ThrowCount(), 4);
  EXPECT_EQ(manager.EscalationCount(), 3);
  EXPECT_EQ(manager.FireInterval(), 141);
  for (int id : fired) EXPECT_TRUE(id >= 1 && id <= 3);
}

// Every 10 ticks the interval loses 7, so 40 becomes 33 and then stops at 30 rather than reaching
// 26.
TEST(TrapManager, TheIntervalNeverDropsBelowThirtyTicks) {
  std::vector<int> fired;
  CXPTrapManager manager;
  manager.Add(std::make_unique<CountingCell>(&fired, 1));
  manager.Configure(10, 40, 7);
  fireTicks(manager, 100, fired);
  EXPECT_EQ(manager.FireInterval(), 30);
}

// Level 0's interval of 0 is raised to 30. With no cells nothing is thrown, and 430 ticks hold two
// escalations, at 180 and 360.
TEST(TrapManager, LevelZeroWithoutTrapsRunsEveryThirtyTicksAndThrowsNothing) {
  std::vector<int> fired;
  CXPTrapManager manager;
  const game::TrapLevelSettings level = game::TrapLevel(0);
  manager.Configure(180, level.interval, level.step);
  for (int t = 1; t <= 29; ++t) manager.Update(1);
  EXPECT_EQ(manager.FireTimer().Remaining(), 1);
  manager.Update(1);
  EXPECT_EQ(manager.FireTimer().Remaining(), 30);  // ran out and restarted
  for (int t = 0; t < 400; ++t) manager.Update(1);
  EXPECT_EQ(manager.ThrowCount(), 0);
  EXPECT_EQ(manager.FireInterval(), 30);
  EXPECT_EQ(manager.EscalationCount(), 2);
}

class Traps : public hazard_test::HazardTest {};

TEST_F(Traps, TheManagerHidesOneMarkerPerPointFacingTheOriginAndOwnsThem) {
  {
    const std::vector<std::array<float, 3>> points = {{100, 0, 0}, {0, -50, 0}};
    // The points go in as one flat array of float triples with a count of 2, and there is no
    // owner.
    auto manager = std::make_unique<CXPTrapManager>(nullptr, 4, 1800, points[0].data(), 2);
    ASSERT_EQ(manager->Count(), 2);
    EXPECT_EQ(manager->FireInterval(), 150);
    for (int n = 1; n <= 2; ++n) {
      auto* trap = static_cast<game::CXPTrap*>(manager->At(n));
      EXPECT_TRUE(trap->Damage() == 60 || trap->Damage() == 80 || trap->Damage() == 100);
      ASSERT_NE(trap->Marker(), nullptr);
      ASSERT_NE(trap->Marker()->Node(), 0u);
      EXPECT_EQ(trap->Marker()->Visible(), 0);
      const auto where = worldPosition(trap->Marker()->Node());
      for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(where[i], points[n - 1][i]);
      float forward[3] = {};
      QxNodeGetWorldFrame(trap->Marker()->Node(), nullptr, forward, nullptr);
      // The marker's forward axis is dotted with the unit vector from the point to the origin in
      // the ground plane, so 1 means it faces the origin; for (100, 0, 0) the forward axis must be
      // (-1, 0, 0).
      const float toOrigin = -(forward[0] * points[n - 1][0] + forward[1] * points[n - 1][1]) /
                             std::hypot(points[n - 1][0], points[n - 1][1]);
      EXPECT_NEAR(toOrigin, 1.0f, 1e-4f);
    }
    // No owner: firing throws nothing and leaves the trap's timer alone.
    manager->At(1)->Fire();
    EXPECT_EQ(static_cast<game::CXPTrap*>(manager->At(1))->Timer().Running(), 0);
  }
  // The markers must go when the manager is destroyed, leaving the node and material pools as
  // SetUp found them.
  expectNothingLeft("markers destroyed with the manager");
}

TEST_F(Traps, AManagerWithoutPointsHasNoTraps) {
  auto manager = std::make_unique<CXPTrapManager>(nullptr, 0, 1800, nullptr, 0);
  EXPECT_EQ(manager->Count(), 0);
  EXPECT_EQ(manager->FireInterval(), 30);
}

}  // namespace

namespace {

class TrapBattle : public enemy_test::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // CXShot loads this weapon model, so a trap can build its shot.
    write("creature/battle/weapon/_E311W.MCB", formats::mcbBinary(mcb_sample::walker()));
  }
};

// The one trap sits at x = 300 and aims at the hero's model node at the origin, so its shot starts
// at 300 and flies along -x.
TEST_F(TrapBattle, AFiringTrapThrowsAtTheHerosLimbsAndRests) {
  Start(1);
  const float point[3] = {300.0f, 0.0f, 0.0f};
  battle->SetupTraps(4, 1800, point, 1);
  ASSERT_NE(battle->trapManager, nullptr);
  auto* trap = static_cast<game::CXPTrap*>(battle->trapManager->At(1));
  trap->Fire();
  ASSERT_EQ(battle->shots.size(), 1u);
  const game::CXShot& shot = *battle->shots[0];
  EXPECT_EQ(shot.damage, trap->Damage());
  EXPECT_EQ(shot.targetNode, battle->Hero()->ModelNode());
  EXPECT_TRUE(shot.Speed() == 10.0f || shot.Speed() == 8.0f || shot.Speed() == 6.0f);
  EXPECT_NEAR(shot.Position()[0], 300.0f, 1e-3f);
  EXPECT_LT(shot.Direction()[0], -0.9f) << "toward the hero at the origin";
  // After firing, the trap rests on a running 30-tick timer.
  EXPECT_EQ(trap->Timer().Remaining(), 30);
  EXPECT_EQ(trap->Timer().Running(), 1);

  game::FighterMessage hit;
  // The hit message carries the trap's damage as its strength, group 7 and a selector of 1 or 2.
  shot.MakeHitInfo(hit);
  EXPECT_EQ(hit.type, game::FighterMessage::kHit);
  EXPECT_EQ(hit.group, 7);
  EXPECT_EQ(hit.Get(game::FighterMessage::kStrength), trap->Damage());
  const int selector = hit.Get(game::FighterMessage::kSelector);
  EXPECT_TRUE(selector == 1 || selector == 2);
  battle->ClearTraps();
  EXPECT_EQ(battle->trapManager, nullptr);
}

}  // namespace
