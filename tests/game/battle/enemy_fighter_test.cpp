// The enemy fighter on the real engine: loading with level scaling, hit vertices, fighting
// class, style flags and weapon; the HP bar over the body; effects of performed actions;
// messages and attack power.
#include "game/battle/enemy_fighter.h"

#include "engine/audio/qx_sound.h"
#include "engine/scene/node.h"
#include "enemy_fixture.h"
#include "game/battle/battle_script.h"
#include "game/battle/enemy_behaviours.h"
#include "game/effects/a_mc_object.h"
#include "game/effects/efficacy_set.h"
#include "game/effects/player_hero.h"
#include "tools/formats/efc_writer.h"
#include "tools/formats/fn_writer.h"

namespace {

using enemy_test::EnemyTest;
using game::CFEnemy;
using game::FighterMessage;

TEST_F(EnemyTest, LoadsItsSoulModelRangesAndBarAndStartsWaiting) {
  WriteStyle({1, 4});
  Start(1);
  CFEnemy& enemy = Enemy();
  EXPECT_EQ(enemy.loaded, 1);
  EXPECT_EQ(enemy.ModelNumber(), enemy_test::kFirstEnemyId);
  EXPECT_NE(enemy.soul, &game::g_gameDataBase.enemySouls[0]) << "the enemy keeps a copy of the soul";
  EXPECT_EQ(enemy.GetModelName(), "walker");
  EXPECT_EQ(enemy.fightClass, 0) << "the bare-handed attacks 131-133 are owned";
  EXPECT_EQ(enemy.radius, 20.0f);
  EXPECT_NE(enemy.hpBar.Node(), 0u);
  EXPECT_EQ(enemy.hpBar.Percent(), 100);
  EXPECT_EQ(enemy.target, battle->Hero());
  EXPECT_EQ(enemy.state, game::UnitState<game::CUnitWait>());
  EXPECT_EQ(enemy.actionQueue, std::vector<int>{11});
  EXPECT_TRUE(enemy.styleFlags.Contains(1));
  EXPECT_TRUE(enemy.styleFlags.Contains(4));
  EXPECT_EQ(enemy.styleFlags.Count(), 2);
  EXPECT_TRUE(engine.boxes.boxes.empty()) << "every enemy soul has hit vertices";
}
}  // namespace

