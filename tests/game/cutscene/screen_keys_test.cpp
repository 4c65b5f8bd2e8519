// Keys on 2D and sound actors through the player: a sprite's show and page keys with the
// name suffix, facing turns, and wave keys.
#include "cutscene_fixture.h"
#include "engine/audio/qx_sound.h"
#include "engine/twod/qx_sprites.h"
#include "game/cutscene/creature_actor.h"
#include "game/cutscene/key_tracks.h"
#include "game/cutscene/screen_actors.h"
#include "game/cutscene/sound_actors.h"
#include "largest_allocation.h"
#include "tools/formats/image_writer.h"
#include "tools/formats/wave_writer.h"

namespace cutscene_test {
namespace {

TEST_F(CutsceneTest, SpriteKeysShowAndTurnPagesOfTheSuffixedImages) {
  // An 8-by-8, 24-bit picture with every byte 90, written twice as images 00 and 01 under the name
  // card with the b suffix.
  const formats::Picture picture{8, 8, 24, {}, std::vector<std::uint8_t>(8 * 8 * 3, 90)};
  write("cardb00.bmp", formats::bmpImage(picture));
  write("cardb01.bmp", formats::bmpImage(picture));
  SpActor card = actor(game::kActorSprite, "card", {SpKey{0, 1, {1}}, SpKey{220, 2, {1}}});
  card.file = "card";
  // The first count, 2, becomes the number of images loaded, as the frame count read back below
  // shows.
  card.counts[0] = 2;
  card.counts[1] = 1;
  card.counts[2] = 1;
  SpScene scene;
  scene.finalFrame = 5;
  scene.actors = {card};
  writeScene("cards", scene, true);
  holder->CreatePlayer(640, 480, "bx", 0);
  holder->SetDirectories("creature", "resource", "waves", "texture", "scripts");
  holder->LoadScene("cards", 1);
  game::ScenePlayer& player = *holder->Player();
  auto& sprite = find<game::SSprite>(player, game::kActorSprite, "card");
  ASSERT_NE(sprite.Handle(), 0u);
  int images = 0;
  QxSpriteGetFrameCounts(sprite.Handle(), &images, nullptr, nullptr);
  EXPECT_EQ(images, 2);
  EXPECT_EQ(QxSpriteIsShown(sprite.Handle()), 0);
  // Each Tick plays the next frame, starting from 0. The frame-1 key therefore shows the sprite on
  // the second Tick, and the frame-2 key turns it to image 1 on the third.
  player.Tick();
  player.Tick();
  EXPECT_EQ(QxSpriteIsShown(sprite.Handle()), 1);
  int image = -1;
  QxSpriteGetFrame(sprite.Handle(), &image, nullptr, nullptr);
  EXPECT_EQ(image, 0);
  player.Tick();
  QxSpriteGetFrame(sprite.Handle(), &image, nullptr, nullptr);
  EXPECT_EQ(image, 1);
  // Rewinding hides the sprite again, as it was before the frame-1 key.
  player.Rewind();
  EXPECT_EQ(QxSpriteIsShown(sprite.Handle()), 0);
}

TEST_F(CutsceneTest, ASpriteOfMoreFramesThanTwoDigitsNumberIsNotMade) {
  const formats::Picture picture{8, 8, 24, {}, std::vector<std::uint8_t>(8 * 8 * 3, 90)};
  // Only image 00 is on disk, yet the actor asking for kMaxFrames images is still made with that
  // many.
  write("cardb00.bmp", formats::bmpImage(picture));
  SpScene scene;
  scene.finalFrame = 5;
  for (const auto& [name, frames] : {std::pair{"most", game::SSprite::kMaxFrames},
                                     std::pair{"damaged", 1'280'000'000}}) {
    SpActor card = actor(game::kActorSprite, name, {SpKey{0, 1, {1}}});
    card.file = "card";
    card.counts[0] = frames;
    card.counts[1] = 1;
    card.counts[2] = 1;
    scene.actors.push_back(card);
  }
  writeScene("cards", scene, true);
  holder->CreatePlayer(640, 480, "bx", 0);
  holder->SetDirectories("creature", "resource", "waves", "texture", "scripts");
  // The allocation probe watches the load, so the 1.28-billion-frame count must be refused before
  // any buffer of that size is asked for; the size check runs only where the probe is available.
  testing_support::LargestAllocation largest;
  holder->LoadScene("cards", 1);
  game::ScenePlayer& player = *holder->Player();
  int images = 0;
  QxSpriteGetFrameCounts(find<game::SSprite>(player, game::kActorSprite, "most").Handle(), &images, nullptr, nullptr);
  EXPECT_EQ(images, game::SSprite::kMaxFrames);
  EXPECT_EQ(player.FindActor(game::kActorSprite, "damaged"), nullptr);
  if (testing_support::LargestAllocation::Available()) {
    EXPECT_LT(largest.Bytes(), 1u << 20);
  }
  player.Tick();  // the scene plays without the actor
}

TEST_F(CutsceneTest, RotateKeysTurnTheFacing) {
  writeWalker();
  // Facing -y; the key at frame 4 faces +x, reached evenly; the key at 6 faces -x at once.
  SpScene scene;
  scene.finalFrame = 8;
  scene.actors = {creature("hero", {SpKey{30, 0, {0, 0.0f, -1.0f, 0.0f}}, SpKey{30, 4, {1, 1.0f, 0.0f, 0.0f}},
                                    SpKey{30, 6, {0, -1.0f, 0.0f, 0.0f}}})};
  game::ScenePlayer& player = play(scene);
  auto& hero = find<game::SCreature>(player, game::kActorCreature, "hero");
  std::vector<float> xs;
  for (int frame = 0; frame <= 6; ++frame) {
    player.Tick();
    float forward[3];
    hero.GetPlacement(nullptr, forward, nullptr);
    xs.push_back(forward[0]);
  }
  EXPECT_NEAR(xs[0], 0.0f, 1e-4f);
  // From -y at frame 0 to +x at frame 4 is 90 degrees over four frames. Frame 2 therefore sits at
  // 45 degrees, with an x of sin 45, the square root of one half.
  EXPECT_NEAR(xs[2], std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(xs[4], 1.0f, 1e-3f);
  // Frame 5 stays at +x: nothing eases toward the frame-6 key before its frame arrives.
  EXPECT_NEAR(xs[5], 1.0f, 1e-3f);
  EXPECT_NEAR(xs[6], -1.0f, 1e-3f);
  // Turning from -y to -x gives -90 degrees, so a turn in this direction is negative.
  EXPECT_NEAR(game::SignedFacingAngle(std::array<float, 3>{0, -1, 0}.data(), std::array<float, 3>{-1, 0, 0}.data()),
              -90.0f, 1e-3f);
}

TEST_F(CutsceneTest, WaveKeysPlayPauseAndStop) {
  // Mono, 8000 Hz, 16-bit, 8000 samples of value 100: one second of sound.
  write("waves/ding.wav", formats::writeWave({1, 8000, 16}, formats::pcm16(std::vector<std::int16_t>(8000, 100))));
  SpActor ding = actor(game::kActorWave, "ding",
                       {SpKey{70, 1, {0, 1}}, SpKey{70, 3, {1, 0}}, SpKey{140, 4, {0, 0}}, SpKey{140, 5, {0, 1}}});
  ding.file = "ding";
  SpScene scene;
  scene.finalFrame = 8;
  scene.actors = {ding};
  game::ScenePlayer& player = play(scene);
  auto& wave = find<game::SWave>(player, game::kActorWave, "ding");
  ASSERT_NE(wave.Handle(), 0u);
  std::vector<int> playing;
  for (int frame = 0; frame <= 5; ++frame) {
    player.Tick();
    playing.push_back(QxWaveIsPlaying(wave.Handle()));
  }
  // One entry per frame from 0 to 5. The wave is silent before the frame-1 kind-70 key and plays
  // through frame 2. It is off from the frame-3 key, plays again at the frame-4 kind-140 key, and
  // is off at frame 5.
  EXPECT_EQ(playing, (std::vector<int>{0, 1, 1, 0, 1, 0}));
}

}  // namespace
}  // namespace cutscene_test
