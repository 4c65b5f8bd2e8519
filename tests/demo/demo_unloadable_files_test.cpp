// Files the game cannot go on without, damaged in a copy of the demo: the player is told with
// the engine's error box naming the file, each time he asks for what needs it; where it is
// missed after the old scene or game has gone, the game ends at the next frame as a quit does,
// the saves and the settings as they were; where it is missed before anything changed (a stage's
// scene, missing or cut short, is read whole before the old one goes), the game goes on where it
// was. A save the game's own load would refuse is not written, and told. (An exit to a missing
// stage: demo_data_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner.h"
#include "game/flow/party.h"
#include "game/flow/stages.h"
#include "game/interface/main_window.h"
#include "game/interface/record_window.h"
#include "game/interface/save_slot_list.h"
#include "game/world/scene_manager.h"
#include "platform/message_box.h"
#include "tools/formats/save_writer.h"

namespace {

class DemoUnloadableFiles : public demo_testing::DemoDamagedFiles {
 protected:
  void ExpectTheWalkModelToEndTheGame(bool load);
  void ExpectTheForestRefusedAtTheVillagesExit(const std::string& told, bool toldAtStart);
  // The forest's record of the scene table gives it `area`: the village's exit then leads into
  // another area, through the area transition. (The demo's stages are all of area 0.)
  void PutTheForestInArea(std::int16_t area) {
    constexpr std::size_t kNameToArea = 28 - 12;  // from the record's name to its area
    std::vector<std::uint8_t> bytes = Bytes("resource/msoul.res");
    const char name[] = "A013";  // with its terminator
    int records = 0;
    for (std::size_t at = 0; at + sizeof name + kNameToArea <= bytes.size(); ++at)
      if (std::memcmp(&bytes[at], name, sizeof name) == 0) {
        bytes[at + kNameToArea] = static_cast<std::uint8_t>(area);
        bytes[at + kNameToArea + 1] = static_cast<std::uint8_t>(area >> 8);
        ++records;
      }
    ASSERT_GT(records, 0);
    folder.write("resource/msoul.res", bytes);
  }
  // The arguments of a program started with a further argument: its title offers the hero choice.
  static char** ArgumentsOfferingTheHeroChoice() {
    static char program[] = "calvadrine", further[] = "H";
    static char* arguments[] = {program, further, nullptr};
    return arguments;
  }
  // The title opened, offering the hero choice, and the first slot loaded from its record
  // window as the player loads it: the frame's command carries the load out.
  static void LoadTheFirstSlotFromTheTitle(game::CGameMain& gameMain) {
    gameMain.OpenTitle(ArgumentsOfferingTheHeroChoice());
    auto* title = dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow());
    ASSERT_NE(title, nullptr);
    title->OnMessage(game::kUserLoadRequest, 0, 0, nullptr);
    gameMain.RunFrameCommand(1);
  }
};

// The leader walks backwards from the village entrance into its exit, which leads to the forest,
// while he is in the village and the game goes on.
void WalkIntoTheVillagesExit(game::CGameMain& gameMain) {
  demo_testing::HoldKeyWhile('S', [&gameMain] {
    return !gameMain.Ending() && gameMain.currentScene->sceneName == demo::kDemoFirstStage;
  });
}