namespace {

class EnemyLoading : public EnemyTest {
 protected:
  void SetHeroLevel(int level) { game::g_gameDataBase.heroSouls[0].attributes.push_back({1, level, 0}); }
  // One enemy with a weapon file and an armed attack (142) among its actions: it loads armed.
  void StartArmed() {
    write("creature/battle/weapon/_walkerW.mcB", formats::mcbBinary(mcb_sample::walker()));
    auto actions = enemy_test::EnemyActions();
    actions.push_back(enemy_test::ActionWords(142, 2, 2, 21, 29));
    WriteEnemyActions(actions);
    Start(1);
  }
};

TEST_F(EnemyLoading, ScalesTheSoulCopyByTheHerosLevelWithAFloatFactor) {
  SetHeroLevel(14);  // x = 1.26f: 50 x 1.2599999905 = 62.99999 gives 62, a double factor 63
  game::g_gameDataBase.enemySouls[0].attributes.push_back({9, 100, 0});
  game::g_gameDataBase.enemySouls[0].attributes.push_back({12, 30, 0});
  Start(1);
  const game::CGDManSoul& soul = *Enemy().soul;
  EXPECT_EQ(soul.GetAttribute(5), 62);
  EXPECT_EQ(soul.GetAttribute(6), 62);
  EXPECT_EQ(soul.GetAttribute(7), 25);
  EXPECT_EQ(soul.GetAttribute(8), 25);
  EXPECT_EQ(soul.GetAttribute(9), 125);
  EXPECT_EQ(soul.GetAttribute(12), 37);
  EXPECT_EQ(game::g_gameDataBase.enemySouls[0].GetAttribute(5), 50) << "the database soul is left alone";
}

TEST_F(EnemyLoading, AMissingHitVertexRecordWarnsAndLoadingGoesOn) {
  writeText("creature/battle/HitVertice.txt", formats::hitVertexText({{"999", {}}}));
  Start(1);
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Warning");
  EXPECT_EQ(engine.boxes.boxes[0].text, "Canot find vertices data from src file");
  EXPECT_EQ(Enemy().loaded, 1);
}

// The enemies of one wave read the fighting styles each: a file they cannot read is told once for
// the wave, and each enemy is there, without behaviours.
TEST_F(EnemyLoading, FightingStylesAWaveCannotReadAreToldOnce) {
  std::filesystem::remove(folder.path / "creature/battle/Ai.txt");
  Start(3);
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load Creature\\Battle\\Ai.txt!");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Enemy(i).styleFlags.Count(), 0) << i;
}

TEST_F(EnemyLoading, AnArmedEnemyHoldsItsWeaponUntilItLosesIt) {
  StartArmed();
  CFEnemy& enemy = Enemy();
  ASSERT_EQ(enemy.fightClass, 1);
  EXPECT_NE(enemy.Creature()->HeldWeapon(), nullptr);
  enemy.Tick(1);
  EXPECT_EQ(enemy.fightClass, 1);
  enemy.styleFlags.Add(game::kStyleWeaponLost);
  enemy.Tick(1);
  EXPECT_EQ(enemy.fightClass, 0);
  EXPECT_EQ(enemy.Creature()->HeldWeapon(), nullptr);
}

// An armed enemy that leaves the fight fades out, and its weapon with it.
TEST_F(EnemyLoading, AnArmedEnemysWeaponFadesOutWithIt) {
  StartArmed();
  CFEnemy& enemy = Enemy();
  game::CGCBMixCreature* weapon = enemy.Creature()->HeldWeapon();
  ASSERT_NE(weapon, nullptr);
  const QxNodeHandle blade = weapon->RigidNodes()[0];
  const QxNodeHandle body = enemy.Creature()->RigidNodes()[0];
  game::LeaveFight(enemy);
  society.UpdateMembers(10);
  const float halfway = QxNodeResolve(body)->options.opacity;
  EXPECT_LT(halfway, 1.0f);
  EXPECT_FLOAT_EQ(QxNodeResolve(blade)->options.opacity, halfway);
  for (int t = 0; t < 60 && enemy.Creature()->IsVisible(); ++t) society.UpdateMembers(1);
  EXPECT_EQ(enemy.Creature()->IsVisible(), 0);
  EXPECT_EQ(weapon->IsVisible(), 0);
}

TEST_F(EnemyLoading, FightingClassFollowsTheAttacksOwned) {
  auto actions = enemy_test::EnemyActions({131, 132, 133});
  actions.push_back(enemy_test::ActionWords(152, 2, 2, 21, 29));
  WriteEnemyActions(actions);
  Start(1);
  EXPECT_EQ(Enemy().fightClass, 2);
}

TEST_F(EnemyTest, GettingUpNeverStartsAnEffectOtherActionsStartTheirs) {
  formats::EfcFile effect;
  effect.frameCount = 10;
  write("Data/Efficacy/walkere001.efc", formats::efcFile(effect));
  Start(1);
  CFEnemy& enemy = Enemy();
  for (int id = 521; id <= 526; ++id) {
    enemy.Creature()->StopEffect();
    enemy.PerformAction(id);
    EXPECT_EQ(enemy.Creature()->CurrentAction().id, id);
    EXPECT_FALSE(enemy.Creature()->IsEffectRunning()) << id;
  }
  enemy.PerformAction(12);
  EXPECT_TRUE(enemy.Creature()->IsEffectRunning());
  enemy.Creature()->StopEffect();
  enemy.PerformAction(101);  // model action 2: no effect file "walkere002"
  EXPECT_FALSE(enemy.Creature()->IsEffectRunning());
}

// An action's effect set with a creature in it: the creature, read from ".\data\creature",
// plays its first move as the enemy's effect steps and holds its last pose when the move has
// ended. It belongs to no society, so its move takes no camera.
TEST_F(EnemyTest, AnEffectsCreaturePlaysItsMoveAsTheEffectSteps) {
  formats::FnStep step;
  step.action = 1;
  step.length = 3;
  formats::FnMove move;
  move.id = 7;
  move.flags = 1u << 28;  // a scene camera, had it a society
  move.steps = {step};
  formats::FnFile moves;
  moves.tables = {{move}};
  moves.trees = {formats::FnTree{100, -1, {}}};
  write("data/creature/ghost.MCB", formats::mcbBinary(mcb_sample::walker()));
  write("data/creature/ghost.fn", formats::fnFile(moves));
  formats::EfcCreature ghost;
  ghost.header.name = "ghost";
  ghost.modelName = "ghost.MCB";
  ghost.keys = {formats::EfcCreatureKey{}};
  formats::EfcFile effect;
  effect.frameCount = 10;
  effect.creatures = {ghost};
  write("Data/Efficacy/walkere001.efc", formats::efcFile(effect));
  Start(1);
  CFEnemy& enemy = Enemy();
  enemy.PerformAction(12);
  ASSERT_TRUE(enemy.Creature()->IsEffectRunning());
  const game::EfficacySet& set = *enemy.Creature()->Effect();
  ASSERT_EQ(set.Creatures().size(), 1u);
  const game::A_MCObject& object = *set.Creatures()[0].object;
  game::CMPelthorn* creature = object.Creature();
  ASSERT_NE(creature, nullptr);
  EXPECT_TRUE(creature->IsMoveRunning());
  EXPECT_EQ(creature->Society(), nullptr);
  std::vector<int> elapsed;
  for (int t = 0; t < 6 && !object.IsFinished(); ++t) {
    Step(enemy);
    elapsed.push_back(creature->MoveElapsed());
  }
  // Its three frames; at the end it is played again and put back at its last frame.
  EXPECT_EQ(elapsed, (std::vector<int>{1, 2, 2}));
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(creature->LastCameraKind(), 0);
  const int held = creature->GetFrame();
  Step(enemy);
  EXPECT_EQ(creature->GetFrame(), held);
}

TEST_F(EnemyTest, AttackPowerWithoutWeaponAndWhenPowered) {
  game::g_gameDataBase.enemySouls[0].attributes.push_back({9, 100, 0});
  Start(1);
  CFEnemy& enemy = Enemy();
  EXPECT_EQ(enemy.GetAttackPower(), 100);
  enemy.styleFlags.Add(game::kStyleWeaponLost);
  EXPECT_EQ(enemy.GetAttackPower(), 70);
  enemy.behaviourCode = 8;
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) seen.insert(enemy.GetAttackPower());
  EXPECT_EQ(seen, (std::set<int>{91, 98, 105}));
}

