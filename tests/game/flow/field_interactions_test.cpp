// The field's interactions on a written scene: the trigger lists, NPCs that come near, boxes,
// click areas, walking into areas and exits, give-or-take, random encounters and switches.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/core/pools.h"
#include "engine/scene/node.h"
#include "game/data/item_pool.h"
#include "game/flow/field_interactions.h"
#include "game/flow/game_object.h"
#include "game/interface/am_tracked_allocation.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_animation_player.h"
#include "party_fixture.h"
#include "platform/debug_trace.h"
#include "platform/random.h"
#include "sound_slots.h"
#include "tools/formats/wave_writer.h"

namespace {

using game::FieldInteractions;
using party_test::FieldTest;
using party_test::SquareRegion;

formats::SbAnimation InteractionWaiting() {
  formats::SbAnimation animation = world_test::LineAnimation(3, false, 0);
  return animation;
}

formats::SbObject InteractionPart(const std::string& name, formats::SbAnimation animation = InteractionWaiting()) {
  formats::SbObject object = world_test::AnimatedSquare(name, animation);
  return object;
}

formats::SbTrigger InteractionArea(const std::string& name, int kind, int value, formats::SbRegion region,
                                   std::vector<std::string> parts = {}) {
  formats::SbTrigger trigger;
  trigger.name = name;
  trigger.kind = kind;
  trigger.value = value;
  trigger.region = region;
  trigger.objectNames = std::move(parts);
  return trigger;
}

// The scene's events start at 100 of a story of 500 plain events, its object events at 40:
// object 2's range is event 450 and object 3's event 460. The interface controller shows the
// notices.
class InteractionTest : public FieldTest {
 protected:
  static constexpr int kObjectTwoEvent = 450;
  static constexpr int kObjectThreeEvent = 460;

  ~InteractionTest() override { game::GameUIDestroy(); }
  void StartWith(const formats::SbScene& description, const std::vector<std::string>& npcIds) {
    for (const char* name : {"findbox.wav", "wood.wav", "stone.wav", "TalkToNpc.wav", "OpenBox.wav"})
      folder.write(std::string("waves/") + name,
                   formats::writeWave({1, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(800, 100))));
    story.events.resize(500);
    objectEvents.resize(44);
    objectEvents[42] = {kObjectTwoEvent, kObjectTwoEvent + 1};
    objectEvents[43] = {kObjectThreeEvent, kObjectThreeEvent + 1};
    Start(description, npcIds);
    QxDirSetWaves((folder.path / "waves").string().c_str());
    game->firstEvent = 100;
    game->firstObjectEvent = 40;
    game::GameUICreate(&game::g_gameDataBase, game->msoulResource.get(), game->itemPool.get(), game->eventRunner.get(),
                       nullptr);
    interactions().Rescan();
  }
  // How often the scene event that number `number` starts has run.
  int SceneEventRuns(int number) const { return game->eventRunner->RunCountOf(number - 1); }
  int EventRuns(int event) const { return game->eventRunner->RunCountOf(event); }
  void SetEventRuns(int event, int runs) { game->eventRunner->SetRunCountOf(event, runs); }
  // The item notice the interface shows, or null.
  static game::GhGetItemInfoDlg* Notice() { return game::g_gameUIController->itemInfo; }
  FieldInteractions& interactions() const { return game->interactions; }
  void DefineItem(int type, int id) {
    game::GDItemDef item;
    item.values[0] = id;
    item.values[1] = type;
    game::g_gameDataBase.items.push_back(item);
  }
  int AnimatedIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < World().Animated().size(); ++i)
      if (World().Object(World().Animated()[i].objectIndex).name == name) return static_cast<int>(i);
    return -1;
  }
};

// A waiting part standing at (x, y): a 10-unit square at height 5.
formats::SbObject PickPart(const std::string& name, float x, float y) {
  formats::SbObject object = world_test::FlatSquare(name, x, y, 10.0f, 5.0f);
  object.animation = InteractionWaiting();
  return object;
}