// The forest refused at the village's exit before the village is let go, `told` naming the file
// at fault: walking into the exit, the leader is told once (every step in the exit meets it
// again) and walks on in the village; the developer console's stage command is told each time.
// Nothing is lost: the party saves in the village and the slot loads back there, and the game
// goes on.
void DemoUnloadableFiles::ExpectTheForestRefusedAtTheVillagesExit(const std::string& told, bool toldAtStart) {
  ASSERT_TRUE(session.started && written);
  const std::vector<std::uint8_t> settings = WrittenSettings();
  ASSERT_FALSE(settings.empty());
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const std::vector<std::string> toldBefore = BoxTexts();
  EXPECT_EQ(toldBefore, toldAtStart ? std::vector<std::string>{ErrorBox(told)} : std::vector<std::string>{});
  const auto toldSince = [this, &toldBefore] {
    const std::vector<std::string> texts = BoxTexts();
    return std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(toldBefore.size()), texts.end());
  };
  const int money = game::g_gameDataBase.party.Money();
  const int village = gameMain->sceneNumber;

  WalkIntoTheVillagesExit(*gameMain);
  EXPECT_FALSE(gameMain->Ending());
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  EXPECT_LT(demo_testing::LeaderY(*gameMain), -900.0f) << "the leader did not walk into the exit";
  EXPECT_EQ(toldSince(), std::vector<std::string>{ErrorBox(told)});
  EXPECT_FALSE(gameMain->consoleGame->ChangeStage(demo::kDemoSecondStage));
  EXPECT_EQ(toldSince(), std::vector<std::string>(2, ErrorBox(told)));
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  float stood[3];
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));

  // The main window that saves keeps the leader's placement when it opens.
  gameMain->savedLeaderPlacement = {{stood[0], stood[1], stood[2]}, {0.0f, -1.0f, 0.0f}};
  ASSERT_EQ(gameMain->SaveGame(0, game::BuildSaveSummary(game::g_gameDataBase, gameMain->sceneNumber, "village")), 1);
  game::g_gameDataBase.party.values[game::CGDPartyData::kMoney] = money + 7;
  ASSERT_EQ(gameMain->LoadGame(0), 1);
  EXPECT_EQ(gameMain->sceneNumber, village);
  EXPECT_EQ(game::g_gameDataBase.party.Money(), money);
  float loaded[3];
  gameMain->party.GetLeaderPlacement(loaded, nullptr);
  EXPECT_NEAR(loaded[0], stood[0], 0.01f);
  EXPECT_NEAR(loaded[1], stood[1], 0.01f);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
  EXPECT_EQ(toldSince().size(), 2u);
  EXPECT_EQ(Bytes("GhSys.cfg"), settings);
}

// The forest's scene cut short is read whole and refused.
TEST_F(DemoUnloadableFiles, TheForestCutShortIsRefusedAtTheVillagesExitThePartyStayingAndAbleToSave) {
  CutShort("scenes/a013.SB");
  ExpectTheForestRefusedAtTheVillagesExit("scenes\\a013.SB", false);
}

// A scene table cut to its first record, the village's, while it counts three: the file, told as
// the game starts, is named again for the forest, which the table lacks and the game refuses (it
// would have no number, area or events, nor be saved where it could be loaded).
TEST_F(DemoUnloadableFiles, AForestTheSceneTableLacksIsRefusedAtTheVillagesExitThePartyStayingAndAbleToSave) {
  SetMsoulEntryField(24, kMsoulEntrySize, 120);
  ExpectTheForestRefusedAtTheVillagesExit("resource\\msoul.res", true);
}

// "msoul.res" whose scene count is 0 while its scene table holds every scene: the village plays
// without its record, the file told once as it loads. A save there, whose summary could not name
// the stage, is refused each time it is asked and told as a save not written, naming the file;
// the good slot saved before keeps its bytes, and play goes on in the field.
TEST_F(DemoUnloadableFiles, ASaveInAStageTheSceneCountLeavesOutIsRefusedAndToldKeepingTheOldSlot) {
  ASSERT_TRUE(session.started && written);
  formats::SaveSummarySpec summary;  // the first hero in the village
  folder.write("save/GhSave00.sav", formats::slotFile(summary, {1}, {formats::heroSoulRecord(1, 1, {})}, {}));
  const auto saves = SaveFiles();
  SetMsoulEntryField(23, kMsoulEntryCount, 0);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  EXPECT_EQ(gameMain->sceneNumber, 0);
  const std::string told = ErrorBox("resource\\msoul.res");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{told});
  game::SaveSummaryList listed;
  for (int asked = 1; asked <= 2; ++asked) EXPECT_EQ(game::SaveToSlot(0, "village", listed), 0) << asked;
  const std::string notSaved = "Error message: Error to save resource\\msoul.res!";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{told, notSaved, notSaved}));
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(SaveFiles(), saves);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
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

