// The game flow's calls on the demo: the super save written at the first hero's ending, checked
// by the title and read by the second hero's game, the world advanced by the creatures' ticks,
// and a stage change to a scene that does not open refused before anything changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/components/society.h"
#include "game/flow/event_runner.h"
#include "game/flow/party.h"
#include "game/flow/save_file_format.h"
#include "game/flow/stages.h"
#include "game/flow/super_save.h"
#include "game/interface/am_button.h"
#include "game/interface/am_window_manager.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/game_ui_controller.h"
#include "game/interface/start_menu.h"
#include "game/world/npc_actor.h"
#include "game/world/scene_manager.h"
#include "game/world/scene_manager_table.h"
#include "game/world/scene_world.h"
#include "platform/debug_trace.h"

namespace {

using namespace demo_testing;

// The debug texts written while it lives.
class TraceCapture {
 public:
  TraceCapture() {
    platform::setDebugTraceSink([this](const std::string& text) { texts.push_back(text); });
  }
  ~TraceCapture() { platform::setDebugTraceSink({}); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;
  bool Has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

  std::vector<std::string> texts;
};

// The first hero's game played to its ending: the demo's cut-scene is made the final event, its
// line clicked on and its question answered; the ending writes the super save and the title
// opened after the credits offers the hero choice. The second hero's game started there, over the
// scene the title kept, carries on the first one's switches and run counts.
TEST_F(DemoData, TheFirstHerosEndingWritesTheSuperSaveWhichTheSecondHerosGameFromTheTitleReads) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_EQ(gameMain->heroChoice, 1);
  const std::filesystem::path superSave = folder.path / "save" / "GhSSave00.sav";
  ASSERT_FALSE(std::filesystem::exists(superSave));
  constexpr int kFirstGamesSwitch = 300;
  gameMain->eventRunner->ToggleSwitch(kFirstGamesSwitch);
  gameMain->finalEvent = gameMain->SceneEventNumber(1);  // story event 1 plays the cut-scene "meet"
  ASSERT_EQ(gameMain->TriggerEvent(game::kSceneEventKind, gameMain->SceneEventNumber(2)), 1);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  for (int step = 0; step < 2000 && gameMain->mode == game::kModeCutScene; ++step) {
    game::GameModeStepCallback(1);
    gameMain->OnFrame(1);
    // On through the line, then "yes": pointed at, then clicked.
    if (step % 15 == 7) DemoInput("0 mouse_move 64 435\n");
    if (step % 15 == 14) DemoClick(64, 435);
  }
  ASSERT_EQ(gameMain->mode, game::kModeEnding);
  game::GameModeStepCallback(1);  // the ending: the super save, the credits, the title
  EXPECT_EQ(gameMain->mode, game::kModeScreen);
  ASSERT_TRUE(std::filesystem::exists(superSave));
  EXPECT_EQ(game::CheckSuperSaveFile(), 1);
  const int cutSceneRuns = gameMain->eventRunner->RunCountOf(1);
  ASSERT_GT(cutSceneRuns, 0);
  ASSERT_TRUE(TitleOffersHeroChoice());
  ASSERT_NE(gameMain->scene, nullptr);
  gameMain->NewGame(game::GameUIGetChosenHero());  // the title's new game, as its frame command
  ASSERT_EQ(gameMain->heroChoice, 2);
  EXPECT_EQ(gameMain->eventRunner->TestSwitch(kFirstGamesSwitch), 1);
  EXPECT_EQ(gameMain->eventRunner->RunCountOf(1), cutSceneRuns);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// The title checks the super save it finds: one the project's writer made offers the hero
// choice; a damaged one does not, and the check's own debug texts say why. The title writes
// nothing and leaves the file as it was. A further argument on the command line offers the
// choice whatever the super save.
TEST_F(DemoData, ATitleOverADamagedSuperSaveTracesWhyAndOffersNoHeroChoice) {
  ASSERT_TRUE(session.started);
  const std::vector<std::uint8_t> made = game::BuildSuperSave(game::SuperSaveContent{});
  // The header text's first byte: after the table and the summary.
  const std::size_t header = game::kSuperSaveSectionCount * game::kSaveEntryBytes + game::kSaveSummaryLength;
  struct Case {
    const char* name;
    bool written;
    std::size_t at;  // the byte damaged (one added), or none
    std::vector<std::string> traces;
    bool offered;
  };
  constexpr std::size_t kNone = SIZE_MAX;
  constexpr std::size_t kSummaryEntryLength = 6;  // the low byte of the summary's length in the table
  const Case cases[] = {
      {"none", false, kNone, {}, false},
      {"as made", true, kNone, {}, true},
      {"another header text", true, header + 3, {"Illegial Save file!"}, false},
      {"summary length", true, kSummaryEntryLength, {"Save file version no compatible!"}, false},
  };
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder.path / "save");
    std::vector<std::uint8_t> bytes = made;
    if (c.at != kNone) ++bytes[c.at];
    if (c.written) folder.write("save/GhSSave00.sav", bytes);
    std::vector<std::string> traces;
    {
      TraceCapture capture;
      gameMain->OpenTitle(nullptr);
      traces = capture.texts;
    }
    EXPECT_EQ(traces, c.traces) << c.name;
    EXPECT_EQ(TitleOffersHeroChoice(), c.offered) << c.name;
    if (c.written) {
      EXPECT_EQ(Bytes("save/GhSSave00.sav"), bytes) << c.name;
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path / "save"), {}), 1) << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder.path / "save")) << c.name;
    }
    static char program[] = "calvadrine", further[] = "S";
    static char* withFurther[] = {program, further, nullptr};
    gameMain->OpenTitle(withFurther);
    EXPECT_TRUE(TitleOffersHeroChoice()) << c.name;
  }
  EXPECT_EQ(gameMain->mode, game::kModeScreen);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

