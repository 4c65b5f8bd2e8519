// Device copies of textures within a small video-memory budget, and eviction by priority.
#include <vector>

#include "engine/assets/texture_fixture.h"
#include "engine/core/display.h"
#include "engine/core/world.h"
#include "engine/render/device_texture.h"
#include "platform/display.h"

namespace {

// Side of every texture the fixture makes resident, so each one needs kSide x kSide texels of
// video memory.
constexpr int kSide = 32;

class DeviceTextures : public texture_test::TextureSession {
 protected:
  // Leaves video memory for exactly `count` device copies of kSide x kSide textures.
  void leaveRoomFor(int count) {
    platform::Display& display = *g_world->display;
    const std::int64_t before = display.freeVideoMemory();
    std::int64_t perTexture = 0;
    {
      // A probe surface measures the cost of one texture through free memory before and after. It
      // is released when the block ends.
      auto probe = QxSurfaceCreate(kSide, kSide, 1, 0, 0);
      ASSERT_TRUE(probe);
      perTexture = before - display.freeVideoMemory();
    }
    // Memory already in use stays inside the budget, so exactly count more textures fit on top of
    // it.
    const std::int64_t used = display.totalVideoMemory() - before;
    platform::setVideoMemoryBudget(display, used + count * perTexture);
    ASSERT_EQ(display.freeVideoMemory(), count * perTexture);
  }
  // A resident texture of kSide x kSide (made resident at once) whose pixels are all `value`.
  QxTextureRecord* resident(int idle, std::uint16_t value = 0x1234) {
    const std::vector<std::uint16_t> pixels(kSide * kSide, value);
    // Textures built from pixels are made resident at once, so a null return means no device copy
    // fitted.
    QxTextureRecord* texture = QxTextureFromPixels16(pixels.data(), kSide, kSide, 0, 0, 0, 0);
    // These tests treat 255 as top priority. Values from 130 up are evicted by the walk, and 127
    // or less are kept.
    if (texture) texture->idle = idle;
    return texture;
  }
  static bool isResident(const QxTextureRecord* texture) { return !texture->device.empty(); }
};

TEST_F(DeviceTextures, WithoutEvictableTexturesTheSecondAttemptFails) {
  leaveRoomFor(2);
  QxTextureRecord* busy = resident(0);
  QxTextureRecord* recent = resident(127);
  ASSERT_TRUE(busy && recent);
  // Neither the 0 texture nor the 127 texture may be evicted, so the third texture finds no room
  // and both stay resident.
  EXPECT_EQ(resident(0), nullptr);
  EXPECT_TRUE(isResident(busy));
  EXPECT_TRUE(isResident(recent));
  EXPECT_EQ(QxTextureCount(), 2);
}

TEST_F(DeviceTextures, OneLargeEnoughTopPriorityTextureIsEvictedAlone) {
  leaveRoomFor(3);
  QxTextureRecord* old = resident(200);
  QxTextureRecord* idle = resident(255);
  QxTextureRecord* older = resident(130);
  ASSERT_TRUE(old && idle && older);
  // The 255 texture alone covers the need, so the 200 and 130 ones stay, although they come first
  // in the table.
  QxTextureRecord* fresh = resident(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(isResident(fresh));
  EXPECT_FALSE(isResident(idle));
  EXPECT_TRUE(isResident(old));
  EXPECT_TRUE(isResident(older));
}

TEST_F(DeviceTextures, TheWalkEvictsInTableOrderUntilTheNeedIsCovered) {
  leaveRoomFor(4);
  // None of these is at 255, so eviction walks the table from the start and passes over the busy
  // 10.
  QxTextureRecord* busy = resident(10);
  QxTextureRecord* first = resident(200);
  QxTextureRecord* second = resident(130);
  QxTextureRecord* third = resident(254);
  ASSERT_TRUE(busy && first && second && third);
  // kSide x kSide texels are needed: the first eviction brings the need to 0, the second below it.
  QxTextureRecord* fresh = resident(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(isResident(busy));
  EXPECT_FALSE(isResident(first));
  EXPECT_FALSE(isResident(second));
  EXPECT_TRUE(isResident(third)) << "the walk stopped before it";
}

TEST_F(DeviceTextures, AnEvictedTextureBecomesResidentAgainFromItsSystemCopy) {
  leaveRoomFor(1);
  QxTextureRecord* evicted = resident(255, 0x0F0F);
  ASSERT_NE(evicted, nullptr);
  QxTextureRecord* other = resident(0);
  ASSERT_NE(other, nullptr);
  ASSERT_FALSE(isResident(evicted));
  ASSERT_EQ(evicted->system.size(), 1u) << "the system copy stays";
  // other has idle 0, so it cannot be evicted to make room.
  EXPECT_EQ(QxTextureMakeResident(evicted), 0) << "no room while the other one is busy";
  // Releasing other frees its video memory for the evicted texture.
  QxTextureRelease(other);
  ASSERT_EQ(QxTextureMakeResident(evicted), 1);
  // The device copy is rebuilt from the system copy, so it keeps the 0x0F0F pixels it was made
  // with.
  EXPECT_EQ(evicted->device[0]->surface().pixelAt(kSide - 1, kSide - 1), 0x0F0Fu);
  EXPECT_TRUE(evicted->device[0]->surface().inVideoMemory());
}

TEST_F(DeviceTextures, KeyedCopiesCarryTheKeyInTheTextureFormat) {
  writeLbt("stone", 8, 8);
  QxTextureRecord* texture = QxTextureLoad("stone", 1, 0, 0, 255);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->device.empty()) << "loaded textures wait until first bound";
  ASSERT_EQ(QxTextureMakeResident(texture), 1);
  EXPECT_EQ(texture->device[0]->surface().colourKey(), (platform::ColourKey{0x001F, 0x001F}));
  EXPECT_EQ(texture->device[0]->surface().pixelAt(3, 2), texture_test::systemPixel(*texture, 3, 2));
  // Releasing the device surfaces keeps the system copy for a later QxTextureMakeResident.
  QxTextureReleaseSurfaces(texture, 1, 0);
  EXPECT_TRUE(texture->device.empty());
  EXPECT_FALSE(texture->system.empty());
}

}  // namespace

namespace {

TEST_F(DeviceTextures, MipmappedRequestsNeedAThirdMore) {
  // A 16 x 16 mip-mapped request needs 341 texels: a top-priority 16 x 16 texture without
  // levels (256) is not large enough, one of 32 x 32 is.
  std::vector<formats::Picture> levels;
  // The water levels are 16, 8 and 4 pixels square.
  for (int k = 0; k < 3; ++k) levels.push_back(picture8(16 >> k, 16 >> k));
  write("texture/water.lbm", formats::lbmImage(levels));
  QxTextureRecord* water = QxTextureLoadMipmapped("water", 0, 0, 0, 0, 0, 0);
  ASSERT_NE(water, nullptr);
  const std::vector<std::uint16_t> pixels(kSide * kSide, 0);
  QxTextureRecord* small = QxTextureFromPixels16(pixels.data(), 16, 16, 0, 0, 0, 0);
  QxTextureRecord* large = resident(255);
  ASSERT_TRUE(small && large);
  // Set after creation so that both candidates share top priority and only their size decides.
  small->idle = 255;
  QxTextureEvict(16, 16, water);
  EXPECT_TRUE(isResident(small));
  EXPECT_FALSE(isResident(large));
}

TEST_F(DeviceTextures, LostDeviceCopiesComeBackFromTheSystemCopy) {
  QxTextureRecord* texture = resident(0, 0x7777);
  QxTextureRecord* target = QxTextureCreateBlank(8, 8, 0, 0, 0, 0);
  ASSERT_TRUE(texture && target);
  ASSERT_EQ(QxTextureMakeResident(target), 1);
  ASSERT_TRUE(target->device[0]->surface().zBuffer()) << "render targets get a depth buffer";
  // Marks the display's surfaces lost, so they must be restored before use.
  g_world->display->loseSurfaces();
  ASSERT_TRUE(texture->device[0]->surface().isLost());
  // Restoring refills each lost device copy from its system copy, and restores the target's depth
  // buffer as well.
  QxDisplayRestoreSurfaces();
  EXPECT_FALSE(texture->device[0]->surface().isLost());
  EXPECT_EQ(texture->device[0]->surface().pixelAt(5, 5), 0x7777u);
  EXPECT_FALSE(target->device[0]->surface().zBuffer()->isLost());
}

}  // namespace
