// A new game of the first hero brought to the field: stage "a004" in the scene table, the
// walker model as the leader's body "Walk01", and the mode machine stepped past the opening
// cut-scene the data lacks; or the same with a battle behind it. A test gives its own scene
// table, events or stage files in its WriteData.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "game/flow/game_mode.h"
#include "game_flow_fixture.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/res_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "walker_battle_data.h"

namespace flow_test {

// The ground, with the stage's start at its origin.
inline formats::SbScene GroundStage() {
  formats::SbScene stage;
  stage.objects.push_back(world_test::Ground());
  stage.start = formats::SbVector{0, 0, 0};
  return stage;
}

class WalkerFieldTest : public GameFlowTest {
 protected:
  // The story's events, the scene table and the scenes' encounters, for "msoul.res"; a test
  // may add further sections before it builds the file.
  static formats::ResWriter StoryWriter(const std::vector<formats::StoryScene>& scenes,
                                        const formats::StoryTables& story = {},
                                        const std::vector<formats::StorySceneEncounters>& encounters = {}) {
    formats::ResWriter writer;
    formats::addStoryTables(writer, story, scenes, encounters);
    return writer;
  }
  // The walker as the first hero's field body.
  void WriteWalker() { folder.write("creature/Walk01.MCB", formats::mcbBinary(mcb_sample::walker())); }
  // A scene table of `scenes` without events, the walker, and the ground as stage "a004".
  void WriteWalkerStage(const std::vector<formats::StoryScene>& scenes = {{"A004", 0, 1, 0, 0}}) {
    formats::ResWriter writer = StoryWriter(scenes);
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    WriteWalker();
    folder.write("scenes/a004.SB", formats::sbBinaryScene(GroundStage()));
  }
  void WriteData() override { WriteWalkerStage(); }

  void SetUp() override {
    GameFlowTest::SetUp();
    if (HasFatalFailure()) return;
    game->NewGame(0);
    ASSERT_NE(game->currentScene, nullptr);
    ModeSteps(3);  // the missing opening cut-scene ends, the events hand over to the field
    ASSERT_EQ(game->mode, game::kModeField);
  }
  static void ModeSteps(int steps) {
    for (int i = 0; i < steps; ++i) game::GameModeStepCallback(1);
  }
};

// The same field with a battle behind it: boss entry 1, the walker, fought on the stage itself
// (the scene table's first entry), which the field's encounters fight on too.
class WalkerBattleFieldTest : public WalkerFieldTest {
 protected:
  void WriteData() override {
    WalkerFieldTest::WriteData();
    WriteWalkerBattleData(folder);
  }
  void SetUp() override {
    WalkerFieldTest::SetUp();
    if (HasFatalFailure()) return;
    game->interactions.encounter.battleStages = {1, 0};
  }
};

}  // namespace flow_test
