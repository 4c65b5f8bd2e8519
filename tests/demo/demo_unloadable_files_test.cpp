// Files the game cannot go on without, damaged in a copy of the demo: the player is told with
// the engine's error box naming the file; where it is missed after the old scene or game has
// gone, the game ends at the next frame as a quit does, the saves and the settings as they were;
// where it is missed before anything changed, the game goes on where it was. (An exit to a
// missing stage: demo_data_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "engine/core/qx_core.h"
#include "game/data/system_config.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner.h"
#include "game/flow/party.h"
#include "game/world/scene_manager.h"
#include "tools/formats/save_writer.h"

namespace {

using demo_testing::DemoData;

class DemoUnloadableFiles : public DemoData {
 protected:
  // The file cut to half its length, as a copy broken off in the middle leaves it.
  void CutShort(const std::string& relative) {
    std::vector<std::uint8_t> bytes = Bytes(relative);
    ASSERT_GT(bytes.size(), 1u) << relative;
    bytes.resize(bytes.size() / 2);
    folder.write(relative, bytes);
  }
  // The settings file as the game writes it when it ends; its bytes.
  std::vector<std::uint8_t> WrittenSettings() {
    { const game::CSystemConfig defaults(nullptr); }  // written as it goes
    return Bytes("GhSys.cfg");
  }
  // The save folder's files by name with their bytes.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SaveFiles() const {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    if (!std::filesystem::exists(folder.path / "save")) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path / "save")) {
      const std::string name = entry.path().filename().string();
      files.emplace_back(name, Bytes("save/" + name));
    }
    std::sort(files.begin(), files.end());
    return files;
  }
  // One engine tick as the engine runs it: the mode step (slot 0), then the frame (slot 1);
  // true when the engine's loop has been asked to end.
  static bool TickEndsTheLoop(game::CGameMain& gameMain) {
    game::GameModeStepCallback(1);
    gameMain.OnFrame(1);
    return QxEngineIsQuitting() != 0;
  }
  void ExpectTheWalkModelToEndTheGame(bool load);
  static std::string ErrorBox(const std::string& file) { return "Error message: Error to load " + file + "!"; }
};

// The leader walks backwards from the village entrance into its exit, which leads to the forest,
// while he is in the village and the game goes on.
void WalkIntoTheVillagesExit(game::CGameMain& gameMain) {
  demo_testing::HoldKeyWhile('S', [&gameMain] {
    return !gameMain.Ending() && gameMain.currentScene->sceneName == demo::kDemoFirstStage;
  });
}

TEST_F(DemoUnloadableFiles, TheForestCutShortEndsTheGameOnceTheLeaderHasWalkedIntoIt) {
  ASSERT_TRUE(session.started && written);
  const std::vector<std::uint8_t> settings = WrittenSettings();
  ASSERT_FALSE(settings.empty());
  CutShort("scenes/a013.SB");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const auto saves = SaveFiles();

  WalkIntoTheVillagesExit(*gameMain);
  EXPECT_TRUE(gameMain->Ending());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("scenes\\a013.SB")});
  EXPECT_TRUE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(Bytes("GhSys.cfg"), settings);
  EXPECT_EQ(SaveFiles(), saves);
}

// The first hero's walking body cut short, missed once the scene has gone: at a new game, and
// at the load of a game saved in the village.
void DemoUnloadableFiles::ExpectTheWalkModelToEndTheGame(bool load) {
  ASSERT_TRUE(session.started && written);
  formats::SaveSummarySpec summary;  // the first hero in the village
  folder.write("save/GhSave00.sav", formats::slotFile(summary, {1}, {formats::heroSoulRecord(1, 1, {})}, {}));
  const std::vector<std::uint8_t> settings = WrittenSettings();
  const auto saves = SaveFiles();
  CutShort("creature/Walk01.MCB");
  auto gameMain = StartGame();
  gameMain->OpenTitle(nullptr);
  if (load)
    EXPECT_EQ(gameMain->LoadGame(0), 0);
  else
    gameMain->NewGame(0);
  EXPECT_TRUE(gameMain->Ending());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("creature\\Walk01.MCB")});
  EXPECT_TRUE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
  EXPECT_EQ(Bytes("GhSys.cfg"), settings);
  EXPECT_EQ(SaveFiles(), saves);
}

TEST_F(DemoUnloadableFiles, TheWalkModelCutShortEndsANewGame) { ExpectTheWalkModelToEndTheGame(false); }
TEST_F(DemoUnloadableFiles, TheWalkModelCutShortEndsALoadedGame) { ExpectTheWalkModelToEndTheGame(true); }

// A change of leader kind to a kind whose walking body does not load is told, and the leader
// stays as he was.
TEST_F(DemoUnloadableFiles, AChangeOfLeaderKindToABodyThatDoesNotLoadLeavesTheLeaderAsHeWas) {
  ASSERT_TRUE(session.started && written);
  std::filesystem::remove(folder.path / "creature" / "Walk05.MCB");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const int kind = gameMain->party.LeaderKind();
  const game::CMPelthorn* body = gameMain->party.Body();
  ASSERT_NE(body, nullptr);
  gameMain->eventRunner->RunCommand(game::EventCommand{11, 0, 5});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("creature\\Walk05.MCB")});
  EXPECT_EQ(gameMain->party.LeaderKind(), kind);
  EXPECT_EQ(gameMain->party.Body(), body);
  EXPECT_EQ(gameMain->party.CurrentLeader(), body);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  EXPECT_EQ(gameMain->mode, game::kModeField);
  gameMain.reset();
}

// The quit asked in the field, here by the developer console, is not undone by the mode step
// that runs before the next frame.
TEST_F(DemoUnloadableFiles, AQuitInTheFieldEndsTheLoopAtTheNextTick) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->consoleGame->Quit();
  EXPECT_TRUE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
}

}  // namespace
