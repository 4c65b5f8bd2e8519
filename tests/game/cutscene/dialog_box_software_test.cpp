// The dialogue box on the software path with half-height rendering, as the game runs it there:
// its background, bars and choice background are drawn at their places on the screen, in their
// colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/assets/qx_assets.h"
#include "engine/core/qx_display.h"
#include "engine/core/world.h"
#include "engine/render/qx_render.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/cutscene/dialog_player_ex.h"
#include "platform/presentation.h"
#include "temp_folder.h"
#include "tools/formats/dialog_writer.h"
#include "tools/formats/image_writer.h"

namespace game {
namespace {

// Software rendering for the lifetime of the object (chosen before the engine starts).
struct DialogSoftwareRenderer {
  DialogSoftwareRenderer() { QxEngineSelectRenderer(0); }
  ~DialogSoftwareRenderer() { QxEngineSelectRenderer(1); }
};

// A texture of one colour.
std::vector<std::uint8_t> SolidTexture(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  formats::Picture picture;
  picture.width = 8;
  picture.height = 8;
  picture.palette = {blue, green, red, 0};
  picture.pixels.assign(64, 0);
  return formats::bmpImage(picture);
}

class DialogBoxOnSoftware : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started);
    folder.write("texture/DialBGS.bmp", SolidTexture(200, 100, 0));
    folder.write("texture/DialBGSQ.bmp", SolidTexture(0, 200, 200));
    QxDirSetTexture("texture");
    QxDisplaySetSoftwareQuality(1, 0);  // as the game runs the software path
    QxViewportSetCamera(0, QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 1000.0f));
    QxViewportSetBackground(0, 1.0f, 1.0f, 1.0f);
    box = std::make_unique<CDialogPlayerEx>(folder.write(
        "dialog.dlg", formats::dialogFile({{"line", "Keeper:Welcome.#/"}, {"ask", "Keeper:Stay?#A:Yes#B:No#/"}})));
  }
  void TearDown() override { QxDisplaySetSoftwareQuality(0, 0); }

  // Pixels of a rectangle (right and bottom excluded) of the rendered view that pass `is`.
  int Count(int left, int top, int right, int bottom, const std::function<bool(const std::uint8_t*)>& is) {
    QxViewportRender(0, 1, 1);
    const platform::Image image = platform::renderArea(*g_world->back, platform::Rect{0, 0, 640, 480});
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += is(&image.rgb[(static_cast<std::size_t>(y) * 640 + x) * 3]) ? 1 : 0;
    return count;
  }

  DialogSoftwareRenderer software;
  ::testing_support::EngineSession session;
  ::testing_support::TempFolder folder{true};
  std::unique_ptr<CDialogPlayerEx> box;
};

// Palette colour 3 (0, 31, 78) within the display's rounding; the bars' two textures.
bool PaletteBlue(const std::uint8_t* rgb) {
  return rgb[0] < 16 && rgb[1] > 16 && rgb[1] < 48 && rgb[2] > 60 && rgb[2] < 96;
}
bool BarOrange(const std::uint8_t* rgb) { return rgb[0] > 180 && rgb[1] > 80 && rgb[1] < 120 && rgb[2] < 20; }
bool ChoiceCyan(const std::uint8_t* rgb) { return rgb[0] < 20 && rgb[1] > 180 && rgb[2] > 180; }

TEST_F(DialogBoxOnSoftware, TheLinesBarShowsAlongTheBottomInItsColours) {
  ASSERT_EQ(box->SetPalette(3), 1);
  ASSERT_EQ(box->Start("line", kDialogBottom, 0, 0), 1);
  // The background (620 x 72 at (10, 404), four fifths opaque) as a checkerboard on the drawn
  // rows, every second row of its place: a quarter of its pixels.
  const int background = Count(10, 404, 630, 476, PaletteBlue);
  EXPECT_GT(background, 620 * 72 / 4 - 400);
  EXPECT_LT(background, 620 * 72 / 4 + 400);
  // The bars, 10 wide and 80 high from (0, 400) and (630, 400), opaque on the drawn rows.
  EXPECT_EQ(Count(0, 400, 10, 480, BarOrange), 10 * 40);
  EXPECT_EQ(Count(630, 400, 640, 480, BarOrange), 10 * 40);
  EXPECT_EQ(Count(0, 0, 640, 396, [](const std::uint8_t* rgb) { return !(rgb[0] == 255 && rgb[1] == 255); }), 0)
      << "nothing above the box";
}

TEST_F(DialogBoxOnSoftware, TheQuestionsBackgroundAndBarsShowBehindItsChoices) {
  ASSERT_EQ(box->SetPalette(3), 1);
  ASSERT_EQ(box->StartChoice("ask", kDialogBottom, nullptr), 1);
  // One question line and two choices: 640 x 80 from row 400, about three fifths opaque,
  // between its own bars.
  EXPECT_GT(Count(10, 400, 630, 480, PaletteBlue), 620 * 80 / 4 - 400);
  EXPECT_EQ(Count(0, 400, 10, 480, ChoiceCyan), 10 * 40);
  EXPECT_EQ(Count(630, 400, 640, 480, ChoiceCyan), 10 * 40);
  EXPECT_EQ(Count(0, 400, 640, 480, BarOrange), 0) << "the line's bars stay hidden";
}

}  // namespace
}  // namespace game