// New game asked twice with the chosen hero's first stage missing: told each time, and each time
// the title comes back offering the hero choice the program's argument gave.
TEST_F(DemoUnloadableFiles, ANewGameWhoseFirstStageIsMissingIsToldEachTimeTheTitleKeepingItsHeroChoice) {
  ASSERT_TRUE(session.started && written);
  std::filesystem::remove(folder.path / "scenes" / demo::kDemoSecondStage);
  auto gameMain = StartGame();
  gameMain->OpenTitle(ArgumentsOfferingTheHeroChoice());
  for (std::size_t asked = 1; asked <= 2; ++asked) {
    ASSERT_TRUE(demo_testing::TitleOffersHeroChoice()) << asked;  // the second hero chosen
    gameMain->NewGame(game::GameUIGetChosenHero());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(asked, ErrorBox("scenes\\a013.SB")));
    EXPECT_EQ(gameMain->mode, game::kModeScreen);
    EXPECT_EQ(gameMain->currentScene, nullptr);
  }
  EXPECT_TRUE(demo_testing::TitleOffersHeroChoice());
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
}

// The village's exit into another area whose transition stage is missing: the change goes
// ahead, the transition's cut-scene (which the demo lacks) played over the village, and the
// forest loads after it; the missing stage is told once a run, not again when the console asks
// for the change once more. With the transition stage there, a destination gone while the
// transition plays is told and the party is back where it stood.
TEST_F(DemoUnloadableFiles, AnAreaTransitionMissingItsStageGoesAheadAndOneMissingItsDestinationLeavesThePartyInTheVillage) {
  ASSERT_TRUE(session.started && written);
  PutTheForestInArea(2);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const std::string transition = game::AreaTransitionFor(2, false).stage;
  ASSERT_FALSE(std::filesystem::exists(folder.path / "scenes" / transition));
  const std::string transitionBox = ErrorBox(game::StageScenePath(transition));
  const auto timesTold = [this](const std::string& box) {
    const std::vector<std::string> boxes = BoxTexts();
    return std::count(boxes.begin(), boxes.end(), box);
  };

  WalkIntoTheVillagesExit(*gameMain);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{transitionBox, ErrorBox("scripts\\night.spb")}));
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoSecondStage);
  EXPECT_EQ(gameMain->areaIndex, 2);
  for (int step = 0; step < 10 && gameMain->mode != game::kModeField; ++step) EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  EXPECT_EQ(gameMain->mode, game::kModeField);
  // A new game in the village (of area 0), and through the exit again.
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  WalkIntoTheVillagesExit(*gameMain);
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoSecondStage);
  EXPECT_EQ(timesTold(transitionBox), 1);

  // The transition stage there (the village's scene under its name), the forest gone meanwhile.
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  folder.write("scenes/" + transition, Bytes(std::string("scenes/") + demo::kDemoFirstStage));
  const std::size_t told = BoxTexts().size();
  float before[3];
  gameMain->party.GetLeaderPlacement(before, nullptr);
  ASSERT_TRUE(gameMain->ChangeStage(demo::kDemoSecondStage, 1));
  ASSERT_EQ(gameMain->mode, game::kModeAreaTransition);
  ASSERT_EQ(gameMain->currentScene->sceneName, transition);
  std::filesystem::remove(folder.path / "scenes" / demo::kDemoSecondStage);
  for (int step = 0; step < 600 && gameMain->mode == game::kModeAreaTransition; ++step) TickEndsTheLoop(*gameMain);
  // The transition stage, which the demo's scene table lacks, tells the table's file once a run;
  // then the transition's cut-scene, which the demo lacks, and the forest.
  const std::vector<std::string> boxes = BoxTexts();
  EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(told), boxes.end()),
            (std::vector<std::string>{ErrorBox("resource\\msoul.res"), ErrorBox("scripts\\night.spb"),
                                      ErrorBox("scenes\\a013.SB")}));
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  EXPECT_EQ(gameMain->areaIndex, 0);
  float after[3];
  gameMain->party.GetLeaderPlacement(after, nullptr);
  EXPECT_NEAR(after[0], before[0], 0.01f);
  EXPECT_NEAR(after[1], before[1], 0.01f);
  for (int step = 0; step < 10 && gameMain->mode != game::kModeField; ++step) EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  EXPECT_EQ(gameMain->mode, game::kModeField);
  gameMain.reset();
}

