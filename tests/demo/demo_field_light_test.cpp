// The field the party comes back to, seen from where it was seen before, through the game object
// on the 3D device's path and on the software rasteriser's: after a battle (the console's FIGHT2
// ended by its WIN, or won through the battle's result screens) and after a cut-scene. Its models
// are drawn as they were, lit by the field's own light and not by the arena's: every pixel shows
// a colour the village showed there while it was watched before (the elder's idle breath moves
// him a little).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "demo_battle_steps.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/game_services.h"
#include "platform/presentation.h"

namespace {

using demo_testing::BattleEnd;
using demo_testing::BattleKind;

// The steps the view is given to settle before it is looked at: the follow camera reaches the
// leader.
constexpr int kSettleSteps = 30;
// The frames a cut-scene is drawn before Escape skips the rest.
constexpr int kCutSceneFrames = 20;
// The village is watched this often, this many steps apart: the elder's idle breath, ten frames
// long, is seen in each of its poses.
constexpr int kWatchedViews = 16;
constexpr int kWatchSteps = 7;

struct DrawingPath {
  const char* name;
  bool device;
};

// The drawing path, chosen for the engine before it starts and for the game as its main does.
class DrawingPathChoice {
 public:
  explicit DrawingPathChoice(bool device) {
    QxEngineSelectRenderer(device ? 1 : 0);
    game::Hardware3DValue = device ? 1 : 0;
  }
  ~DrawingPathChoice() {
    QxEngineSelectRenderer(1);
    game::Hardware3DValue = 0;
  }
  DrawingPathChoice(const DrawingPathChoice&) = delete;
  DrawingPathChoice& operator=(const DrawingPathChoice&) = delete;
};

// The path is chosen before the demo's engine session starts.
class DemoFieldLight : private DrawingPathChoice,
                       public demo_testing::DemoBattleEnds,
                       public ::testing::WithParamInterface<DrawingPath> {
 protected:
  DemoFieldLight() : DrawingPathChoice(GetParam().device) {}

  // The village seen from behind the elder, the leader set there and the view settled, as 8-bit
  // RGB; the console's message, drawn for its frames, gone first.
  static std::vector<std::uint8_t> TheVillageSeen(game::CGameMain& gameMain) {
    demo_testing::StandBehindTheElder(gameMain);
    demo_testing::DemoSteps(kSettleSteps);
    for (int frame = 0; frame < game::DebugOverlay::kMessageFrames && gameMain.overlay->messageCountdown > 0; ++frame)
      gameMain.OnFrame(1);
    gameMain.OnFrame(1);
    return ShownFrame();
  }
  static std::vector<std::uint8_t> ShownFrame() {
    return platform::renderArea(*g_world->primary, platform::Rect{0, 0, 640, 480}).rgb;
  }
  // The village watched for a while before: the views of it its own motion gives.
  void WatchTheVillage(game::CGameMain& gameMain) {
    watched_ = {TheVillageSeen(gameMain)};
    for (int view = 1; view < kWatchedViews; ++view) {
      demo_testing::DemoSteps(kWatchSteps);
      gameMain.OnFrame(1);
      watched_.push_back(ShownFrame());
    }
  }
  // The pixels of a view of the village that show a colour the village watched before never
  // showed there.
  int PixelsUnlikeTheWatchedVillage(const std::vector<std::uint8_t>& view) const {
    int unlike = 0;
    for (std::size_t at = 0; at < view.size(); at += 3) {
      const auto here = static_cast<std::ptrdiff_t>(at);
      const auto sameHere = [&view, here](const std::vector<std::uint8_t>& watched) {
        return std::equal(view.begin() + here, view.begin() + here + 3, watched.begin() + here);
      };
      if (std::none_of(watched_.begin(), watched_.end(), sameHere)) ++unlike;
    }
    return unlike;
  }

 private:
  std::vector<std::vector<std::uint8_t>> watched_;
};

TEST_P(DemoFieldLight, TheFieldAfterABattleIsLitByItsOwnLight) {
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  WatchTheVillage(*gameMain);
  ASSERT_EQ(PixelsUnlikeTheWatchedVillage(TheVillageSeen(*gameMain)), 0)
      << "the village's own motion not watched long enough";
  for (const BattleEnd end : {BattleEnd::kDeveloperWin, BattleEnd::kWon}) {
    SCOPED_TRACE(end == BattleEnd::kWon ? "won through the result screens" : "the console's WIN");
    ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, BattleKind::kConsoleFight));
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    ASSERT_NO_FATAL_FAILURE(EndTheBattle(*gameMain, end));
    StepToARestingScreen(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(PixelsUnlikeTheWatchedVillage(TheVillageSeen(*gameMain)), 0);
  }
}

TEST_P(DemoFieldLight, TheFieldAfterACutSceneIsAsItWas) {
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  WatchTheVillage(*gameMain);
  gameMain->StartCutScene("start", -1);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  for (int frame = 0; frame < kCutSceneFrames; ++frame) TickEndsTheLoop(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  Press(platform::vk::Escape);
  demo_testing::StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(PixelsUnlikeTheWatchedVillage(TheVillageSeen(*gameMain)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoFieldLight, ::testing::Values(DrawingPath{"Device", true}, DrawingPath{"Software", false}),
    [](const ::testing::TestParamInfo<DrawingPath>& info) { return std::string(info.param.name); });

}  // namespace
