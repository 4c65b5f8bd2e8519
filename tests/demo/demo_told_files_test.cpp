// Damaged files of the demo told where the game reads them, through the game object: the game-over
// and loading pictures cut short, a member of the interface package cut inside it, the package's
// directory counting fewer or far more members than it holds, the package missing, the NPC table
// without the elder, the event tables counting none of their records, the talk script with a
// broken tag, the opening cut-scene missing or cut short, the boss table without the story's
// battle. Each is told with the game's error box naming the file, and the game goes on: a file the
// game goes on without once a run, a refusal of what the player asked each time he asks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "demo_battle_steps.h"
#include "demo_damaged_files_fixture.h"
#include "engine/audio/qx_sound.h"
#include "engine/audio/wave.h"
#include "engine/core/qx_unloadable.h"
#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_waves.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/scene_world.h"
#include "platform/debug_trace.h"

namespace {

class DemoToldFiles : public demo_testing::DemoDamagedFilesGoingOn {
 protected:
  void ExpectTheElderSilentAndATableCountingNothingToldOnce(int type);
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

// The loading picture cut short: the loading screen shows without it, told the first time only.
TEST_F(DemoToldFiles, ALoadingPictureCutShortIsToldOnceARun) {
  CutShort("image/loading.bmp");
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  for (int shown = 1; shown <= 2; ++shown) {
    gameMain->SetLoading(1, 0);
    gameMain->SetLoading(0, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\loading.bmp")}) << shown;
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The interface package damaged three ways, each told as a screen asks for what the damage took,
// once a run however often the screen opens it: the role page's cells cut inside the file (their
// entry's size halved), the directory's count made smaller (the members named last dropped), the
// package missing. The game goes on from the field.
TEST_F(DemoToldFiles, TheInterfacePackageDamagedIsToldOnceARunAsAScreenOpensIt) {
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
    const std::size_t told = BoxTexts().size();
    for (int opened = 1; opened <= 2; ++opened) OpenAndCloseTheMainWindow(*gameMain);
    EXPECT_EQ(BoxTextsSince(told), std::vector<std::string>{ErrorBox("image\\ui.qxo")});
    folder.write("image/ui.qxo", whole);
    QxForgetFilesToldOnce();  // the next damage as a run of its own would meet it
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The interface package's directory counting 0xffff members, far more than it lists before their
// data: the package is told once, never by its members' names, which are not looked for loose.
// The title shows without its pictures and starts a new game as its first button asks; the field
// and the main window go on without the pictures.
TEST_F(DemoToldFiles, AnInterfacePackageCountingFarMoreMembersIsToldOnceAsThePackage) {
  std::vector<std::uint8_t> package = Bytes("image/ui.qxo");
  const std::uint32_t count = 0xffff;
  std::memcpy(&package[12], &count, sizeof count);
  folder.write("image/ui.qxo", package);
  folder.write("image/if_m00.bmp", Bytes("image/end.bmp"));  // a loose picture of a member's name
  auto gameMain = StartGame();
  gameMain->OpenTitle(nullptr);
  game::GameUIUpdate(1);  // the window manager takes the menu on
  auto* title = dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow());
  ASSERT_NE(title, nullptr);
  // Its picture, the member "if_m00", is not taken loose.
  EXPECT_EQ(QxSpriteFrameLock(title->Sprite(), 0), nullptr);
  title->OnMessage(game::AMM_BUTTONUP, 0, 0, title->Button(0));
  gameMain->RunFrameCommand(1);  // the frame's command starts the new game
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  OpenAndCloseTheMainWindow(*gameMain);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("image\\ui.qxo")});
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The NPC table's entry of the elder renamed: the village has no elder, the story cannot start
// with his talk, and the table's file is told at the first new game of the run only; the game goes
// on in the field without him.
TEST_F(DemoToldFiles, AnNpcTableWithoutTheElderIsToldOnceARun) {
  std::vector<std::uint8_t> resource = Bytes("resource/msoul.res");
  const std::string id = demo::kDemoNpcId;
  const auto at = std::search(resource.begin(), resource.end(), id.begin(), id.end());
  ASSERT_NE(at, resource.end());
  *at = 'x';
  folder.write("resource/msoul.res", resource);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  for (int load = 1; load <= 2; ++load) {
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("resource\\msoul.res")}) << load;
    EXPECT_EQ(gameMain->currentScene->world->Actor(0).Body(), nullptr);
  }
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The elder's events, looked up in "msoul.res" whose directory counts 0 records of the table of
// `type` (which it still holds), are not found: walked up to and stood by for ten seconds, he
// never speaks, the file is told once as he is met, and the lookup is traced once, not at every
// step. The game goes on in the field.
void DemoToldFiles::ExpectTheElderSilentAndATableCountingNothingToldOnce(int type) {
  SetMsoulEntryField(type, kMsoulEntryCount, 0);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  std::vector<std::string> refusals;
  platform::setDebugTraceSink([&refusals](const std::string& text) {
    if (text.starts_with("Event table:")) refusals.push_back(text);
  });
  demo_testing::WalkUpToTheElder(*gameMain);
  bool spoke = false;
  for (int step = 0; step < 300; ++step) {
    game::GameModeStepCallback(1);
    spoke = spoke || gameMain->mode == game::kModeTalk || gameMain->mode == game::kModeCutScene;
  }
  platform::setDebugTraceSink({});
  EXPECT_FALSE(spoke);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ErrorBox("resource\\msoul.res")});
  EXPECT_EQ(refusals.size(), 1u) << ::testing::PrintToString(refusals);
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeField; });
  EXPECT_EQ(gameMain->mode, game::kModeField);
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

