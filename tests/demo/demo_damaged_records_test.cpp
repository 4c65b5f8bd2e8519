// Records the game trusts, damaged in a copy of the demo and met through the game object:
// "msoul.res" whose directory no longer lists a story table (its event records, its scene table)
// is named once at start and the game goes on with what it has; the first hero's battle model
// with an action's loop ending at -1 is named each time a battle asks for it, the battle refused
// unfought and the field going on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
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

class DemoDamagedHeroModel : public demo_testing::DemoDamagedFilesGoingOn {};

// The first hero's battle model with the loop of its first action ending at -1: each story battle
// asked for is refused before anything changes, told by the model's name; the story stays where
// it stood and the party in the field.
TEST_F(DemoDamagedHeroModel, AnActionLoopEndingAtMinusOneRefusesEachBattleUnfought) {
  std::vector<std::uint8_t> model = Bytes("creature/battle/m001.mcb");
  ASSERT_GE(model.size(), formats::mcb_header::kSize);
  std::uint32_t actions = 0;
  std::memcpy(&actions, &model[formats::mcb_header::kOffsetA], sizeof actions);
  constexpr std::size_t kLoopEnd = 20;  // the sixth of an action's six integers
  ASSERT_LE(actions + kLoopEnd + 4, model.size());
  const std::int32_t minusOne = -1;
  std::memcpy(&model[actions + kLoopEnd], &minusOne, sizeof minusOne);
  folder.write("creature/battle/m001.mcb", model);

  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  const demo_testing::DemoStoryState before(*gameMain);
  float stood[3];
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  for (std::size_t asked = 1; asked <= 2; ++asked) {
    gameMain->StartBattle(1, 1);
    StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeField; });
    EXPECT_EQ(gameMain->mode, game::kModeField) << asked;
    EXPECT_EQ(gameMain->battleSystem->IsInBattle(nullptr), 0) << asked;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(asked, ErrorBox("creature\\battle\\m001.mcb")));
  }
  demo_testing::ExpectTheStoryAsItWas(*gameMain, before, before.runCounts, stood);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