// Around the leader at the origin: a click area ahead at y 50..70, a person and a plain object
// beyond it, a box, a door, a hidden thing and a plain wall to the sides, and things out of
// range; the look-at object 4 has its own click area.
class CursorPickTest : public InteractionTest {
 protected:
  void SetUp() override {
    formats::SbScene scene = GroundScene();
    scene.objects.push_back(PickPart("_CHK01", 150, 0));
    scene.objects.push_back(PickPart("_CHK02", 250, 0));  // beyond the object range
    scene.objects.push_back(PickPart("_hitdoor", 100, -100));
    scene.objects.push_back(PickPart("_WWWrock", -100, 100));
    scene.objects.push_back(world_test::FlatSquare("wall", -150, 0, 10.0f, 5.0f));
    scene.dummies = {{"l3", {0, 120, 0}, {0, 1, 0}, std::nullopt},
                     {"x5", {60, 120, 0}, {0, 1, 0}, std::nullopt},
                     {"i4", {-60, 120, 0}, {0, 1, 0}, std::nullopt}};
    scene.triggers = {InteractionArea("$CHKgate", 0, 0, SquareRegion(0, 60, 10)),
                      InteractionArea("$CHKfar", 0, 0, SquareRegion(0, 150, 10)),  // centre past 100
                      InteractionArea("$CHKBody4_lid", 0, 0, SquareRegion(-60, 60, 10))};
    StartWith(scene, {"l3", "x5", "i4"});
    PlaceLeader(1);
    game::RebuildBoundingVolumes(*game);  // the persons and objects picked by their volumes
  }
  // The pick of a ray straight down onto (x, y), after a scan.
  int PickDown(float x, float y) {
    EXPECT_EQ(interactions().ProximityScan(), 0);
    const float eye[3] = {x, y, 400}, down[3] = {0, 0, -1};
    return interactions().PickAlongRay(eye, down);
  }
  int PickAlong(std::array<float, 3> eye, std::array<float, 3> direction) {
    EXPECT_EQ(interactions().ProximityScan(), 0);
    return interactions().PickAlongRay(eye.data(), direction.data());
  }
};

TEST(PickRays, ARayEntersAQuadPrismWhereItCrossesItsFirstSide) {
  // A square and a diamond around the origin reaching 10 along the axes (the diamond's corners in
  // the other order), z -5..5.
  const float square[10] = {-10, 10, 10, 10, 10, -10, -10, -10, -5, 5};
  const float diamond[10] = {-10, 0, 0, -10, 10, 0, 0, 10, -5, 5};
  struct Case {
    std::array<float, 3> origin, direction;
    bool enters;
    float entry;
  };
  const Case cases[] = {
      {{0, -50, 0}, {0, 1, 0}, true, 40.0f},   // from the side
      {{0, 0, 30}, {0, 0, -1}, true, 25.0f},   // from above
      {{0, 0, 0}, {1, 0, 0}, true, 0.0f},      // from inside
      {{0, -50, 8}, {0, 1, 0}, false, 0.0f},   // above it
      {{0, 50, 0}, {0, 1, 0}, false, 0.0f},    // away from it
  };
  for (const float* quad : {square, diamond}) {
    for (const Case& c : cases) {
      float entry = -1.0f;
      ASSERT_EQ(game::RayEntersQuadPrism(c.origin.data(), c.direction.data(), quad, 1000.0f, &entry), c.enters);
      if (c.enters) {
        EXPECT_NEAR(entry, c.entry, 1e-3f);
      }
    }
    float entry = 0.0f;
    const float from[3] = {0, -50, 0}, along[3] = {0, 1, 0};
    EXPECT_FALSE(game::RayEntersQuadPrism(from, along, quad, 30.0f, &entry));  // short of it
  }
  // Near a corner the two shapes differ: the square's side at x -10, the diamond's at x -1.
  const float from[3] = {-50, 9, 0}, along[3] = {1, 0, 0};
  float entry = 0.0f;
  ASSERT_TRUE(game::RayEntersQuadPrism(from, along, square, 1000.0f, &entry));
  EXPECT_NEAR(entry, 40.0f, 1e-3f);
  ASSERT_TRUE(game::RayEntersQuadPrism(from, along, diamond, 1000.0f, &entry));
  EXPECT_NEAR(entry, 49.0f, 1e-3f);
}

TEST_F(CursorPickTest, AreasThenTheNearestVolumeBeyondTwentyUnitsThenBoxesByListOrder) {
  // Along +y the click area comes first; from beyond, the person in front of it wins.
  EXPECT_EQ(PickAlong({0, -200, 0}, {0, 1, 0}), FieldInteractions::kPickClickArea);
  EXPECT_EQ(interactions().pickedIndex, 0);
  EXPECT_EQ(PickAlong({0, 400, 0}, {0, -1, 0}), FieldInteractions::kPickPerson);
  EXPECT_EQ(interactions().pickedIndex, 0);
  EXPECT_EQ(PickAlong({60, 400, 0}, {0, -1, 0}), FieldInteractions::kPickNpc);  // the plain object
  EXPECT_EQ(interactions().pickedIndex, 1);
  EXPECT_EQ(PickAlong({0, 110, 0}, {0, 1, 0}), FieldInteractions::kPickNone);  // inside the person
  EXPECT_EQ(PickDown(0, 150), FieldInteractions::kPickNone);  // an area whose centre is out of range

  struct Case {
    float x, y;
    int kind;
  };
  const Case cases[] = {
      {150, 0, FieldInteractions::kPickBox},   {250, 0, FieldInteractions::kPickNone},
      {100, -100, FieldInteractions::kPickNone},  // doors wait for event 184
      {-100, 100, FieldInteractions::kPickFlip}, {-150, 0, FieldInteractions::kPickNone},
  };
  for (const Case& c : cases) EXPECT_EQ(PickDown(c.x, c.y), c.kind) << c.x << ", " << c.y;
  SetEventRuns(184, 1);
  EXPECT_EQ(PickDown(100, -100), FieldInteractions::kPickOtherBox);
  SetEventRuns(409, 1);
  EXPECT_EQ(PickDown(100, -100), FieldInteractions::kPickNone);
  // The wall is offered once the scene lists it among the near objects.
  QxHandle wall = 0;
  for (int i = 0; i < World().ObjectCount(); ++i)
    if (World().Object(i).name == "wall") wall = World().Object(i).node;
  ASSERT_NE(wall, 0);
  game->nearObjects.Add(7, wall);
  EXPECT_EQ(PickDown(-150, 0), FieldInteractions::kPickNearObject);
  EXPECT_EQ(interactions().pickedIndex, 7);

  // A click opens the picked box.
  ASSERT_EQ(PickDown(150, 0), FieldInteractions::kPickBox);
  interactions().Click();
  EXPECT_EQ(World().Animated()[static_cast<std::size_t>(interactions().pickedIndex)].state, game::kAnimatedPlaying);
}

