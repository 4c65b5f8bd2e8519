/*
 * Tests MScene, which loads a field scene and finds its record in the scene table of msoul.res. It
 * registers itself in CGameMain and builds an automap with a marker for each portal. MScene also
 * runs fades, keeps animated-object states across scene switches, lets an animated object's links
 * byte enable or disable a portal, and culls NPC actors by distance. The fixture writes an NPC
 * table (22), a count block (23) and a three-record scene table (24), then creates CGameMain with
 * a CSocietyExt. Scenes are written in binary form under "scenes". SkyScaleForWidth is checked at
 * a few widths.
 */
#include "game/world/scene_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/pools.h"
#include "engine/scene/node.h"
#include "engine_session.h"
#include "game/components/mix_creature.h"
#include "game/components/society_ext.h"
#include "game/data/msoul_resource.h"
#include "platform/debug_trace.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"
#include "world_test_scenes.h"

namespace {

using game::MScene;

// A portal whose square region of side 20 is centred at (x, y), heights 0 to 40.
formats::SbPortal PortalAt(const std::string& target, int number, float x, float y) {
  // zMin keeps its default and zMax is set to 40. The corners run from (x-10, y+10) round to
  // (x-10, y-10).
  formats::SbPortal portal;
  portal.name = target;
  portal.target = number;
  portal.region.corners = {x - 10, y + 10, x + 10, y + 10, x + 10, y - 10, x - 10, y - 10};
  portal.region.zMax = 40.0f;
  return portal;
}

// A 40-byte NPC-table entry: model name at 12, id at 24.
std::vector<std::uint8_t> NpcEntryBytes(const std::string& id) {
  // "nobody" fills only 6 of the model bytes, and the zero fill ends it. Ids are cut to the 8
  // bytes from 24.
  std::vector<std::uint8_t> entry(40, 0);
  std::memcpy(&entry[12], "nobody", 6);
  std::memcpy(&entry[24], id.data(), std::min<std::size_t>(id.size(), 8));
  return entry;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    // Same 120-byte layout as the scene table: A001 is 1, A004 is 2, B002 is 3.
    std::vector<std::uint8_t> table;
    for (const char* name : {"A001", "A004", "B002"}) {
      std::vector<std::uint8_t> record(120, 0);
      std::memcpy(&record[12], name, std::strlen(name));
      table.insert(table.end(), record.begin(), record.end());
    }
    std::vector<std::uint8_t> npcs;
    // The ids match the dummy names in FieldScene, and the culling test expects three actors from
    // them.
    for (const char* id : {"near", "middle", "far"}) {
      const auto entry = NpcEntryBytes(id);
      npcs.insert(npcs.end(), entry.begin(), entry.end());
    }
    // Resource 23 holds 3 bytes, and that count bounds the scene-table search to the three
    // records.
    folder.write("resource/msoul.res", formats::ResWriter()
                                           .plain(22, 3, npcs)
                                           .plain(23, 3, std::vector<std::uint8_t>(3, 0))
                                           .plain(24, 3, table)
                                           .build());
    gameMain.emplace();
    gameMain->society = std::make_unique<game::CSocietyExt>(0);
  }
  ~SceneManagerTest() override {
    // The scene is destroyed before the game object it registered itself in as currentScene.
    scene.reset();
    gameMain.reset();
  }

  // Writes a scene under "scenes" in the binary form.
  void WriteScene(const std::string& name, const formats::SbScene& description) {
    folder.write("scenes/" + name, formats::sbBinaryScene(description));
  }
  // A ground with an animated object, three portals and the NPC dummies at 300, 500 and 800
  // units from the origin.
  formats::SbScene FieldScene(int links = 0) {
    formats::SbScene s;
    s.objects.push_back(world_test::Ground());
    formats::SbAnimation animation = world_test::LineAnimation(0, false, 0);
    // The links byte under test; 0 leaves the object tied to no portal.
    animation.portal = links;
    s.objects.push_back(world_test::AnimatedSquare("_door", animation));
    // Portal indices 0, 1 and 2 carry targets 3, 1 and 2, centred on (100, 0), (-500, 0) and (0,
    // -900).
    s.portals = {PortalAt("b002", 3, 100, 0), PortalAt("a001", 1, -500, 0), PortalAt("a001", 2, 0, -900)};
    // The dummies lie 300, 500 and 800 units from the origin, for the culling thresholds.
    formats::SbDummy near{"near", {300, 0, 0}, {0, 1, 0}, std::nullopt};
    formats::SbDummy middle{"middle", {0, 500, 0}, {0, 1, 0}, std::nullopt};
    formats::SbDummy far{"far", {-800, 0, 0}, {0, 1, 0}, std::nullopt};
    s.dummies = {near, middle, far};
    return s;
  }

  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  std::optional<game::CGameMain> gameMain;
  std::unique_ptr<MScene> scene;
};