// A field step of several due ticks advances the world as far as the creatures: the elder, who
// stands in the village, counts his idle time by them; more than the society takes in one
// update are cut as it cuts them.
TEST_F(DemoData, TheWorldAdvancesByTheTicksTheCreaturesWereAdvancedBy) {
  ASSERT_TRUE(session.started);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_NE(gameMain->currentScene->world, nullptr);
  ASSERT_GT(gameMain->currentScene->world->ActorCount(), 0);
  const game::NpcActor& elder = gameMain->currentScene->world->Actor(0);
  ASSERT_EQ(elder.Action(), game::kNpcActionStand);
  for (const int frames : {1, 3, 6}) {
    // Far enough from the count at which he picks a new idle action.
    for (int step = 0; step < 100 && elder.FrameCounter() > 40; ++step) game::GameModeStepCallback(1);
    const int before = elder.FrameCounter();
    game::GameModeStepCallback(frames);
    const int ticks = std::min(frames, game::CSociety::kMaxTicksPerUpdate);
    EXPECT_EQ(gameMain->societyResult, ticks) << frames;
    EXPECT_EQ(elder.FrameCounter(), before + ticks) << frames;
  }
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain.reset();
}

// An event command that changes to a stage of another area whose scene file is missing (the
// forest put in area 2, its file taken away): the change is refused before anything changes, the
// trace says so and the player is told of the missing file.
TEST_F(DemoData, AStageChangeToAMissingSceneOfAnotherAreaIsRefusedBeforeAnythingChanges) {
  ASSERT_TRUE(session.started);
  std::vector<std::uint8_t> msoul = Bytes("resource/msoul.res");
  const std::string forest = "A013";
  const auto name = std::search(msoul.begin(), msoul.end(), forest.begin(), forest.end());
  ASSERT_NE(name, msoul.end());
  const std::size_t record = static_cast<std::size_t>(name - msoul.begin() - game::kSceneRecordNameOffset);
  msoul[record + game::kSceneRecordAreaOffset] = 2;
  folder.write("resource/msoul.res", msoul);
  ASSERT_TRUE(std::filesystem::remove(folder.path / "scenes" / demo::kDemoSecondStage));

  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const int area = gameMain->areaIndex;
  ASSERT_NE(area, 2);
  std::array<float, 3> position{}, direction{};
  gameMain->party.GetLeaderPlacement(position.data(), direction.data());
  const game::EventCommand changeToTheForest{15, static_cast<std::uint8_t>(demo::kDemoNpcEntryPoint), 1};
  TraceCapture traces;
  EXPECT_EQ(gameMain->eventRunner->RunCommand(changeToTheForest), 1);
  EXPECT_TRUE(traces.Has("Stage change refused: no stage A013.SB"))
      << ::testing::PrintToString(traces.texts);
  EXPECT_EQ(gameMain->areaIndex, area);
  EXPECT_EQ(gameMain->currentScene->sceneName, demo::kDemoFirstStage);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->pendingStage, "");
  std::array<float, 3> after{}, facing{};
  gameMain->party.GetLeaderPlacement(after.data(), facing.data());
  EXPECT_EQ(after, position);
  EXPECT_EQ(facing, direction);
  EXPECT_EQ(gameMain->cutscenes->Player(), nullptr);  // no transition cut-scene
  game::GameModeStepCallback(1);
  EXPECT_EQ(gameMain->mode, game::kModeField);
  gameMain.reset();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Error message: Error to load scenes\\A013.SB!"});
}

}  // namespace
