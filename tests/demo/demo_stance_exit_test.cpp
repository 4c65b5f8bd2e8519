// The first hero's lunge and grab stances on the demo, taken from his command menu and left with
// the right button as a player changes his mind: he steps out of the stance and has his control
// back once that move has played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_battle_steps.h"
#include "demo_fixture.h"
#include "game/battle/battle_system.h"
#include "game/battle/hero_fighter.h"
#include "game/battle/hero_move_control.h"
#include "game/effects/player_hero.h"
#include "platform/keys.h"

namespace {

using namespace demo_testing;
using game::CFMaster;
using game::CMasterState;

// The move out of a stance plays in well under this many steps (a second and a half).
constexpr int kStanceExitSteps = 45;

class DemoStanceExit : public DemoBattleEnds {
 protected:
  // The forest slime's fight from the village through the developer console, stepped into the
  // hero's control; the slime frozen by the battle console and left to finish what it was doing,
  // so that no blow of its ends a stance.
  void StartTheFight() {
    gameMain = NewGameInTheField();
    ASSERT_EQ(gameMain->mode, game::kModeField);
    DemoConsoleLine("V_CROW");
    DemoConsoleLine("FIGHT 2");
    StepWhile(10, [this] { return gameMain->mode != game::kModeBattle; });
    ASSERT_EQ(gameMain->mode, game::kModeBattle);
    ASSERT_NO_FATAL_FAILURE(StepToTheFight(Battle()));
    DemoConsoleLine("GBS.OPEN");
    DemoConsoleLine("GBS.FREEZE 0");
    ASSERT_EQ(Battle().Enemy(0)->aiEnabled, 0);
    StepWhile(120, [this] { return Battle().Enemy(0)->IsActing() != 0; });
    ASSERT_EQ(Battle().Enemy(0)->IsActing(), 0) << "the slime is still busy";
    ASSERT_EQ(Battle().stateCode, CMasterState::kNormal);
  }
  game::CBattleSys& Battle() const { return *gameMain->battleSystem; }
  CFMaster& Hero() const { return *Battle().Hero(); }
  int HeroAction() const { return Hero().Creature()->CurrentAction().id; }
  int HeroHP() const {
    int hp = 0, maxHp = 0;
    Hero().GetHP(&hp, &maxHp);
    return hp;
  }
  static void RightClick() { DemoInput("0 mouse_down right 320 240\n0 mouse_up right 320 240\n"); }
  // A button of the command menu clicked in its middle: 3 lunge, 4 grab.
  void ClickTheCommand(int index) {
    game::vkt::CSpButton& button = Battle().display.CommandButton(index);
    int x = 0, y = 0;
    button.GetScreenOffset(&x, &y);
    DemoClick(x + button.Width() / 2, y + button.Height() / 2);
  }
  // Steps while the phase is `phase`, at most `limit` steps; the steps taken.
  int StepsIn(int phase, int limit) {
    int steps = 0;
    for (; steps < limit && Battle().stateCode == phase; ++steps) DemoSteps(1);
    return steps;
  }

  std::unique_ptr<game::CGameMain> gameMain;
};

// Each stance taken from the menu (right button, then its button) and left with the right button:
// the hero steps out of it with the move 210, his mode and his phase are the normal ones again
// within the bound, no blow having ended it, and his keys walk him again.
TEST_F(DemoStanceExit, TheRightButtonLeavesTheLungeAndTheGrabStanceAndGivesTheControlBack) {
  ASSERT_NO_FATAL_FAILURE(StartTheFight());
  const struct {
    const char* stance;
    int button, phase, mode;
  } stances[] = {{"lunge", 3, CMasterState::kLungeStance, CFMaster::kModeLunge},
                 {"grab", 4, CMasterState::kGrabStance, CFMaster::kModeGrab}};
  for (const auto& stance : stances) {
    SCOPED_TRACE(stance.stance);
    const int hp = HeroHP();
    RightClick();
    DemoSteps(1);
    ASSERT_EQ(Battle().stateCode, CMasterState::kMenu);
    ClickTheCommand(stance.button);
    DemoSteps(1);
    ASSERT_EQ(Battle().stateCode, stance.phase);
    ASSERT_EQ(Hero().mode, stance.mode);

    RightClick();
    EXPECT_EQ(Battle().stateCode, CMasterState::kStanceReturn);
    EXPECT_EQ(HeroAction(), 210);
    const int steps = StepsIn(CMasterState::kStanceReturn, 10 * kStanceExitSteps);
    EXPECT_LE(steps, kStanceExitSteps) << "phase " << Battle().stateCode << ", move " << HeroAction() << ", frame "
                                       << Hero().Creature()->GetFrame();
    ASSERT_EQ(Battle().stateCode, CMasterState::kNormal);
    EXPECT_EQ(Hero().mode, CFMaster::kModeNormal);
    EXPECT_EQ(HeroHP(), hp) << "a blow, not the right button, ended the stance";

    Key(platform::msg::KeyDown, 'W');
    DemoSteps(2);
    EXPECT_TRUE(HeroAction() == 101 || HeroAction() == 104) << "W gives move " << HeroAction();
    Key(platform::msg::KeyUp, 'W');
    StepWhile(60, [this] { return HeroAction() != game::CFightingMan::kStandAction; });
    ASSERT_EQ(HeroAction(), game::CFightingMan::kStandAction);
  }
}

}  // namespace