TEST_F(CursorPickTest, TheCursorShowsANewKindUnlessTheLeaderIsBusyAndLookModeTriesOnlyTheTargetsAreas) {
  ASSERT_EQ(PickDown(150, 0), FieldInteractions::kPickBox);
  EXPECT_EQ(game->input.cursorIndex, FieldInteractions::kPickBox);
  game->party.busy = 1;
  ASSERT_EQ(PickDown(-100, 100), FieldInteractions::kPickFlip);
  EXPECT_EQ(game->input.cursorIndex, FieldInteractions::kPickBox);  // kept while busy
  game->party.busy = 0;
  ASSERT_EQ(PickDown(0, 500), FieldInteractions::kPickNone);
  EXPECT_EQ(game->input.cursorIndex, 0);

  game->mode = 15;
  interactions().busy = 1;
  interactions().lookTarget = 2;  // "i4"
  EXPECT_EQ(PickDown(-60, 60), FieldInteractions::kPickClickArea);
  EXPECT_EQ(interactions().pickedIndex, 2);
  EXPECT_EQ(PickDown(0, 60), FieldInteractions::kPickNone);  // another area
  EXPECT_EQ(PickDown(150, 0), FieldInteractions::kPickNone);  // boxes are not offered
}

TEST(NearObjects, OnlyTwelveAreListed) {
  game::NearObjectList list;
  for (int i = 0; i < 13; ++i) list.Add(i, static_cast<QxHandle>(100 + i));
  ASSERT_EQ(list.Entries().size(), 12u);
  EXPECT_EQ(list.Entries().back().index, 11);
}

TEST(EncounterAreaNames, BothNumbersAreReadOnlyFromANameLongEnoughToHoldThem) {
  struct Case {
    const char* name;
    bool read;
    int first, second;
  };
  const Case cases[] = {
      {"$FB_00120345", true, 12, 345}, {"$FB_00000007", true, 0, 7}, {"$FB_0012034", false, 0, 0},
      {"$FB_0012", false, 0, 0},       {"$FB", false, 0, 0},         {"$FB_abcd0001", false, 0, 0},
  };
  for (const Case& c : cases) {
    int first = -1, second = -1;
    EXPECT_EQ(game::ReadEncounterAreaNumbers(c.name, &first, &second), c.read) << c.name;
    if (c.read) {
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(second, c.second);
    }
  }
}

TEST(RandomEncounter, TheRollCountAndDrawFollowTheSeededSequence) {
  game::EncounterTable table;
  table.SetEnemies({31, 32, 33, 0, 99});
  ASSERT_EQ(table.enemyIds, (std::vector<int>{31, 32, 33}));
  table.stepThreshold = 10;
  table.rate = 50;
  table.countFactor = 40;

  int steps = 10;  // not past the threshold: nothing drawn from the sequence
  platform::srand(5);
  EXPECT_FALSE(game::RollEncounter(table, steps, 1));
  EXPECT_EQ(steps, 10);

  // The expected values, from the same seeded sequence.
  platform::srand(5);
  const int roll = platform::rand() * 100 / 32767;
  const int count = std::clamp(static_cast<int>(platform::rand() * (40 * 15) * 3.051851e-7), 1, 15);
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) drawn.push_back(table.enemyIds[static_cast<std::size_t>(platform::rand() * 3 / 32768)]);

  platform::srand(5);
  steps = 11;
  ASSERT_EQ(game::RollEncounter(table, steps, 1), roll < 50);
  EXPECT_EQ(steps, 0);
  if (roll < 50) {
    EXPECT_EQ(table.drawnCount, count);
    EXPECT_EQ(std::vector<int>(table.drawn.begin(), table.drawn.begin() + count), drawn);
  }

  // With one id every draw is entry 0, and it replaces whatever an earlier fight left.
  game::EncounterTable single = table;
  single.SetEnemies({31});
  single.drawn.fill(77);
  steps = 11;
  single.rate = 100;
  ASSERT_TRUE(game::RollEncounter(single, steps, 1));
  for (int i = 0; i < single.drawnCount; ++i) EXPECT_EQ(single.drawn[static_cast<std::size_t>(i)], 31);

  // A factor of 0 never meets; the count stays within 1..15.
  steps = 11;
  EXPECT_FALSE(game::RollEncounter(table, steps, 0));
  for (int factor : {0, 100000}) {
    table.countFactor = factor;
    table.rate = 100;
    steps = 11;
    ASSERT_TRUE(game::RollEncounter(table, steps, 1));
    EXPECT_GE(table.drawnCount, 1);
    EXPECT_LE(table.drawnCount, 15);
  }
  game::EncounterTable off;
  off.SetEnemies({0, 5});
  steps = 100;
  EXPECT_FALSE(off.Enabled());
  EXPECT_FALSE(game::RollEncounter(off, steps, 1));
}

