// The controls the player is told of, on the demo through the game object, each pressed as the
// game receives it (a key or a button through the engine's window) and its effect looked for:
// those no scripted run presses. docs/CONTROLS.md lists every control with the run or the test
// that presses it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo_battle_steps.h"
#include "demo_fixture.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_console.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/data/system_config.h"
#include "game/effects/player_hero.h"
#include "game/flow/game_services.h"
#include "game/interface/am_drag.h"
#include "game/interface/am_scroll_bar.h"
#include "game/interface/main_window.h"
#include "game/interface/start_menu.h"
#include "game/interface/system_page.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "game/world/automap.h"
#include "game/world/automap_core.h"
#include "platform/keys.h"

namespace {

using namespace demo_testing;
using game::CMasterState;

// A new game in the village, its keys and buttons given as the game receives them; the forest
// slime's fight started from there with the developer console's "FIGHT 2".
class DemoControls : public DemoBattleEnds {
 protected:
  // The keys held down (KeyDown) or let go (KeyUp) together.
  static void Keys(std::uint32_t message, const std::string& keys) {
    for (char key : keys) Key(message, key);
  }
  static void RightClick() { DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n"); }
  void ClickOn(const game::CAmObject& object) { ClickOnAndPlay(*gameMain, object); }
  // A new game stepped into the field: the game object's first, or the title's New game.
  void StartANewGame() {
    if (!gameMain) {
      gameMain = NewGameInTheField();
    } else {
      // The title never opens over a battle: one under way is ended first (the story's, whose
      // loss plays its cut-scene again).
      if (gameMain->mode == game::kModeBattle) {
        gameMain->Battle()->End();
        StepWhile(300, [this] { return gameMain->mode == game::kModeBattle; });
      }
      gameMain->OpenTitle(nullptr);
      ASSERT_FALSE(TitleOffersHeroChoice());
      gameMain->NewGame(game::GameUIGetChosenHero());
      EnterTheField(*gameMain);
    }
    ASSERT_EQ(gameMain->mode, game::kModeField);
  }
  // Presses on an interface object's middle, drags it onto another's and lets go, a frame of
  // the interface after each move.
  void DragOnto(const game::CAmObject& object, const game::CAmObject& onto) {
    const game::AmRect from = object.GetScreenRect(), to = onto.GetScreenRect();
    const int x = (from.left + from.right) / 2, y = (from.top + from.bottom) / 2;
    const std::string end = std::to_string((to.left + to.right) / 2) + " " + std::to_string((to.top + to.bottom) / 2);
    DemoInput("0 mouse_down left " + std::to_string(x) + " " + std::to_string(y) + "\n0 mouse_move " +
              std::to_string(x + 1) + " " + std::to_string(y) + "\n");
    gameMain->RunFrameCommand(1);
    DemoInput("0 mouse_move " + end + "\n");
    gameMain->RunFrameCommand(1);
    DemoInput("0 mouse_up left " + end + "\n");
    gameMain->RunFrameCommand(1);
  }
  // The main window opened with Escape over the field, on its system page.
  game::CSystemPage* OpenTheSystemPage() {
    Press(platform::vk::Escape);
    gameMain->RunFrameCommand(1);
    auto* window = dynamic_cast<game::CVunMainWnd*>(game::AmGetTopWindow());
    if (!window) return nullptr;
    ClickOn(*window->Tab(game::CVunMainWnd::kSystemPage));
    return dynamic_cast<game::CSystemPage*>(window->Page(game::CVunMainWnd::kSystemPage));
  }
  // The forest slime's fight, after the console lines `before` (the cheat code typed first),
  // stepped into the hero's control.
  void StartTheFight(const std::vector<std::string>& before = {}) {
    if (!gameMain) gameMain = NewGameInTheField();
    ASSERT_EQ(gameMain->mode, game::kModeField);
    if (!cheatCodeTyped) DemoConsoleLine("V_CROW");
    cheatCodeTyped = true;
    for (const std::string& line : before) {
      DemoConsoleLine(line);
      DemoSteps(1);  // a new leader kind is taken by the next step
    }
    DemoConsoleLine("FIGHT 2");
    StepWhile(10, [this] { return gameMain->mode != game::kModeBattle; });
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    StepWhile(1000, [this] { return Battle().IsInBattle(nullptr) && Battle().stateCode != Control(); });
    ASSERT_EQ(Battle().stateCode, Control()) << "the opening ends in the hero's control";
  }
  // The phase of the hero's control: the first hero's or the second's.
  int Control() const {
    return Battle().state == game::CMRykState::Instance() ? CMasterState::kSecondNormal : CMasterState::kNormal;
  }
  game::CBattleSys& Battle() const { return *gameMain->battleSystem; }
  int HeroAction() const { return Battle().Hero()->Creature()->CurrentAction().id; }
  // Steps until the phase, at most `limit` steps; the phase reached.
  int StepToThePhase(int phase, int limit = 300) {
    StepWhile(limit, [this, phase] { return Battle().IsInBattle(nullptr) && Battle().stateCode != phase; });
    return Battle().stateCode;
  }
  // A right click, which waits while the hero is held up, and the steps until the phase it leads
  // to (the phase reached).
  int RightClickTo(int phase) {
    RightClick();
    return StepToThePhase(phase, 60);
  }
  // A button of the command menu clicked: 0 song or special, 1 item window, 2 ground strike,
  // 3 lunge, 4 grab, 5 run.
  void ClickTheCommand(int index) {
    game::vkt::CSpButton& button = Battle().display.CommandButton(index);
    int x = 0, y = 0;
    button.GetScreenOffset(&x, &y);
    DemoClick(x + button.Width() / 2, y + button.Height() / 2);
  }

  std::unique_ptr<game::CGameMain> gameMain;
  bool cheatCodeTyped = false;
};

// The field's keys: the four movement keys walk the leader forward, back and to either side of
// the way he faces; Tab shows the automap's stage view (the ground walked), then the close view
// round the leader, then hides it.
TEST_F(DemoControls, TheFieldsMovementKeysWalkEachWayAndTabCyclesTheAutomap) {
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const struct {
    char key;
    float forward, right;  // the walk's direction in the leader's frame
  } walks[] = {{'W', 1.0f, 0.0f}, {'S', -1.0f, 0.0f}, {'A', 0.0f, -1.0f}, {'D', 0.0f, 1.0f}};
  for (const auto& walk : walks) {
    const std::string key(1, walk.key);
    SCOPED_TRACE(key);
    float before[3], facing[3], after[3];
    gameMain->party.GetLeaderPlacement(before, facing);
    Keys(platform::msg::KeyDown, key);
    DemoSteps(8);
    Keys(platform::msg::KeyUp, key);
    DemoSteps(2);
    gameMain->party.GetLeaderPlacement(after, nullptr);
    const float dx = after[0] - before[0], dy = after[1] - before[1];
    const float along = dx * facing[0] + dy * facing[1];
    const float across = dx * facing[1] - dy * facing[0];  // to his right
    const std::string moved = "moved " + std::to_string(along) + " along, " + std::to_string(across) + " across";
    EXPECT_GT(along * walk.forward + across * walk.right, 5.0f) << moved;
    EXPECT_LT(std::abs(along * walk.right - across * walk.forward), 2.0f) << moved;
  }

  game::CAutomap& automap = *gameMain->currentScene->automap;
  ASSERT_FALSE(automap.IsShown());
  const struct {
    bool shown;
    int view;
  } tabs[] = {{true, 0}, {true, 1}, {false, 0}};
  for (const auto& tab : tabs) {
    Press(platform::vk::Tab);
    DemoSteps(1);
    EXPECT_EQ(automap.IsShown(), tab.shown);
    if (tab.shown) {
      EXPECT_EQ(automap.Core().View(), tab.view);
    }
  }
}

// In the elder's talk Enter shows his line whole and then the next. His question opens with no
// answer marked, where Enter takes nothing; Down marks the first answer ("yes"), Up the last
// ("no"), each going round past the end, and Enter takes the one marked.
TEST_F(DemoControls, InATalkEnterReadsOnAndTheArrowsChooseTheAnswerEnterTakes) {
  const struct {
    const char* what;
    std::vector<int> keys;
    std::vector<int> marked;  // the answer marked after each key
    int helped;               // what the answer taken sets: 1 "yes", 2 "no"
  } cases[] = {{"Down, Enter", {platform::vk::Down}, {0}, 1},
               {"Up, Up, Down, Down, Enter", {platform::vk::Up, platform::vk::Up, platform::vk::Down, platform::vk::Down},
                {1, 0, 1, 0}, 1},
               {"Up, Enter", {platform::vk::Up}, {1}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    WalkUpToTheElder(*gameMain);
    StepWhile(60, [this] { return gameMain->mode != game::kModeTalk; });
    ASSERT_EQ(gameMain->mode, game::kModeTalk);
    game::CTalkPlayer& talk = *gameMain->talkRunner->Player();
    for (int press = 0; press < 6 && talk.state != game::kTalkChoosing; ++press) {
      Press(platform::vk::Return);
      DemoSteps(2);
    }
    ASSERT_EQ(talk.state, game::kTalkChoosing);
    EXPECT_EQ(talk.choiceCursor, -1) << "an answer marked as the question opens";
    Press(platform::vk::Return);
    DemoSteps(2);
    ASSERT_EQ(talk.state, game::kTalkChoosing) << "Enter took an answer none had marked";
    for (std::size_t key = 0; key < c.keys.size(); ++key) {
      Press(c.keys[key]);
      EXPECT_EQ(talk.choiceCursor, c.marked[key]) << "after key " << key;
    }
    Press(platform::vk::Return);
    DemoSteps(2);
    EXPECT_EQ(talk.FindVariable("helped")->Evaluate(), c.helped);
  }
}

// Escape skips the new game's opening cut-scene, which the story does not wait on: the field
// comes.
TEST_F(DemoControls, EscapeSkipsACutScene) {
  gameMain = StartGame();
  gameMain->NewGame(0);
  StepWhile(60, [this] { return gameMain->mode != game::kModeCutScene; });
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  DemoSteps(5);
  ASSERT_EQ(gameMain->mode, game::kModeCutScene);
  Press(platform::vk::Escape);
  StepWhile(30, [this] { return gameMain->mode != game::kModeField; });
  EXPECT_EQ(gameMain->mode, game::kModeField);
}

// The title's Settings opens the system page alone; its Quit, confirmed, ends the game.
TEST_F(DemoControls, TheTitlesSettingsOpenTheSystemPageAndItsQuitEndsTheGame) {
  gameMain = StartGame();
  gameMain->OpenTitle(nullptr);
  gameMain->RunFrameCommand(1);
  auto* menu = dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow());
  ASSERT_NE(menu, nullptr);
  ClickOn(*menu->Button(2));
  auto* settings = dynamic_cast<game::CVunMainWnd*>(game::AmGetTopWindow());
  ASSERT_NE(settings, nullptr) << "no settings window";
  EXPECT_EQ(settings->CurrentPage(), game::CVunMainWnd::kSystemPage);
  EXPECT_EQ(settings->Tab(game::CVunMainWnd::kRolePage), nullptr);
  ClickOn(*settings->Tab(game::CVunMainWnd::kFourthButton));
  ASSERT_EQ(game::AmGetTopWindow(), menu);
  ClickOn(*menu->Button(3));
  auto* confirm = dynamic_cast<game::CGhConfirmDlg*>(game::AmGetTopWindow());
  ASSERT_NE(confirm, nullptr) << "no confirmation";
  ClickOn(*confirm->FirstButton());
  EXPECT_EQ(gameMain->mode, game::kModeQuit);
}

// The system page's bars each step their setting up by one with their forward button; on the 3D
// device's path switch B off keeps what stands before the camera solid once the window has
// closed, and level B is the field's view range; a key button takes the next key, and Defaults
// bring back W, S, A, D and both switches on.
TEST_F(DemoControls, TheSystemPagesBarsSwitchesKeysAndDefaultsChangeTheSettings) {
  struct DevicePath {
    DevicePath() { game::Hardware3DValue = 1; }
    ~DevicePath() { game::Hardware3DValue = 0; }
  } devicePath;
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  game::CSystemConfig& settings = *gameMain->settings;
  game::CSystemPage* page = OpenTheSystemPage();
  ASSERT_NE(page, nullptr);
  const struct {
    const char* bar;
    std::function<float()> setting;
  } bars[] = {{"music", [&] { return static_cast<float>(settings.MusicVolume()); }},
              {"sound", [&] { return static_cast<float>(settings.SoundVolume()); }},
              {"level A", [&] { return static_cast<float>(settings.GetLevelA()); }},
              {"level B", [&] { return settings.GetLevelB(); }}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(bars[i].bar);
    game::CAmScrollBar& bar = *page->Bar(i);
    const float before = bars[i].setting();
    ClickOn(*bar.ForwardButton());
    EXPECT_NEAR(bars[i].setting(), before + 1.0f, 0.01f);
    ClickOn(*bar.BackButton());
    EXPECT_NEAR(bars[i].setting(), before, 0.01f);
    DragOnto(*bar.Thumb(), *bar.ForwardButton());
    EXPECT_NEAR(bars[i].setting(), static_cast<float>(bar.Positions() - 1), 0.01f) << "the middle square dragged up";
  }
  ClickOn(*page->Switch(3));  // switch B off
  EXPECT_EQ(settings.switchB, 0);
  auto* window = dynamic_cast<game::CVunMainWnd*>(game::AmGetTopWindow());
  ASSERT_NE(window, nullptr);
  ClickOn(*window->Tab(game::CVunMainWnd::kFourthButton));
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->currentScene->seeThrough, 0);
  EXPECT_FLOAT_EQ(gameMain->currentScene->viewRange, settings.StoredLevelB());

