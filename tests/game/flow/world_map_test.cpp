/*
 * Tests the world map against picture files in a temporary image folder. The fixture writes a day
 * and a night background and three images per area and look, then builds a fresh map, sets areas
 * and opens it. Mouse moves and presses change which area image shows, and `Step` drives the
 * cross-fade and the countdown to the chosen callback. Free-standing tests check `CrossFadePixels`
 * against a plain per-channel blend and against pictures of unequal size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_core.h"
#include "engine/twod/qx_sprites.h"
#include "engine_session.h"
#include "game/flow/world_map.h"
#include "game/flow/world_map_pixels.h"
#include "temp_folder.h"
#include "tools/formats/image_writer.h"

namespace {

using game::WorldMap;

// A one-colour 24-bit .BMP.
std::vector<std::uint8_t> MapPicture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Each pixel is appended as blue, green, red, the byte order a 24-bit BMP stores. So a 64 by 48
  // picture gets 3072 triplets.
  formats::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = 24;
  for (int i = 0; i < width * height; ++i) picture.pixels.insert(picture.pixels.end(), {b, g, r});
  return formats::bmpImage(picture);
}

// Reads the first 16-bit value of frame 0, or 0 when the lock yields no pointer. The unlock runs
// in both cases.
std::uint16_t FirstPixel(QxHandle sprite) {
  const auto* pixels = static_cast<const std::uint16_t*>(QxSpriteFrameLock(sprite, 0));
  const std::uint16_t value = pixels ? pixels[0] : 0;
  QxSpriteFrameUnlock(sprite, 0);
  return value;
}

// The map's pictures in an image folder: day pictures dark red, night ones dark blue; the
// backgrounds smaller than the screen, the area images smaller than their rectangles.
class WorldMapTest : public ::testing::Test {
 protected:
  // The engine session must have started before any sprite work. The colour 100 + state tells an
  // area's three states apart. Area 15, state 2, night gives "image/mp_n152.bmp", the file the
  // second test deletes. The image folder is set last, after every file exists.
  void SetUp() override {
    ASSERT_TRUE(session.started);
    folder.write("image/map00.bmp", MapPicture(64, 48, 160, 0, 0));
    folder.write("image/map01.bmp", MapPicture(64, 48, 0, 0, 160));
    for (int area = 1; area <= WorldMap::kAreaCount; ++area) {
      for (int state = 1; state <= 3; ++state) {
        char day[32], night[32];
        std::snprintf(day, sizeof day, "image/mp_d%02d%d.bmp", area, state);
        std::snprintf(night, sizeof night, "image/mp_n%02d%d.bmp", area, state);
        folder.write(day, MapPicture(8, 6, static_cast<std::uint8_t>(100 + state), 0, 0));
        folder.write(night, MapPicture(8, 6, 0, 0, static_cast<std::uint8_t>(100 + state)));
      }
    }
    QxDirSetImage((folder.path / "image").string().c_str());
  }

  // `emplace` replaces any earlier map, so each call starts from a new build. Each area's three
  // values go to `SetArea` in order. The callback only records the scene and entry for
  // `StepsToChoice` and the assertions.
  void BuildAndOpen(const std::vector<std::pair<int, std::array<int, 3>>>& areas, int dayNight) {
    map.emplace();
    map->Build(nullptr);
    map->SetChosenCallback([this](const std::string& scene, int entry) { chosen.emplace_back(scene, entry); });
    for (const auto& [number, values] : areas) map->SetArea(number, values[0], values[1], values[2]);
    map->Open(1, 0, dayNight, 0);
  }

  // Steps until the callback comes (at most 100 steps); the number of steps it took.
  int StepsToChoice() {
    // Steps are counted from 1, so a callback during the first `Step` returns 1. A return of -1
    // means 100 steps passed with no callback.
    for (int step = 1; step <= 100; ++step) {
      map->Step();
      if (!chosen.empty()) return step;
    }
    return -1;
  }

  testing_support::EngineSession session;
  testing_support::TempFolder folder{true};
  std::optional<WorldMap> map;
  std::vector<std::pair<std::string, int>> chosen;
};

// Hover at (500, 60) lies over area 1 and swaps normal image 0 for hover image 1. A press shows
// image 2 and fixes the choice. Thirty steps later the callback brings "b001.SB", entry 8, and the
// map has closed and hidden its sprites.
TEST_F(WorldMapTest, ChoosingAnAreaOfTheShownLookCallsBackAfter30Steps) {
  BuildAndOpen({{1, {1, 0, 1}}}, 0);
  ASSERT_TRUE(map->IsOpen());
  const WorldMap::Area& area = map->AreaRecord(1);
  ASSERT_TRUE(area.enabled);
  EXPECT_EQ(QxSpriteIsShown(map->Background(0)), 1);
  EXPECT_EQ(QxSpriteIsShown(map->Background(1)), 0);
  EXPECT_EQ(QxSpriteIsShown(area.images[0]), 1);  // day look, normal

  map->OnMouseMove(500, 60);
  EXPECT_EQ(QxSpriteIsShown(area.images[1]), 1);
  EXPECT_EQ(QxSpriteIsShown(area.images[0]), 0);
  map->OnMouseMove(10, 10);
  EXPECT_EQ(QxSpriteIsShown(area.images[0]), 1);

  map->OnMousePress(500, 60);
  EXPECT_EQ(map->ChosenArea(), 1);
  EXPECT_EQ(QxSpriteIsShown(area.images[2]), 1);
  EXPECT_FALSE(map->Fading());
  map->OnMousePress(10, 10);  // a pending choice takes no more input
  EXPECT_EQ(map->ChosenArea(), 1);
  EXPECT_EQ(StepsToChoice(), 30);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], (std::pair<std::string, int>{"b001.SB", 8}));
  EXPECT_FALSE(map->IsOpen());
  EXPECT_EQ(QxSpriteIsShown(area.images[2]), 0);
  EXPECT_EQ(QxSpriteIsShown(map->Background(0)), 0);
}

// Each area is expected to stay disabled. Area 15 fails because a night image was removed. Presses
// over disabled areas choose nothing, and no callback comes within 100 steps.
TEST_F(WorldMapTest, AnAreaWithoutDestinationOrImagesCannotBeChosen) {
  std::filesystem::remove(folder.path / "image" / "mp_n152.bmp");
  // Area 1 has a destination only with selector 1 and day flag 0.
  BuildAndOpen({{1, {1, 0, 0}}, {3, {1, 1, 1}}, {15, {1, 0, 0}}, {6, {0, 0, 0}}}, 0);
  EXPECT_FALSE(map->AreaRecord(1).enabled);
  EXPECT_FALSE(map->AreaRecord(3).enabled);
  EXPECT_FALSE(map->AreaRecord(15).enabled);  // an image is missing
  EXPECT_FALSE(map->AreaRecord(6).enabled);
  EXPECT_EQ(QxSpriteIsShown(map->AreaRecord(1).images[0]), 0);
  map->OnMousePress(500, 60);
  map->OnMousePress(360, 90);
  EXPECT_EQ(map->ChosenArea(), 0);
  EXPECT_EQ(StepsToChoice(), -1);
}

// The map opens in the day look, and area 2 is pressed. A cross-fade of `kFadeSteps` steps towards
// the night background runs first. Then the night background is shown, the day sprite gets its own
// pixels back, and the callback follows 22 steps later with "d001.SB", entry 1.
TEST_F(WorldMapTest, AreaOfTheOtherLookCrossFadesFirstThenWaits22Steps) {
  BuildAndOpen({{2, {1, 1, 0}}, {1, {1, 0, 1}}}, 0);
  const QxHandle day = map->Background(0);
  const WorldMap::Area& two = map->AreaRecord(2);
  const std::uint16_t dayPixel = FirstPixel(day), nightPixel = FirstPixel(map->Background(1));
  map->OnMousePress(470, 130);
  ASSERT_TRUE(map->Fading());
  map->OnMouseMove(500, 60);  // no hover while fading
  EXPECT_EQ(QxSpriteIsShown(map->AreaRecord(1).images[1]), 0);

  // Each step moves the shown pictures towards the other look by step / 30 of the way left.
  std::vector<std::uint16_t> expected = {dayPixel};
  // Each entry blends the previous entry again at step / 30. So `expected[step]` is the day
  // background's first pixel after that many steps. The check below stops one short of
  // `kFadeSteps`, because the final step ends the fade and restores the day pixel.
  for (int step = 1; step <= WorldMap::kFadeSteps; ++step) {
    std::uint16_t next = expected.back();
    game::CrossFadePixels(&next, 1, 1, 1, &nightPixel, 1, 1, 1, step, 30, game::PixelFormatIs555(QxDisplayGetPixelFormat()));
    expected.push_back(next);
  }
  for (int step = 1; step < WorldMap::kFadeSteps; ++step) {
    map->Step();
    EXPECT_EQ(FirstPixel(day), expected[static_cast<std::size_t>(step)]) << step;
  }
  EXPECT_NE(FirstPixel(day), dayPixel);
  map->Step();
  EXPECT_FALSE(map->Fading());
  EXPECT_EQ(map->DayNight(), 1);
  EXPECT_EQ(FirstPixel(day), dayPixel);  // put back
  EXPECT_EQ(QxSpriteIsShown(map->Background(1)), 1);
  EXPECT_EQ(QxSpriteIsShown(day), 0);
  EXPECT_EQ(QxSpriteIsShown(two.images[5]), 1);  // night look, pressed

  EXPECT_EQ(StepsToChoice(), 22);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], (std::pair<std::string, int>{"d001.SB", 1}));
}

// The straightforward blend: widen each field to 8 bits, mix, limit, pack (the 5-5-5 packer
// writes magenta as 0).
std::uint16_t PlainCrossFade(std::uint16_t a, std::uint16_t b, int n, int d, bool is555) {
  // In 5-6-5 layout red starts at bit 11 and green has 6 bits; in 5-5-5 red starts at bit 10 and
  // green has 5. Widening shifts a 6-bit green of 63 left by 2, giving 252. The blend uses C++
  // integer division: with x 0, y 248, n 15 and d 30 it gives 124.
  const int redShift = is555 ? 10 : 11, greenBits = is555 ? 5 : 6;
  const auto unpack = [&](std::uint16_t p, int channel) {
    if (channel == 0) return ((p >> redShift) & 31) << 3;
    if (channel == 1) return ((p >> 5) & ((1 << greenBits) - 1)) << (8 - greenBits);
    return (p & 31) << 3;
  };
  int c[3];
  for (int channel = 0; channel < 3; ++channel) {
    const int x = unpack(a, channel), y = unpack(b, channel);
    c[channel] = std::clamp(x + (y - x) * n / d, 0, 255);
  }
  if (is555 && c[0] == 255 && c[1] == 0 && c[2] == 255) return 0;
  return static_cast<std::uint16_t>((c[0] >> 3) << redShift | (c[1] >> (8 - greenBits)) << 5 | c[2] >> 3);
}

// Multiplying the index wraps modulo 65536, which spreads the pixel values across the range. Index
// 7 is made equal in both pictures to cover a blend of identical pixels. The amounts run from 0
// through 30, both ends included, for each layout.
TEST(WorldMapPixels, CrossFadeMatchesThePlainBlendForBothLayouts) {
  std::vector<std::uint16_t> first(4096), second(4096);
  for (std::size_t i = 0; i < first.size(); ++i) {
    first[i] = static_cast<std::uint16_t>(i * 40503u);
    second[i] = static_cast<std::uint16_t>(i * 9973u + 17u);
  }
  second[7] = first[7];
  for (const bool is555 : {false, true}) {
    for (const int n : {0, 1, 7, 15, 29, 30}) {
      std::vector<std::uint16_t> faded = first;
      game::CrossFadePixels(faded.data(), 64, 64, 64, second.data(), 64, 64, 64, n, 30, is555);
      for (std::size_t i = 0; i < faded.size(); ++i)
        ASSERT_EQ(faded[i], PlainCrossFade(first[i], second[i], n, 30, is555)) << is555 << " " << n << " " << i;
    }
  }
}

// A 4 by 3 and a 2 by 5 picture overlap in 2 columns and 3 rows. At 30 of 30 those pixels become
// fully the second picture's 0xFFFF, and the rest of `first` stays 0.
TEST(WorldMapPixels, CrossFadeStaysWithinTheSmallerPicture) {
  std::vector<std::uint16_t> first(4 * 3, 0), second(2 * 5, 0xFFFF);
  game::CrossFadePixels(first.data(), 4, 4, 3, second.data(), 2, 2, 5, 30, 30, false);
  const std::vector<std::uint16_t> expected = {0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0, 0};
  EXPECT_EQ(first, expected);
}

}  // namespace