TEST_F(EnemyTest, MessagesItSendsAndHpChangesCappedByTheMaximum) {
  Start(1);
  CFEnemy& enemy = Enemy();
  FighterMessage hit;
  ASSERT_EQ(enemy.MakeMessage(FighterMessage::kHit, hit), 1);
  EXPECT_EQ(hit.group, 7);
  const int second = hit.Get(FighterMessage::kSecondSelector);
  EXPECT_TRUE(second >= 0 && second < 6);
  FighterMessage cure;
  ASSERT_EQ(enemy.MakeMessage(FighterMessage::kCure, cure), 1);
  EXPECT_EQ(cure.group, 1);
  EXPECT_TRUE(cure.Get(1) >= 50 * 20 / 100 + 1 && cure.Get(1) <= 50 * 39 / 100 + 1);
  FighterMessage release;
  ASSERT_EQ(enemy.MakeMessage(FighterMessage::kRelease, release), 1);
  EXPECT_TRUE(release.Get(1) >= 10 && release.Get(1) < 40);
  FighterMessage threat;
  EXPECT_EQ(enemy.MakeMessage(FighterMessage::kThreat, threat), 0);

  enemy.ChangeHP(-30, nullptr);
  EXPECT_EQ(Hp(enemy), 20);
  EXPECT_EQ(enemy.hpBar.Percent(), 40);
  enemy.ChangeHP(500, nullptr);
  EXPECT_EQ(Hp(enemy), 50);
  EXPECT_EQ(enemy.hpBar.Percent(), 100);
}

// An enemy that cannot be loaded (no soul, a model name refused, a model file missing) is
// skipped with its list entry: the wave holds only whole enemies, felling them wins, and the
// result pays for none of the skipped.
// The middle of an enemy's HP bar (its four corners' mean) in the world.
std::array<float, 3> HpBarMiddle(const CFEnemy& enemy) {
  int count = 0, stride = 0;
  const float* vertices = QxMeshGetVertices(enemy.hpBar.Node(), &count, nullptr, &stride);
  float m[12];
  QxNodeGetMatrix(enemy.hpBar.Node(), m, 2);
  std::array<float, 3> middle{};
  for (int i = 0; i < count && vertices; ++i) {
    const float* v = vertices + static_cast<std::ptrdiff_t>(i) * stride;
    for (std::size_t axis = 0; axis < 3; ++axis)
      middle[axis] += (v[0] * m[axis] + v[1] * m[3 + axis] + v[2] * m[6 + axis] + m[9 + axis]) / static_cast<float>(count);
  }
  return middle;
}

