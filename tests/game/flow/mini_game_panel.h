// The bottom-panel mini-game's picture for the flow tests: a plain grey .BMP of the panel's size,
// which a test writes as "Image/_back.bmp" where the game opens it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/flow/mini_game.h"
#include "tools/formats/image_writer.h"

namespace flow_test {

inline std::vector<std::uint8_t> MiniGamePanelPicture() {
  formats::Picture picture;
  picture.width = game::MiniGamePanel::kWidth;
  picture.height = game::MiniGamePanel::kHeight;
  picture.bitsPerPixel = 24;
  picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height * 3), 150);
  return formats::bmpImage(picture);
}

}  // namespace flow_test