TEST(RandomEncounter, AScriptedFightTakesTheFirstStageAndARandomOneEitherByTheSequence) {
  game::EncounterTable table;
  table.battleStages = {0, 5};
  EXPECT_EQ(game::ChooseBattleStage(table, true), 5);
  EXPECT_EQ(game::ChooseBattleStage(table, false), 5);
  table.battleStages = {3, 5};
  EXPECT_EQ(game::ChooseBattleStage(table, true), 3);
  platform::srand(9);
  const int expected = platform::rand() * 2 / 32768 == 0 ? 3 : 5;
  platform::srand(9);
  EXPECT_EQ(game::ChooseBattleStage(table, false), expected);
  table.battleStages = {0, 0};
  EXPECT_EQ(game::ChooseBattleStage(table, false), 0);

  // A record too short for the encounter fields gives an empty table, the mask kept.
  table.SetEnemies({4});
  table.maskOn = false;
  const std::vector<std::uint8_t> shortRecord(61, 1);
  game::ReadSceneEncounters(table, shortRecord);
  EXPECT_TRUE(table.enemyIds.empty());
  EXPECT_EQ(table.battleStages, (std::array<int, 2>{0, 0}));
  EXPECT_FALSE(table.maskOn);
}

TEST_F(InteractionTest, TheScanSortsActorsByTheirLetterAndPartsAndAreasByName) {
  formats::SbScene scene = GroundScene();
  for (const char* name : {"_CHK01", "_WWWrock", "_hitdoor", "_lever"}) scene.objects.push_back(InteractionPart(name));
  formats::SbAnimation playing = world_test::LineAnimation(1, false, 0);
  scene.objects.push_back(InteractionPart("_mill", playing));
  for (const char* name : {"k12", "l3", "i4", "x5", "7up"})
    scene.dummies.push_back({name, {500, 500, 0}, {0, 1, 0}, std::nullopt});
  scene.triggers = {InteractionArea("walk", 5, 1, SquareRegion(0, 0, 5)),
                    InteractionArea("$CHKgate", 0, 0, SquareRegion(0, 0, 5)),
                    InteractionArea("$CHKBody12_a", 0, 0, SquareRegion(0, 0, 5)),
                    InteractionArea("$CHKBody_a", 0, 0, SquareRegion(0, 0, 5)),
                    InteractionArea("$CHKBody3", 0, 0, SquareRegion(0, 0, 5)),
                    InteractionArea("$FB_0001_0002", 0, 0, SquareRegion(0, 0, 5))};
  StartWith(scene, {"k12", "l3", "i4", "x5", "7up"});
  const game::FieldTriggerLists& lists = interactions().lists;
  EXPECT_EQ(lists.npcs, std::vector<int>{0});
  EXPECT_EQ(lists.persons, std::vector<int>{1});
  EXPECT_EQ(lists.lookAt, std::vector<int>{2});
  EXPECT_EQ(lists.plainObjects, std::vector<int>{3});  // "7up" has no letter
  EXPECT_EQ(lists.boxes, std::vector<int>{AnimatedIndexOf("_CHK01")});
  EXPECT_EQ(lists.hiddenThings, std::vector<int>{AnimatedIndexOf("_WWWrock")});
  EXPECT_EQ(lists.doors, std::vector<int>{AnimatedIndexOf("_hitdoor")});
  EXPECT_EQ(lists.switches, std::vector<int>{AnimatedIndexOf("_lever")});
  EXPECT_EQ(lists.parts, std::vector<int>{AnimatedIndexOf("_mill")});
  EXPECT_EQ(lists.triggerAreas, (std::vector<int>{0, 5}));
  EXPECT_EQ(lists.clickAreas, std::vector<int>{1});
  ASSERT_EQ(lists.bodyGroups.size(), 1u);  // the malformed body names are left out
  EXPECT_EQ(lists.bodyGroups.at(12), std::vector<int>{2});
  EXPECT_EQ(lists.encounterAreas, std::vector<int>{5});
  EXPECT_TRUE(interactions().stageHasEncounterAreas);
  EXPECT_FALSE(interactions().encountersOn);
  const game::AnimatedEntry& hidden = World().Animated()[static_cast<std::size_t>(AnimatedIndexOf("_WWWrock"))];
  EXPECT_NE(World().Box(hidden.objectIndex).flags & game::kWorldEntryDisabled, 0u);
}

