// Cut-scene actors: the creature's pose speed, poses and ground, the board's colour kinds,
// waves and disc music, and the player's scene with its lights.
#include <cmath>

#include "cutscene_fixture.h"
#include "engine/assets/qx_assets.h"
#include "engine/audio/qx_sound.h"
#include "game/components/engine_helpers.h"
#include "game/cutscene/camera_actors.h"
#include "game/cutscene/creature_actor.h"
#include "game/cutscene/cutscene_society.h"
#include "game/cutscene/screen_actors.h"
#include "game/cutscene/sound_actors.h"
#include "tools/formats/wave_writer.h"

namespace cutscene_test {
namespace {

using game::kActorCreature;
using game::kActorTargetCamera;

// Every test writes the walker model and builds one creature from walker.MCB; TearDown releases
// the creature before the base fixture's own teardown.
class CreatureActor : public CutsceneTest {
 protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    writeWalker();
    hero = std::make_unique<game::SCreature>("walker.MCB", 1, "creature");
  }
  void TearDown() override {
    hero.reset();
    CutsceneTest::TearDown();
  }
  // The ticks (1-based) on which the body's frame moved, and by how much, over n updates.
  std::vector<std::pair<int, int>> steps(int n) {
    // Comparing the frame before and after each single-tick update records both when the body
    // advanced and by how much.
    std::vector<std::pair<int, int>> moved;
    for (int tick = 1; tick <= n; ++tick) {
      const int before = hero->Body().GetFrame();
      hero->Update(1);
      if (hero->Body().GetFrame() != before) moved.emplace_back(tick, hero->Body().GetFrame() - before);
    }
    return moved;
  }

