// Positional sounds in the running game: each stage's sound pool hears through the follow
// camera, the first stage's and every stage loaded after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../components/mcb_sample.h"
#include "../world/world_test_scenes.h"
#include "engine/assets/qx_assets.h"
#include "engine/scene/qx_scene.h"
#include "game/components/society_ext.h"
#include "game/flow/follow_camera.h"
#include "game/flow/game_mode.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_sound_pool.h"
#include "game_flow_fixture.h"
#include "mixer_output.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/story_tables_writer.h"
#include "tools/formats/wave_writer.h"

namespace {

// Two stages of one area, "A004" and "A013", each with a looping brook beside its start.
class StageSoundsTest : public flow_test::GameFlowTest {
 protected:
  void WriteData() override {
    formats::ResWriter writer;
    formats::addStoryTables(writer, formats::StoryTables{}, {{"A004", 0, 1, 0, 0}, {"A013", 0, 1, 0, 0}});
    folder.write("resource/msoul.res", formats::addMissingStoryTables(writer).build());
    folder.write("creature/Walk01.MCB", formats::mcbBinary(mcb_sample::walker()));
    folder.write("waves/brook.wav", formats::writeWave({1, 11025, 16}, formats::pcm16({12000, -12000, 9000, -9000})));
    formats::SbScene stage;
    stage.objects.push_back(world_test::Ground());
    stage.start = formats::SbVector{0, 0, 0};
    stage.points.push_back({2, {0, 0, 0}, {1, 0, 0}});
    formats::SbTrigger brook;
    brook.name = "brook";
    brook.kind = 3;
    brook.wave = "brook";
    brook.region = {{40, -10, 60, -10, 60, 10, 40, 10}, 0, 40};
    stage.triggers.push_back(brook);
    for (const char* name : {"scenes/a004.SB", "scenes/A013.SB"}) folder.write(name, formats::sbBinaryScene(stage));
  }
  void SetUp() override {
    flow_test::GameFlowTest::SetUp();
    QxDirSetWaves(".\\waves");
  }
  static void ModeSteps(int steps) {
    for (int i = 0; i < steps; ++i) game::GameModeStepCallback(1);
  }
  game::SceneSoundPool* Pool() const {
    return game->currentScene && game->currentScene->world ? game->currentScene->world->SoundPool() : nullptr;
  }
};

TEST_F(StageSoundsTest, TheSecondStagesBrookIsHeardAfterTheStageChange) {
  game->NewGame(0);
  ModeSteps(3);  // the opening cut-scene is missing: the field takes over
  ASSERT_EQ(game->mode, game::kModeField);
  ASSERT_NE(Pool(), nullptr);
  ModeSteps(32);
  EXPECT_GT(testing_support::LoudestMixerOutput(), 0) << "the first stage's brook";

  game->ChangeStage("A013.SB", 2);
  ASSERT_EQ(game->currentScene->sceneName, "A013.SB");
  ASSERT_NE(Pool(), nullptr);
  EXPECT_NE(Pool()->Listener(), 0u);
  // The new stage's listener hangs under the view camera that the stage's society keeps.
  EXPECT_EQ(game->society->CameraNode(), game->currentScene->followCamera->CameraNode());
  EXPECT_EQ(QxNodeGetParent(Pool()->Listener()), game->society->CameraNode());
  for (int step = 0; step < 20 && game->mode != game::kModeField; ++step) ModeSteps(1);
  ASSERT_EQ(game->mode, game::kModeField);
  ModeSteps(32);
  EXPECT_EQ(Pool()->Slots()[0].flags & 1u, 1u);
  EXPECT_GT(testing_support::LoudestMixerOutput(), 0) << "the second stage's brook";
}

}  // namespace