// Every tick the bar floats centred over the enemy's body, wherever the enemy stands; an enemy
// whose model has no body parts has its bar over the place it stands on.
TEST_F(EnemyTest, TheHpBarFloatsCentredOverTheBodyOrOverTheModelWithoutOne) {
  const float at[3] = {40.0f, -70.0f, 0.0f};
  const float toward[3] = {1.0f, 1.0f, 0.0f};
  Start(1);
  CFEnemy& enemy = Enemy();
  QxNodeMatrixFromPlacement(enemy.ModelNode(), at, toward, nullptr);
  enemy.Tick(1);
  float low[3], high[3];
  ASSERT_TRUE(enemy.BodyBox(low, high));
  std::array<float, 3> middle = HpBarMiddle(enemy);
  EXPECT_NEAR(middle[0], (low[0] + high[0]) / 2.0f, 1e-3f);
  EXPECT_NEAR(middle[1], (low[1] + high[1]) / 2.0f, 1e-3f);
  EXPECT_GT(middle[2], high[2]);
  EXPECT_LT(middle[2], high[2] + 2.0f * game::FighterHpBar::kWidth);

  formats::McbModel bare = mcb_sample::walker();
  bare.rigid.clear();
  bare.morph.clear();
  write("creature/battle/walker.mcb", formats::mcbBinary(bare));
  Start(1);
  CFEnemy& partless = Enemy();
  ASSERT_TRUE(partless.PartMeshes().empty());
  QxNodeMatrixFromPlacement(partless.ModelNode(), at, toward, nullptr);
  partless.Tick(1);
  middle = HpBarMiddle(partless);
  EXPECT_NEAR(middle[0], at[0], 1e-3f);
  EXPECT_NEAR(middle[1], at[1], 1e-3f);
  EXPECT_GT(middle[2], at[2]);
  EXPECT_LT(middle[2], at[2] + 2.0f * game::FighterHpBar::kWidth);
}

// An enemy that cannot be made, in any wave of the battle: the battle is refused before anything
// changes (no scene, no fighter, no battle music), the file at fault told in the game's error
// box: the enemy records for an id they lack or a name that is no file name, the model for a
// model missing or cut short.
TEST_F(EnemyTest, AnEnemyThatCannotBeMadeRefusesTheBattleBeforeAnythingChanges) {
  const auto rename = [](int index, const std::string& name) {
    auto& field = game::g_gameDataBase.enemySouls[static_cast<std::size_t>(index)].name;
    std::fill(field.begin(), field.end(), '\0');
    std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
  };
  rename(1, "ghost");       // no "ghost.MCB" was written
  rename(2, "..\\walker");  // a name that would leave the model folder
  rename(3, "halved");
  const std::vector<std::uint8_t> whole = formats::mcbBinary(mcb_sample::walker());
  write("creature/battle/halved.mcb", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
  const struct {
    std::int32_t id;
    const char* what;
    const char* told;
  } table[] = {{4242, "an unknown id", "resource\\RiZiri.res"},
               {enemy_test::kFirstEnemyId + 1, "a missing model file", "creature\\battle\\ghost.MCB"},
               {enemy_test::kFirstEnemyId + 2, "a refused model name", "resource\\RiZiri.res"},
               {enemy_test::kFirstEnemyId + 3, "a model cut short", "creature\\battle\\halved.mcb"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    MakeBattle();
    engine.boxes.boxes.clear();
    // The enemy that cannot be made comes in the second wave, after five that can.
    std::vector<std::int32_t> ids(5, enemy_test::kFirstEnemyId);
    ids.push_back(row.id);
    EXPECT_EQ(battle->StartBattle(StartInfo(ids)), 0);
    EXPECT_EQ(battle->IsInBattle(nullptr), 0);
    EXPECT_EQ(battle->Scene(), nullptr);
    EXPECT_EQ(battle->Hero(), nullptr);
    EXPECT_EQ(battle->enemyCount, 0);
    EXPECT_TRUE(battle->enemyList.empty());
    EXPECT_EQ(QxCdIsPlaying(), 0);
    ASSERT_EQ(engine.boxes.boxes.size(), 1u);
    EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load " + std::string(row.told) + "!");
    battle.reset();
  }
}

}  // namespace
