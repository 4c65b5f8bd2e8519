// A whole game object on the headless engine, built in an empty working folder from the data
// the project's writers make: the scene-table resource and the game database with a start set.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine_session.h"
#include "engine/core/qx_unloadable.h"
#include "game/flow/game_object.h"
#include "temp_folder.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace flow_test {

class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started);
    formats::RiZiriContent content;
    content.startSets = {{250, {}}};
    folder.write("resource/RiZiri.res", formats::writeRiZiri(content));
    folder.write("resource/msoul.res",
                 formats::addMissingStoryTables(formats::ResWriter().texts({"face", "", "hello"})).build());
    WriteData();
    game = std::make_unique<game::CGameMain>(1, arguments);
    ASSERT_FALSE(game->DataRefused());
  }
  void TearDown() override { game.reset(); }
  // Further files (or replacements) a test writes before the game object is built.
  virtual void WriteData() {}

  char programName[16] = "calvadrine";
  char* arguments[2] = {programName, nullptr};
  testing_support::TempFolder folder{true};
  testing_support::EngineSession session;
  // The fixture's data lacks many of the game's pictures, models and textures: their absence is
  // not what these tests look at, so it is not told.
  const QxOptionalFiles partialData_;
  std::unique_ptr<game::CGameMain> game;
};

}  // namespace flow_test