// A damaged slot loaded twice from the title: told each time with the box naming the slot's file,
// once the loading screen is down; the title comes back as it was and the slot keeps its bytes.
// A slot whose own bytes name a scene that is no stage (the battle's arena, a scene past the
// scene table) is the file at fault, not a scene the game never had.
TEST_F(DemoUnloadableFiles, ADamagedSaveSlotIsToldEachTimeItIsLoadedAndKeepsItsBytes) {
  ASSERT_TRUE(session.started && written);
  formats::SaveSummarySpec summary;  // the first hero in the village
  const std::vector<std::uint8_t> firstHero = formats::heroSoulRecord(1, 1, {});
  std::vector<std::uint8_t> cutShort = formats::slotFile(summary, {1}, {firstHero}, {});
  cutShort.resize(cutShort.size() - 8);
  formats::SaveSummarySpec inTheArena = summary, pastTheTable = summary;
  inTheArena.sceneIndex = 3;    // B001, the village's and the forest's battle stage
  pastTheTable.sceneIndex = 4;  // the table counts three scenes
  struct Damage {
    const char* name;
    std::vector<std::uint8_t> slot;
  };
  const Damage damages[] = {
      {"a section outside the file", cutShort},
      {"more hero souls than the database holds", formats::slotFile(summary, {1}, {firstHero, firstHero, firstHero}, {})},
      {"a leader of no leader kind", formats::slotFile(summary, {1}, {formats::heroSoulRecord(1, 0, {})}, {})},
      {"the battle's arena for its scene", formats::slotFile(inTheArena, {1}, {firstHero}, {})},
      {"a scene past the scene table", formats::slotFile(pastTheTable, {1}, {firstHero}, {})},
  };
  auto gameMain = StartGame();
  std::vector<std::pair<std::string, bool>> told;  // each box with whether the loading screen was up
  platform::setMessageBoxSink([&told, &gameMain](const std::string& caption, const std::string& text) {
    told.emplace_back(caption + ": " + text, gameMain->loadingShown || gameMain->loadingAnimation);
  });
  const std::pair<std::string, bool> slotBox{ErrorBox("save\\GhSave00.sav"), false};
  gameMain->OpenTitle(ArgumentsOfferingTheHeroChoice());
  for (const Damage& damage : damages) {
    folder.write("save/GhSave00.sav", damage.slot);
    told.clear();
    for (int asked = 1; asked <= 2; ++asked) {
      ASSERT_NO_FATAL_FAILURE(LoadTheFirstSlotFromTheTitle(*gameMain));
      EXPECT_EQ(gameMain->mode, game::kModeScreen) << damage.name;
      EXPECT_TRUE(demo_testing::TitleOffersHeroChoice()) << damage.name;
    }
    EXPECT_EQ(told, std::vector(2, slotBox)) << damage.name;
    EXPECT_EQ(Bytes("save/GhSave00.sav"), damage.slot) << damage.name;
    EXPECT_EQ(gameMain->currentScene, nullptr) << damage.name;
  }
  platform::setMessageBoxSink({});
  gameMain.reset();
}

