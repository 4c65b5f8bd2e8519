// Records the game trusts, damaged in a copy of the demo and met through the game object:
// "msoul.res" whose directory no longer lists a story table (its event records, its scene table)
// is named once at start and the game goes on with what it has; the first hero's battle model
// with its actions' loop sections outside their frames loads untold, and its battle is fought in
// view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo_battle_steps.h"
#include "demo_damaged_files_fixture.h"
#include "platform/presentation.h"
#include "tools/formats/mcb_writer.h"
#include "tools/formats/story_tables_writer.h"

namespace {

class DemoDamagedRecords : public demo_testing::DemoDamagedFiles {
 protected:
  // "msoul.res" whose directory lists its table of `type` as a type the game keeps nothing of:
  // the table is no longer there for the game.
  void Unlist(std::uint16_t type) {
    constexpr std::size_t kCountAt = 46, kTableAt = 48, kEntryBytes = 12;
    constexpr std::uint16_t kKeptByNothing = 38;
    std::vector<std::uint8_t> resource = Bytes("resource/msoul.res");
    const std::size_t entries = resource[kCountAt] | static_cast<std::size_t>(resource[kCountAt + 1]) << 8;
    int unlisted = 0;
    for (std::size_t at = kTableAt; at < kTableAt + kEntryBytes * entries; at += kEntryBytes)
      if ((resource[at] | resource[at + 1] << 8) == type) {
        resource[at] = kKeptByNothing;
        resource[at + 1] = 0;
        ++unlisted;
      }
    ASSERT_EQ(unlisted, 1) << type;
    folder.write("resource/msoul.res", resource);
  }
};

// Without its event records, "msoul.res" is told once as the game starts, and a new game reaches
// the village untold; the game goes on.
TEST_F(DemoDamagedRecords, AnMsoulWithoutItsEventsIsToldOnceAndANewGameReachesTheVillage) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(Unlist(formats::kStoryEventType));
  auto gameMain = StartGame();
  EXPECT_FALSE(gameMain->DataRefused());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("resource\\msoul.res")});
  gameMain->OpenTitle(nullptr);
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("resource\\msoul.res")});
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
}

// Without its scene table, "msoul.res" is told as the game starts and each time a new game asks
// for a stage the table would number (and an unnumbered stage could not be saved where it loads
// again): the title stays as it was, taking input, and the game goes on.
TEST_F(DemoDamagedRecords, AnMsoulWithoutItsSceneTableIsToldAtStartAndAtEachNewGameTheTitleStaying) {
  ASSERT_TRUE(session.started && written);
  ASSERT_NO_FATAL_FAILURE(Unlist(formats::kStorySceneTableType));
  auto gameMain = StartGame();
  EXPECT_FALSE(gameMain->DataRefused());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("resource\\msoul.res")});
  gameMain->OpenTitle(nullptr);
  for (std::size_t asked = 1; asked <= 2; ++asked) {
    gameMain->NewGame(0);
    EXPECT_EQ(gameMain->mode, game::kModeScreen);
    EXPECT_EQ(gameMain->currentScene, nullptr);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(1 + asked, ErrorBox("resource\\msoul.res")));
  }
  EXPECT_FALSE(demo_testing::TitleOffersHeroChoice());  // its New game button answers at once
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
}

// The first hero's battle model with every action's loop section outside its frames: a loop start
// of -1 or -2, or a loop end of -1.
struct LoopSection {
  const char* what;
  std::size_t at;  // the loop start (16) or the loop end (20), of an action's six integers
  std::int32_t value;
};

void PrintTo(const LoopSection& loop, std::ostream* out) { *out << loop.what; }

class DemoHeroModelWithoutLoops : public demo_testing::DemoBattleEnds,
                                  public ::testing::WithParamInterface<LoopSection> {
 protected:
  // The share of the battle's view (below the status panel) that the frame shown lights.
  static double LitShareOfTheView(game::CGameMain& gameMain) {
    gameMain.OnFrame(1);
    const std::vector<std::uint8_t> rgb = platform::renderArea(*g_world->primary, platform::Rect{0, 60, 640, 480}).rgb;
    std::size_t lit = 0;
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3)
      if (rgb[at] > 8 || rgb[at + 1] > 8 || rgb[at + 2] > 8) ++lit;
    return static_cast<double>(lit) / static_cast<double>(rgb.size() / 3);
  }
};

// The model loads untold and each action plays whole where its loop section would be played: the
// hero walks up the battleground and back in frames of his model, standing where a place is, the
// view drawn as with the whole model; the fight is won and the field goes on.
TEST_P(DemoHeroModelWithoutLoops, TheBattleIsFoughtInView) {
  std::vector<std::uint8_t> model = Bytes("creature/battle/m001.mcb");
  ASSERT_GE(model.size(), formats::mcb_header::kSize);
  std::uint32_t actions = 0;
  std::uint16_t count = 0;
  std::memcpy(&actions, &model[formats::mcb_header::kOffsetA], sizeof actions);
  std::memcpy(&count, &model[formats::mcb_header::kActionCount], sizeof count);
  constexpr std::size_t kActionBytes = 24;
  ASSERT_LE(actions + kActionBytes * count, model.size());
  for (std::size_t action = 0; action < count; ++action)
    std::memcpy(&model[actions + kActionBytes * action + GetParam().at], &GetParam().value, sizeof GetParam().value);
  folder.write("creature/battle/m001.mcb", model);

  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::CBattleSys& battle = *gameMain->battleSystem;
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, demo_testing::BattleKind::kConsoleFight));
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
  EXPECT_GT(LitShareOfTheView(*gameMain), 0.5);
  game::CGrenholt& hero = *battle.Hero()->creature;
  for (const int key : {'W', 'S'}) {
    Key(platform::msg::KeyDown, key);
    for (int step = 0; step < 45; ++step) {
      game::GameModeStepCallback(1);
      float at[3];
      QxNodeGetWorldFrame(battle.Hero()->ModelNode(), at, nullptr, nullptr);
      ASSERT_TRUE(std::isfinite(at[0]) && std::isfinite(at[1]) && std::isfinite(at[2])) << "step " << step;
      ASSERT_TRUE(hero.IsValidFrame(hero.GetFrame())) << "step " << step;
    }
    Key(platform::msg::KeyUp, key);
    EXPECT_GT(LitShareOfTheView(*gameMain), 0.5) << "the view went dark as the hero walked";
  }
  FellTheEnemies(battle);
  ClickThrough(*gameMain, 3000);
  StepToARestingScreen(*gameMain);
  ExpectTheFieldToTakeInput(*gameMain);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoHeroModelWithoutLoops,
                         ::testing::Values(LoopSection{"loop start -1", 16, -1}, LoopSection{"loop start -2", 16, -2},
                                           LoopSection{"loop end -1", 20, -1}));

}  // namespace