  std::unique_ptr<game::SCreature> hero;
};

TEST_F(CreatureActor, PoseSpeedSetsTheStepCadence) {
  hero->ChangePose({2, -1, -1, 1, 16, 0}, nullptr);  // frames 21-29, looping
  // At speed -2 the frame moves one step every third update (ticks 3 and 6); at 3 it moves three
  // frames per update, and at 0 one frame per update.
  hero->SetPoseSpeed(-2);
  EXPECT_EQ(steps(7), (std::vector<std::pair<int, int>>{{3, 1}, {6, 1}}));
  hero->ChangePose({2, -1, -1, 1, 16, 0}, nullptr);
  hero->SetPoseSpeed(3);
  EXPECT_EQ(steps(2), (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
  hero->ChangePose({2, -1, -1, 1, 16, 0}, nullptr);
  hero->SetPoseSpeed(0);
  EXPECT_EQ(steps(2), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
  // With a pause holder set, Update returns 1 and the frame no longer moves.
  hero->SetPauseHolder(1);
  EXPECT_EQ(hero->Update(1), 1);
  EXPECT_TRUE(steps(3).empty());
}

TEST_F(CreatureActor, ChangePosePlaysActionsOrFrameRanges) {
  EXPECT_EQ(hero->ChangePose({1, 2, 5, 0, 16, 1}, nullptr), 0);
  EXPECT_EQ(hero->Body().CurrentRange().first, 12);
  EXPECT_EQ(hero->Body().CurrentRange().last, 15);
  EXPECT_EQ(hero->Body().CurrentRange().frameCount, 4);
  EXPECT_EQ(hero->Body().PlayMode(), 0);
  EXPECT_EQ(hero->ChangePose({2, -1, -1, 0, 16, 0}, nullptr), 0);
  EXPECT_EQ(hero->Body().CurrentAction(), 2);
  // An unknown action (9) or a frame range past the model's frames returns -2 and leaves the
  // current pose, action 2, in place.
  EXPECT_EQ(hero->ChangePose({9, -1, -1, 1, 16, 0}, nullptr), -2);
  EXPECT_EQ(hero->ChangePose({1, 5, 40, 1, 16, 0}, nullptr), -2);
  EXPECT_EQ(hero->CurrentPose().action, 2);
  // Once action 0 (frames 0-9, played once) is done, the next pose starts.
  const game::ScenePose next{2, -1, -1, 1, 16, 0};
  EXPECT_EQ(hero->ChangePose({0, -1, -1, 0, 16, 0}, &next), 0);
  int updates = 0;
  // The 20-update cap makes a queued pose that never starts fail the checks instead of hanging the
  // loop.
  while (hero->Body().CurrentAction() != 2 && updates < 20) {
    hero->Update(1);
    ++updates;
  }
  EXPECT_EQ(hero->Body().CurrentAction(), 2);
  EXPECT_EQ(hero->Body().PlayMode(), 1);
  EXPECT_GE(updates, 9);
}

TEST_F(CreatureActor, RewindRestoresTheStartState) {
  // Rewind undoes alpha, visibility, translation, the pause holder and the pose, and puts the body
  // back on action 0 in play mode 1 with its shadow on.
  hero->SetAlpha(0.25f);
  hero->SetVisible(0);
  hero->Translate(5.0f, 0.0f, 0.0f, 0);
  hero->SetPauseHolder(1);
  hero->ChangePose({2, -1, -1, 0, 16, 0}, nullptr);
  hero->Rewind();
  float position[3];
  hero->GetPlacement(position, nullptr, nullptr);
  EXPECT_EQ(position[0], 0.0f);
  EXPECT_EQ(hero->GetAlpha(), 1.0f);
  EXPECT_EQ(hero->IsVisible(), 1);
  EXPECT_EQ(hero->PauseHolder(), 0);
  EXPECT_EQ(hero->Body().CurrentAction(), 0);
  EXPECT_EQ(hero->Body().PlayMode(), 1);
  EXPECT_EQ(hero->Body().ShadowOn(), 1);
}

TEST_F(CutsceneTest, BoardColourKindsReadAndWriteDifferentSets) {
  game::SBoard board("sign", nullptr, 0, 40.0f, 20.0f);
  ASSERT_NE(QxNodeGetMaterial(board.GetNode()), 0u);
  // Writing kind k changes the set that reading kind read[k] shows.
  const int read[4] = {1, 2, 0, 3};
  for (int kind = 0; kind < 4; ++kind) {
    // Each kind writes a different red value, so a check cannot pass on a value left behind by an
    // earlier kind.
    const float colour[3] = {0.1f * static_cast<float>(kind + 1), 0.5f, 0.25f};
    board.SetMaterialColour(kind, colour);
    float back[3] = {};
    board.GetMaterialColour(read[kind], back);
    EXPECT_FLOAT_EQ(back[0], colour[0]) << kind;
  }
  // Rewind sets the board's alpha to 0.9.
  board.Rewind();
  EXPECT_FLOAT_EQ(board.GetAlpha(), 0.9f);
}

TEST_F(CutsceneTest, WavesLoadFromTheirDirectoryAndLeaveTheEngineOne) {
  write("sounds/ding.wav", formats::writeWave({1, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(800, 100))));
  const std::string before = QxDirGetWaves();
  // The wave loads from its own "sounds" directory, and the engine's wave directory reads the same
  // afterwards.
  game::SWave wave("ding", "sounds");
  EXPECT_NE(wave.Handle(), 0u);
  EXPECT_EQ(QxDirGetWaves(), before);
}

// The working folder holding disc track 2, made before the engine opens CD audio.
struct MusicFolder : testing_support::TempFolder {
  MusicFolder() : TempFolder(true) {
    write("music/track02.wav", formats::writeWave({2, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(8000, 1000))));
  }
};

TEST(CutsceneMusic, PauseStopsOnlyAPlayingTrack) {
  MusicFolder folder;
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  game::SMusic music;
  // Pause returns 1 only while a track is playing: before any play, while already paused and after
  // Stop it returns 0.
  EXPECT_EQ(music.Pause(), 0);
  ASSERT_EQ(music.PlayTrack(2, 0), 1);
  EXPECT_EQ(music.Pause(), 1);
  EXPECT_EQ(QxCdIsPlaying(), 0);
  EXPECT_EQ(music.Pause(), 0);
  EXPECT_EQ(music.Resume(), 1);
  EXPECT_EQ(QxCdIsPlaying(), 1);
  music.Stop();
  EXPECT_EQ(music.Pause(), 0);
}

// A flat ground of 200 x 200 around the origin with one light.
class FlatScene : public game::CutsceneScene {
 public:
  FlatScene() {
    ground = game::CreateGridMesh(3, 3, 200.0f, 200.0f, nullptr, 0, 0);
    terrain = QxTerrainCreate(ground, 1.0f, 10.0f);
    const float white[3] = {1.0f, 1.0f, 1.0f};
    light = QxLightCreate(0, 1, 1.0f, white);
  }
  ~FlatScene() override {
    QxTerrainDestroy(terrain, 1);
    QxNodeDestroy(light);
  }
  QxNodeHandle GroundMesh() const override { return ground; }
  QxTerrainHandle Terrain() const override { return terrain; }
  int LightCount() const override { return 1; }
  QxNodeHandle LightNode(int) const override { return light; }
  int LightValue(int) const override { return 1; }
  // Each tick count the player passes on is recorded, so the test can see whether and how the
  // world was stepped.
  void UpdateWorld(int ticks) override { worldSteps.push_back(ticks); }

  QxNodeHandle ground = 0;
  QxTerrainHandle terrain = 0;
  QxNodeHandle light = 0;
  std::vector<int> worldSteps;
};

TEST_F(CutsceneTest, AnAttachedSceneHoldsItsCreaturesOnTheGround) {
  writeWalker();
  FlatScene scene;
  SpScene file;
  file.finalFrame = 5;
  // The creature's only key, at frame 2, is the one that later turns ground following off.
  file.actors = {creature("hero", {SpKey{20, 2, {0}}})};
  holder->CreatePlayer(640, 480, nullptr, 0);
  holder->AttachScene(&scene);
  holder->SetDirectories("creature", "resource", "waves", "texture", "scripts");
  writeScene("ground", file, true);
  holder->LoadScene("ground", 1);
  game::ScenePlayer& player = *holder->Player();
  auto& hero = find<game::SCreature>(player, kActorCreature, "hero");
  EXPECT_EQ(hero.OnGround(), 1);
  EXPECT_EQ(hero.Body().Society(), &game::SGSociety::Instance());
  // While the creature follows the ground, the requested height of 30 is dropped and it stays on
  // the flat terrain; only x moves by 1.
  hero.Translate(1.0f, 0.0f, 30.0f, 2);
  float position[3];
  hero.GetPlacement(position, nullptr, nullptr);
  EXPECT_NEAR(position[2], 0.0f, 1e-4f);
  EXPECT_NEAR(position[0], 1.0f, 1e-4f);
  // The lights are made when a scene with creatures is attached.
  holder->AttachScene(&scene);
  EXPECT_EQ(player.Lights().size(), 1u);
  EXPECT_EQ(holder->Tick(3), 1);
  EXPECT_EQ(scene.worldSteps, std::vector<int>{0});
  EXPECT_EQ(hero.GroundFollow(), 0);  // the ONTERRAIN key at frame 2
  // After the tick the frame-2 key has turned ground following off, so the same move now lands at
  // 30.
  hero.Translate(0.0f, 0.0f, 30.0f, 2);
  hero.GetPlacement(position, nullptr, nullptr);
  EXPECT_NEAR(position[2], 30.0f, 1e-4f);
  // Detaching clears the body's society, which attaching had set to the shared SGSociety.
  holder->AttachScene(nullptr);
  EXPECT_EQ(hero.Body().Society(), nullptr);
  holder->DestroyPlayer();
}

TEST_F(CutsceneTest, OppositeMatrixTurnsGoHalfRoundAboutUp) {
  writeWalker();
  // The two keys' rotations differ by a half turn with up unchanged; the checks show the player
  // goes round about up rather than through another axis.
  const SpKey start{60, 0, {0, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
  const SpKey turned{60, 10, {0, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}};
  game::ScenePlayer& player = play([&] {
    SpScene scene;
    scene.finalFrame = 12;
    scene.actors = {creature("hero", {start, turned})};
    return scene;
  }());
  auto& hero = find<game::SCreature>(player, kActorCreature, "hero");
  float forward[3], up[3];
  for (int i = 0; i < 6; ++i) player.Tick();  // frame 5: a quarter turn
  hero.GetPlacement(nullptr, forward, up);
  EXPECT_NEAR(std::fabs(forward[0]), 1.0f, 1e-3f);
  EXPECT_NEAR(up[2], 1.0f, 1e-3f);
  for (int i = 0; i < 5; ++i) player.Tick();  // frame 10
  hero.GetPlacement(nullptr, forward, up);
  EXPECT_NEAR(forward[1], 1.0f, 1e-3f);
  EXPECT_NEAR(up[2], 1.0f, 1e-3f);
}

TEST_F(CutsceneTest, AnOpenTargetOffsetRampsToTheKey) {
  game::ScenePlayer& player = play([] {
    SpScene scene;
    scene.finalFrame = 12;
    scene.actors = {actor(kActorTargetCamera, "cam",
                          {SpKey{110, 0, {0.0f, 0.0f, 0.0f, 1}}, SpKey{110, 10, {10.0f, 0.0f, -5.0f, 0}}})};
    return scene;
  }());
  auto& camera = find<game::STCamera>(player, kActorTargetCamera, "cam");
  // The offset moves linearly from the first key to the second over frames 0 to 10, 1 unit of x
  // and -0.5 of z per frame, then holds at the second key.
  for (int frame = 0; frame <= 11; ++frame) {
    player.Tick();
    EXPECT_NEAR(camera.TargetOffset()[0], static_cast<float>(std::min(frame, 10)), 1e-4f) << frame;
    EXPECT_NEAR(camera.TargetOffset()[2], -0.5f * static_cast<float>(std::min(frame, 10)), 1e-4f) << frame;
  }
  EXPECT_EQ(camera.TargetOffset()[0], 10.0f);
}

}  // namespace
}  // namespace cutscene_test
