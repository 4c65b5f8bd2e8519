// The battle system on the real engine: starting and refusing battles, the first wave on the
// ring of start points, later waves along the floor's outline, the scripted first point, the
// logic divisor, a hero that cannot stand, the end of a battle and the release of its services.
#include "game/battle/battle_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "battle_fixture.h"
#include "game/battle/after_image.h"
#include "game/battle/arena_edges.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_script.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/battle/thrown_weapons.h"
#include "game/effects/player_hero.h"
#include "game/world/scene_file.h"

namespace {

using battle_test::BattleTest;
using game::CBattleSys;

// Runs the battle system on the real engine, with one system per test built by MakeBattle and
// reset before any second build. The tests start fights with StartBattle and check placement,
// waves, the logic divisor, suspension, the controller shot and teardown by reading node
// positions, the engine's message boxes, and the society's camera node and member count. A refused
// or undone start must leave inBattle at 0, no hero and no scene, and give the society back the
// camera it held. The helpers read world positions from model nodes, count message boxes with the
// system's scene message, and turn the matrix of the scene's spinning object into a count of world
// steps.
class BattleSystemTest : public BattleTest {
 protected:
  // Reads from the current wave, so after NextWave index 0 names the first enemy of the new wave,
  // as the second-wave checks rely on.
  std::array<float, 3> EnemyAt(int i) const { return PositionOf(battle->Enemy(i)->ModelNode()); }
  std::array<float, 3> HeroAt() const { return PositionOf(battle->Hero()->ModelNode()); }
  static float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    // The three-argument hypot gives the full 3D distance; the spacing checks compare fighters
    // standing at height 0, so it equals their distance on the floor.
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  }
  int SceneMessages() const {
    int count = 0;
    // A bool adds 1 per matching box; a non-zero count marks a start whose placement had to fall
    // back.
    for (const auto& box : engine.boxes.boxes) count += box.text == CBattleSys::kSceneMessage;
    return count;
  }
  // The turn of the scene's spinning object in whole degrees: one per world step.
  int WorldSteps() const {
    // The first two entries are the cosine and sine of the turn about the vertical, so atan2 gives
    // the angle; after two steps it reads about 0.0349 radians, rounded to 2.
    float m[12];
    QxNodeGetMatrix(battle->Scene()->World()->Object(0).node, m, 1);
    return static_cast<int>(std::lround(std::atan2(m[1], m[0]) * 180.0 / 3.14159265358979));
  }
};

TEST_F(BattleSystemTest, StartRefusesWithoutSocietyOrWindowAndForBadSceneNames) {
  CBattleSys& system = MakeBattle();
  // The empty name, a name of 256 characters (one more than the accepted 255 below), path
  // separators of both kinds and any "..", each refused without setting anything up.
  const std::string cases[] = {"", std::string(256, 'a'), "a/b", "a\\b", "..", "x..y", "..\\arena"};
  for (const std::string& name : cases) {
    EXPECT_EQ(system.StartBattle(StartInfo(EnemyIds(1), name)), 0) << name;
    EXPECT_EQ(system.inBattle, 0) << name;
    EXPECT_EQ(system.Scene(), nullptr) << name;
  }
  // Only one precondition is taken away at a time and put back before the next, so each refusal is
  // caused by that one alone.
  system.DetachFromSociety();
  EXPECT_EQ(system.StartBattle(StartInfo(EnemyIds(1))), 0);
  system.AttachToSociety(&society);
  system.window = nullptr;
  EXPECT_EQ(system.StartBattle(StartInfo(EnemyIds(1))), 0);
  system.window = &window;
  EXPECT_EQ(system.Hero(), nullptr);
  // A name of 255 is taken: the battle is refused for its scene, which cannot be read, and the
  // scene's file is told.
  writeText("BattleScene/" + std::string(255, 'b') + ".sb", "");
  EXPECT_EQ(system.StartBattle(StartInfo({}, std::string(255, 'b'))), 0);
  EXPECT_EQ(system.inBattle, 0);
  EXPECT_EQ(system.Scene(), nullptr);
  // Exactly one box here also shows that none of the earlier name refusals showed a box.
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_TRUE(engine.boxes.boxes[0].text.starts_with("Error to load BattleScene\\bbb")) << engine.boxes.boxes[0].text;
}