  page = OpenTheSystemPage();
  ASSERT_NE(page, nullptr);
  ClickOn(*page->KeyButton(0));
  Press('I');
  gameMain->RunFrameCommand(1);
  EXPECT_EQ(settings.keys[0], 'I');
  ClickOn(*page->DefaultsButton());
  EXPECT_EQ(settings.keys, (std::array<std::uint8_t, 4>{'W', 'S', 'A', 'D'}));
  EXPECT_EQ(settings.switchB, 1);
}

// The battle's keys: W, S, A and D alone and together walk the first hero each way, and A or D
// pressed twice in quick succession dodges. The slime is frozen by the battle console first, so
// that no blow of its holds him up.
TEST_F(DemoControls, TheBattlesKeysWalkEveryWayAndATapTwiceDodges) {
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  DemoConsoleLine("GBS.OPEN");
  DemoConsoleLine("GBS.FREEZE 0");
  ASSERT_EQ(Battle().Enemy(0)->aiEnabled, 0);
  const struct {
    const char* keys;
    bool twice;
    std::vector<int> moves;  // near the slime, or away from it
  } cases[] = {
      {"W", false, {104, 101}},  {"S", false, {107}},       {"A", false, {115, 117}}, {"D", false, {116, 118}},
      {"WA", false, {105, 102}}, {"WD", false, {106, 103}}, {"SA", false, {108}},     {"SD", false, {109}},
      {"A", true, {113}},        {"D", true, {114}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.twice ? " twice" : ""));
    Keys(platform::msg::KeyDown, c.keys);
    DemoSteps(1);
    if (c.twice) {
      Keys(platform::msg::KeyUp, c.keys);
      DemoSteps(2);
      Keys(platform::msg::KeyDown, c.keys);
      DemoSteps(1);
    }
    EXPECT_THAT(c.moves, ::testing::Contains(HeroAction()));
    Keys(platform::msg::KeyUp, c.keys);
    StepWhile(60, [this] { return HeroAction() != game::CFightingMan::kStandAction; });
    ASSERT_EQ(HeroAction(), game::CFightingMan::kStandAction);
    DemoSteps(40);  // a dodge keeps the keys off for a while after it
  }
}

