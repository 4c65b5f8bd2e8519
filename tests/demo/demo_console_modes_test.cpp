// The developer console's lines that start something (a stage, a mini-game, a new leader, a
// battle, an event, a game command's action) typed where the player can type them beside the
// field: in the elder's cut-scene, in each phase of the forest slime's fight and on the game
// over. Each is refused with the console's reply and leaves the game as it was: the cut-scene
// plays on as without it, the fight goes on. Then the game is left as the player leaves it
// (Escape, the main window's leave, the title's New game), a line half typed before the Escape
// left behind: the title and the new game show nothing of what went before.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "demo_battle_steps.h"
#include "demo_fixture.h"
#include "engine/twod/qx_sprites.h"
#include "engine/twod/sprite_record.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_system.h"
#include "game/cutscene/scene_player_holder.h"
#include "game/flow/debug_overlay.h"
#include "game/flow/dev_console.h"
#include "game/flow/event_runner.h"
#include "game/interface/game_dialogs.h"
#include "game/interface/main_window.h"
#include "game/interface/system_page.h"
#include "platform/keys.h"

namespace {

using namespace demo_testing;

// Where the lines are typed.
enum class Where {
  kCutScene,     // the elder's cut-scene "meet", started by the console's AUTO 2
  kOpening,      // the fight's opening camera shots
  kFighting,     // the hero's control
  kCommandMenu,  // the hero's command menu open
  kResult,       // the slime felled, the result window up
  kDefeat,       // the hero felled, the defeat playing
  kGameOver,     // the game-over picture after the lost fight
};

struct ConsoleModeCase {
  const char* name;
  Where where;
};

void PrintTo(const ConsoleModeCase& c, std::ostream* out) { *out << c.name; }

// The lines, each of which starts something from the field.
const char* const kStartingLines[] = {"GO A013.SB",   "GAME 1",       "MAN 3",       "FIGHT 2",     "BOSS 1",
                                      "AUTO 1",       "SYSE(AUTOPT1)", "SYSE(SHOP1)", "SYSE(GAME1)", "SYSE(REST)"};
constexpr const char* kHalfTypedLine = "GO A0";

// What a line could change: the mode, the fight and its phase, the stage, the leader, the
// cut-scene playing, the events stacked, the money.
struct ConsoleModeState {
  int mode;
  bool inBattle;
  int battlePhase;
  std::string scene;
  int leaderKind, pendingLeaderKind;
  const void* cutScenePlayer;
  int stackedEvents;
  int money;
  bool operator==(const ConsoleModeState&) const = default;
};

void PrintTo(const ConsoleModeState& s, std::ostream* out) {
  *out << "mode " << s.mode << ", battle " << s.inBattle << " phase " << s.battlePhase << ", scene " << s.scene
       << ", leader " << s.leaderKind << " pending " << s.pendingLeaderKind << ", cut-scene " << s.cutScenePlayer
       << ", events " << s.stackedEvents << ", money " << s.money;
}

class DemoConsoleModes : public DemoBattleEnds, public ::testing::WithParamInterface<ConsoleModeCase> {
 protected:
  // A line typed as the player types it, Shift held: "(" and ")" with Ctrl on 9 and 0, "_" and
  // "." on their keys; entered unless `enter` is false.
  static void TypeLine(const std::string& line, bool enter = true) {
    Key(platform::msg::KeyDown, platform::vk::Shift);
    for (const char c : line) {
      const bool ctrl = c == '(' || c == ')';
      if (ctrl) Key(platform::msg::KeyDown, platform::vk::Control);
      Press(c == '(' ? '9' : c == ')' ? '0' : c == '_' ? 189 : c == '.' ? 190 : c);
      if (ctrl) Key(platform::msg::KeyUp, platform::vk::Control);
    }
    if (enter) Press(platform::vk::Return);
    Key(platform::msg::KeyUp, platform::vk::Shift);
  }
  ConsoleModeState State() const {
    game::CBattleSys& battle = *gameMain->battleSystem;
    return {gameMain->mode,
            battle.IsInBattle(nullptr) != 0,
            battle.stateCode,
            gameMain->currentScene->sceneName,
            gameMain->party.LeaderKind(),
            gameMain->pendingLeaderKind,
            gameMain->cutscenes->Player(),
            gameMain->eventRunner->StackCount(),
            game::g_gameDataBase.party.Money()};
  }
  void ClickOn(const game::CAmObject& object) { ClickOnAndPlay(*gameMain, object); }
  // From the field, the main window's leave, confirmed: the title.
  void LeaveTheGame() {
    Press(platform::vk::Escape);
    gameMain->RunFrameCommand(1);
    auto* window = dynamic_cast<game::CVunMainWnd*>(game::AmGetTopWindow());
    ASSERT_NE(window, nullptr) << "Escape opened no main window";
    ClickOn(*window->Tab(game::CVunMainWnd::kSystemPage));
    auto* page = dynamic_cast<game::CSystemPage*>(window->Page(game::CVunMainWnd::kSystemPage));
    ASSERT_NE(page, nullptr);
    ClickOn(*page->QuitButton());
    auto* confirm = dynamic_cast<game::CGhConfirmDlg*>(game::AmGetTopWindow());
    ASSERT_NE(confirm, nullptr) << "no confirmation";
    ClickOn(*confirm->FirstButton());
  }
  // Steps until the stage's name has faded out.
  void StepPastTheBanner() {
    StepWhile(300, [this] { return gameMain->sceneBanner.Active(); });
    ASSERT_FALSE(gameMain->sceneBanner.Active());
    gameMain->OnFrame(1);
  }
  // The sprites the engine shows: image name, place and size.
  static std::vector<std::tuple<std::string, int, int, int, int>> ShownSprites() {
    std::vector<std::tuple<std::string, int, int, int, int>> shown;
    for (int slot = 1; slot < kQxSpriteTableSize; ++slot) {
      const QxSpriteHandle sprite = 0x10000000 | slot;
      const QxSpriteDesc* record = QxSpriteLookup(sprite);
      if (!record || QxSpriteIsShown(sprite) != 1) continue;
      int x = 0, y = 0;
      QxSpriteGetAbsolutePosition(sprite, &x, &y);
      shown.emplace_back(record->name.value_or("(blank)"), x, y, record->width, record->height);
    }
    return shown;
  }
  // Nothing of the half-typed line is drawn once a frame has been.
  void ExpectNoConsoleLineShown() {
    gameMain->OnFrame(1);
    EXPECT_EQ(gameMain->console->Line(), "");
    for (const game::DebugOverlay::Text& text : gameMain->overlay->Texts()) EXPECT_NE(text.text, kHalfTypedLine);
  }
  // From the field, the case's place: the cut-scene by the console's AUTO 2, the fight by its
  // FIGHT 2 and on to the phase.
  void GoThere(Where where) {
    TypeLine("V_CROW");
    if (where == Where::kCutScene) {
      TypeLine("AUTO 2");
      ASSERT_EQ(gameMain->mode, game::kModeCutScene);
      DemoSteps(5);
      return;
    }
    TypeLine("FIGHT 2");
    StepWhile(10, [this] { return gameMain->mode != game::kModeBattle; });
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    game::CBattleSys& battle = *gameMain->battleSystem;
    if (where == Where::kOpening) {
      DemoSteps(5);
      ASSERT_EQ(battle.stateCode, game::CSysState::kOpeningShots);
      return;
    }
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
    switch (where) {
      case Where::kCommandMenu:
        DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");
        ASSERT_EQ(battle.stateCode, game::CMasterState::kMenu);
        return;
      case Where::kResult:
        FellTheEnemies(battle);
        return StepToTheVictoryPhase(battle, game::CSysState::kResultShown, true);
      case Where::kDefeat:
        ASSERT_EQ(battle.Hero()->ReceiveMessage(Blow()), 1);
        StepWhile(300, [&battle] { return battle.IsInBattle(nullptr) && battle.stateCode != game::CSysState::kDefeat; });
        ASSERT_EQ(battle.stateCode, game::CSysState::kDefeat);
        return;
      case Where::kGameOver:
        Press(platform::vk::Escape);
        StepWhile(300, [this] { return gameMain->mode != game::kModeGameOver; });
        ASSERT_EQ(gameMain->mode, game::kModeGameOver);
        return;
      default:
        return;
    }
  }