TEST_F(InteractionTest, AnNpcFiftyNineUnitsAwayStartsTalkingWhateverTheMousePointsAt) {
  formats::SbScene scene = GroundScene();
  scene.objects.push_back(InteractionPart("_CHK01"));
  scene.dummies = {{"k1", {300, 0, 0}, {1, 0, 0}, std::nullopt},   // far
                   {"k2", {59, 0, 0}, {0, 1, 0}, std::nullopt}};   // near
  StartWith(scene, {"k1", "k2"});
  PlaceLeader(1);
  interactions().cursorKind = FieldInteractions::kPickBox;
  interactions().pickedIndex = 0;
  EXPECT_EQ(interactions().ProximityScan(), 1);
  EXPECT_EQ(game->mode, -2);
  EXPECT_EQ(game->talkingNpc, &World().Actor(1));
  EXPECT_EQ(game->talkingNpcObject, 2);
  EXPECT_LT(World().Actor(1).Facing()[0], 0.0f);  // turned toward the leader
  EXPECT_NEAR(World().Actor(1).Facing()[1], 0.0f, 1e-3f);
  EXPECT_EQ(World().Animated()[0].state, game::kAnimatedWaiting);  // the box stayed shut
  EXPECT_EQ(testing_support::SoundSlotNames(*game->music), std::vector<std::string>{"TalkToNpc.wav"});

  interactions().busy = 1;
  EXPECT_EQ(interactions().ProximityScan(), 0);
}

TEST_F(InteractionTest, BeyondSixtyUnitsOnlyAnNpcFacingAwayFromTheLeaderWithin35DegreesStarts) {
  formats::SbScene scene = GroundScene();
  scene.dummies = {{"k1", {0, 100, 0}, {0.6f, -0.8f, 0}, std::nullopt},  // facing the leader
                   {"k2", {0, -100, 0}, {0.6f, -0.8f, 0}, std::nullopt},  // 36.9 degrees off
                   {"k3", {100, 0, 0}, {0.9f, 0.3f, 0}, std::nullopt}};   // 18.4 degrees off
  StartWith(scene, {"k1", "k2", "k3"});
  PlaceLeader(1);
  EXPECT_EQ(interactions().ProximityScan(), 1);
  EXPECT_EQ(game->talkingNpc, &World().Actor(2));
}

TEST_F(InteractionTest, ABoxOpensOnceWithItsSoundAndContentsAndAnOpenBoxIgnoresClicks) {
  formats::SbScene scene = GroundScene();
  formats::SbAnimation box = InteractionWaiting();
  box.items = {{5, 3, 2}};  // item (3, 5) x 2
  box.sound = 1;
  scene.objects.push_back(InteractionPart("_CHK01", box));
  formats::SbAnimation locked = box;
  locked.key = 9;
  scene.objects.push_back(InteractionPart("_CHK02", locked));
  StartWith(scene, {});
  DefineItem(3, 5);
  FieldInteractions& field = interactions();
  field.cursorKind = FieldInteractions::kPickBox;
  field.pickedIndex = AnimatedIndexOf("_CHK01");
  field.Click();
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 2);
  EXPECT_EQ(testing_support::SoundSlotNames(*game->music), (std::vector<std::string>{"wood.wav", "findbox.wav"}));
  ASSERT_NE(Notice(), nullptr);
  game::AmDelete(Notice());
  EXPECT_EQ(World().Animated()[static_cast<std::size_t>(field.pickedIndex)].state, game::kAnimatedPlaying);
  field.Click();  // open now: nothing more
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 2);
  EXPECT_EQ(Notice(), nullptr);

  field.pickedIndex = AnimatedIndexOf("_CHK02");
  EXPECT_EQ(field.OpenBox(field.pickedIndex), 0);  // its key was not handed over
  game->givenItem = {true, 6, 9, false};
  EXPECT_EQ(field.OpenBox(field.pickedIndex), 1);
  EXPECT_TRUE(game->givenItem.taken);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 4);
}

