// A battle the game starts, on a stage of its own: its see-through objects fade between the
// battle's camera and the stage's origin, its sky ticks and follows the camera, the disc plays
// the battle's track until the fight is decided, and the field it gives back is lit by the
// field's own ambient light, not by the arena's.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../world/world_test_scenes.h"
#include "engine/audio/qx_sound.h"
#include "engine/core/app_frame.h"
#include "engine/core/pools.h"
#include "engine/core/qx_core.h"
#include "engine/core/world.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_system.h"
#include "game/components/see_through.h"
#include "game/flow/cd_music.h"
#include "game/flow/game_mode.h"
#include "game/world/scene_environment.h"
#include "game/world/scene_file.h"
#include "game/world/scene_world.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "tools/formats/environment_writer.h"
#include "tools/formats/scene_writer.h"
#include "tools/formats/wave_writer.h"
#include "walker_battle_data.h"
#include "walker_field_fixture.h"

namespace {

// A new game of the first hero on the stage "a004", lit by an ambient light of its own; boss
// fight 1 (the walker) is fought on the scene entry "arena": a ground, a tall see-through column
// around the stage's origin, which stands between the origin and a camera anywhere outside it,
// another far aside, rain, fog and a brighter ambient light. The disc has the battle's track.
class BattleStageTest : public flow_test::WalkerFieldTest {
 protected:
  void WriteData() override {
    WriteWalkerStage({{"A004", 0, 1, 0, 0}, {"arena", 0, 1, 0, 0}});
    flow_test::WriteWalkerBattleData(folder);

    formats::SbScene arena;
    arena.objects.push_back(world_test::Ground());
    arena.objects.push_back(world_test::BoxMesh("?column", {0, 0, 0}, {30, 30, 5000}));
    arena.objects.push_back(world_test::BoxMesh("?aside", {1800, 1800, 50}, {20, 20, 50}));
    folder.write("BattleScene/arena.sb", formats::sbBinaryScene(arena));
    formats::EnvironmentEntry wet;
    wet.name = "arena";
    wet.record.effects = game::kEnvironmentRain | game::kEnvironmentFog;
    wet.record.ambient = kArenaAmbient;
    formats::EnvironmentEntry field;
    field.name = "a004";
    field.record.ambient = kFieldAmbient;
    folder.write("environment.dat", formats::environmentFile({wet, field}));
    folder.write("music/track0" + std::to_string(game::kBattleMusicTrack) + ".wav",
                 formats::writeWave({2, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(8000, 1))));
  }
  void SetUp() override {
    WalkerFieldTest::SetUp();
    if (HasFatalFailure()) return;
    game->interactions.encounter.battleStages = {2, 0};
  }
  static void Click() {
    for (const std::uint32_t message : {platform::msg::LButtonDown, platform::msg::LButtonUp}) {
      platform::headless::inject(QxAppGetWindow(), message, 0, platform::packPoint(320, 240));
      QxAppPumpMessages();
    }
  }
  // The fight's stage world; null (with a failure) when no battle runs on the arena.
  game::SceneWorld* Stage() const {
    game::SceneFile* scene = game->battleSystem->Scene();
    EXPECT_NE(scene, nullptr);
    return scene ? scene->World() : nullptr;
  }
  static float Opacity(const game::SceneWorld& stage, int object) {
    const QxNode* node = QxNodeLookup(stage.Object(object).node);
    return node ? node->options.opacity : -1.0f;
  }
  static constexpr std::array<std::uint8_t, 3> kFieldAmbient{60, 70, 80};
  static constexpr std::array<std::uint8_t, 3> kArenaAmbient{200, 190, 180};
  // The engine's ambient light as the environment's colour (0-255) gives it, and its fog switch.
  static void ExpectTheEnginesLight(const std::array<std::uint8_t, 3>& colour, int fog) {
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(g_world->ambient[i], colour[i] / 255.0f) << i;
    EXPECT_EQ(g_world->fogOn, fog);
  }
  // The battle camera's eye and view direction.
  static std::array<std::array<float, 3>, 2> Camera() {
    std::array<std::array<float, 3>, 2> frame{};
    QxNodeGetWorldFrame(QxViewportGetCurrentCamera(), frame[0].data(), frame[1].data(), nullptr);
    return frame;
  }
};

TEST_F(BattleStageTest, SeeThroughObjectsBetweenTheCameraAndTheStagesOriginFadeWhileTheFightRuns) {
  game->StartBattle(1, 1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  game::SceneWorld* stage = Stage();
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->Occluders().size(), 2u);
  const int column = stage->Occluders()[0].objectIndex, aside = stage->Occluders()[1].objectIndex;
  EXPECT_FLOAT_EQ(Opacity(*stage, column), 1.0f);
  ModeSteps(1);  // the battle's camera takes its first shot
  for (int step = 0; step < 10; ++step) {
    ModeSteps(1);
    ASSERT_EQ(game->mode, game::kModeBattle);
    EXPECT_FLOAT_EQ(Opacity(*stage, column), game::kSeeThroughOpacity) << step;
    EXPECT_FLOAT_EQ(Opacity(*stage, aside), 1.0f) << step;
  }
}

TEST_F(BattleStageTest, TheSkyTicksEveryStepAndFollowsTheCameraEvery32ndStep) {
  game->StartBattle(1, 1);
  ASSERT_EQ(game->mode, game::kModeBattle);
  game::SceneWorld* stage = Stage();
  ASSERT_NE(stage, nullptr);
  ASSERT_NE(stage->Environment(), nullptr);
  const game::CQRain& rain = stage->Environment()->Rain();
  ASSERT_TRUE(rain.IsActive());
  const int dropsAtStart = rain.DropCount();
  const std::array<float, 3> eyeAtStart = Camera()[0];

  std::vector<int> moves;  // the steps after which the rain's centre had moved
  for (int step = 0; step < 64; ++step) {
    const std::array<float, 3> centre = rain.SpawnCentre();
    ModeSteps(1);
    ASSERT_EQ(game->mode, game::kModeBattle);
    if (rain.SpawnCentre() == centre) continue;
    moves.push_back(step);
    // The rain falls 80 ahead of the camera, from 60 above it.
    const auto [eye, forward] = Camera();
    for (std::size_t axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(rain.SpawnCentre()[axis], eye[axis] + 80.0f * forward[axis] + (axis == 2 ? 60.0f : 0.0f), 1e-3f)
          << step;
  }
  ASSERT_NE(Camera()[0], eyeAtStart) << "the opening's shots move the camera";
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1] - moves[0], 32);
  // Dropping one in four ticks on average, the rain grew by far more than once in 64 ticks.
  EXPECT_GT(rain.DropCount(), dropsAtStart + 4);
}