TEST_F(BattleSystemTest, ABattleWithoutEnemiesStartsAndHasNoFurtherWave) {
  CBattleSys& system = MakeBattle();
  const QxNodeHandle fieldCamera = QxBoxCreate(0, nullptr);
  // StartBattle stores this node in savedFieldCamera and clears the society's camera; ending the
  // battle puts it back.
  society.SetCameraNode(fieldCamera);
  game::BattleStartInfo info = StartInfo({});
  // The start words pass through unchanged: word0 into startWords[0], secondList into extraList
  // and lastWord into lastWord.
  info.word0 = 7;
  info.secondList = {4, 5};
  info.lastWord = 9;
  ASSERT_EQ(system.StartBattle(info), 1);
  EXPECT_EQ(system.inBattle, 1);
  EXPECT_EQ(system.state, game::CSysState::Instance());
  EXPECT_EQ(system.stateCode, 0);
  EXPECT_EQ(system.enemyCount, 0);
  EXPECT_EQ(system.startWords[0], 7);
  EXPECT_EQ(system.extraList, (std::vector<std::int32_t>{4, 5}));
  EXPECT_EQ(system.lastWord, 9);
  EXPECT_EQ(system.savedFieldCamera, fieldCamera);
  EXPECT_EQ(society.CameraNode(), 0u);
  ASSERT_NE(system.Hero(), nullptr);
  EXPECT_EQ(system.Hero()->loaded, CBattleSys::kFirstHero);
  EXPECT_NEAR(HeroAt()[2], 0.0f, 1e-3f);  // standing on the floor
  EXPECT_EQ(system.NextWave(), 0);
  EXPECT_EQ(SceneMessages(), 0);

  // Preset to 5 so the check shows that IsInBattle writes the outcome, 0 while the fight runs; a
  // null pointer is accepted.
  int outcome = 5;
  EXPECT_EQ(system.IsInBattle(nullptr), 1);
  EXPECT_EQ(system.IsInBattle(&outcome), 1);
  EXPECT_EQ(outcome, 0);
  // A shot added during the fight is aimed at the hero's model node.
  system.AddShot(std::make_unique<game::CXShot>("knife"));
  ASSERT_EQ(system.shots.size(), 1u);
  EXPECT_EQ(system.shots[0]->targetNode, system.Hero()->ModelNode());
  // Forcing the end clears the shots, drops hero, scene and state, and gives the camera back;
  // afterwards the outcome reads 1.
  EXPECT_EQ(system.ForceEndBattle(), 1);
  EXPECT_EQ(system.IsInBattle(&outcome), 0);
  EXPECT_EQ(outcome, 1);
  EXPECT_TRUE(system.shots.empty());
  EXPECT_EQ(system.Hero(), nullptr);
  EXPECT_EQ(system.Scene(), nullptr);
  EXPECT_EQ(system.state, nullptr);
  EXPECT_EQ(society.CameraNode(), fieldCamera);
  // Once the battle is over, both ways of ending it return 0.
  EXPECT_EQ(system.EndBattle(), 0);
  EXPECT_EQ(system.ForceEndBattle(), 0);
}