TEST_F(InteractionTest, GiveOrTakeAppliesHighKindsAlwaysTheFirstAlwaysAndTheRestByChance) {
  StartWith(GroundScene(), {});
  DefineItem(3, 5);
  DefineItem(3, 6);
  DefineItem(3, 7);
  game->itemPool->AddItem(3, 7, 5, -1);
  const std::vector<game::GiveEntry> entries = {
      {3, 5, 1}, {3, 6, 1}, {10, 4, 1}, {3, 7, -2}, {11, 2, 0}, {9, 0, 3}, {3, 99, 1}};
  platform::srand(11);
  std::vector<bool> chance;
  for (int i = 0; i < 4; ++i) chance.push_back(platform::rand() > 16383);  // entries 1, 3, 5, 6
  const int money = game->GetMoney();
  platform::srand(11);
  interactions().GiveOrTake(entries);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 5), 1);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 6), chance[0] ? 1 : 0);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 7), chance[1] ? 3 : 5);
  EXPECT_EQ(game->GetMoney(), money + (chance[2] ? 30 : 0));
  EXPECT_EQ(SceneEventRuns(100 + 4 + 256), 1);
  EXPECT_EQ(EventRuns(kObjectTwoEvent), 1);  // object 2's events, started as an NPC's one-shot run
  EXPECT_EQ(game->eventRunner->oneShot, 1);
  EXPECT_EQ(game->itemPool->GetItemCount(3, 99), 0);  // no such item
  EXPECT_NE(Notice(), nullptr);
}

TEST_F(InteractionTest, AClickAreaWorksItsPartsRunsItsActionAndIsRememberedAsUsed) {
  formats::SbScene scene = GroundScene();
  scene.objects.push_back(InteractionPart("_lever"));
  scene.triggers = {InteractionArea("$CHKgate", 0, 0, SquareRegion(0, 0, 5), {"_lever"}),
                    InteractionArea("$CHKbell", 5, 7, SquareRegion(0, 0, 5)),
                    InteractionArea("$CHKtalk", 6, 3, SquareRegion(0, 0, 5)),
                    InteractionArea("$CHKpit", 2, 0, SquareRegion(0, 0, 5))};
  StartWith(scene, {});
  PlaceLeader(1);
  FieldInteractions& field = interactions();
  field.WorkClickArea(0);
  EXPECT_EQ(World().Animated()[0].state, game::kAnimatedPlaying);
  EXPECT_EQ(testing_support::SoundSlotNames(*game->music), std::vector<std::string>{"stone.wav"});
  field.WorkClickArea(1);
  field.WorkClickArea(2);
  EXPECT_EQ(SceneEventRuns(107), 1);
  EXPECT_EQ(EventRuns(kObjectThreeEvent), 1);
  field.WorkClickArea(3);
  EXPECT_EQ(game->party.MoveState(), game::kPartyFalling);
  EXPECT_EQ(testing_support::SoundSlotNames(*game->music), (std::vector<std::string>{"stone.wav", "stone.wav"}));
  EXPECT_EQ(field.usedAreas, (std::vector<bool>{true, true, true, true}));
  field.WorkClickArea(4);  // no such area
  field.WorkClickArea(-1);
}

// Walking into an area starts the objects it links, each to stop at its next key; a name that
// links nothing moves nothing (the first animated object least of all).
TEST_F(InteractionTest, WalkingEntersATriggerAreaOnceMovingItsObjectsAndLeavesThroughAnExit) {
  formats::SbScene scene = GroundScene();
  scene.objects.push_back(InteractionPart("_spare"));
  formats::SbAnimation swing = InteractionWaiting();
  swing.positions = {{0, {0, 0, 0}}, {4, {4, 0, 0}}, {8, {0, 0, 0}}};
  scene.objects.push_back(InteractionPart("_gate", swing));
  scene.triggers = {InteractionArea("bell", 5, 2, SquareRegion(0, 10, 8), {"_missing", "_gate"})};
  formats::SbPortal exit;
  exit.name = "b002";
  exit.target = 3;
  exit.region = SquareRegion(0, 40, 8);
  scene.portals = {exit};
  formats::SbScene next = GroundScene();
  next.points.push_back({3, {250, -60, 0}, {1, 0, 0}});
  folder.write("scenes/b002.SB", formats::sbBinaryScene(next));
  StartWith(scene, {});
  game->scene = std::move(this->scene);  // the stage the game changes
  game::Party& party = PlaceLeader(1, 0, 5);
  interactions().OnWalked();
  const game::AnimatedEntry& gate = World().Animated()[static_cast<std::size_t>(AnimatedIndexOf("_gate"))];
  EXPECT_EQ(gate.state, game::kAnimatedPlaying);
  EXPECT_EQ(gate.stopAtKey, 1);
  EXPECT_EQ(World().Animated()[static_cast<std::size_t>(AnimatedIndexOf("_spare"))].state, game::kAnimatedWaiting);
  World().Update(1);
  World().Update(1);
  World().Update(1);  // frames 1, 2, 3: the gate plays on toward its key at frame 4
  EXPECT_EQ(gate.state, game::kAnimatedPlaying);
  World().Update(1);
  EXPECT_EQ(gate.state, game::kAnimatedWaiting);
  interactions().OnWalked();
  EXPECT_EQ(gate.state, game::kAnimatedWaiting) << "started again without leaving the area";
  EXPECT_EQ(SceneEventRuns(102), 1);  // entered once
  EXPECT_EQ(interactions().currentArea, 0);
  EXPECT_EQ(interactions().stepCount, 2);
  const float facing[3] = {0, 1, 0};
  party.Place(game::kPartyStand, std::array<float, 3>{0, 40, 0}.data(), facing, World().Terrain());
  interactions().OnWalked();
  EXPECT_EQ(game->currentScene->sceneName, "b002.SB");
  std::array<float, 3> at{};
  party.GetLeaderPlacement(at.data(), nullptr);
  EXPECT_NEAR(at[0], 250.0f, 0.01f);  // at the exit's entry point 3
  EXPECT_NEAR(at[1], -60.0f, 0.01f);
}

