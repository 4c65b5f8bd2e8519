// The fighter base on the real engine: its countdown timers and the status bits they share,
// freezing, the action table with its placeholders, the start kinds of a performed action,
// the box mesh, the geometry queries and the HP bar; and the fighter message.
#include "game/battle/fighting_man.h"

#include <array>
#include <cmath>
#include <vector>

#include "battle_fixture.h"
#include "game/components/mcb_sample.h"
#include "game/battle/fighter_hp_bar.h"
#include "game/effects/player_hero.h"

namespace {

using battle_test::ActionWords;
using battle_test::BattleTest;
using game::CFightingMan;
using game::FighterMessage;

class TestFighter : public CFightingMan {
 public:
  void GetHoldInfo(int*, int*) override {}
  int ChangeHP(int, int*) override { return 0; }
  int MakeMessage(int, FighterMessage&) override { return 0; }
  int ReceiveMessage(const FighterMessage&) override { return 0; }
};

class FighterTest : public BattleTest {
 protected:
  // A fighter of the battle with the hero soul and the hero model.
  void Equip(TestFighter& fighter) {
    fighter.Load(battle.get(), 0);
    fighter.soul = &game::g_gameDataBase.heroSouls[0];
    ASSERT_EQ(fighter.CreateModel("m001.mcb"), 1);
  }
};

TEST(FighterMessage, SetKeepsTheFirstValueOfAKey) {
  FighterMessage message;
  message.Set(FighterMessage::kStrength, 40);
  message.Set(FighterMessage::kStrength, 99);
  message.Set(FighterMessage::kSelector, 2);
  EXPECT_EQ(message.Get(FighterMessage::kStrength), 40);
  EXPECT_EQ(message.Get(FighterMessage::kSelector), 2);
  EXPECT_EQ(message.Get(FighterMessage::kSecondSelector), 0);
}

TEST(FighterTimers, KeysShareTheStatusWordAndExpireTogether) {
  TestFighter fighter;
  EXPECT_EQ(fighter.SetTimer(0, 5, 1), 0);
  EXPECT_EQ(fighter.RemoveTimers(0), 0);
  EXPECT_EQ(fighter.GetTimer(0), -1);

  fighter.statusFlags = CFightingMan::kTimerWait | CFightingMan::kTimerPrepare | CFightingMan::kAttacking;
  ASSERT_EQ(fighter.SetTimer(CFightingMan::kTimerWait, 5, 1), 1);
  ASSERT_EQ(fighter.SetTimer(CFightingMan::kTimerWait, 5, 1), 1);  // the existing entry is set too: two of 5
  fighter.SetTimer(CFightingMan::kTimerPrepare, 0, 1);
  fighter.SetTimer(CFightingMan::kTimerWait | CFightingMan::kTimerIdle, 3, 2);  // raises both wait entries
  ASSERT_EQ(fighter.timers.size(), 4u);
  EXPECT_EQ(fighter.timers[0].ticks, 8);
  EXPECT_EQ(fighter.timers[1].ticks, 8);
  // Only an equal key is found.
  EXPECT_EQ(fighter.GetTimer(CFightingMan::kTimerIdle), -1);
  EXPECT_EQ(fighter.GetTimer(CFightingMan::kTimerWait | CFightingMan::kTimerIdle), 3);

  fighter.Tick(0);  // the count of 0 runs out at once
  EXPECT_EQ(fighter.GetTimer(CFightingMan::kTimerPrepare), -1);
  EXPECT_EQ(fighter.statusFlags & CFightingMan::kTimerPrepare, 0);
  fighter.Tick(3);
  EXPECT_EQ(fighter.statusFlags & CFightingMan::kTimerWait, 0);  // cleared by the expired combined key
  fighter.statusFlags |= CFightingMan::kTimerWait;
  fighter.Tick(5);
  EXPECT_TRUE(fighter.timers.empty());
  EXPECT_EQ(fighter.statusFlags, CFightingMan::kAttacking);

  fighter.SetTimer(CFightingMan::kTimerLying, 9, 1);
  fighter.SetTimer(CFightingMan::kTimerResume, 9, 1);
  EXPECT_EQ(fighter.RemoveTimers(CFightingMan::kTimerLying | CFightingMan::kTimerWait), 1);
  ASSERT_EQ(fighter.timers.size(), 1u);
  fighter.Release();
  EXPECT_TRUE(fighter.timers.empty());
  EXPECT_EQ(fighter.statusFlags, 0);
}

TEST_F(FighterTest, AFrozenFighterKeepsPlaceFacingAndTimers) {
  MakeBattle();
  TestFighter fighter;
  Equip(fighter);
  static constexpr float kPlace[3] = {30.0f, 40.0f, 0.0f};
  static constexpr float kFacing[3] = {1.0f, 0.0f, 0.0f};
  QxNodeMatrixFromPlacement(fighter.ModelNode(), kPlace, kFacing, nullptr);
  fighter.SetTimer(CFightingMan::kTimerWait, 10, 1);
  fighter.SetActive(0);
  EXPECT_EQ(fighter.Tick(4), 0);
  EXPECT_EQ(fighter.position, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(fighter.GetTimer(CFightingMan::kTimerWait), 10);
  fighter.SetActive(1);
  EXPECT_EQ(fighter.Tick(4), 1);
  EXPECT_NEAR(fighter.position[0], 30.0f, 1e-4f);
  EXPECT_NEAR(fighter.position[1], 40.0f, 1e-4f);
  EXPECT_NEAR(fighter.facing[0], 1.0f, 1e-4f);
  EXPECT_EQ(fighter.GetTimer(CFightingMan::kTimerWait), 6);
}

TEST_F(FighterTest, TheActionSetFollowsTheSoulAndResolvesPlaceholdersFromTheAnimationRow) {
  EXPECT_EQ(CFightingMan::ActionSetKey(1, 2), 3);
  EXPECT_EQ(CFightingMan::ActionSetKey(2, 4), 4);
  EXPECT_EQ(CFightingMan::ActionSetKey(1, 4), 1);
  EXPECT_EQ(CFightingMan::ActionSetKey(2, 2), 2);

  // Row 1 of the walker: frames 10-20, loop 12-15, so a1 = 10, a2 = 20, a4 = 12, a5 = 15.
  auto placeholders = [](std::int32_t id, std::int32_t row, std::int32_t value) {
    battle_test::Words words = ActionWords(id, 2, 1, 10, 20);
    words[9] = row;
    words[10] = words[11] = words[12] = words[13] = value;
    return words;
  };
  formats::BattleActionTableSet first, third;
  first.key = 1;
  first.actions = {ActionWords(50, 2, 1, 10, 20)};
  third.key = 3;
  third.transitions = {{11, 12, 0, 0, 100, 0}};
  third.actions = {placeholders(11, 1, 0), placeholders(12, 1, -1), placeholders(13, 1, -2),
                   placeholders(14, 9, 0), placeholders(15, 1, 7), placeholders(11, 2, -1)};
  write("creature/battle/gbs.acb", formats::actionTableFile({first, third}));
  MakeBattle();
  game::g_gameDataBase.heroSouls[0].headValue = 2;
  TestFighter fighter;
  Equip(fighter);

  ASSERT_EQ(fighter.transitions.size(), 1u);
  ASSERT_EQ(fighter.actions.size(), 5u);  // the second record of 11 is not kept
  const auto frames = [&fighter](int id) {
    const auto& words = fighter.actions.at(id);
    return std::array<std::int32_t, 4>{words[10], words[11], words[12], words[13]};
  };
  EXPECT_EQ(frames(11), (std::array<std::int32_t, 4>{10, 20, 12, 15}));
  EXPECT_EQ(frames(12), (std::array<std::int32_t, 4>{10, 15, 10, 15}));
  EXPECT_EQ(frames(13), (std::array<std::int32_t, 4>{15, 20, 15, 20}));
  EXPECT_EQ(frames(14), (std::array<std::int32_t, 4>{0, 0, 0, 0}));  // no row 9: left unresolved
  EXPECT_EQ(frames(15), (std::array<std::int32_t, 4>{7, 7, 7, 7}));

  // A soul whose set the table lacks gets an empty table.
  game::g_gameDataBase.heroSouls[0].id = 7;
  fighter.LoadActionTable();
  EXPECT_TRUE(fighter.actions.empty());
  EXPECT_TRUE(fighter.transitions.empty());
  EXPECT_EQ(fighter.PerformAction(11), 0);
}

TEST_F(FighterTest, PerformActionChoosesTheStartKindFromTheCreaturesState) {
  formats::BattleActionTableSet set;
  set.key = 1;
  set.transitions = {{13, 14, 0, 0, 100, 0}};
  set.actions = {ActionWords(11, 3, 1, 10, 20), ActionWords(12, 3, 1, 10, 20), ActionWords(13, 3, 2, 21, 29),
                 ActionWords(14, 3, 1, 10, 20)};
  write("creature/battle/gbs.acb", formats::actionTableFile({set}));
  MakeBattle();
  TestFighter fighter;
  Equip(fighter);
  game::CGrenholt& creature = *fighter.Creature();

  EXPECT_EQ(fighter.PerformAction(99), 0);
  // No current action: started at once whatever the record says.
  ASSERT_EQ(fighter.PerformAction(12), 1);
  EXPECT_EQ(creature.CurrentAction().id, 12);
  EXPECT_EQ(creature.CurrentAction().kind, 2);
  // The same start frame and no transition: the record's own kind (3, after the current one).
  ASSERT_EQ(fighter.PerformAction(11), 1);
  EXPECT_EQ(creature.QueuedAction().id, 11);
  EXPECT_EQ(creature.QueuedAction().kind, 3);
  // Another start frame: at once.
  ASSERT_EQ(fighter.PerformAction(13), 1);
  EXPECT_EQ(creature.CurrentAction().id, 13);
  // A transition from the current action: kind 4 with the entry.
  ASSERT_EQ(fighter.PerformAction(14), 1);
  EXPECT_EQ(creature.QueuedAction().id, 14);
  EXPECT_EQ(creature.QueuedAction().kind, 4);
  EXPECT_EQ(creature.QueuedAction().link, &fighter.transitions[0]);
  EXPECT_EQ(fighter.ActionFrameCount(), 9);
  EXPECT_EQ(fighter.IsActing(), 1);
  fighter.statusFlags = CFightingMan::kParalysed;
  EXPECT_EQ(fighter.IsActing(), 0);
}

TEST_F(FighterTest, TheBoxMeshHangsHiddenUnderTheModelAndLeavesWithIt) {
  MakeBattle();
  const int nodes = g_nodes.live, materials = g_materials.live;
  {
    TestFighter fighter;
    Equip(fighter);
    EXPECT_EQ(fighter.GetModelName(), "m001");
    ASSERT_NE(fighter.boxMesh, 0u);
    EXPECT_EQ(QxNodeGetParent(fighter.boxMesh), fighter.ModelNode());
    EXPECT_EQ(creature_test::nodeOf(fighter.boxMesh)->visible, 0);
    EXPECT_FLOAT_EQ(creature_test::nodeOf(fighter.boxMesh)->options.opacity, 0.1f);
    EXPECT_EQ(creature_test::verticesOf(fighter.boxMesh).size(), 8u * kQxVertexFloats);
    EXPECT_EQ(fighter.Creature()->Society(), &society);
    EXPECT_EQ(fighter.Creature()->ShadowOn(), 1);
    EXPECT_EQ(fighter.Creature()->ShadowKind(), 1);
    fighter.FreeModel();
    EXPECT_EQ(fighter.Creature(), nullptr);
    EXPECT_EQ(fighter.boxMesh, 0u);
    EXPECT_EQ(society.MemberCount(), 1);  // the battle system alone
    EXPECT_EQ(fighter.GetModelName(), "");
  }
  EXPECT_EQ(g_nodes.live, nodes);
  EXPECT_EQ(g_materials.live, materials);
}

TEST(FighterGeometry, DistanceSignedAngleAndLimits) {
  TestFighter self, other;
  self.facing = {0.0f, 1.0f, 0.0f};
  const struct {
    std::array<float, 3> at;
    float distance;
    float angle;
  } cases[] = {
      {{0.0f, 10.0f, 0.0f}, 10.0f, 0.0f},
      {{10.0f, 10.0f, 0.0f}, 14.142136f, -45.0f},  // to the right: negative
      {{-10.0f, 10.0f, 0.0f}, 14.142136f, 45.0f},
      {{0.0f, -5.0f, 0.0f}, 5.0f, 180.0f},
  };
  for (const auto& c : cases) {
    other.position = c.at;
    EXPECT_NEAR(self.DistanceTo(other), c.distance, 1e-4f);
    EXPECT_NEAR(self.AngleTo(other), c.angle, 1e-3f);
  }
  other.position = {10.0f, 10.0f, 0.0f};
  const float near = 15.0f, far = 14.0f, wide = 0.0f, narrow = -50.0f;
  EXPECT_TRUE(self.IsWithin(other, &near, &wide));
  EXPECT_FALSE(self.IsWithin(other, &far, nullptr));
  EXPECT_FALSE(self.IsWithin(other, nullptr, &narrow));
  EXPECT_TRUE(self.IsWithin(other, nullptr, nullptr));
}

TEST(FighterGeometry, WeakAndParalysedFollowTheSoul) {
  game::CGDManSoul soul;
  TestFighter fighter;
  fighter.soul = &soul;
  const struct {
    int hp;
    int flags;
    bool weak;
    bool paralysed;
  } cases[] = {{60, 0, true, false}, {61, 0, false, false}, {0, 0x200, false, false}, {100, 0x200, false, true}};
  for (const auto& c : cases) {
    soul.attributes = {{5, 100, 0}, {6, c.hp, 0}};
    fighter.statusFlags = c.flags;
    EXPECT_EQ(fighter.IsWeak(), c.weak) << c.hp;
    EXPECT_EQ(fighter.IsParalysed(), c.paralysed) << c.hp;
  }
}

TEST_F(FighterTest, InAttackRangeNeedsAnActionContactAndTheActionsDirection) {
  formats::BattleActionTableSet set;
  set.key = 1;
  battle_test::Words sideways = ActionWords(12, 2, 1, 10, 20);
  sideways[2] = CFightingMan::kDirectionLeft;
  set.actions = {ActionWords(11, 2, 1, 10, 20), sideways};
  write("creature/battle/gbs.acb", formats::actionTableFile({set}));
  MakeBattle();
  TestFighter fighter, other;
  Equip(fighter);
  fighter.SetRanges(CFightingMan::kBodyRadius, 1, 2, 3);
  other.radius = 20.0f;
  fighter.facing = {0.0f, 1.0f, 0.0f};
  other.position = {0.0f, 30.0f, 0.0f};
  EXPECT_EQ(fighter.InAttackRange(other), 0);  // no action yet
  fighter.PerformAction(11);
  EXPECT_EQ(fighter.InAttackRange(other), 1);
  other.position = {0.0f, 40.0f, 0.0f};
  EXPECT_EQ(fighter.InAttackRange(other), 0);  // the radii only touch
  other.position = {-30.0f, 0.0f, 0.0f};
  EXPECT_EQ(fighter.InAttackRange(other), 0);
  fighter.PerformAction(12);  // a quarter turn left: the side the other stands on
  EXPECT_EQ(fighter.InAttackRange(other), 1);
  float direction[3];
  fighter.DirectionOfAction(direction);
  EXPECT_NEAR(direction[0], -1.0f, 1e-6f);
  EXPECT_NEAR(direction[1], 0.0f, 1e-6f);
}

// A figure's own node is a marker at its feet; its body is its parts. Here a part at 10 and
// one at 70 above them: the body box spans both, and the point ahead of the fighter (where the
// camera looks at a dying enemy from) lies at its middle height, whatever the marker's box.
TEST_F(FighterTest, TheBodyBoxSpansThePartsAndThePointAheadLiesAtItsMiddleHeight) {
  MakeBattle();
  formats::McbModel tall = mcb_sample::walker();
  tall.frames = 1;
  tall.actions = {{0, 0, 0, 0, 0}};
  tall.rootMovement = {{0, 0, 0}};
  tall.morph.clear();
  formats::McbRigidPart low, high;
  low.name = "low";
  high.name = "high";
  for (formats::McbRigidPart* part : {&low, &high}) {
    part->materials = {mcb_sample::material("skin")};
    mcb_sample::square(part->vertices, part->faces, 1);
  }
  low.frames = {mcb_sample::moved(0, 0, 10)};
  high.frames = {mcb_sample::moved(0, 0, 70)};
  tall.rigid = {low, high};
  write("creature/battle/tall.mcb", formats::mcbBinary(tall));
  TestFighter fighter;
  fighter.Load(battle.get(), 0);
  fighter.soul = &game::g_gameDataBase.heroSouls[0];
  ASSERT_EQ(fighter.CreateModel("tall.mcb"), 1);
  static constexpr float kPlace[3] = {30.0f, 40.0f, 0.0f};
  static constexpr float kFacing[3] = {1.0f, 0.0f, 0.0f};
  QxNodeMatrixFromPlacement(fighter.ModelNode(), kPlace, kFacing, nullptr);
  ASSERT_EQ(fighter.Tick(0), 1);
  float low3[3], high3[3];
  ASSERT_TRUE(fighter.BodyBox(low3, high3));
  EXPECT_NEAR(low3[2], 10.0f, 1e-3f);
  EXPECT_NEAR(high3[2], 70.0f, 1e-3f);
  float ahead[3], back[3];
  fighter.PointAhead(ahead, back, 80.0f);
  EXPECT_NEAR(ahead[0], 110.0f, 1e-3f);
  EXPECT_NEAR(ahead[1], 40.0f, 1e-3f);
  EXPECT_NEAR(ahead[2], 40.0f, 1e-3f);
  EXPECT_NEAR(back[0], -1.0f, 1e-4f);
}

// The four corners of an HP bar's quad in the world.
std::vector<std::array<float, 3>> HpBarCorners(const game::FighterHpBar& bar) {
  int count = 0, stride = 0;
  const float* vertices = QxMeshGetVertices(bar.Node(), &count, nullptr, &stride);
  float m[12];
  QxNodeGetMatrix(bar.Node(), m, 2);
  std::vector<std::array<float, 3>> corners;
  for (int i = 0; i < count && vertices; ++i) {
    const float* v = vertices + static_cast<std::ptrdiff_t>(i) * stride;
    std::array<float, 3> world{};
    for (std::size_t axis = 0; axis < 3; ++axis)
      world[axis] = v[0] * m[axis] + v[1] * m[3 + axis] + v[2] * m[6 + axis] + m[9 + axis];
    corners.push_back(world);
  }
  return corners;
}

// Placed on a point, the full bar is centred on it, upright, across the facing node's forward
// direction and turned against it, whichever way the node faces; a shorter bar keeps its left end.
TEST_F(FighterTest, TheHpBarIsCentredOnItsPointUprightAndTurnedAgainstTheFacing) {
  game::FighterHpBar bar;
  ASSERT_EQ(bar.Create(game::FighterHpBar::kWidth, game::FighterHpBar::kHeight), 1);
  const QxNodeHandle facing = QxBoxCreate(0, nullptr);
  static constexpr float kCentre[3] = {30.0f, -40.0f, 57.0f};
  const std::array<float, 3> forwards[] = {{0, 1, 0}, {1, 0, 0}, {-1, 0, 0}, {0.6f, -0.8f, 0}, {0.6f, 0.0f, -0.8f}};
  for (const auto& forward : forwards) {
    const float somewhere[3] = {5.0f, 5.0f, 5.0f};
    QxNodeMatrixFromPlacement(facing, somewhere, forward.data(), nullptr);
    float front[3];
    QxNodeGetWorldFrame(facing, nullptr, front, nullptr);
    const float level = std::hypot(front[0], front[1]);
    bar.SetPercent(100);
    bar.Place(kCentre, facing);
    const auto corners = HpBarCorners(bar);
    ASSERT_EQ(corners.size(), 4u);
    std::array<float, 3> middle{};
    for (const auto& corner : corners)
      for (std::size_t axis = 0; axis < 3; ++axis) middle[axis] += corner[axis] / 4.0f;
    for (std::size_t axis = 0; axis < 3; ++axis) EXPECT_NEAR(middle[axis], kCentre[axis], 1e-3f) << axis;
    // Corners 0 and 1 run along the bottom, 1 and 2 up the right edge.
    const float along[3] = {corners[1][0] - corners[0][0], corners[1][1] - corners[0][1], corners[1][2] - corners[0][2]};
    EXPECT_NEAR(std::hypot(along[0], along[1], along[2]), game::FighterHpBar::kWidth, 1e-3f);
    EXPECT_NEAR(along[2], 0.0f, 1e-4f) << "level";
    EXPECT_NEAR(along[0] * front[0] + along[1] * front[1], 0.0f, 1e-3f) << "across the facing";
    EXPECT_NEAR(corners[2][2] - corners[1][2], game::FighterHpBar::kHeight, 1e-4f) << "upright";
    float barForward[3];
    QxNodeGetWorldFrame(bar.Node(), nullptr, barForward, nullptr);
    EXPECT_NEAR((barForward[0] * front[0] + barForward[1] * front[1]) / level, -1.0f, 1e-3f) << "turned against it";
    // A quarter of the bar: its left end where the full bar's is.
    bar.SetPercent(25);
    const auto quarter = HpBarCorners(bar);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(quarter[0][axis], corners[0][axis], 1e-3f);
      EXPECT_NEAR(quarter[1][axis], corners[0][axis] + along[axis] / 4.0f, 1e-3f);
    }
  }
}

TEST_F(FighterTest, TheHpBarMovesItsRightEdgeAndIgnoresPercentagesOutside) {
  game::FighterHpBar bar;
  ASSERT_EQ(bar.Create(game::FighterHpBar::kWidth, game::FighterHpBar::kHeight), 1);
  EXPECT_EQ(creature_test::nodeOf(bar.Node())->visible, 0);
  EXPECT_FLOAT_EQ(bar.RightEdge(), 16.0f);
  bar.SetPercent(25);
  EXPECT_FLOAT_EQ(bar.RightEdge(), 4.0f);
  for (const int outside : {-1, 101, 150}) {
    bar.SetPercent(outside);
    EXPECT_FLOAT_EQ(bar.RightEdge(), 4.0f) << outside;
  }
  bar.SetPercent(0);
  EXPECT_FLOAT_EQ(bar.RightEdge(), 0.0f);
  bar.SetShown(1);
  EXPECT_EQ(creature_test::nodeOf(bar.Node())->visible, 1);
  bar.Destroy();
  expectNothingLeft("the bar");
}

}  // namespace