TEST_F(SceneManagerTest, ASceneFileNameFindsItsTableRecordAndBuildsTheAutomap) {
  ASSERT_TRUE(session.started);
  WriteScene("a004.SB", FieldScene());
  // "a004.SB" matches record A004 at index 2: the name ends at the first dot and case is ignored.
  scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
  EXPECT_EQ(scene->sceneIndex, 2);
  ASSERT_EQ(scene->sceneRecord.size(), 120u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&scene->sceneRecord[12])), "A004");
  EXPECT_EQ(scene->automapBuilt, 1);
  EXPECT_EQ(gameMain->currentScene, scene.get());
  EXPECT_EQ(gameMain->sceneNumber, 2);
  EXPECT_FLOAT_EQ(scene->viewRange, 1000.0f);
  // With an index already set, a null name gives -1; a named file is still looked up, and
  // "b002.sb" gives 3.
  EXPECT_EQ(scene->FindSceneIndex(nullptr), -1);  // an index is already set
  EXPECT_EQ(scene->FindSceneIndex("b002.sb"), 3);
  // Every portal is an automap marker of kind 1 and flags 1.
  const auto& markers = scene->automap->Core().HiddenMarkers();
  ASSERT_EQ(markers.size(), 3u);
  // Marker 1 is the portal centred on (-500, 0).
  EXPECT_EQ(markers[1].record.flags, 1);
  EXPECT_FLOAT_EQ(markers[1].record.x, -500.0f);

  // A scene the table lacks has index 0, no record and no map.
  WriteScene("zz.sb", FieldScene());
  // Unloading with 1 keeps the animated states, as the next test shows.
  scene->UnloadScene(1);
  scene->LoadScene("zz.sb");
  EXPECT_EQ(scene->sceneIndex, 0);
  EXPECT_TRUE(scene->sceneRecord.empty());
  EXPECT_EQ(scene->automapBuilt, 0);
}

TEST_F(SceneManagerTest, AFadeRunsThirtyTicksAndIsThenDropped) {
  ASSERT_TRUE(session.started);
  WriteScene("a004.SB", FieldScene());
  scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
  // A covering fade that is not held: 30 Updates finish it and the scene drops it along with its
  // cover node.
  scene->BeginFade(1, 0);
  const QxNodeHandle cover = scene->fade->Cover();
  for (int tick = 0; tick < 29; ++tick) scene->Update(1);
  ASSERT_NE(scene->fade, nullptr);
  scene->Update(1);
  EXPECT_EQ(scene->fade, nullptr);
  EXPECT_EQ(QxNodeLookup(cover), nullptr);
  // A held fade-in is still there after 40 Updates; SetVisible(1, 0) is what drops it.
  scene->BeginFade(0, 1);
  for (int tick = 0; tick < 40; ++tick) scene->Update(1);
  ASSERT_NE(scene->fade, nullptr);  // held
  scene->SetVisible(1, 0);
  EXPECT_EQ(scene->fade, nullptr);
}