TEST_F(BattleSystemTest, SevenEnemiesComeInWavesOfFiveAndTwo) {
  CBattleSys& system = MakeBattle();
  ASSERT_EQ(system.StartBattle(StartInfo(EnemyIds(7))), 1);
  // Seven are asked for but only five are placed; the other two wait in enemyList for the next
  // wave.
  ASSERT_EQ(system.enemyCount, 5);
  EXPECT_EQ(system.CountEnemies(1), 5);
  EXPECT_EQ(SceneMessages(), 0);
  // The first wave stands on the ring: 150 to 250 from the origin, each at least 60 from the
  // one placed before it, on the floor.
  for (int i = 0; i < 5; ++i) {
    const auto at = EnemyAt(i);
    const float fromOrigin = std::hypot(at[0], at[1]);
    EXPECT_GE(fromOrigin, 149.9f) << i;
    EXPECT_LE(fromOrigin, 250.1f) << i;
    EXPECT_NEAR(at[2], 0.0f, 1e-3f) << i;
    if (i > 0) {
      // Spacing is checked only against the enemy placed just before, not against every other one.
      EXPECT_GE(Distance(at, EnemyAt(i - 1)), 60.0f) << i;
    }
    // Model numbers follow the order of the list: enemy i has the i-th id.
    EXPECT_EQ(system.Enemy(i)->ModelNumber(), battle_test::kFirstEnemyId + i);
  }
  EXPECT_NEAR(Distance(HeroAt(), {0, 0, 0}), 0.0f, 1e-3f);  // the hero is back where it stood

  // The wave ends: two dead, one escaped, one paralysed, one still up.
  const int flags[5] = {0x2, 0x2 | 0x8000, 0x200, 0, 0x2};
  // The flags are written straight onto the fighters to end the wave without any fight being
  // played.
  for (int i = 0; i < 5; ++i) system.Enemy(i)->statusFlags = flags[i];
  EXPECT_EQ(system.CountEnemies(2), 3);
  EXPECT_EQ(system.CountEnemies(1), 2);
  EXPECT_EQ(system.CountEnemies(3), 0);
  // NextWave writes an endMark onto every list entry; the five of the first wave get marks taken
  // from their flags, e.g. 0x2 becomes 2 and 0x200 stays 0x200, while the two still to fight keep
  // 0.
  ASSERT_EQ(system.NextWave(), 1);
  std::vector<std::int32_t> marks;
  for (const auto& entry : system.enemyList) marks.push_back(entry.endMark);
  EXPECT_EQ(marks, (std::vector<std::int32_t>{2, 0xB000, 0x200, 0, 2, 0, 0}));
  // A later wave runs under CMVunState, where the first one ran under CSysState.
  EXPECT_EQ(system.state, game::CMVunState::Instance());
  EXPECT_EQ(system.stateCode, 0);

  // The second wave stands along the floor's outline, 100 inside it, away from the hero and apart.
  ASSERT_EQ(system.enemyCount, 2);
  EXPECT_EQ(system.Enemy(0)->ModelNumber(), battle_test::kFirstEnemyId + 5);
  for (int i = 0; i < 2; ++i) {
    const auto at = EnemyAt(i);
    EXPECT_GE(Distance(at, HeroAt()), 100.0f) << i;
    // The larger of the absolute coordinates being 400 puts each arrival on a square outline
    // around the origin.
    EXPECT_NEAR(std::max(std::abs(at[0]), std::abs(at[1])), 400.0f, 1e-2f) << i;
    // Only arrivals of a later wave are checked for fade mode 1.
    EXPECT_EQ(system.Enemy(i)->Creature()->FadeMode(), 1) << i;
  }
  EXPECT_GE(Distance(EnemyAt(0), EnemyAt(1)), 50.0f);
  // With the list used up, a further call reports no wave and leaves no enemy in the fight.
  EXPECT_EQ(system.NextWave(), 0);
  EXPECT_EQ(system.enemyCount, 0);
}

