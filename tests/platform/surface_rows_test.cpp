// Fills and blits write whole rows at a time; on seeded random surfaces of every pixel size
// they must leave exactly the pixels that the pixel-by-pixel rules give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"

namespace {

using platform::Rect;
using platform::Result;
using platform::Surface;

// A surface's pixels as a plain grid, and the blit and fill rules applied to it one pixel at a
// time.
struct RowsTestGrid {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;

  static RowsTestGrid of(const Surface& surface) {
    RowsTestGrid grid{surface.width(), surface.height(), {}};
    for (int y = 0; y < grid.height; ++y)
      for (int x = 0; x < grid.width; ++x) grid.pixels.push_back(surface.pixelAt(x, y));
    return grid;
  }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }

  void fill(const Rect& area, std::uint32_t value) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (contains(x, y)) at(x, y) = value;
  }

  // Same size: the pixel at the same offset; stretched: the nearest. A pixel whose source lies
  // outside the source, or (keyed) whose source value is in the key range, stays.
  void blit(const Rect& to, RowsTestGrid source, const Rect& from, const platform::ColourKey* key) {
    const bool sameSize = to.width() == from.width() && to.height() == from.height();
    for (int y = std::max(to.top, 0); y < std::min(to.bottom, height); ++y)
      for (int x = std::max(to.left, 0); x < std::min(to.right, width); ++x) {
        const int sx = sameSize ? x - to.left + from.left
                                : from.left + static_cast<int>(std::int64_t{x - to.left} * from.width() / to.width());
        const int sy = sameSize ? y - to.top + from.top
                                : from.top + static_cast<int>(std::int64_t{y - to.top} * from.height() / to.height());
        if (!source.contains(sx, sy)) continue;
        const std::uint32_t value = source.at(sx, sy);
        if (key && value >= key->low && value <= key->high) continue;
        at(x, y) = value;
      }
  }
};

class SurfaceRows : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::install();
    ASSERT_EQ(platform::Display::open(nullptr, display), Result::Ok);
  }

  std::shared_ptr<Surface> make(int width, int height, const platform::PixelFormat& format) {
    platform::SurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.memory = platform::MemoryPlace::System;
    std::shared_ptr<Surface> surface;
    EXPECT_EQ(display->createSurface(desc, surface), Result::Ok);
    return surface;
  }

  // Pixel values drawn from a few values, so that keys and fills meet pixels they match.
  void scatter(Surface& surface, std::uint32_t largest) {
    for (int y = 0; y < surface.height(); ++y)
      for (int x = 0; x < surface.width(); ++x)
        surface.setPixel(x, y, rng() % 4 ? static_cast<std::uint32_t>(rng() % 8) : rng() & largest);
  }

  Rect anyRect(int width, int height) {
    const auto coordinate = [&](int size) {
      return static_cast<int>(rng() % static_cast<unsigned>(size + 12)) - 6;
    };
    Rect rect{coordinate(width), coordinate(height), 0, 0};
    rect.right = rect.left + 1 + static_cast<int>(rng() % static_cast<unsigned>(width + 4));
    rect.bottom = rect.top + 1 + static_cast<int>(rng() % static_cast<unsigned>(height + 4));
    return rect;
  }

  std::shared_ptr<platform::Display> display;
  std::mt19937 rng{20240611};
};

struct SurfaceRowsFormat {
  platform::PixelFormat format;
  std::uint32_t largest;  // the largest pixel value
};
const SurfaceRowsFormat kSurfaceRowsFormats[] = {{platform::formats::Palette8, 0xFF},
                                                 {platform::formats::Rgb565, 0xFFFF},
                                                 {platform::formats::Rgb888, 0xFFFFFF},
                                                 {platform::formats::Xrgb8888, 0xFFFFFFFF}};

TEST_F(SurfaceRows, FillsMatchThePixelRule) {
  for (const SurfaceRowsFormat& kind : kSurfaceRowsFormats)
    for (int trial = 0; trial < 50; ++trial) {
      auto surface = make(1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 20), kind.format);
      scatter(*surface, kind.largest);
      RowsTestGrid expected = RowsTestGrid::of(*surface);
      const Rect area = anyRect(surface->width(), surface->height());
      const std::uint32_t value = rng();  // bytes beyond the pixel's size are dropped
      ASSERT_EQ(surface->fill(&area, value), Result::Ok);
      expected.fill(area, value & kind.largest);
      ASSERT_EQ(RowsTestGrid::of(*surface).pixels, expected.pixels)
          << "bits " << kind.format.bitsPerPixel << " trial " << trial;
    }
}

// Same-size and stretched blits, keyed and not, between two surfaces and within one (the
// source read as it was before the blit), with keys inside, across and beyond the pixel range.
TEST_F(SurfaceRows, BlitsMatchThePixelRules) {
  for (const SurfaceRowsFormat& kind : kSurfaceRowsFormats)
    for (int trial = 0; trial < 200; ++trial) {
      auto target = make(1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 24), kind.format);
      const bool within = trial % 4 == 0;
      auto source = within ? target
                           : make(1 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 24), kind.format);
      scatter(*target, kind.largest);
      if (!within) scatter(*source, kind.largest);
      const Rect to = anyRect(target->width(), target->height());
      Rect from = anyRect(source->width(), source->height());
      if (trial % 2) from = Rect{from.left, from.top, from.left + to.width(), from.top + to.height()};
      const platform::ColourKey keys[] = {{2, 5}, {3, 3}, {6, 1}, {kind.largest, kind.largest}, {0, 0xFFFFFFFF},
                                          {kind.largest == 0xFFFFFFFF ? 7 : kind.largest + 1, 0xFFFFFFFF}};
      const platform::ColourKey key = keys[trial / 2 % 6];
      const bool keyed = trial % 3 != 0;
      source->setColourKey(key);

      RowsTestGrid expected = RowsTestGrid::of(*target);
      expected.blit(to, RowsTestGrid::of(*source), from, keyed ? &key : nullptr);
      ASSERT_EQ(target->blit(&to, *source, &from, keyed ? platform::blit_flag::KeySource : 0), Result::Ok);
      ASSERT_EQ(RowsTestGrid::of(*target).pixels, expected.pixels)
          << "bits " << kind.format.bitsPerPixel << " trial " << trial;
    }
}

}  // namespace