TEST_F(SceneManagerTest, StatesSurviveASceneSwitchAndEntryMinusTwoForgetsThem) {
  ASSERT_TRUE(session.started);
  WriteScene("a004.SB", FieldScene());
  WriteScene("b002.sb", FieldScene());
  scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
  ASSERT_EQ(scene->world->Animated().size(), 1u);
  // The switch starts the animation, and two Updates move it past frame 1.
  scene->world->TriggerSwitch(0);
  scene->world->Update(1);
  scene->world->Update(1);
  // A copy, so the comparison uses the values from before the unload.
  const game::AnimatedEntry started = scene->world->Animated()[0];
  ASSERT_GT(started.frame, 1);
  const std::uint16_t startedOnceBounce = started.animation->onceBounceValue;

  // a004's states are stored, b002 starts at frame 0, and unloading b002 stores it too, so the
  // store holds 2 scenes.
  scene->UnloadScene(1);
  scene->LoadScene("b002.sb");
  EXPECT_EQ(scene->world->Animated()[0].frame, 0);  // another scene
  scene->UnloadScene(1);
  EXPECT_EQ(scene->stateStore->SceneCount(), 2);
  scene->LoadScene("a004.SB");
  const game::AnimatedEntry& restored = scene->world->Animated()[0];
  EXPECT_EQ(restored.frame, started.frame);
  EXPECT_EQ(restored.state, started.state);
  EXPECT_EQ(restored.direction, started.direction);
  EXPECT_EQ(restored.animation->onceBounceValue, startedOnceBounce);

  // Entering at entry -2: the game flow unloads without keeping states.
  scene->UnloadScene(0);
  EXPECT_EQ(scene->stateStore->SceneCount(), 0);
  scene->LoadScene("a004.SB");
  EXPECT_EQ(scene->world->Animated()[0].frame, 0);
}

TEST_F(SceneManagerTest, PortalMarkersFollowDistanceAndADisabledPortalsMarkerIsFlagged) {
  ASSERT_TRUE(session.started);
  WriteScene("a004.SB", FieldScene());
  scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
  // 199 units from portal 0's centre shows its marker; exactly 200 hides it.
  const float near[3] = {100 + 199, 0, 0};
  scene->portalMarkers->UpdateNearby(near);
  EXPECT_EQ(QxNodeLookup(scene->portalMarkers->Marker(0))->visible, 1);
  ASSERT_EQ(gameMain->nearObjects.Entries().size(), 1u);
  const float atLimit[3] = {100 + 200, 0, 0};
  scene->portalMarkers->UpdateNearby(atLimit);
  EXPECT_EQ(QxNodeLookup(scene->portalMarkers->Marker(0))->visible, 0);

  // A point inside the first portal's region finds it while it is enabled.
  std::string name;
  int target = 0;
  // Inside x 90 to 110 and y -10 to 10, at height 10 between 0 and 40.
  const float inside[3] = {100, 0, 10};
  ASSERT_EQ(scene->FindPortalAt(&name, &target, inside), 1);
  EXPECT_EQ(name, "b002");
  EXPECT_EQ(target, 3);

  // Disabling portal 0 stops FindPortalAt from finding it, turns its automap flags from 1 to 5 and
  // keeps its marker hidden when near.
  scene->SetPortalEnabled(0, 0);
  EXPECT_EQ(scene->FindPortalAt(&name, &target, inside), 0);
  EXPECT_EQ(scene->automap->Core().HiddenMarkers()[0].record.flags, 5);
  scene->portalMarkers->UpdateNearby(near);
  EXPECT_EQ(QxNodeLookup(scene->portalMarkers->Marker(0))->visible, 0);
  // Rebuilding the markers keeps the disabled portal's flag at 5.
  scene->AddPortalMarkers(-1);
  EXPECT_EQ(scene->automap->Core().HiddenMarkers()[0].record.flags, 5);
}

TEST_F(SceneManagerTest, AnAnimatedObjectsLinksByteDrivesItsPortal) {
  ASSERT_TRUE(session.started);
  // FieldScene(3) sets the portal field to 3, stored as 3 × 8 = 0x18, and it drives portal number
  // 3, which is index 2.
  WriteScene("a004.SB", FieldScene(3));  // links 0x18: portal number 3, index 2
  scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
  ASSERT_EQ(scene->world->Animated()[0].animation->links, 0x18);
  // At frame 0 the portal is disabled by the first switch pass.
  EXPECT_FALSE(scene->portalMarkers->IsPortalEnabled(2));
  // Frame 2 enables the linked portal and sets its automap flag to 1, frame 1 disables it again,
  // and the other portals are untouched.
  scene->world->Animated()[0].frame = 2;
  scene->ApplySwitchStates();
  EXPECT_TRUE(scene->portalMarkers->IsPortalEnabled(2));
  EXPECT_EQ(scene->automap->Core().HiddenMarkers()[2].record.flags, 1);
  scene->world->Animated()[0].frame = 1;
  scene->ApplySwitchStates();
  EXPECT_FALSE(scene->portalMarkers->IsPortalEnabled(2));
  EXPECT_TRUE(scene->portalMarkers->IsPortalEnabled(0));
}