TEST_F(BattleSystemTest, TheScriptedLimitPlacesTheFirstEnemy) {
  formats::BattleScriptFile script;
  // The limit's value packs two coordinates: 200 * 65536 + 100 = 13107300, whose high 16 bits give
  // x = 200 and low 16 bits give y = 100.
  script.limits = {{0, battle_test::kFirstEnemyId, CBattleSys::kLimitFirstPoint, 200 * 65536 + 100}};
  WriteBattleFiles(script);
  CBattleSys& system = MakeBattle();
  ASSERT_EQ(system.StartBattle(StartInfo(EnemyIds(3))), 1);
  const auto first = EnemyAt(0);
  EXPECT_NEAR(first[0], 200.0f, 1e-3f);
  EXPECT_NEAR(first[1], 100.0f, 1e-3f);
  EXPECT_NEAR(first[2], 0.0f, 1e-3f);
  // The enemies after the scripted one still keep 60 away from it.
  EXPECT_GE(Distance(EnemyAt(1), first), 60.0f);
}

TEST_F(BattleSystemTest, AFloorTooSmallForTheRingStillPlacesEveryone) {
  // Placement falls back with one scene message, and all five still stand within 100 of the origin
  // on both axes.
  WriteScene("arena", 200.0f);  // every ring point lies off the floor
  CBattleSys& system = MakeBattle();
  ASSERT_EQ(system.StartBattle(StartInfo(EnemyIds(5))), 1);
  EXPECT_EQ(SceneMessages(), 1);
  ASSERT_EQ(system.enemyCount, 5);
  for (int i = 0; i < 5; ++i) {
    const auto at = EnemyAt(i);
    EXPECT_LE(std::max(std::abs(at[0]), std::abs(at[1])), 100.0f) << i;
    EXPECT_NEAR(at[2], 0.0f, 1e-3f) << i;
  }
}

TEST_F(BattleSystemTest, AHeroOffTheGroundUndoesTheStart) {
  // A scene of size 0 gives the hero no floor to stand on, so the whole start is undone, society
  // members included.
  WriteScene("void", 0.0f);
  CBattleSys& system = MakeBattle();
  const QxNodeHandle fieldCamera = QxBoxCreate(0, nullptr);
  society.SetCameraNode(fieldCamera);
  const int members = society.MemberCount();
  EXPECT_EQ(system.StartBattle(StartInfo(EnemyIds(2), "void")), 0);
  EXPECT_EQ(SceneMessages(), 1);
  EXPECT_EQ(system.inBattle, 0);
  EXPECT_EQ(system.Hero(), nullptr);
  EXPECT_EQ(system.enemyCount, 0);
  EXPECT_EQ(system.Scene(), nullptr);
  EXPECT_EQ(system.state, nullptr);
  EXPECT_EQ(society.CameraNode(), fieldCamera);
  EXPECT_EQ(society.MemberCount(), members);
  // The same system starts the next battle on a sound scene.
  EXPECT_EQ(system.StartBattle(StartInfo(EnemyIds(2))), 1);
}

