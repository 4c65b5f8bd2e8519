// The save thumbnail in the running game: the menu grabs the whole screen shrunk to the
// thumbnail's size, the save writes it as a 24-bit BMP and the record window shows it whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/qx_core.h"
#include "engine/core/qx_display.h"
#include "engine/twod/qx_sprites.h"
#include "game/data/game_database.h"
#include "game/flow/game_mode.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/record_window.h"
#include "game/interface/save_slot_list.h"
#include "back_surface.h"
#include "walker_field_fixture.h"

namespace {

// Screen colours that read alike on 5-6-5 and 5-5-5 displays.
constexpr std::uint16_t kThumbBlue = 0x001F, kThumbBlack = 0x0000, kThumbWhite = 0xFFFF;

class SaveThumbnailTest : public flow_test::WalkerFieldTest {
 protected:
  // The screen as the menu finds it: blue above, black at the bottom left, white at the bottom
  // right. A crop of its top-left corner would be all blue.
  static std::uint16_t ScreenColour(int x, int y) { return y < 240 ? kThumbBlue : x < 320 ? kThumbBlack : kThumbWhite; }
  static void PaintScreen() { testing_support::PaintBackSurface(ScreenColour); }
  // Blue, green and red (high bits) of a 16-bit pixel of the display's format, as 0 or 1 each.
  static std::array<int, 3> Channels16(std::uint16_t pixel) {
    const bool format565 = QxDisplayGetPixelFormat() == 1;
    const int red = format565 ? pixel >> 15 : (pixel >> 14) & 1;
    const int green = format565 ? (pixel >> 10) & 1 : (pixel >> 9) & 1;
    return {(pixel >> 4) & 1, green, red};
  }
  static std::array<int, 3> Expected(int x, int y) {
    const std::uint16_t colour = ScreenColour(x * 640 / 220, y * 480 / 160);
    return colour == kThumbBlue ? std::array<int, 3>{1, 0, 0} : colour == kThumbWhite ? std::array<int, 3>{1, 1, 1}
                                                                                        : std::array<int, 3>{0, 0, 0};
  }
  // Points of the thumbnail well inside each coloured area.
  static constexpr std::array<std::array<int, 2>, 3> kThumbProbes{{{20, 20}, {40, 140}, {200, 140}}};
};

TEST_F(SaveThumbnailTest, TheSavedThumbnailIsTheShrunkScreenAndTheRecordWindowShowsItWhole) {
  PaintScreen();
  game->OpenMainMenu();
  ASSERT_EQ(game->mode, game::kModeScreen);
  ASSERT_EQ(game->SaveGame(0, game::BuildSaveSummary(game::g_gameDataBase, game->sceneNumber, "inn")), 1);

  // The file, read as any BMP reader reads it: positive height, rows from the bottom up.
  std::ifstream in(folder.path / "save/GhSave00.bmp", std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(file.size(), 54u + 220u * 160u * 3u);
  auto word = [&file](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + static_cast<std::size_t>(i)];
    return value;
  };
  EXPECT_EQ(word(18, 4), 220u);
  EXPECT_EQ(word(22, 4), 160u);
  EXPECT_EQ(word(28, 2), 24u);
  for (const auto& [x, y] : kThumbProbes) {
    const std::size_t at = 54 + (static_cast<std::size_t>(159 - y) * 220 + static_cast<std::size_t>(x)) * 3;
    EXPECT_EQ((std::array<int, 3>{file[at] >> 7, file[at + 1] >> 7, file[at + 2] >> 7}), Expected(x, y))
        << "file at " << x << ", " << y;
  }

  // The record window, opened over the menu, shows the selected record's thumbnail whole.
  auto* window = new game::CRecordWnd(0, &game::g_gameDataBase, game->msoulResource.get(), 0, game::AmGetTopWindow());
  ASSERT_NE(window->Thumbnail(), nullptr);
  const QxSpriteHandle sprite = window->Thumbnail()->Sprite();
  int width = 0, height = 0;
  QxSpriteGetSize(sprite, &width, &height);
  EXPECT_EQ(width, 220);
  EXPECT_EQ(height, 160);
  const auto* pixels = static_cast<const std::uint8_t*>(QxSpriteFrameLock(sprite, 0));
  ASSERT_NE(pixels, nullptr);
  const int pitch = QxSpriteGetLockPitch();
  for (const auto& [x, y] : kThumbProbes) {
    const std::uint8_t* pixel = pixels + y * pitch + 2 * x;
    EXPECT_EQ(Channels16(static_cast<std::uint16_t>(pixel[0] | pixel[1] << 8)), Expected(x, y))
        << "shown at " << x << ", " << y;
  }
  QxSpriteFrameUnlock(sprite, 0);
}

}  // namespace