TEST_F(SceneManagerTest, AnObjectLinkedToAnExitOrTriggerTheSceneLacksIsTracedAndChangesNothing) {
  ASSERT_TRUE(session.started);
  // FieldScene(4) links to exit 4 while the scene has three portals; with trigger 8 set it links
  // to a trigger the scene lacks.
  for (const bool toTrigger : {false, true}) {  // exit 4 of three; trigger 8 of none
    SCOPED_TRACE(toTrigger);
    formats::SbScene description = FieldScene(4);
    if (toTrigger) description.objects[1].animation->trigger = 8;
    WriteScene("a004.SB", description);
    std::vector<std::string> traces;
    // The sink is cleared before the assertions, so no capture into this iteration's local vector
    // outlives it.
    platform::setDebugTraceSink([&](const std::string& text) { traces.push_back(text); });
    scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
    scene->world->Animated()[0].frame = 2;
    scene->ApplySwitchStates();
    platform::setDebugTraceSink({});
    // Two traces are expected, and the first names the missing exit or trigger.
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_NE(traces[0].find(toTrigger ? "trigger 8" : "exit 4"), std::string::npos) << traces[0];
    for (int portal = 0; portal < 3; ++portal) EXPECT_TRUE(scene->portalMarkers->IsPortalEnabled(portal));
    scene.reset();
  }
}

TEST_F(SceneManagerTest, CullingSwitchesNpcShadowsAt400UnitsAndDropsFarActors) {
  ASSERT_TRUE(session.started);
  WriteScene("a004.SB", FieldScene());
  scene = std::make_unique<MScene>("a004.SB", gameMain->msoulResource.get());
  ASSERT_EQ(scene->world->ActorCount(), 3);
  // Distances are compared squared. Near, 300² = 90,000, is under 400² = 160,000 and gets shadow
  // mode 0x10, switched on. Middle, 500² = 250,000, gets 0x02. Far, 800² = 640,000, is beyond the
  // 560,000 cap and loses flag bit 0.
  scene->CullByDistance(0);  // the follow camera stands at the origin
  const game::NpcActor& near = scene->world->Actor(0);
  const game::NpcActor& middle = scene->world->Actor(1);
  const game::NpcActor& far = scene->world->Actor(2);
  EXPECT_EQ(near.Body()->ShadowMode(), 0x10);
  EXPECT_EQ(near.Body()->ShadowOn(), 1);
  EXPECT_EQ(middle.Body()->ShadowMode(), 0x02);
  EXPECT_NE(near.Flags() & 1u, 0u);
  EXPECT_EQ(far.Flags() & 1u, 0u);  // beyond the 560,000 cap

  // Switching the detail off leaves the shadows alone.
  scene->npcDetail = 0;
  scene->world->Actor(0).Body()->SetShadowMode(0x02);
  scene->CullByDistance(0);
  EXPECT_EQ(near.Body()->ShadowMode(), 0x02);
}

TEST(SkyScale, ThePiecesMeetAndAZeroWidthScalesNothing) {
  // As scaled widths: 1000 stays 1000, 6000 becomes 3000, 10000 becomes 4200 and 20000 becomes
  // 6000.
  EXPECT_FLOAT_EQ(game::SkyScaleForWidth(1000.0f), 1.0f);
  EXPECT_FLOAT_EQ(game::SkyScaleForWidth(6000.0f), 3000.0f / 6000.0f);
  EXPECT_FLOAT_EQ(game::SkyScaleForWidth(10000.0f), 4200.0f / 10000.0f);
  EXPECT_FLOAT_EQ(game::SkyScaleForWidth(20000.0f), (4200.0f + 1800.0f) / 20000.0f);
  // A zero width gives 0 rather than dividing by it.
  EXPECT_EQ(game::SkyScaleForWidth(0.0f), 0.0f);
}

}  // namespace
