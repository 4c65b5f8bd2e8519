// Records the game trusts, damaged in a copy of the demo and met through the game object and the
// program: "msoul.res" whose directory no longer lists a table the game cannot go on without
// (its event records, its scene table) is named at start and the program ends once the box is
// closed, as for a damaged "msoul.res"; the first hero's battle model with an action's loop
// ending at -1 is named each time a battle asks for it, the battle refused unfought and the
// field going on.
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

// Without its event records, or without its scene records, "msoul.res" refuses the game object
// at start, told once by its name; the program itself names it and then ends with status 0 as a
// quit ends it, without showing a frame (the tick limit is only a guard).
TEST_F(DemoDamagedRecords, AnMsoulWithoutItsEventsOrItsSceneTableIsNamedAndTheProgramEnds) {
  ASSERT_TRUE(session.started && written);
  const std::vector<std::uint8_t> whole = Bytes("resource/msoul.res");
  for (const std::uint16_t type : {formats::kStoryEventType, formats::kStorySceneTableType}) {
    SCOPED_TRACE(type);
    ASSERT_NO_FATAL_FAILURE(Unlist(type));
    const std::size_t told = BoxTexts().size();
    EXPECT_TRUE(StartGame()->DataRefused());
    const std::vector<std::string> boxes = BoxTexts();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(told), boxes.end()),
              std::vector<std::string>{ErrorBox("Resource\\msoul.res")});

    ExpectTheProgramToNameAndEnd("Resource\\msoul.res");
    folder.write("resource/msoul.res", whole);
  }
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
