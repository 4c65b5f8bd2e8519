// Sprite tests: the engine started headless in a scratch working folder, pictures written as
// files, and the back surface read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/asset_sandbox.h"
#include "engine/core/display_format.h"
#include "engine/core/qx_display.h"
#include "engine/core/display_session.h"
#include "engine/core/world.h"
#include "engine/twod/qx_sprites.h"
#include "engine/twod/sprite_record.h"
#include "tools/formats/image_writer.h"

namespace sprite_test {

// Colours that 5-6-5 and 5-5-5 hold exactly.
constexpr platform::Rgb kRed{248, 0, 0}, kGreen{0, 248, 0}, kBlue{0, 0, 248}, kWhite{248, 248, 248},
    kBlack{0, 0, 0};

inline std::uint32_t pack(platform::Rgb colour) { return QxColorPackDisplay(colour.r, colour.g, colour.b); }

// A 24-bit picture from a colour per pixel (x, y from the top-left), rows stored bottom first.
inline formats::Picture picture(int width, int height, const std::function<platform::Rgb(int, int)>& colourAt) {
  formats::Picture result;
  result.width = width;
  result.height = height;
  result.bitsPerPixel = 24;
  for (int row = height - 1; row >= 0; --row)
    for (int x = 0; x < width; ++x) {
      const platform::Rgb c = colourAt(x, row);
      result.pixels.insert(result.pixels.end(), {c.b, c.g, c.r});
    }
  return result;
}

// A colour that names a column (0 .. 30), for reading back which source column was drawn.
inline platform::Rgb columnColour(int column) {
  return platform::Rgb{static_cast<std::uint8_t>(column * 8), 64, static_cast<std::uint8_t>(248 - column * 8)};
}

// The engine started in a scratch folder; the display format is chosen by the test.
class SpriteTest : public assets_test::AssetSandbox {
 protected:
  void start(platform::PixelFormat format = platform::formats::Rgb565) {
    session = std::make_unique<testing_support::DisplaySession>();
    session->driver().desktopFormat = format;
    session->driver().format16 = format;
    ASSERT_TRUE(session->start(1));
  }
  void SetUp() override {
    AssetSandbox::SetUp();
    start();
  }
  void TearDown() override {
    session.reset();
    AssetSandbox::TearDown();
  }

  platform::Surface& back() { return *g_world->back; }

  // A finished sprite of blank images, each filled with a colour.
  QxSpriteHandle blankSprite(int width, int height, platform::Rgb colour, int columns = 1, int rows = 1,
                             int count = 1) {
    QxSpriteCreateBegin(0);
    QxSpriteCreateSetBlank(count, rows, columns, width, height);
    const QxSpriteHandle handle = QxSpriteCreateEnd(0);
    for (int i = 0; i < count; ++i) QxSpriteFrameFill(handle, i, colour.r, colour.g, colour.b);
    return handle;
  }

  // Writes 16-bit pixels into image 0 of a sprite, row by row.
  void setPixels(QxSpriteHandle handle, int width, const std::vector<std::uint16_t>& pixels) {
    auto* bytes = static_cast<std::uint8_t*>(QxSpriteFrameLock(handle, 0));
    ASSERT_NE(bytes, nullptr);
    const int pitch = QxSpriteGetLockPitch();
    for (std::size_t i = 0; i < pixels.size(); ++i)
      std::memcpy(bytes + (i / width) * pitch + (i % width) * 2, &pixels[i], 2);
    QxSpriteFrameUnlock(handle, 0);
  }

  // The draw list from bottom to top.
  static std::vector<QxSpriteHandle> drawOrder() {
    std::vector<QxSpriteHandle> order;
    for (const QxSpriteDesc* sprite = g_sprites.first; sprite; sprite = sprite->next)
      order.push_back(static_cast<QxSpriteHandle>(sprite->slot) | kQxTagSprite);
    return order;
  }

  std::unique_ptr<testing_support::DisplaySession> session;
};

}  // namespace sprite_test