// The first hero's right button opens the command menu and closes it again, and cancels the aim.
TEST_F(DemoControls, TheRightButtonTogglesTheMenuAndCancelsTheAim) {
  gameMain = NewGameInTheField();
  ASSERT_NO_FATAL_FAILURE(HandTheHerbsOver(*gameMain));  // the aim asks for an item handed over
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  DemoConsoleLine("GBS.OPEN");
  DemoConsoleLine("GBS.FREEZE 0");  // no blow of the slime's holds him up
  EXPECT_EQ(RightClickTo(CMasterState::kMenu), CMasterState::kMenu);
  EXPECT_EQ(RightClickTo(CMasterState::kNormal), CMasterState::kNormal);
  ASSERT_NO_FATAL_FAILURE(FaceTheEnemy(Battle(), 150.0f));
  DemoClick(320, 240);
  ASSERT_EQ(StepToThePhase(CMasterState::kAimChoose, 100), CMasterState::kAimChoose);
  EXPECT_EQ(RightClickTo(CMasterState::kNormal), CMasterState::kNormal);
}

// The herbs handed over are held until a talk ends (the elder's, whose cut-scene then asks for
// the story's battle), or until the main window, opened again, closes without another hand-over
// (then the forest's slime comes out): the battle after either has no item for the first hero to
// aim or sing with, and its item box stays hidden.
TEST_F(DemoControls, TheMainWindowOpenedAgainOrATalkEndsTheHandOver) {
  const struct {
    const char* way;
    std::function<void()> toTheBattle;
  } ways[] = {{"the elder's talk",
               [this] {
                 AnswerMeet(*gameMain, 0);
                 ASSERT_EQ(gameMain->mode, game::kModeBattle);
               }},
              {"the main window opened and closed again", [this] {
                 Press(platform::vk::Escape);
                 gameMain->RunFrameCommand(1);
                 ASSERT_EQ(gameMain->mode, game::kModeScreen);
                 Press(platform::vk::Escape);
                 gameMain->RunFrameCommand(1);
                 StepBackToTheField(*gameMain);
                 MeetTheForestsSlime(*gameMain);
                 ASSERT_EQ(gameMain->mode, game::kModeBattle);
               }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ASSERT_NO_FATAL_FAILURE(StartANewGame());
    ASSERT_NO_FATAL_FAILURE(HandTheHerbsOver(*gameMain));
    ASSERT_NO_FATAL_FAILURE(way.toTheBattle());
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(Battle()));
    EXPECT_FALSE(gameMain->givenItem.held);
    EXPECT_EQ(game::BattleAgency::Instance()->GetSelectedItem(), -1);
    EXPECT_EQ(game::BattleAgency::Instance()->GetItemCount(), 0);
    EXPECT_FALSE(Battle().display.ItemWindow().Has(game::vkt::CSpriteWnd::kVisible)) << "the item box shows";
  }
}

