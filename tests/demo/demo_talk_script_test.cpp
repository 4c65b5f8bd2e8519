// "talk.pt" in a copy of the demo whose load fails, played through the game object: the script
// is told once a run, as the game starts, and the talks read before the fault stay in use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "game/interface/save_slot_list.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"

namespace {

class DemoTalkScript : public demo_testing::DemoDamagedFilesGoingOn {};

// The elder's talk given a second time under his name: the load records the name used again and
// fails, and the script is told by its own name as the game object is built. The title, a new
// game and a saved game's load go on untold (each loads the script again), and the elder's own
// talk, read before the fault, is the one he talks.
TEST_F(DemoTalkScript, AScriptWhoseLoadFailsIsToldOnceARunAndTheTalksReadPlay) {
  const std::string elder = demo::kDemoTalkName;
  std::vector<std::uint8_t> script = Bytes("resource/talk.pt");
  const std::string again = "<talk aname=\"" + elder + "\"><li>Again</li></talk>\n";
  script.insert(script.end(), again.begin(), again.end());
  folder.write("resource/talk.pt", script);

  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  const std::vector<std::string> told{ErrorBox("resource\\talk.pt")};
  EXPECT_EQ(BoxTexts(), told);
  const std::vector<std::string> usedAgain{"Symble Name:\"" + elder + "\" was used again\n"};
  EXPECT_EQ(gameMain->talkRunner->Player()->Messages(), usedAgain);

  gameMain->OpenTitle(nullptr);
  EXPECT_EQ(gameMain->mode, game::kModeScreen);
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->talkRunner->Player()->Messages(), usedAgain);  // loaded again, as badly
  EXPECT_EQ(BoxTexts(), told);

  gameMain->party.GetLeaderPlacement(gameMain->savedLeaderPlacement.position.data(),
                                     gameMain->savedLeaderPlacement.direction.data());
  ASSERT_EQ(gameMain->SaveGame(1, game::BuildSaveSummary(game::g_gameDataBase, gameMain->sceneNumber, "demo")), 1);
  ASSERT_EQ(gameMain->LoadGame(1), 1);
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeField; });
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->talkRunner->Player()->Messages(), usedAgain);
  EXPECT_EQ(BoxTexts(), told);

  demo_testing::WalkUpToTheElder(*gameMain);
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeTalk; });
  ASSERT_EQ(gameMain->mode, game::kModeTalk);
  game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
  EXPECT_EQ(talk.Poll(), game::kTalkShowing);
  ASSERT_NE(talk.currentNode, nullptr);
  EXPECT_EQ(talk.currentNode->Parent(), talk.GetChild(0));  // the first talk, not the one given again
  EXPECT_EQ(talk.GetChild(0)->aname, elder);
  EXPECT_EQ(BoxTexts(), told);
  EXPECT_FALSE(TickEndsTheLoop(*gameMain));
}

}  // namespace
