// A game object for the tests of what the game data asks of it: built in an empty working
// folder (its readers find no files and their error boxes are collected) over a clean
// database, with its hooks recording what they were asked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data_fixtures.h"
#include "game/flow/game_services.h"
#include "temp_folder.h"

namespace data_test {

struct TriggeredEvent {
  int kind;
  int number;
  bool operator==(const TriggeredEvent&) const = default;
};

class GameObjectTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    game = std::make_unique<game::CGameMain>();
    game->hooks.runEvent = [this](int kind, std::uint16_t number) {
      events.push_back({kind, number});
      return 1;
    };
  }
  void TearDown() override {
    game.reset();
    GameDataTest::TearDown();
  }

  testing_support::TempFolder folder{true};
  MessageBoxes boxes;
  std::unique_ptr<game::CGameMain> game;
  std::vector<TriggeredEvent> events;
};

}  // namespace data_test