// Two areas overlapping where the leader stands each start once as he enters them, not again in
// turn while he stays; out of both and back into one, that one starts again. The party put down
// again where it stands in its own scene (an event's scene change to it) enters nothing anew; the
// scene loaded anew has no area entered: the one he last entered starts again as he walks in it.
TEST_F(InteractionTest, OverlappingAreasStartOnceWhileTheLeaderStaysAndAgainOnceTheSceneIsLoadedAnew) {
  formats::SbScene scene = GroundScene();
  scene.triggers = {InteractionArea("bell", 5, 2, SquareRegion(0, 10, 8)),
                    InteractionArea("gong", 5, 3, SquareRegion(0, 14, 8))};
  StartWith(scene, {});
  game->scene = std::move(this->scene);  // the stage the game loads again
  game::Party& party = PlaceLeader(1, 0, 12);
  const auto walkTo = [&](float y) {
    const float facing[3] = {0, 1, 0};
    party.Place(game::kPartyStand, std::array<float, 3>{0, y, 0}.data(), facing, World().Terrain());
    interactions().OnWalked();
  };
  for (int step = 0; step < 4; ++step) walkTo(12);
  EXPECT_EQ(SceneEventRuns(102), 1);
  EXPECT_EQ(SceneEventRuns(103), 1);
  walkTo(40);
  walkTo(4);
  EXPECT_EQ(SceneEventRuns(102), 2) << "back into the bell's area";
  EXPECT_EQ(interactions().currentArea, 0);

  game->ReplaceParty(0);
  walkTo(4);
  EXPECT_EQ(SceneEventRuns(102), 2) << "the party put down again where it stands";
  game->LoadStage(game->currentScene->sceneName, 0);
  game->firstEvent = 100;  // the test's own event base, which the scene table does not hold
  walkTo(4);
  EXPECT_EQ(SceneEventRuns(102), 3) << "the scene loaded anew";
  EXPECT_EQ(SceneEventRuns(103), 1);
}

// Walking within 200 units of an exit shows its marker and lists the exit's region among the
// near objects, which the cursor offers when nothing else is under it; walking away hides and
// unlists it. Leaving the stage takes the list with the markers it names.
TEST_F(InteractionTest, WalkingNearAnExitShowsItsMarkerAndOffersItUntilTheLeaderWalksAway) {
  formats::SbScene scene = GroundScene();
  formats::SbPortal exit;
  exit.name = "b002";
  exit.target = 3;
  exit.region = SquareRegion(0, 300, 20);
  scene.portals = {exit};
  folder.write("scenes/b002.SB", formats::sbBinaryScene(GroundScene()));
  StartWith(scene, {});
  game->scene = std::move(this->scene);
  game::Party& party = PlaceLeader(1, 0, 150);
  const game::PortalMarkerSet& markers = *game->currentScene->portalMarkers;
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);
  const auto walkTo = [&](float y) {
    const float facing[3] = {0, 1, 0};
    party.Place(game::kPartyStand, std::array<float, 3>{0, y, 0}.data(), facing, World().Terrain());
    interactions().OnWalked();
  };
  const auto pickAhead = [&] {
    EXPECT_EQ(interactions().ProximityScan(), 0);
    const float eye[3] = {0, 0, 20}, ahead[3] = {0, 1, 0};
    return interactions().PickAlongRay(eye, ahead);
  };

  walkTo(150);
  EXPECT_TRUE(markers.IsNear(0));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 1);
  ASSERT_EQ(game->nearObjects.Entries().size(), 1u);
  EXPECT_EQ(game->nearObjects.Entries()[0].object, markers.Region(0));
  EXPECT_EQ(pickAhead(), FieldInteractions::kPickNearObject);
  EXPECT_EQ(interactions().pickedIndex, 0);

  walkTo(99);  // 201 units from the marker
  EXPECT_FALSE(markers.IsNear(0));
  EXPECT_EQ(QxNodeLookup(markers.Marker(0))->visible, 0);
  EXPECT_TRUE(game->nearObjects.Entries().empty());
  EXPECT_EQ(pickAhead(), FieldInteractions::kPickNone);

  walkTo(150);
  ASSERT_EQ(game->nearObjects.Entries().size(), 1u);
  walkTo(300);
  ASSERT_EQ(game->currentScene->sceneName, "b002.SB");
  EXPECT_TRUE(game->nearObjects.Entries().empty());
}

