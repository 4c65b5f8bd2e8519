// The field fixture of the game-flow tests: the headless engine, a game object, a written
// scene with its running world and the walker model written as every leader kind's body.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "../components/mcb_sample.h"
#include "../world/scene_test_support.h"
#include "../world/world_test_scenes.h"
#include "game/data/game_database.h"
#include "game/flow/game_services.h"
#include "game/world/scene_world.h"
#include "platform/message_box.h"
#include "tools/formats/mcb_writer.h"

namespace party_test {

// A hero soul with attribute 43 (the walking speed's base) at the given value.
inline game::CGDMainManSoul SpeedHero(int id, int speed) {
  game::CGDMainManSoul soul;
  soul.id = id;
  soul.attributes.push_back({43, speed, 0});
  return soul;
}

class FieldTest : public scene_testing::SceneTest {
 protected:
  FieldTest() {
    platform::setMessageBoxSink([](const std::string&, const std::string&) {});
    game = std::make_unique<game::CGameMain>();
    for (int kind = 1; kind <= 9; ++kind) {
      char name[32];
      std::snprintf(name, sizeof name, "creature/Walk%02d.MCB", kind);
      folder.write(name, formats::mcbBinary(mcb_sample::walker()));
    }
    formats::SbScene scene;
    scene.objects.push_back(world_test::Ground());
    data = LoadBinary(formats::sbBinaryScene(scene));
    world = std::make_unique<game::SceneWorld>(*data, nullptr);
    game::g_gameDataBase.heroSouls = {SpeedHero(1, 100), SpeedHero(2, 100)};
  }
  ~FieldTest() override {
    game.reset();
    world.reset();
    game::g_gameDataBase.heroSouls.clear();
    game::g_gameDataBase.party.Clear();
    platform::setMessageBoxSink({});
  }

  // The leader of `kind` standing at (x, y) on the ground, facing +y, free to move.
  game::Party& PlaceLeader(int kind, float x = 0.0f, float y = 0.0f) {
    game::Party& party = game->party;
    EXPECT_EQ(party.SetLeaderModel(kind, 1), 1);
    EXPECT_EQ(party.SetLeaderKind(kind, game.get()), 1);
    const float position[3] = {x, y, 0.0f};
    const float facing[3] = {0.0f, 1.0f, 0.0f};
    party.Place(game::kPartyStand, position, facing, world->Terrain());
    party.busy = 0;
    return party;
  }
  std::array<float, 3> LeaderPosition() const {
    std::array<float, 3> position{};
    game->party.GetLeaderPlacement(position.data(), nullptr);
    return position;
  }

  std::unique_ptr<game::CGameMain> game;
  std::unique_ptr<game::SceneData> data;
  std::unique_ptr<game::SceneWorld> world;
};

}  // namespace party_test