TEST_F(DemoToldFiles, AnEventTableCountingNoEventsIsToldOnceAsTheElderIsMet) {
  ExpectTheElderSilentAndATableCountingNothingToldOnce(1);
}

TEST_F(DemoToldFiles, AnObjectEventTableCountingNoRangesIsToldOnceAsTheElderIsMet) {
  ExpectTheElderSilentAndATableCountingNothingToldOnce(3);
}

// "talk.pt" with a tag left open: its parse reads past the broken tag, losing the elder's talk it
// stood in, and the load succeeds, untold, at each new game; walked up to, the elder has nothing
// to say, and the story goes on to the cut-scene that follows his talk.
TEST_F(DemoToldFiles, ATalkScriptWithABrokenTagLoadsUntoldAtEachLoad) {
  const std::vector<std::uint8_t> whole = Bytes("resource/talk.pt");
  std::string script(whole.begin(), whole.end());
  const std::string tag = "<li speaker=";
  ASSERT_NE(script.find(tag), std::string::npos);
  script.replace(script.find(tag), tag.size(), "<li speaker=\"");
  folder.write("resource/talk.pt", std::vector<std::uint8_t>(script.begin(), script.end()));
  auto gameMain = StartGame();
  for (int load = 1; load <= 2; ++load) {
    gameMain->NewGame(0);
    EnterTheField(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField);
    const game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
    EXPECT_EQ(talk.Messages(), std::vector<std::string>{}) << load;  // a load without fault
    EXPECT_EQ(talk.FindName(demo::kDemoTalkName), nullptr) << load;
  }
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  demo_testing::WalkUpToTheElder(*gameMain);
  StepWhile(60, [&gameMain] { return gameMain->mode != game::kModeCutScene; });
  EXPECT_EQ(gameMain->mode, game::kModeCutScene);  // the story's cut-scene after the talk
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

// The leader's texture cut short and the victory jingle in a format the mixer cannot play (its
// samples floats): both are read again and again, the texture for every model made with it (the
// leader in the field, the role page's figure, the hero of each battle), the jingle at each won
// battle. The game goes on without them, and each is told once.
class DemoToldEngineFiles : public demo_testing::DemoBattleEnds {};

TEST_F(DemoToldEngineFiles, ATextureAndAWaveMetAgainAndAgainAreToldOnceARun) {
  CutShort("texture/hero1.bmp");
  std::vector<std::uint8_t> jingle = Bytes("waves/victory.wav");
  ASSERT_GT(jingle.size(), 22u);
  ASSERT_EQ(std::string(jingle.begin() + 12, jingle.begin() + 16), "fmt ");
  jingle[20] = 3;  // the format tag: floats
  folder.write("waves/victory.wav", jingle);
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  OpenAndCloseTheMainWindow(*gameMain);
  for (int battle = 1; battle <= 2; ++battle) {
    AskForTheBattle(*gameMain, demo_testing::BattleKind::kConsoleFight);
    ASSERT_EQ(gameMain->mode, game::kModeBattle) << battle;
    ASSERT_NO_FATAL_FAILURE(EndTheBattle(*gameMain, demo_testing::BattleEnd::kWon));
    StepToARestingScreen(*gameMain);
    ASSERT_EQ(gameMain->mode, game::kModeField) << battle;
  }
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{ErrorBox("texture\\hero1.bmp"), ErrorBox("waves\\victory.wav")}));
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

// The victory jingle whose data chunk ends in half a sample: the jingle of a won battle plays its
// whole samples, untold.
TEST_F(DemoToldEngineFiles, AJingleEndingInHalfASamplePlaysUntold) {
  std::vector<std::uint8_t> jingle = Bytes("waves/victory.wav");
  const auto word = [&jingle](std::size_t at) { return FileWord(jingle, at); };
  std::size_t data = 12;
  while (data + 8 <= jingle.size() && std::string(jingle.begin() + static_cast<std::ptrdiff_t>(data),
                                                  jingle.begin() + static_cast<std::ptrdiff_t>(data + 4)) != "data")
    data += 8 + word(data + 4) + (word(data + 4) & 1);
  ASSERT_EQ(data + 8 + word(data + 4), jingle.size()) << "the samples end the file";
  ASSERT_EQ(word(data + 4) % 2, 0u);
  jingle.push_back(0x40);
  const std::uint32_t samples = word(data + 4) + 1, riff = word(4) + 1;
  std::memcpy(&jingle[data + 4], &samples, sizeof samples);
  std::memcpy(&jingle[4], &riff, sizeof riff);
  folder.write("waves/victory.wav", jingle);

  auto gameMain = NewGameInTheField();
  ASSERT_NO_FATAL_FAILURE(AskForTheBattle(*gameMain, demo_testing::BattleKind::kConsoleFight));
  game::CBattleSys& battle = *gameMain->battleSystem;
  ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
  FellTheEnemies(battle);
  StepWhile(600, [&battle] { return battle.IsInBattle(nullptr) && battle.stateCode != game::CSysState::kResultShown; });
  ASSERT_NE(battle.music, nullptr);
  const QxWave* played = QxWaveLookup(battle.music->Handle());
  ASSERT_NE(played, nullptr) << "the jingle did not load";
  EXPECT_EQ(played->name, "victory");
  EXPECT_EQ(QxWaveIsPlaying(battle.music->Handle()), 1);
  ClickThrough(*gameMain, 3000);
  StepToARestingScreen(*gameMain);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  ExpectTheGameToGoOnAndLeaveSavesAndSettings(gameMain);
}

}  // namespace