// An exit that names a stage the data lacks is walked through like open ground: the developer
// trace names it, the stage and the mode stay, and the rest of the step still runs (the exit's
// marker shows, the area there is entered).
TEST_F(InteractionTest, AnExitToAStageTheDataLacksIsTracedAndWalkedThrough) {
  formats::SbScene scene = GroundScene();
  scene.triggers = {InteractionArea("bell", 5, 2, SquareRegion(0, 40, 8))};
  formats::SbPortal exit;
  exit.name = "b404";
  exit.target = 1;
  exit.region = SquareRegion(0, 40, 8);
  scene.portals = {exit};
  StartWith(scene, {});
  game->scene = std::move(this->scene);
  PlaceLeader(1, 0, 40);
  std::vector<std::string> traces;
  platform::setDebugTraceSink([&traces](const std::string& text) { traces.push_back(text); });
  interactions().OnWalked();
  platform::setDebugTraceSink({});
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces.front(), "Stage change refused: no stage b404.SB");
  EXPECT_EQ(game->currentScene->sceneName, "f001.SB");
  EXPECT_EQ(game->mode, 0);
  EXPECT_TRUE(game->currentScene->portalMarkers->IsNear(0));
  EXPECT_EQ(SceneEventRuns(102), 1);
  EXPECT_EQ(interactions().currentArea, 0);
}

TEST_F(InteractionTest, EncounterAreasDecideByTheirEventsAndOtherwiseSwitchEncountersOff) {
  formats::SbScene scene = GroundScene();
  scene.triggers = {InteractionArea("$FB_00200030", 0, 0, SquareRegion(0, 0, 8)),
                    InteractionArea("$FB_00000000", 0, 0, SquareRegion(100, 0, 8))};
  StartWith(scene, {});
  PlaceLeader(1);
  interactions().OnWalked();
  EXPECT_FALSE(interactions().encountersOn);  // event 20 has not run
  SetEventRuns(20, 1);
  interactions().OnWalked();
  EXPECT_TRUE(interactions().encountersOn);
  SetEventRuns(20, 2);
  SetEventRuns(30, 1);
  interactions().OnWalked();
  EXPECT_FALSE(interactions().encountersOn);
  const float facing[3] = {0, 1, 0};
  game->party.Place(game::kPartyStand, std::array<float, 3>{100, 0, 0}.data(), facing, World().Terrain());
  interactions().OnWalked();
  EXPECT_TRUE(interactions().encountersOn);  // first number 0
  game->party.Place(game::kPartyStand, std::array<float, 3>{300, 0, 0}.data(), facing, World().Terrain());
  interactions().OnWalked();
  EXPECT_FALSE(interactions().encountersOn);  // in no area
}

TEST_F(InteractionTest, ASwitchOfTheSceneActsAtOnceAndAnotherWaitsForItsScene) {
  formats::SbScene scene = GroundScene();
  scene.dummies = {{"k1", {500, 0, 0}, {0, 1, 0}, std::nullopt}};
  StartWith(scene, {"k1"});
  interactions().SetSceneSwitch(1, false);
  EXPECT_FALSE(game::IsWorldEntryActive(World().Actor(0).Flags()));
  EXPECT_TRUE(interactions().lists.npcs.empty());
  EXPECT_EQ(game->eventRunner->TestSwitch(1), 1);  // kept for the save
  interactions().SetSceneSwitch(1, false);  // no change: the bit stays
  EXPECT_EQ(game->eventRunner->TestSwitch(1), 1);
  interactions().SetSceneSwitch(7, true);
  interactions().SetSceneSwitch(7, false);
  interactions().SetSceneSwitch(1, true);
  EXPECT_EQ(game->eventRunner->TestSwitch(1), 0);  // back to its first state
  EXPECT_EQ(game->pendingSwitches, (std::vector<std::pair<int, int>>{{7, 0}}));
  interactions().ApplyPendingSwitches();
  EXPECT_EQ(game->pendingSwitches.size(), 1u);
  for (int n = 100; n < 200; ++n) interactions().SetSceneSwitch(n, true);
  EXPECT_EQ(static_cast<int>(game->pendingSwitches.size()), FieldInteractions::kMaxPendingSwitches);
}

}  // namespace