// The battle plays the disc's battle track from its start; the victory stops it and the defeat
// pauses it, so the field the party comes back to plays none.
TEST_F(BattleStageTest, TheBattlePlaysItsTrackUntilTheFightIsDecided) {
  struct Case {
    int won;
    int phaseAfter;
    int trackAfter;  // 0: stopped, 3: paused on the battle's track
  };
  for (const Case c : {Case{1, game::CSysState::kVictoryTrack, 0}, Case{0, game::CSysState::kDefeatTrack, 3}}) {
    SCOPED_TRACE(c.won);
    game->StartBattle(1, 1);
    ASSERT_EQ(game->mode, game::kModeBattle);
    EXPECT_EQ(QxCdGetTrack(), game::kBattleMusicTrack);
    EXPECT_EQ(QxCdIsPlaying(), 1);
    ModeSteps(5);
    EXPECT_EQ(QxCdIsPlaying(), 1);

    game->battleSystem->DeclareResult(c.won);
    for (int step = 0; step < 200 && game->battleSystem->stateCode != c.phaseAfter; ++step) ModeSteps(1);
    ASSERT_EQ(game->battleSystem->stateCode, c.phaseAfter);
    EXPECT_EQ(QxCdIsPlaying(), 0);
    EXPECT_EQ(QxCdGetTrack(), c.trackAfter);

    // The player clicks through the closing shot and the result (the defeat's slow closing shot
    // takes its time).
    for (int step = 0; step < 2000 && game->mode == game::kModeBattle; ++step) {
      Click();
      ModeSteps(1);
    }
    ModeSteps(1);  // the events hand back to the field
    ASSERT_EQ(game->mode, game::kModeField);
    EXPECT_EQ(QxCdIsPlaying(), 0);
    EXPECT_EQ(game->music->Track(), -1);
  }
}

// The arena lights its fight with its own ambient light and fog; the field the battle gives back
// is lit by the field's again, without fog, however the fight ended: won or lost (without consequence: the boss line
// has no event) through the battle's views, or at once by the developer console's win.
TEST_F(BattleStageTest, TheFieldIsLitByItsOwnAmbientLightAfterTheBattle) {
  ExpectTheEnginesLight(kFieldAmbient, 0);
  for (const char* end : {"won", "lost", "forced"}) {
    SCOPED_TRACE(end);
    game->StartBattle(1, 1);
    ASSERT_EQ(game->mode, game::kModeBattle);
    ExpectTheEnginesLight(kArenaAmbient, 1);
    ModeSteps(5);
    if (std::string(end) == "forced") game->battleSystem->ForceEndBattle();
    else game->battleSystem->DeclareResult(std::string(end) == "won");
    for (int step = 0; step < 2000 && game->mode == game::kModeBattle; ++step) {
      Click();
      ModeSteps(1);
    }
    ModeSteps(1);  // the events hand back to the field
    ASSERT_EQ(game->mode, game::kModeField);
    ExpectTheEnginesLight(kFieldAmbient, 0);
  }
}

}  // namespace