// A fighter without its action set could not move: the battle is refused before anything
// changes, told with the game's error box naming the action table. Here the table is cut inside
// the second enemy's set, which is lost; the hero's and the first enemy's stay whole.
TEST_F(BattleSystemTest, AFighterWithoutItsActionSetRefusesTheBattleAndTellsTheTable) {
  const auto setOf = [](std::int32_t key) {
    formats::BattleActionTableSet set;
    set.key = key;
    // One action with id 11 per set, enough for HasAction to find it once the set loads.
    set.actions = {battle_test::ActionWords(11, 2, 1, 10, 20)};
    return set;
  };
  const auto tableBoxes = [this] {
    return std::count_if(engine.boxes.boxes.begin(), engine.boxes.boxes.end(), [](const auto& box) {
      return box.caption == "Error message" && box.text == "Error to load creature\\battle\\gbs.acb!";
    });
  };
  std::vector<std::uint8_t> cut = formats::actionTableFile(
      {setOf(battle_test::kHeroId), setOf(battle_test::kFirstEnemyId), setOf(battle_test::kFirstEnemyId + 1)});
  // Cutting 40 bytes from the end leaves the third set, the second enemy's, incomplete.
  cut.resize(cut.size() - 40);
  write("creature/battle/gbs.acb", cut);
  CBattleSys& system = MakeBattle();
  const QxNodeHandle fieldCamera = QxBoxCreate(0, nullptr);
  society.SetCameraNode(fieldCamera);
  const int members = society.MemberCount();
  // The refusal and its box repeat on every attempt: one new box per try, so the count follows the
  // attempt number.
  for (int asked = 1; asked <= 2; ++asked) {
    EXPECT_EQ(system.StartBattle(StartInfo({battle_test::kFirstEnemyId, battle_test::kFirstEnemyId + 1})), 0);
    EXPECT_EQ(tableBoxes(), asked);
    EXPECT_EQ(system.inBattle, 0);
    EXPECT_EQ(system.Hero(), nullptr);
    EXPECT_EQ(system.Scene(), nullptr);
    EXPECT_EQ(society.CameraNode(), fieldCamera);
    EXPECT_EQ(society.MemberCount(), members);
  }
  // The fighters whose sets are whole fight.
  EXPECT_EQ(system.StartBattle(StartInfo({battle_test::kFirstEnemyId})), 1);
  EXPECT_TRUE(system.Hero()->HasAction(11));
  EXPECT_TRUE(system.Enemy(0)->HasAction(11));
  // The battle is ended and the system reset before the table file is rewritten, since MakeBattle
  // builds a new system.
  system.EndBattle();
  battle.reset();

  // Without the hero's set no battle starts.
  write("creature/battle/gbs.acb", formats::actionTableFile({setOf(battle_test::kFirstEnemyId)}));
  CBattleSys& heroless = MakeBattle();
  EXPECT_EQ(heroless.StartBattle(StartInfo({battle_test::kFirstEnemyId})), 0);
  // A missing hero set shows the same table box, making three in all.
  EXPECT_EQ(tableBoxes(), 3);
  EXPECT_EQ(heroless.inBattle, 0);
}

TEST_F(BattleSystemTest, TheSceneAdvancesOnEveryDivisorthLogicCall) {
  CBattleSys& system = MakeBattle();
  ASSERT_EQ(system.StartBattle(StartInfo({})), 1);
  // The first call steps the world once under the default divisor.
  EXPECT_EQ(system.Update(1), 1);
  EXPECT_EQ(WorldSteps(), 1);
  system.logicDivisor = 10;
  // With divisor 10, nine calls leave the world still and the tenth steps it.
  for (int call = 1; call <= 9; ++call) system.Update(2);
  EXPECT_EQ(WorldSteps(), 1);
  system.Update(2);
  EXPECT_EQ(WorldSteps(), 2);
  // A lowered divisor restarts the count.
  for (int call = 1; call <= 7; ++call) system.Update(1);
  // Seven calls have counted up under divisor 10; after lowering to 2 the next call does not step
  // and the one after does, so the count starts again rather than stepping at once because 7 is
  // already past 2.
  system.logicDivisor = 2;
  system.Update(1);
  EXPECT_EQ(WorldSteps(), 2);
  system.Update(1);
  EXPECT_EQ(WorldSteps(), 3);
  // Paused logic and a battle that is not running do nothing.
  system.SetPaused(1, CBattleSys::kPauseLogic);
  // While logic is paused, and once the battle has ended, Update returns 0 and steps nothing.
  EXPECT_EQ(system.Update(1), 0);
  system.SetPaused(0, CBattleSys::kPauseLogic);
  system.EndBattle();
  EXPECT_EQ(system.Update(1), 0);
}

