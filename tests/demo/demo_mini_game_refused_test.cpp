// The medicine puzzle on the demo with its panel's picture missing or cut short, through the game
// object and the developer console: "GAME 1" is refused, the picture told once a run however often
// the game is asked for, and each time the field is back at once, its pointer locked again, and
// the leader walks on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"

namespace {

using demo_testing::DemoConsoleLine;
using demo_testing::HoldKeyWhile;
using demo_testing::LeaderY;

class DemoMiniGameRefused : public demo_testing::DemoDamagedFilesGoingOn {};

TEST_F(DemoMiniGameRefused, APanelPictureMissingOrCutShortIsToldOnceAndTheFieldWalksOn) {
  const struct {
    const char* damage;
    std::function<void()> make;
    std::string told;
  } cases[] = {
      {"missing", [this] { std::filesystem::remove(folder.path / "image/_back.bmp"); }, ErrorBox("Image\\_back")},
      {"cut short",
       [this] {
         folder.write("image/_back.bmp", demo_testing::DemoSet().at("image/_back.bmp"));
         CutShort("image/_back.bmp");
       },
       ErrorBox("image\\_back.bmp")},
  };
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  DemoConsoleLine("V_CROW");
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    c.make();
    const std::size_t told = BoxTexts().size();
    for (int asked = 1; asked <= 2; ++asked) {
      DemoConsoleLine("GAME 1");
      StepWhile(5, [&gameMain] { return gameMain->mode != game::kModeField; });
      ASSERT_EQ(gameMain->mode, game::kModeField) << asked;
      EXPECT_EQ(gameMain->fieldInputState, 1) << asked;  // the pointer locked for the view again
      const float from = LeaderY(*gameMain);
      HoldKeyWhile('W', [&gameMain, from] { return LeaderY(*gameMain) < from + 20.0f; });
      EXPECT_GE(LeaderY(*gameMain), from + 20.0f) << asked;
      EXPECT_EQ(gameMain->mode, game::kModeField) << asked;
    }
    EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{c.told});
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