// The second hero's left button strikes; her command menu's ground strike strikes the ground, and
// its special button takes her special stance, in which the left button strikes a special blow
// and the right button leaves it. The demo gives her too little energy for the special and the
// ground strike: the console's "ATTR" lines give her enough.
TEST_F(DemoControls, TheSecondHeroStrikesAndHerMenuGivesTheGroundStrikeAndHerSpecial) {
  ASSERT_NO_FATAL_FAILURE(StartTheFight({"MAN 3", "ATTR 1 7 300", "ATTR 1 8 300"}));
  ASSERT_EQ(Battle().state, game::CMRykState::Instance());
  DemoClick(320, 240);
  EXPECT_EQ(StepToThePhase(CMasterState::kStrikePlaying, 5), CMasterState::kStrikePlaying);
  EXPECT_THAT((std::vector<int>{221, 222, 223}), ::testing::Contains(HeroAction()));
  ASSERT_EQ(StepToThePhase(CMasterState::kSecondNormal), CMasterState::kSecondNormal);

  ASSERT_EQ(RightClickTo(CMasterState::kMenu), CMasterState::kMenu);
  ClickTheCommand(2);
  EXPECT_EQ(StepToThePhase(CMasterState::kGroundStrike, 5), CMasterState::kGroundStrike);
  EXPECT_EQ(HeroAction(), 400);
  ASSERT_EQ(StepToThePhase(CMasterState::kSecondNormal), CMasterState::kSecondNormal);

  ASSERT_EQ(RightClickTo(CMasterState::kMenu), CMasterState::kMenu);
  ClickTheCommand(0);
  ASSERT_EQ(StepToThePhase(CMasterState::kSpecialStance, 10), CMasterState::kSpecialStance);
  DemoClick(320, 240);
  EXPECT_EQ(StepToThePhase(CMasterState::kSongPlaying, 5), CMasterState::kSongPlaying);
  EXPECT_THAT((std::vector<int>{451, 452, 453}), ::testing::Contains(HeroAction()));
  ASSERT_EQ(StepToThePhase(CMasterState::kSpecialStance), CMasterState::kSpecialStance);
  EXPECT_EQ(RightClickTo(CMasterState::kSecondNormal), CMasterState::kSecondNormal);
}