  std::unique_ptr<game::CGameMain> gameMain;
};

TEST_P(DemoConsoleModes, LinesThatStartSomethingAreRefusedAndTheGameGoesOnToACleanNewGame) {
  const ConsoleModeCase& c = GetParam();
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_NO_FATAL_FAILURE(StepPastTheBanner());
  const auto fieldSprites = ShownSprites();
  ASSERT_NO_FATAL_FAILURE(GoThere(c.where));

  for (const char* line : kStartingLines) {
    const ConsoleModeState before = State();
    gameMain->overlay->message.clear();
    TypeLine(line);
    EXPECT_EQ(State(), before) << line;
    EXPECT_EQ(gameMain->overlay->message, "Only in the field!!") << line;
  }
  // The game's own battle commands, run by an event there, start no fight either.
  for (const int opcode : {7, 12}) {
    const ConsoleModeState before = State();
    game::EventCommand battle;
    battle.opcode = static_cast<std::uint8_t>(opcode);
    battle.small = 1;
    gameMain->eventRunner->RunCommand(battle);
    EXPECT_EQ(State(), before) << "event command " << opcode;
  }
  DemoSteps(3);
  EXPECT_EQ(gameMain->mode, c.where == Where::kCutScene ? game::kModeCutScene
                            : c.where == Where::kGameOver ? game::kModeGameOver
                                                           : game::kModeBattle);
  if (c.where == Where::kCutScene) {
    // The cut-scene plays on as without the lines: its line and its answer "no" lead to the
    // fierce slime's fight.
    ASSERT_NO_FATAL_FAILURE(ExpectTheCutSceneToTakeInput(*gameMain));
  } else if (c.where != Where::kGameOver) {
    EXPECT_TRUE(gameMain->battleSystem->IsInBattle(nullptr)) << "the fight did not go on";
  }

  // Escape, a line half typed before it; the game rests in the field (a won fight), or goes on
  // over the game over to the title.
  TypeLine(kHalfTypedLine, false);
  Press(platform::vk::Escape);
  StepToARestingScreen(*gameMain);
  ASSERT_NO_FATAL_FAILURE(ExpectNoConsoleLineShown());
  if (gameMain->mode == game::kModeField) {
    ASSERT_NO_FATAL_FAILURE(LeaveTheGame());
  }
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  ASSERT_NE(dynamic_cast<game::CStartMenuWnd*>(game::AmGetTopWindow()), nullptr) << "no title";
  EXPECT_FALSE(gameMain->battleSystem->IsInBattle(nullptr)) << "the title opened over a battle";
  EXPECT_EQ(gameMain->cutscenes->Player(), nullptr);
  EXPECT_EQ(gameMain->gameOverSprite, 0u);

  // New game: its field shows what the first game's field showed, nothing more.
  ASSERT_FALSE(TitleOffersHeroChoice());
  gameMain->NewGame(game::GameUIGetChosenHero());
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_NO_FATAL_FAILURE(ExpectNoConsoleLineShown());
  ASSERT_NO_FATAL_FAILURE(StepPastTheBanner());
  EXPECT_EQ(ShownSprites(), fieldSprites);
  EXPECT_EQ(BattleSpritesShown(*gameMain->battleSystem), std::vector<std::string>{});
  ExpectTheFieldToTakeInput(*gameMain);
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoConsoleModes,
                         ::testing::Values(ConsoleModeCase{"InTheEldersCutScene", Where::kCutScene},
                                           ConsoleModeCase{"InTheFightsOpening", Where::kOpening},
                                           ConsoleModeCase{"InTheFight", Where::kFighting},
                                           ConsoleModeCase{"InTheCommandMenu", Where::kCommandMenu},
                                           ConsoleModeCase{"OnTheResult", Where::kResult},
                                           ConsoleModeCase{"InTheDefeat", Where::kDefeat},
                                           ConsoleModeCase{"OnTheGameOver", Where::kGameOver}),
                         [](const ::testing::TestParamInfo<ConsoleModeCase>& info) { return info.param.name; });

// MAN typed in the field and Escape pressed before the next step: the main window that opened
// keeps the leader it shows, and the field comes back with him.
TEST_F(DemoConsoleModes, ALeaderChangeAskedForInTheFieldIsDroppedOnceTheMainWindowHasOpened) {
  gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  TypeLine("V_CROW");
  const int kind = gameMain->party.LeaderKind();
  TypeLine("MAN 3");
  ASSERT_EQ(gameMain->pendingLeaderKind, 3);
  Press(platform::vk::Escape);
  ASSERT_EQ(gameMain->mode, game::kModeScreen);
  DemoSteps(2);
  EXPECT_EQ(gameMain->party.LeaderKind(), kind);
  EXPECT_EQ(gameMain->pendingLeaderKind, -1);
  game::GameUICloseScreen();
  gameMain->RunFrameCommand(1);
  StepBackToTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  EXPECT_EQ(gameMain->party.LeaderKind(), kind);
}

}  // namespace
