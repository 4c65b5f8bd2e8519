// The steps the battle tests on the demo share, through the game object: a battle asked for as
// the story, the forest or the developer console asks for it, the fight reached, the enemies
// felled or the hero, the battle clicked through, and the screens after it checked for input.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "demo_damaged_files_fixture.h"
#include "engine/twod/qx_sprites.h"
#include "game/battle/battle_agency.h"
#include "game/battle/battle_camera.h"
#include "game/battle/battle_phases.h"
#include "game/battle/battle_script.h"
#include "game/battle/battle_system.h"
#include "game/battle/enemy_behaviours.h"
#include "game/battle/enemy_fighter.h"
#include "game/battle/fighter_message.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/flow/event_runner.h"
#include "game/interface/game_ui_controller.h"
#include "game/talk/talk_player.h"
#include "game/talk/talk_runner.h"
#include "platform/keys.h"

namespace demo_testing {

// How the battle is asked for.
enum class BattleKind {
  kStory,          // the cut-scene "meet" answered yes: the slime's battle 1
  kStorySpentEvent,  // the same, its boss line's event the elder's talk, which runs only once
  kStoryFierce,    // answered no: the fierce slime's battle 2, whose loss ends the game
  kForest,         // a random encounter walking in the forest
  kConsoleFight,   // the console's "FIGHT2" in the village: the forest's encounter
  kConsoleBoss,    // the console's "BOSS1"
  kConsoleBossFierce,  // the console's "BOSS2"
  kNoFoe,          // a random battle the stage has drawn no enemy for (event command 7)
};

// How it ends.
enum class BattleEnd {
  kWon,             // every enemy felled, the victory view clicked through
  kLost,            // the hero felled, the defeat view played out
  kEscapeOpening,   // Escape during the opening's camera shots
  kEscapeFighting,  // Escape while the hero fights
  kEscapeStrike,    // Escape during the first hero's ground strike
  kEscapeAim,       // Escape while he aims, the large circle up (the herbs handed over first)
  kEscapeSong,      // Escape while his song marks its targets
  kEscapeGrab,      // Escape during his grab at the enemy
  kEscapeLunge,     // Escape during his lunge at it
  // Escape once every enemy is felled (a won fight stays won): on the victory's wait, the dead
  // slime lying, during the victory's camera move, on the result window, on the level-up window.
  kEscapeVictoryWait,
  kEscapeVictoryView,
  kEscapeVictory,
  kEscapeLevelUp,
  // Escape once the player has decided the fight, before the victory's wait: while the slime
  // falls, its killing blow landed by the first hero's shot (the death camera on it; the herbs
  // handed over first), by his song (the herbs handed over first) or by the second hero's
  // strike (the death camera on it); while his lunge's stun or his grab's hold, each winning the
  // fight, plays to its end.
  kEscapeShotFall,
  kEscapeSongFall,
  kEscapeStrikeFall,
  kEscapeLungeStun,
  kEscapeGrabHold,
  // Escape while the shot slime falls (its death camera on it, the herbs handed over first), once
  // the battle console's "GBS.FAILURE" has lost the fight.
  kEscapeFailedShotFall,
  // The item window opened from the command menu and closed with Escape, then Escape in the
  // fight; or the window opened and closed so, the slime felled, and Escape on the result window.
  kEscapeAfterTheItemWindow,
  kEscapeResultAfterTheItemWindow,
  kConsoleWin,      // the battle console's "GBS.WIN" in the fight, the views clicked through
  kConsoleFailure,  // its "GBS.FAILURE", the defeat view played out
  // The slime felled, and on the result window the battle console's "GBS.WIN" or "GBS.FAILURE",
  // the views clicked through.
  kConsoleWinOnTheResult,
  kConsoleFailureOnTheResult,
  kDeveloperWin,    // the developer console's "WIN" in the fight
  kPlayedOut,       // clicked through whatever comes
};

class DemoBattleEnds : public demo_testing::DemoDamagedFilesGoingOn {
 protected:
  // The pointer moved to the place and clicked there, as a player clicks a line or an answer.
  static void PointAndClick(int x, int y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    demo_testing::DemoInput("0 mouse_move " + at + "\n0 mouse_down left " + at + "\n0 mouse_up left " + at + "\n");
  }
  static void Press(int key) {
    Key(platform::msg::KeyDown, key);
    Key(platform::msg::KeyUp, key);
  }
  // In the elder's talk, its line is read on and its question answered "yes".
  static void AnswerTheTalk(game::CGameMain& gameMain) {
    if (gameMain.mode != game::kModeTalk) return;
    game::CTalkPlayer& talk = *gameMain.talkRunner->Player();
    if (talk.state == game::kTalkShowing) talk.ContinueText();
    if (talk.state == game::kTalkChoosing) talk.SelectChoice(0);
  }
  // The leader walks up to the elder and reads his talk through, answered "yes", until the
  // cut-scene "meet" that ends it plays.
  static void TalkUntilTheMeetCutScene(game::CGameMain& gameMain) {
    demo_testing::WalkUpToTheElder(gameMain);
    StepWhile(600, [&gameMain] {
      AnswerTheTalk(gameMain);
      return gameMain.mode != game::kModeCutScene;
    });
    ASSERT_EQ(gameMain.mode, game::kModeCutScene);
  }
  // The leader walks up to the elder and answers his talk; the cut-scene "meet" that follows has
  // its question answered as the answer's click gives it (0 yes, 1 no), and the events after it
  // run until they ask for the battle.
  static void AnswerMeet(game::CGameMain& gameMain, int answer) {
    demo_testing::WalkUpToTheElder(gameMain);
    for (int step = 0; step < 600 && gameMain.mode != game::kModeBattle; ++step) {
      if (gameMain.mode == game::kModeCutScene) {
        gameMain.EndCutScene();
        gameMain.eventRunner->outcome = static_cast<std::int16_t>(game::EventRunner::kCutSceneOutcomeBase + answer);
      }
      AnswerTheTalk(gameMain);
      game::GameModeStepCallback(1);
    }
  }
  // The leader walks from the village into the forest and on until its slime comes out.
  static void MeetTheForestsSlime(game::CGameMain& gameMain) {
    Key(platform::msg::KeyDown, 'S');
    StepWhile(300, [&gameMain] { return gameMain.currentScene->sceneIndex == 1; });
    Key(platform::msg::KeyUp, 'S');
    ASSERT_EQ(gameMain.currentScene->sceneIndex, 2) << "the leader never left the village";
    StepWhile(60, [&gameMain] { return gameMain.mode != game::kModeField; });
    Key(platform::msg::KeyDown, 'W');
    StepWhile(demo::kDemoForestEncounterSteps * 3, [&gameMain] { return gameMain.mode != game::kModeBattle; });
    Key(platform::msg::KeyUp, 'W');
  }
  static void AskForTheBattle(game::CGameMain& gameMain, BattleKind kind) {
    switch (kind) {
      case BattleKind::kStory:
      case BattleKind::kStorySpentEvent:
        return AnswerMeet(gameMain, 0);
      case BattleKind::kStoryFierce:
        return AnswerMeet(gameMain, 1);
      case BattleKind::kForest:
        return MeetTheForestsSlime(gameMain);
      case BattleKind::kConsoleFight:
      case BattleKind::kConsoleBoss:
      case BattleKind::kConsoleBossFierce:
        demo_testing::DemoConsoleLine("V_CROW");
        demo_testing::DemoConsoleLine(kind == BattleKind::kConsoleFight ? "FIGHT2"
                                      : kind == BattleKind::kConsoleBoss ? "BOSS1"
                                                                         : "BOSS2");
        StepWhile(10, [&gameMain] { return gameMain.mode != game::kModeBattle; });
        return;
      case BattleKind::kNoFoe: {
        game::EventCommand randomBattle;
        randomBattle.opcode = 7;
        gameMain.eventRunner->RunCommand(randomBattle);
        return;
      }
    }
  }
  static game::FighterMessage Blow() {
    game::FighterMessage blow;
    blow.type = game::FighterMessage::kHit;
    blow.Set(game::FighterMessage::kStrength, 100000);
    blow.Set(game::FighterMessage::kSelector, 2);
    return blow;
  }
  // The steps through the opening until the hero fights: the first hero's phase 201, the
  // second's 231.
  static void StepToTheFight(game::CBattleSys& battle) {
    const int fighting =
        battle.Hero()->IsFirstHero() ? game::CMasterState::kNormal : game::CMasterState::kSecondNormal;
    StepWhile(1000, [&battle, fighting] { return battle.IsInBattle(nullptr) && battle.stateCode != fighting; });
    ASSERT_EQ(battle.stateCode, fighting) << "the opening ends in the hero's control";
  }
  static void FellTheEnemies(game::CBattleSys& battle) {
    for (int i = 0; i < battle.enemyCount; ++i) battle.Enemy(i)->ReceiveMessage(Blow());
  }
  // The enemy put `distance` before the hero, facing him, and the view turned toward it, level,
  // as the player turns it: the enemy is marked, under the first hero's cross-hair or before the
  // second hero's blade.
  static void FaceTheEnemy(game::CBattleSys& battle, float distance) {
    game::CFEnemy& enemy = *battle.Enemy(0);
    float at[3], facing[3];
    QxNodeGetWorldFrame(battle.Hero()->ModelNode(), at, facing, nullptr);
    const float place[3] = {at[0] + distance * facing[0], at[1] + distance * facing[1], at[2]};
    const float back[3] = {-facing[0], -facing[1], 0.0f};
    QxNodeMatrixFromPlacement(enemy.ModelNode(), place, back, nullptr);
    game::GameModeStepCallback(1);
    game::CBattleCamera& camera = *game::CBattleCamera::Instance();
    camera.InitOrbit(facing);
    camera.Update(&battle, -1);
    game::GameModeStepCallback(1);
    ASSERT_TRUE(game::CMasterState::IsHighlighted(enemy)) << "the enemy is not marked under the cross-hair";
  }
  // A command of the hero's command menu taken as the player takes it: the right button opens
  // the menu and a click on the command's button takes it; the steps until its phase.
  static void TakeTheCommand(game::CBattleSys& battle, int command, int phase) {
    demo_testing::DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n");
    ASSERT_EQ(battle.stateCode, game::CMasterState::kMenu) << "the command menu did not open";
    const game::vkt::CSpButton* button = nullptr;
    for (int i = 0; i < game::CUIManager::kCommandCount; ++i)
      if (battle.display.CommandButton(i).Id() == command) button = &battle.display.CommandButton(i);
    ASSERT_NE(button, nullptr) << command;
    demo_testing::DemoClick(button->X() + button->Width() / 2, button->Y() + button->Height() / 2);
    StepWhile(300, [&battle, phase] { return battle.IsInBattle(nullptr) && battle.stateCode != phase; });
    ASSERT_EQ(battle.stateCode, phase);
  }
  // The first hero's aim taken at the enemy marked under his cross-hair (the herbs handed over
  // first): its large circle comes up.
  static void AimAtTheEnemy(game::CBattleSys& battle) {
    ASSERT_NO_FATAL_FAILURE(FaceTheEnemy(battle, 150.0f));
    demo_testing::DemoClick(320, 240);
    StepWhile(100, [&battle] { return battle.stateCode != game::CMasterState::kAimChoose; });
    ASSERT_EQ(battle.stateCode, game::CMasterState::kAimChoose);
    ASSERT_TRUE(LargeCircle(battle).Has(game::vkt::CSpriteWnd::kVisible)) << "the large circle is not up";
  }
  static const game::vkt::CSpriteWnd& LargeCircle(game::CBattleSys& battle) {
    return battle.display.TargetCircle(game::CUIManager::kCircleCount - 1);
  }
  // His shot loosed at the large circle of his aim.
  static void ShootTheEnemy(game::CBattleSys& battle) {
    ASSERT_NO_FATAL_FAILURE(AimAtTheEnemy(battle));
    const game::vkt::CSpriteWnd& circle = LargeCircle(battle);
    demo_testing::DemoClick(circle.X() + circle.Width() / 2, circle.Y() + circle.Height() / 2);
  }
  // The steps until the first enemy's killing blow has landed (its life gone), and a few more
  // into its fall: its death still plays, and it has not yet left the fight.
  static void StepIntoTheFall(game::CBattleSys& battle, int limit) {
    StepWhile(limit, [&battle] { return battle.IsInBattle(nullptr) && !game::IsDead(*battle.Enemy(0)); });
    ASSERT_TRUE(battle.IsInBattle(nullptr) && game::IsDead(*battle.Enemy(0))) << "the killing blow never landed";
    DemoSteps(8);
    ASSERT_TRUE(battle.IsInBattle(nullptr));
    const game::CFEnemy& slime = *battle.Enemy(0);
    ASSERT_TRUE(slime.IsActing()) << "the slime's death has played";
    ASSERT_EQ(slime.statusFlags & game::CFightingMan::kOutOfFight, 0) << "the slime has left the fight";
    ASSERT_EQ(game::CBattleScript::Instance()->outcome, 0) << "the fight's win test has already run";
  }
  // The first hero's lunge (or grab) at the enemy before him, taken again from its stance after
  // each one that the slime shakes off, until it stuns (or holds) the slime: the move's end
  // still plays.
  static void CloseOnTheEnemyUntilItHolds(game::CBattleSys& battle, bool grab) {
    const int stance = grab ? game::CMasterState::kGrabStance : game::CMasterState::kLungeStance;
    const int end = grab ? game::CMasterState::kGrabEnd : game::CMasterState::kLungeEnd;
    const int held = grab ? game::CFightingMan::kDisarmed : game::CFightingMan::kParalysed;
    const game::CFEnemy& slime = *battle.Enemy(0);
    ASSERT_NO_FATAL_FAILURE(
        TakeTheCommand(battle, grab ? game::CMasterState::kCommandGrab : game::CMasterState::kCommandLunge, stance));
    for (int attempt = 1;; ++attempt) {
      ASSERT_NO_FATAL_FAILURE(CloseInFromTheStance(battle, end));
      if (slime.statusFlags & held) break;
      ASSERT_LT(attempt, 16) << "the slime shook off every attempt";
      StepWhile(300, [&battle, stance] { return battle.IsInBattle(nullptr) && battle.stateCode != stance; });
      ASSERT_EQ(battle.stateCode, stance);
    }
    DemoSteps(4);
    ASSERT_EQ(battle.stateCode, end) << "the move's end has played";
    ASSERT_EQ(game::CBattleScript::Instance()->outcome, 0) << "the fight's win test has already run";
  }
  // The steps while the hero's last blow or hurt still holds his buttons back.
  static void StepWhileTheHeroIsHeld(game::CBattleSys& battle) {
    StepWhile(300, [&battle] { return battle.IsInBattle(nullptr) && !battle.Hero()->timers.empty(); });
  }
  // The second hero's strike (a click) at the enemy before her, again until one lands the
  // killing blow.
  static void StrikeTheEnemyDown(game::CBattleSys& battle) {
    game::CFEnemy& slime = *battle.Enemy(0);
    for (int attempt = 0; attempt < 20 && !game::IsDead(slime); ++attempt) {
      StepWhile(300, [&battle] {
        return battle.IsInBattle(nullptr) && battle.stateCode != game::CMasterState::kSecondNormal;
      });
      StepWhileTheHeroIsHeld(battle);
      ASSERT_NO_FATAL_FAILURE(FaceTheEnemy(battle, 40.0f));
      demo_testing::DemoClick(320, 240);
      ASSERT_EQ(battle.stateCode, game::CMasterState::kStrikeStart) << "the strike did not start";
      StepWhile(300, [&battle, &slime] {
        return battle.IsInBattle(nullptr) && !game::IsDead(slime) && battle.stateCode != game::CMasterState::kSecondNormal;
      });
    }
  }
  // The item window opened from the command menu, as the player opens it, and closed with
  // Escape: the fight goes on.
  static void OpenAndEscapeTheItemWindow(game::CGameMain& gameMain) {
    game::CBattleSys& battle = *gameMain.battleSystem;
    const int fighting = battle.stateCode;
    ASSERT_NO_FATAL_FAILURE(TakeTheCommand(battle, game::CMasterState::kCommandItem, game::CMasterState::kMenu));
    gameMain.RunFrameCommand(1);  // the frame that shows the window
    ASSERT_NE(game::g_gameUIController->mainResult.window, nullptr) << "the item window did not open";
    Press(platform::vk::Escape);
    gameMain.RunFrameCommand(1);
    ASSERT_EQ(game::g_gameUIController->mainResult.window, nullptr) << "the item window did not close";
    ASSERT_TRUE(battle.IsInBattle(nullptr));
    ASSERT_EQ(battle.stateCode, fighting);
  }
  // The lunge or the grab at the enemy before the hero, its stance taken: the move plays.
  static void CloseOnTheEnemy(game::CBattleSys& battle, int command, int stance, int move) {
    ASSERT_NO_FATAL_FAILURE(TakeTheCommand(battle, command, stance));
    ASSERT_NO_FATAL_FAILURE(CloseInFromTheStance(battle, move));
  }
  // From the lunge's or the grab's stance, once the hero's buttons are free, the click at the
  // enemy before him: the move plays.
  static void CloseInFromTheStance(game::CBattleSys& battle, int move) {
    StepWhileTheHeroIsHeld(battle);
    ASSERT_NO_FATAL_FAILURE(FaceTheEnemy(battle, 70.0f));
    demo_testing::DemoClick(320, 240);
    ASSERT_EQ(battle.stateCode, move);
  }
  // A line of the battle's own console, opened first, as the developer console hands it on.
  static void TypeInTheBattleConsole(const std::string& line) {
    game::BattleAgency& agency = *game::BattleAgency::Instance();
    ASSERT_EQ(agency.RunConsoleCommand("GBS.OPEN"), 1);
    ASSERT_EQ(agency.RunConsoleCommand(line), 1);
  }
  // Steps until the won fight reaches the phase, with a click every tenth step past the
  // victory's camera move when `clicking`.
  static void StepToTheVictoryPhase(game::CBattleSys& battle, int phase, bool clicking) {
    const auto going = [&battle, phase] { return battle.IsInBattle(nullptr) && battle.stateCode != phase; };
    if (clicking) ClickWhile(1000, going);
    else StepWhile(1000, going);
    ASSERT_EQ(battle.stateCode, phase);
  }
  // Steps with a click every tenth step while `going` holds (at most `limit` steps).
  static void ClickWhile(int limit, const std::function<bool()>& going) {
    for (int step = 0; step < limit && going(); ++step) {
      if (step % 10 == 0) demo_testing::DemoClick(320, 240);
      game::GameModeStepCallback(1);
    }
  }
  // Clicks through the battle until it has ended.
  static void ClickThrough(game::CGameMain& gameMain, int limit) {
    ClickWhile(limit, [&gameMain] { return gameMain.mode == game::kModeBattle; });
  }
  static void EndTheBattle(game::CGameMain& gameMain, BattleEnd end) {
    game::CBattleSys& battle = *gameMain.battleSystem;
    switch (end) {
      case BattleEnd::kWon:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        return ClickThrough(gameMain, 3000);
      case BattleEnd::kLost:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_EQ(battle.Hero()->ReceiveMessage(Blow()), 1);
        return ClickThrough(gameMain, 3000);
      case BattleEnd::kEscapeOpening:
        DemoSteps(5);
        ASSERT_EQ(battle.stateCode, game::CSysState::kOpeningShots);
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeFighting:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeStrike:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(
            TakeTheCommand(battle, game::CMasterState::kCommandGroundStrike, game::CMasterState::kGroundStrike));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeAim:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(AimAtTheEnemy(battle));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeSong:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(
            TakeTheCommand(battle, game::CMasterState::kCommandSong, game::CMasterState::kSongMarking));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeGrab:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(CloseOnTheEnemy(battle, game::CMasterState::kCommandGrab,
                                                game::CMasterState::kGrabStance, game::CMasterState::kGrabEnd));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeLunge:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(CloseOnTheEnemy(battle, game::CMasterState::kCommandLunge,
                                                game::CMasterState::kLungeStance, game::CMasterState::kLungeEnd));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeVictoryWait:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kVictory, false));
        ASSERT_EQ(battle.enemyCount, 1) << "the slime has gone before its death has played";
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeShotFall:
      case BattleEnd::kEscapeSongFall:
      case BattleEnd::kEscapeStrikeFall:
      case BattleEnd::kEscapeLungeStun:
      case BattleEnd::kEscapeGrabHold:
      case BattleEnd::kEscapeFailedShotFall:
        ASSERT_NO_FATAL_FAILURE(DecideTheFight(battle, end));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeAfterTheItemWindow:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(OpenAndEscapeTheItemWindow(gameMain));
        DemoSteps(5);
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeResultAfterTheItemWindow:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(OpenAndEscapeTheItemWindow(gameMain));
        FellTheEnemies(battle);
        ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kResultShown, true));
        return Press(platform::vk::Escape);
      case BattleEnd::kConsoleWinOnTheResult:
      case BattleEnd::kConsoleFailureOnTheResult:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kResultShown, true));
        ASSERT_NO_FATAL_FAILURE(
            TypeInTheBattleConsole(end == BattleEnd::kConsoleWinOnTheResult ? "GBS.WIN" : "GBS.FAILURE"));
        return ClickThrough(gameMain, 3000);
      case BattleEnd::kEscapeVictoryView:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kVictoryTrack, false));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeVictory:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kResultShown, true));
        return Press(platform::vk::Escape);
      case BattleEnd::kEscapeLevelUp:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        FellTheEnemies(battle);
        ASSERT_NO_FATAL_FAILURE(StepToTheVictoryPhase(battle, game::CSysState::kResultShown, true));
        demo_testing::DemoClick(320, 240);
        ASSERT_TRUE(battle.display.LevelUpWindow().Has(game::vkt::CSpriteWnd::kVisible));
        return Press(platform::vk::Escape);
      case BattleEnd::kConsoleWin:
      case BattleEnd::kConsoleFailure:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        ASSERT_NO_FATAL_FAILURE(TypeInTheBattleConsole(end == BattleEnd::kConsoleWin ? "GBS.WIN" : "GBS.FAILURE"));
        return ClickThrough(gameMain, 3000);
      case BattleEnd::kDeveloperWin:
        ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
        demo_testing::DemoConsoleLine("V_CROW");
        demo_testing::DemoConsoleLine("WIN");
        EXPECT_FALSE(battle.IsInBattle(nullptr)) << "the console's win did not end the battle";
        return;
      case BattleEnd::kPlayedOut:
        return ClickThrough(gameMain, 3000);
    }
  }
  // The fight played up to the moment the player has decided it, by the first hero's shot, song,
  // lunge or grab or the second hero's strike, the battle still in the hero's control; for the
  // shot's kill lost by the battle console, that moment and the console's "GBS.FAILURE".
  static void DecideTheFight(game::CBattleSys& battle, BattleEnd end) {
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(battle));
    switch (end) {
      case BattleEnd::kEscapeShotFall:
      case BattleEnd::kEscapeFailedShotFall:
        ASSERT_NO_FATAL_FAILURE(ShootTheEnemy(battle));
        ASSERT_NO_FATAL_FAILURE(StepIntoTheFall(battle, 300));
        ASSERT_TRUE(battle.Enemy(0)->deathCamera) << "no death camera on the slime";
        if (end == BattleEnd::kEscapeShotFall) return;
        ASSERT_NO_FATAL_FAILURE(TypeInTheBattleConsole("GBS.FAILURE"));
        ASSERT_EQ(game::CBattleScript::Instance()->outcome, -1) << "the console's failure did not lose the fight";
        return;
      case BattleEnd::kEscapeSongFall:
        ASSERT_NO_FATAL_FAILURE(
            TakeTheCommand(battle, game::CMasterState::kCommandSong, game::CMasterState::kSongMarking));
        ASSERT_NO_FATAL_FAILURE(FaceTheEnemy(battle, 150.0f));
        demo_testing::DemoClick(320, 240);  // the slime marked, which ends the marking
        return StepIntoTheFall(battle, 600);
      case BattleEnd::kEscapeStrikeFall:
        ASSERT_NO_FATAL_FAILURE(StrikeTheEnemyDown(battle));
        ASSERT_NO_FATAL_FAILURE(StepIntoTheFall(battle, 300));
        ASSERT_TRUE(battle.Enemy(0)->deathCamera) << "no death camera on the slime";
        return;
      case BattleEnd::kEscapeLungeStun:
      case BattleEnd::kEscapeGrabHold:
        return CloseOnTheEnemyUntilItHolds(battle, end == BattleEnd::kEscapeGrabHold);
      default:
        FAIL() << "not a deciding moment";
    }
  }
  // What of the battle the engine still draws: each sprite of the battle display's widgets (its
  // windows, buttons, circles and bars with their texts) that the engine shows, named by the
  // widget's id, the battle's cursor and the item box's picture.
  static std::vector<std::string> BattleSpritesShown(game::CBattleSys& battle) {
    std::vector<std::string> shown;
    const auto note = [&shown](QxHandle sprite, const std::string& what) {
      if (sprite && QxSpriteIsShown(sprite) == 1) shown.push_back(what);
    };
    const std::function<void(const game::vkt::CSpriteWnd&)> walk = [&](const game::vkt::CSpriteWnd& window) {
      for (const game::vkt::CSpriteWnd* child : window.Children()) {
        const std::string what = "widget " + std::to_string(child->Id());
        note(child->MainImage(), what);
        for (const auto& text : child->TextAreas()) note(text->Image(), what + " text");
        walk(*child);
      }
    };
    walk(battle.display);
    note(battle.cursor.Image(), "cursor");
    note(battle.display.ItemPicture(), "item picture");
    return shown;
  }
  void WriteBossTable(const std::string& text) {
    folder.write("resource/bi.dat", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // The steps the game takes by itself after the battle, up to the screen that waits for the
  // player: the field, a cut-scene or the title (the game over shows for 45 steps first).
  static void StepToARestingScreen(game::CGameMain& gameMain) {
    StepWhile(300, [&gameMain] {
      return gameMain.mode != game::kModeField && gameMain.mode != game::kModeScreen &&
             gameMain.mode != game::kModeCutScene;
    });
  }
  // The cut-scene "meet" takes input: clicks on its line and on its answer "no" lead on to the
  // fierce slime's battle the answer asks for.
  static void ExpectTheCutSceneToTakeInput(game::CGameMain& gameMain) {
    ASSERT_EQ(gameMain.mode, game::kModeCutScene);
    for (int step = 0; step < 900 && gameMain.mode != game::kModeBattle; ++step) {
      if (step % 30 == 0) PointAndClick(320, 400);
      if (step % 30 == 15) PointAndClick(64, 455);
      game::GameModeStepCallback(1);
    }
    EXPECT_EQ(gameMain.mode, game::kModeBattle);
    EXPECT_EQ(gameMain.battleNumber, 2);
  }
  // The field takes input: its keys are bound, and W held walks the leader on.
  static void ExpectTheFieldToTakeInput(game::CGameMain& gameMain) {
    ASSERT_EQ(gameMain.mode, game::kModeField);
    EXPECT_TRUE(gameMain.fieldInput.movementBound);
    float before[3], after[3];
    gameMain.party.GetLeaderPlacement(before, nullptr);
    Key(platform::msg::KeyDown, 'W');
    DemoSteps(10);
    Key(platform::msg::KeyUp, 'W');
    gameMain.party.GetLeaderPlacement(after, nullptr);
    EXPECT_GT(std::hypot(after[0] - before[0], after[1] - before[1]), 5.0f) << "the leader did not walk";
  }
};

}  // namespace demo_testing