// A game saved in the village, its summary then counting one section of the eleven its table
// lists (the story, the items, the talks would go unread): loaded from the field's main window and
// from the title, it is refused each time, told by the slot's file once the loading screen is
// down; the party stays where it stood with the story as it was, the title takes input, and the
// slot keeps its bytes.
TEST_F(DemoUnloadableFiles, ASlotCountingOneSectionIsRefusedFromTheFieldAndFromTheTitle) {
  ASSERT_TRUE(session.started && written);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  float stood[3];
  gameMain->party.GetLeaderPlacement(stood, nullptr);
  // The main window that saves keeps the leader's placement when it opens.
  gameMain->savedLeaderPlacement = {{stood[0], stood[1], stood[2]}, {0.0f, 1.0f, 0.0f}};
  ASSERT_EQ(gameMain->SaveGame(0, game::BuildSaveSummary(game::g_gameDataBase, gameMain->sceneNumber, "village")), 1);
  const std::vector<std::uint8_t> slot = formats::withSummarySectionCount(Bytes("save/GhSave00.sav"), 1);
  folder.write("save/GhSave00.sav", slot);
  gameMain->SetFlag(12, 1);  // played on since the save
  const demo_testing::DemoStoryState before(*gameMain);

  std::vector<std::pair<std::string, bool>> told;  // each box with whether the loading screen was up
  platform::setMessageBoxSink([&told, &gameMain](const std::string& caption, const std::string& text) {
    told.emplace_back(caption + ": " + text, gameMain->loadingShown || gameMain->loadingAnimation);
  });
  const std::pair<std::string, bool> slotBox{ErrorBox("save\\GhSave00.sav"), false};
  gameMain->OpenMainMenu();
  gameMain->OnFrame(1);  // the manager takes the window on
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::g_gameUIController->mainResult.window);
  ASSERT_NE(window, nullptr);
  window->OnMessage(game::kUserLoadRequest, 0, 0, nullptr);
  gameMain->RunFrameCommand(1);
  for (int step = 0; step < 60 && gameMain->mode != game::kModeField; ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(told, std::vector{slotBox});
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  demo_testing::ExpectTheStoryAsItWas(*gameMain, before, before.runCounts, stood);
  EXPECT_TRUE(gameMain->TestFlag(12));

  for (int asked = 1; asked <= 2; ++asked) {
    ASSERT_NO_FATAL_FAILURE(LoadTheFirstSlotFromTheTitle(*gameMain));
    EXPECT_EQ(gameMain->mode, game::kModeScreen);
    EXPECT_TRUE(demo_testing::TitleOffersHeroChoice()) << asked;
  }
  EXPECT_EQ(told, std::vector(3, slotBox));
  platform::setMessageBoxSink({});
  EXPECT_EQ(Bytes("save/GhSave00.sav"), slot);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
  gameMain.reset();
}

// The program itself with a resource file cut short: the reader's box names it. Without the
// game database ("RiZiri.res") the program then ends with status 0 as a quit ends it, without
// showing a frame; "msoul.res", whose directory is whole, is read as far as it holds and the
// program goes on to its title.
TEST_F(DemoUnloadableFiles, AResourceFileCutShortIsNamedAndTheProgramEndsOrGoesOn) {
  ASSERT_TRUE(session.started && written);
  struct Case {
    const char* file;
    const char* shown;
    bool goesOn;
  };
  for (const Case& c : {Case{"resource/msoul.res", "resource\\msoul.res", true},
                        Case{"resource/RiZiri.res", "resource\\RiZiri.res", false}}) {
    const std::vector<std::uint8_t> whole = Bytes(c.file);
    CutShort(c.file);
    SCOPED_TRACE(c.file);
    ExpectTheProgramToName(c.shown, c.goesOn);
    folder.write(c.file, whole);
  }
}

}  // namespace
