// Texture objects over texture surfaces, and the video-memory budget tests can set.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/texture3d.h"

namespace {

using platform::Result;

class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    // Faults are cleared before the display opens, because a fault injected by an earlier test, as
    // the load test does, must not make this open fail.
    platform::clearDisplayFaults();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  }

  // Reports a failed creation without stopping the test and returns whatever createSurface left in
  // the pointer. `texture` defaults to true, so only a caller that passes false gets a plain
  // surface.
  std::shared_ptr<platform::Surface> surface(int width, int height, const platform::PixelFormat& format,
                                             platform::MemoryPlace memory, bool texture = true) {
    platform::SurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.memory = memory;
    desc.texture = texture;
    std::shared_ptr<platform::Surface> made;
    EXPECT_EQ(display->createSurface(desc, made), Result::Ok);
    return made;
  }

  std::shared_ptr<platform::Display> display;
};

TEST_F(Textures, OnlyTextureSurfacesMakeTexturesEachWithItsOwnHandle) {
  std::shared_ptr<platform::Texture3D> first, second, none;
  using platform::MemoryPlace;
  // A surface made with texture false is refused, and the output pointer stays null.
  EXPECT_EQ(platform::Texture3D::create(surface(4, 4, platform::formats::Rgb565, MemoryPlace::Video, false), none),
            Result::InvalidArgument);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(platform::Texture3D::create(nullptr, none), Result::InvalidArgument);
  ASSERT_EQ(platform::Texture3D::create(surface(4, 4, platform::formats::Rgb565, MemoryPlace::Video), first),
            Result::Ok);
  ASSERT_EQ(platform::Texture3D::create(surface(4, 4, platform::formats::Rgb565, MemoryPlace::System), second),
            Result::Ok);
  // A handle is never 0. Textures over video and system surfaces get different handles.
  EXPECT_NE(first->handle(), 0u);
  EXPECT_NE(first->handle(), second->handle());
}

TEST_F(Textures, LoadCopiesPixelsAndPaletteFromTheSystemCopy) {
  using platform::MemoryPlace;
  std::shared_ptr<platform::Texture3D> system, video, other;
  ASSERT_EQ(platform::Texture3D::create(surface(3, 2, platform::formats::Palette8, MemoryPlace::System), system),
            Result::Ok);
  ASSERT_EQ(platform::Texture3D::create(surface(3, 2, platform::formats::Palette8, MemoryPlace::Video), video),
            Result::Ok);
  platform::Palette palette{};
  palette[5] = platform::Rgb{10, 20, 30};
  system->surface().setPalette(palette);
  // Pixel values 1 to 6, row by row, so a swapped or shifted copy shows up as a mismatch.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) system->surface().setPixel(x, y, static_cast<std::uint32_t>(y * 3 + x + 1));

  ASSERT_EQ(video->load(*system), Result::Ok);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(video->surface().pixelAt(x, y), static_cast<std::uint32_t>(y * 3 + x + 1));
  EXPECT_EQ(video->surface().palette()[5], (platform::Rgb{10, 20, 30}));

  ASSERT_EQ(platform::Texture3D::create(surface(2, 2, platform::formats::Palette8, MemoryPlace::Video), other),
            Result::Ok);
  // A 2 x 2 target cannot take the 3 x 2 source, so a size mismatch is InvalidArgument.
  EXPECT_EQ(other->load(*system), Result::InvalidArgument);
  video->surface().markLost();
  EXPECT_EQ(video->load(*system), Result::SurfaceLost);
  // The injected fault fails the next texture load, even a load of a texture from itself.
  platform::injectDisplayFault(platform::DisplayCall::LoadTexture, Result::Failed);
  EXPECT_EQ(system->load(*system), Result::Failed);
}

TEST_F(Textures, ASmallVideoMemoryBudgetRunsOut) {
  platform::setVideoMemoryBudget(*display, 4096);
  EXPECT_EQ(display->totalVideoMemory(), 4096);
  // Rgb565 takes 2 bytes a pixel, so 16 x 16 needs 512 bytes of the 4096-byte budget.
  auto small = surface(16, 16, platform::formats::Rgb565, platform::MemoryPlace::Video);  // 512 bytes and more
  ASSERT_NE(small, nullptr);
  std::shared_ptr<platform::Surface> large;
  platform::SurfaceDesc desc;
  // 64 x 64 x 2 = 8192 bytes, more than the whole budget. The memory place is left at its default,
  // which the OutOfVideoMemory result expects to draw on the budget.
  desc.width = desc.height = 64;
  desc.format = platform::formats::Rgb565;
  desc.texture = true;
  EXPECT_EQ(display->createSurface(desc, large), Result::OutOfVideoMemory);
  // The same surface in system memory is not limited by the budget.
  desc.memory = platform::MemoryPlace::System;
  EXPECT_EQ(display->createSurface(desc, large), Result::Ok);
  platform::setVideoMemoryBudget(*display, 0);
  EXPECT_EQ(display->freeVideoMemory(), 0);
}

}  // namespace
