// A game object for the tests of what the game data asks of it: built in a working folder that
// holds only "msoul.res" with a story of plain events (no name, condition or command), so that
// the events the data triggers run through the game's own event runner; the other readers find
// no files and their error boxes are collected. The database is clean around each test.
#pragma once

#include <memory>

#include "data_fixtures.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_object.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace data_test {

class GameObjectTest : public GameDataTest {
 protected:
  static constexpr int kStoryEvents = 600;

  void SetUp() override {
    GameDataTest::SetUp();
    formats::StoryTables story;
    story.events.resize(kStoryEvents);
    formats::ResWriter writer;
    formats::addMissingStoryTables(formats::addStoryTables(writer, story, {}));
    folder.write("resource/msoul.res", writer.build());
    game = std::make_unique<game::CGameMain>();
  }
  void TearDown() override {
    game.reset();
    GameDataTest::TearDown();
  }

  // How often the event that a trigger's number names (event number - 1) has run.
  int RunsOfEventNumber(int number) const { return game->eventRunner->RunCountOf(number - 1); }

  testing_support::TempFolder folder{true};
  MessageBoxes boxes;
  std::unique_ptr<game::CGameMain> game;
};

}  // namespace data_test
