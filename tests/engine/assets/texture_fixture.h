// Test helpers for textures and their clients: the engine started headless inside a scratch
// working folder whose texture directory is ".\texture", and small texture files written there.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/assets/asset_sandbox.h"
#include "engine/assets/image_test_pictures.h"
#include "engine/assets/texture.h"
#include "engine/core/display_format.h"
#include "engine/core/display_state.h"
#include "engine_session.h"

namespace texture_test {

class TextureSession : public assets_test::AssetSandbox {
 protected:
  explicit TextureSession(int hardware = 1) : hardware_(hardware) {}

  void SetUp() override {
    AssetSandbox::SetUp();
    QxEngineSelectRenderer(hardware_);
    session_.emplace();
    ASSERT_TRUE(session_->started);
    QxDirSetTexture(".\\texture");
  }
  void TearDown() override {
    session_.reset();
    QxEngineSelectRenderer(1);
    AssetSandbox::TearDown();
  }

  // The device's texture format (and code) for the loads that follow.
  static void useTextureFormat(const platform::PixelFormat& format) {
    g_display.textureFormat = format;
    g_display.textureCode = QxTextureFormatCode(format);
  }

  // An 8-bit picture whose palette entry i is blue i, green 255 - i, red i / 2 and whose texel
  // n (in stored order) is 7n + 1.
  static formats::Picture picture8(int width, int height) { return assets_test::picture(width, height, 8); }

  // Writes texture/<name>.lbt holding an 8-bit picture of the size; returns the picture.
  formats::Picture writeLbt(const std::string& name, int width, int height) {
    formats::Picture p = picture8(width, height);
    write("texture/" + name + ".lbt", formats::lbtImage(p));
    return p;
  }

  std::optional<testing_support::EngineSession> session_;

 private:
  int hardware_;
};

// A pixel of a texture's system copy (level `level`).
inline std::uint32_t systemPixel(const QxTextureRecord& texture, int x, int y, int level = 0) {
  return texture.system.at(static_cast<std::size_t>(level))->surface().pixelAt(x, y);
}

}  // namespace texture_test
