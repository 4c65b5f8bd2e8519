// The leaders of the demo: the leader's whole body leaves the view while a battle hides the field.
#include <gtest/gtest.h>

#include <memory>

#include "demo_fixture.h"
#include "engine/scene/node.h"
#include "game/components/pelthorn.h"
#include "game/flow/battle_control.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"

namespace {

using demo_testing::DemoData;

// The parts of the body the engine draws: each part by its own flag, whatever its parent's says.
int DemoLeaderPartsShown(const game::CGCBMixCreature& body) {
  int shown = 0;
  auto count = [&shown](QxNodeHandle node) {
    const QxNode* part = QxNodeResolve(node);
    shown += part && part->visible ? 1 : 0;
  };
  for (QxNodeHandle node : body.RigidNodes()) count(node);
  for (QxNodeHandle node : body.MorphNodes()) count(node);
  return shown;
}

int DemoLeaderParts(const game::CGCBMixCreature& body) {
  return static_cast<int>(body.RigidNodes().size() + body.MorphNodes().size());
}

// A fight behind the mode machine that runs until it is told to end, and is then won.
class DemoLeaderFight : public game::BattleControl {
 public:
  bool Start(const game::BattleStart&) override { return true; }
  bool Running() override { return running; }
  int Outcome() override { return 1; }
  void End() override { running = false; }
  void Resume() override {}
  game::SceneWorld* StageWorld() override { return nullptr; }
  bool running = true;
};

// The field's leader stays in the world while a fight hides the field, where the fight's stage is
// drawn over it: no part of the leader's body may be drawn then, and they all come back after it.
TEST_F(DemoData, AFightHidesEveryPartOfTheLeadersBodyAndItsEndShowsThemAgain) {
  ASSERT_TRUE(session.started);
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  auto fight = std::make_unique<DemoLeaderFight>();
  DemoLeaderFight& running = *fight;
  gameMain->ReplaceBattleControlForTest(std::move(fight));
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  const game::CMPelthorn* body = gameMain->party.Body();
  ASSERT_NE(body, nullptr);
  const int parts = DemoLeaderParts(*body);
  ASSERT_EQ(DemoLeaderPartsShown(*body), parts);

  gameMain->StartBattle(0, 0);
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::GameModeStepCallback(1);
  EXPECT_EQ(DemoLeaderPartsShown(*body), 0);
  running.End();
  for (int step = 0; step < 10 && gameMain->mode == game::kModeBattle; ++step) game::GameModeStepCallback(1);
  EXPECT_NE(gameMain->mode, game::kModeBattle);
  EXPECT_EQ(DemoLeaderPartsShown(*body), parts);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