// The battle's console, its lines typed into the developer console with Shift held: opened, it
// shows the figures, freezes and frees the enemies, cures the hero (50 of his life taken in the
// field first), and wins the fight; in the next fight it loses it.
TEST_F(DemoControls, TheBattleConsolesTypedLinesTakeEffect) {
  ASSERT_NO_FATAL_FAILURE(StartTheFight({"ATTR 3 6 50"}));
  game::CGameMain& game = *gameMain;
  game::CBattleSys& battle = Battle();
  const auto inVictory = [&battle] {
    return battle.state == game::CSysState::Instance() && battle.stateCode == game::CSysState::kVictory;
  };
  const struct {
    const char* line;
    std::function<bool()> done;
  } lines[] = {
      {"GBS.OPEN", [&battle] { return battle.console->IsOpen() != 0; }},
      {"GBS.SHOWINFO 1", [&battle] { return battle.console->InfoShown() == 1; }},
      {"GBS.FREEZE 0", [&battle] { return battle.Enemy(0)->aiEnabled == 0; }},
      {"GBS.UNFREEZE 0", [&battle] { return battle.Enemy(0)->aiEnabled == 1; }},
      {"GBS.CURE", [&game] { return game.GetLeaderAttribute(6) == game.GetLeaderAttribute(5); }},
      {"GBS.WIN", inVictory},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.line);
    EXPECT_FALSE(line.done());
    DemoConsoleLine(line.line);
    EXPECT_TRUE(line.done());
  }
  ClickThrough(game, 3000);
  StepWhile(60, [&game] { return game.mode != game::kModeField; });
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  DemoConsoleLine("GBS.OPEN");
  DemoConsoleLine("GBS.FAILURE");
  EXPECT_EQ(battle.state, game::CSysState::Instance());
  EXPECT_EQ(battle.stateCode, game::CSysState::kDefeat);
}

}  // namespace
