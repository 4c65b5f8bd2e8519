// The field fixture of the game-flow tests: the headless engine, a working folder with
// "msoul.res" (a scene table naming "f001", an NPC table, and the story and object events a test
// gives), the walker model written as every leader kind's body, a game object, and the scene
// loaded by the scene manager.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "engine_session.h"
#include "game/data/game_database.h"
#include "game/flow/game_object.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_world.h"
#include "platform/message_box.h"
#include "temp_folder.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace party_test {

// A hero soul with attribute 43 (the walking speed's base) at the given value.
inline game::CGDMainManSoul SpeedHero(int id, int speed) {
  game::CGDMainManSoul soul;
  soul.id = id;
  soul.attributes.push_back({43, speed, 0});
  return soul;
}

// A square region of about 2 x half across centred at (x, y), turned a little off the axes so
// that the centre lies on no corner's row, heights -50 to 50.
inline formats::SbRegion SquareRegion(float x, float y, float half) {
  formats::SbRegion region;
  region.corners = {x + 1, y + half, x + half, y + 1, x - 1, y - half, x - half, y - 1};
  region.zMin = -50.0f;
  region.zMax = 50.0f;
  return region;
}

class FieldTest : public ::testing::Test {
 protected:
  FieldTest() { platform::setMessageBoxSink([](const std::string&, const std::string&) {}); }
  ~FieldTest() override {
    scene.reset();
    game.reset();
    game::g_gameDataBase.heroSouls.clear();
    game::g_gameDataBase.items.clear();
    game::g_gameDataBase.party.Clear();
    platform::setMessageBoxSink({});
  }

  // The ground alone.
  static formats::SbScene GroundScene() {
    formats::SbScene scene;
    scene.objects.push_back(world_test::Ground());
    return scene;
  }

  // Writes the files, builds the game object and loads the scene as "f001.SB". `npcIds` are the
  // NPC table's actor ids, in order.
  void Start(const formats::SbScene& description = GroundScene(), const std::vector<std::string>& npcIds = {}) {
    ASSERT_TRUE(session.started);
    for (int kind = 1; kind <= 9; ++kind) {
      char name[32];
      std::snprintf(name, sizeof name, "creature/Walk%02d.MCB", kind);
      folder.write(name, formats::mcbBinary(mcb_sample::walker()));
    }
    folder.write("creature/nobody.mcb", formats::mcbBinary(mcb_sample::walker()));
    std::vector<std::uint8_t> npcs;
    for (const std::string& id : npcIds) {
      std::vector<std::uint8_t> entry(40, 0);
      std::memcpy(&entry[12], "nobody", 6);
      std::memcpy(&entry[24], id.data(), std::min<std::size_t>(id.size(), 8));
      npcs.insert(npcs.end(), entry.begin(), entry.end());
    }
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, {{"F001"}}).plain(22, static_cast<int>(npcIds.size()), npcs);
    if (!objectEvents.empty()) formats::addObjectEventTable(writer, objectEvents);
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    folder.write("scenes/f001.SB", formats::sbBinaryScene(description));
    game = std::make_unique<game::CGameMain>();
    game::g_gameDataBase.heroSouls = {SpeedHero(1, 100), SpeedHero(2, 100)};
    scene = std::make_unique<game::MScene>("f001.SB", game->msoulResource.get());
    game->mode = 0;
  }

  // The loaded scene's world (the scene the game object took over, when a test gave it one).
  game::SceneWorld& World() const { return *game->currentScene->world; }

  // The leader of `kind` standing at (x, y) on the ground, facing +y, free to move.
  game::Party& PlaceLeader(int kind, float x = 0.0f, float y = 0.0f) {
    game::Party& party = game->party;
    EXPECT_EQ(party.SetLeaderModel(kind, 1), 1);
    EXPECT_EQ(party.SetLeaderKind(kind, game.get()), 1);
    const float position[3] = {x, y, 0.0f};
    const float facing[3] = {0.0f, 1.0f, 0.0f};
    party.Place(game::kPartyStand, position, facing, World().Terrain());
    party.busy = 0;
    return party;
  }
  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }

  // What Start writes into "msoul.res" besides the scene and NPC tables.
  formats::StoryTables story;
  std::vector<formats::StoryObjectEvents> objectEvents;

  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  std::unique_ptr<game::CGameMain> game;
  std::unique_ptr<game::MScene> scene;
};

}  // namespace party_test
