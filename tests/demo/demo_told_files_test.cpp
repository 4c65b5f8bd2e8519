// Damaged files of the demo told where the game reads them, through the game object: the game-over
// and loading pictures cut short, a member of the interface package cut inside it, the package's
// directory counting fewer members than it holds, the package missing, the NPC table without the
// elder, the talk script with a broken tag, the opening cut-scene missing or cut short, the boss
// table without the story's battle. Each is
// told with the game's error box naming the file, once for each load of it, and the game goes on.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/world/scene_world.h"

namespace {

class DemoToldFiles : public demo_testing::DemoDamagedFilesGoingOn {
 protected:
  // Every box since `from` names the file, and there is at least one.
  void ExpectOnlyTold(std::size_t from, const std::string& file) const {
    const std::vector<std::string> boxes = BoxTextsSince(from);
    EXPECT_FALSE(boxes.empty()) << file;
    EXPECT_EQ(boxes, std::vector<std::string>(boxes.size(), ErrorBox(file)));
  }
  // The interface package with a member's directory entry changed by `damage`.
  void DamageUiMember(const char* member, void (*damage)(std::vector<std::uint8_t>&, std::size_t)) {
    std::vector<std::uint8_t> package = Bytes("image/ui.qxo");
    const std::size_t entry = PackageEntryAt(package, member);
    ASSERT_NE(entry, 0u) << member;
    damage(package, entry);
    folder.write("image/ui.qxo", package);
  }
};

// The game-over picture cut short: told as the game over shows, which then gives the title, whose
// menu takes the next click.
TEST_F(DemoToldFiles, AGameOverPictureCutShortIsToldAndTheTitleFollows) {
  CutShort("image/end.bmp");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  gameMain->EnterGameOver();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\end.bmp")});
  StepWhile(600, [&gameMain] { return gameMain->mode == game::kModeGameOver; });
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  EXPECT_FALSE(demo_testing::TitleOffersHeroChoice());  // the first hero's new game starts
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The loading picture cut short: told each time a stage load shows the loading screen.
TEST_F(DemoToldFiles, ALoadingPictureCutShortIsToldEachTimeTheLoadingScreenShows) {
  CutShort("image/loading.bmp");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  for (std::size_t shown = 1; shown <= 2; ++shown) {
    gameMain->SetLoading(1, 0);
    gameMain->SetLoading(0, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(shown, ErrorBox("image\\loading.bmp")));
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The interface package damaged three ways, each told as a screen asks for what the damage took,
// once each time the screen opens the package: the role page's cells cut inside the file (their
// entry's size halved), the directory's count made smaller (the members named last dropped), the
// package missing. The game goes on from the field.
TEST_F(DemoToldFiles, TheInterfacePackageDamagedIsToldEachTimeAScreenOpensIt) {
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"a member cut inside the file",
       [this] {
         DamageUiMember("ifib05001.bmp", [](std::vector<std::uint8_t>& package, std::size_t entry) {
           const std::uint32_t half = FileWord(package, entry + 40) / 2;
           std::memcpy(&package[entry + 40], &half, sizeof half);
         });
       }},
      {"the directory's count made smaller",
       [this] {
         std::vector<std::uint8_t> package = Bytes("image/ui.qxo");
         const std::uint32_t fewer = FileWord(package, 12) / 2;
         std::memcpy(&package[12], &fewer, sizeof fewer);
         folder.write("image/ui.qxo", package);
       }},
      {"the package missing", [this] { std::filesystem::remove(folder.path / "image/ui.qxo"); }},
  };
  const std::vector<std::uint8_t> whole = Bytes("image/ui.qxo");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.damage();
    for (std::size_t opened = 1; opened <= 2; ++opened) {
      const std::size_t told = BoxTexts().size();
      OpenAndCloseTheMainWindow(*gameMain);
      EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{ErrorBox("image\\ui.qxo")}) << opened;
    }
    folder.write("image/ui.qxo", whole);
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The NPC table's entry of the elder renamed: the village has no elder, the story cannot start
// with his talk, and the table's file is told at each new game; the game goes on in the field.
TEST_F(DemoToldFiles, AnNpcTableWithoutTheElderIsToldAtEachLoad) {
  std::vector<std::uint8_t> resource = Bytes("resource/msoul.res");
  const std::string id = demo::kDemoNpcId;
  const auto at = std::search(resource.begin(), resource.end(), id.begin(), id.end());
  ASSERT_NE(at, resource.end());
  *at = 'x';
  folder.write("resource/msoul.res", resource);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  for (int load = 1; load <= 2; ++load) {
    const std::size_t told = BoxTexts().size();
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{ErrorBox("Resource\\msoul.res")}) << load;
    EXPECT_EQ(gameMain->currentScene->world->Actor(0).Body(), nullptr);
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// "talk.pt" with a tag left open: what the script says has changed, and it is told each time it
// loads; the game goes on in the field.
TEST_F(DemoToldFiles, ATalkScriptWithABrokenTagIsToldAtEachLoad) {
  const std::vector<std::uint8_t> whole = Bytes("resource/talk.pt");
  std::string script(whole.begin(), whole.end());
  const std::string tag = "<li speaker=";
  ASSERT_NE(script.find(tag), std::string::npos);
  script.replace(script.find(tag), tag.size(), "<li speaker=\"");
  folder.write("resource/talk.pt", std::vector<std::uint8_t>(script.begin(), script.end()));
  auto gameMain = StartGame();
  for (int load = 1; load <= 2; ++load) {
    const std::size_t told = BoxTexts().size();
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    ExpectOnlyTold(told, "resource\\talk.pt");
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The opening cut-scene missing, then cut short: told as the new game asks for it, and the story
// goes on into the field without it.
TEST_F(DemoToldFiles, AnOpeningCutSceneMissingOrCutShortIsToldAndTheFieldFollows) {
  const std::vector<std::uint8_t> whole = Bytes("scripts/start.spb");
  auto gameMain = StartGame();
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "cut short");
    if (missing) {
      std::filesystem::remove(folder.path / "scripts/start.spb");
    } else {
      folder.write("scripts/start.spb", whole);
      CutShort("scripts/start.spb");
    }
    const std::size_t told = BoxTexts().size();
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    EXPECT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{ErrorBox("scripts\\start.spb")});
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The boss table emptied: the story's battle it lacks is refused unfought and the table told, each
// time the battle is asked for; the party stays in the field.
TEST_F(DemoToldFiles, ABattleTheBossTableLacksIsToldEachTimeItIsAskedFor) {
  folder.write("resource/bi.dat", {});
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  for (std::size_t asked = 1; asked <= 2; ++asked) {
    gameMain->StartBattle(1, 1);
    EXPECT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(asked, ErrorBox("resource\\bi.dat")));
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