TEST_F(BattleSystemTest, SuspendPausesFightersAndResumeRestoresTheStateCode) {
  CBattleSys& system = MakeBattle();
  ASSERT_EQ(system.StartBattle(StartInfo(EnemyIds(2))), 1);
  system.stateCode = 300;
  // Going to the held code saves the running code 300 first.
  system.RequestState240(0);
  EXPECT_EQ(system.stateCode, CBattleSys::kStateHeld);
  EXPECT_EQ(system.savedStateCode, 300);
  // A request while already held keeps the saved 300 instead of replacing it.
  system.RequestState240(77);  // already held: kept
  EXPECT_EQ(system.savedStateCode, 300);

  // Suspending freezes every fighter and pauses logic; frames and input then return 0.
  EXPECT_EQ(system.Suspend(), 1);
  EXPECT_EQ(system.Hero()->frozen, 1);
  EXPECT_EQ(system.Enemy(1)->frozen, 1);
  EXPECT_EQ(system.logicPaused, 1);
  EXPECT_EQ(system.UpdateFrame(1), 0);
  EXPECT_EQ(system.OnInput(16, 0, 0, 0), 0);
  // Resuming unfreezes the fighters, puts back the code saved by the hold, and returns the camera
  // to orbit.
  EXPECT_EQ(system.Resume(), 1);
  EXPECT_EQ(system.Hero()->frozen, 0);
  EXPECT_EQ(system.Enemy(0)->frozen, 0);
  EXPECT_EQ(system.logicPaused, 0);
  EXPECT_EQ(system.stateCode, 300);
  EXPECT_EQ(game::CBattleCamera::Instance()->mode, game::CBattleCamera::kOrbit);
  EXPECT_EQ(system.UpdateFrame(1), 1);

  // Declaring result 0 moves to CSysState with the lost code, and the outcome reads -1.
  system.DeclareResult(0);
  EXPECT_EQ(system.state, game::CSysState::Instance());
  EXPECT_EQ(system.stateCode, CBattleSys::kStateLost);
  int outcome = 5;
  system.IsInBattle(&outcome);
  EXPECT_EQ(outcome, -1);  // a declared defeat is a loss
}

// Without the controller file, told as the battle is set up, the shot has nothing to play.
TEST_F(BattleSystemTest, TheControllerShotSlowsTheSceneAndGivesTheStateCodeBack) {
  // Without the controller file, building the system shows one box, yet the battle still starts.
  std::filesystem::remove(folder.path / "creature/battle/camcon.cc");
  CBattleSys& system = MakeBattle();
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].text, "Error to load Creature\\battle\\camcon.cc!");
  ASSERT_EQ(system.StartBattle(StartInfo({})), 1);
  game::CBattleCamera* camera = game::CBattleCamera::Instance();
  system.stateCode = 211;
  const float position[3] = {0.0f, -100.0f, 40.0f}, direction[3] = {0.0f, 1.0f, 0.0f};
  // A 12-float base matrix; its entry 9 is copied into the camera's baseMatrix.
  float base[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
  EXPECT_EQ(system.BeginControllerShot(position, direction, base), 0);
  EXPECT_EQ(camera->mode, game::CBattleCamera::kController);
  EXPECT_EQ(camera->baseMatrix[9], 5.0f);
  EXPECT_EQ(PositionOf(camera->engineCamera), (std::array<float, 3>{0.0f, -100.0f, 40.0f}));
  // The shot slows the scene by raising the logic divisor to 10, and saves the running code 211
  // before switching to the shot's code.
  EXPECT_EQ(system.logicDivisor, 10);
  EXPECT_EQ(system.stateCode, CBattleSys::kStateControllerShot);
  EXPECT_EQ(system.savedStateCode, 211);
  // Ending the shot restores orbit, divisor 1 and the saved code 211.
  system.EndControllerShot();
  EXPECT_EQ(camera->mode, game::CBattleCamera::kOrbit);
  EXPECT_EQ(system.logicDivisor, 1);
  EXPECT_EQ(system.stateCode, 211);
}

TEST_F(BattleSystemTest, TheAgencyForwardsAndCallsNothingWithoutProcedures) {
  game::BattleAgency* agency = game::BattleAgency::Instance();
  // With no procedures installed the queries give 0 and -1 and the actions do nothing; suspending
  // gives 0 with no battle system.
  EXPECT_EQ(agency->GetItemCount(), 0);
  EXPECT_EQ(agency->GetSelectedItem(), -1);
  agency->UseItem(1);
  agency->OpenItemWindow();
  agency->AddItem({1, 2, 3});
  EXPECT_EQ(agency->SuspendBattle(), 0);  // no battle system
  std::vector<int> used;
  agency->SetUseItemProc([&used](int count) { used.push_back(count); });
  agency->SetItemCountProc([] { return 4; });
  // Once installed, the procedures receive the forwarded calls: UseItem's count and GetItemCount's
  // answer.
  agency->UseItem(2);
  EXPECT_EQ(used, (std::vector<int>{2}));
  EXPECT_EQ(agency->GetItemCount(), 4);

  CBattleSys& system = MakeBattle();  // it releases the agency when it goes
  ASSERT_EQ(system.StartBattle(StartInfo({})), 1);
  // With a system running, the agency's suspend and resume reach it and set and clear its
  // suspended flag.
  EXPECT_EQ(game::BattleAgency::Instance()->SuspendBattle(), 1);
  EXPECT_EQ(system.suspended, 1);
  EXPECT_EQ(game::BattleAgency::Instance()->ResumeBattle(), 1);
  EXPECT_EQ(system.suspended, 0);
}

TEST_F(BattleSystemTest, TheInputHookFeedsTheCurrentStateUnlessSuspended) {
  CBattleSys& system = MakeBattle();
  // Building the system registers it as the global that the window hook feeds.
  EXPECT_EQ(game::g_battleSystem, &system);
  struct CountingState : game::CGBSState {
    int Step(CBattleSys*, int) override { return ++steps; }
    int OnMessage(CBattleSys*, int type, int a, int) override {
      messages.push_back({type, a});
      return 1;
    }
    int steps = 0;
    std::vector<std::array<int, 2>> messages;
  } counting;
  ASSERT_EQ(system.StartBattle(StartInfo({})), 1);
  system.SetState(&counting, 5);
  // The hook's second value packs 240 in its high 16 bits and 320 in its low 16; while the fight
  // runs it is passed to the current state's OnMessage and the hook returns 1.
  EXPECT_EQ(window.CallHook(20, (240 << 16) | 320, 0, 0), 1);
  EXPECT_EQ(system.UpdateFrame(1), 1);
  EXPECT_EQ(counting.steps, 1);
  system.suspended = 1;
  // While suspended the hook returns 0 and the state gets nothing, so only the first message is
  // recorded.
  EXPECT_EQ(window.CallHook(16, 0, 0, 0), 0);
  EXPECT_EQ(counting.messages, (std::vector<std::array<int, 2>>{{20, (240 << 16) | 320}}));
  system.suspended = 0;
  // Ending the battle drops the state pointer, as the ending test shows, before the local counting
  // state is destroyed.
  system.EndBattle();
}

TEST_F(BattleSystemTest, DestroyingTheSystemReleasesItsServices) {
  MakeBattle();
  ASSERT_EQ(battle->StartBattle(StartInfo(EnemyIds(1))), 1);
  // These services are created only after the start, so destroying the system must release them as
  // well.
  game::BattleAgency::Instance();
  game::CAfterImage::Instance();
  const int members = society.MemberCount();
  battle.reset();
  EXPECT_EQ(game::g_battleSystem, nullptr);
  EXPECT_LT(society.MemberCount(), members);
  // Each Release returning 0 here is taken as the destroyed system having released that service
  // already.
  EXPECT_EQ(game::CBattleCamera::Release(), 0);
  EXPECT_EQ(game::CAfterImage::Release(), 0);
  EXPECT_EQ(game::CBattleScript::Release(), 0);
  EXPECT_EQ(game::BattleAgency::Release(), 0);
  // With the system gone the hook has nothing to feed and returns 0.
  EXPECT_EQ(window.CallHook(16, 0, 0, 0), 0);
  expectNothingLeft("the battle");
}

}  // namespace
