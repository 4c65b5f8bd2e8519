// The leaders of the demo: each hero's new game leads with the walk model of the leader kind the
// hero choice gives, walking in the field after the opening; a kind whose bodies do not load,
// told at each ask that it refuses, else once a run; the whole body the player sees of the leader
// leaves the view while a battle hides the field, whatever his kind; the second hero fights with
// the sword in the hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "game/components/pelthorn.h"
#include "game/data/game_database.h"
#include "game/data/party_leader.h"
#include "game/flow/battle_control.h"
#include "game/flow/event_runner.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_object.h"
#include "game/flow/party.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace {

using demo_testing::DemoData;

// A new game's leader: the start menu's hero value, the leader kind and hero it gives, the walk
// model "Walk%02d.MCB" of that kind and the other hero's.
struct DemoLeaderCase {
  int heroValue;
  int kind;
  int hero;
  const char* model;
  const char* otherModel;
};

// The highest point of the body above its feet, over every part as it stands.
float DemoLeaderHeight(const game::CGCBMixCreature& body) {
  float feet[3];
  QxNodeGetWorldFrame(body.BaseNode(), feet, nullptr, nullptr);
  float top = feet[2];
  auto reach = [&top](QxNodeHandle node) {
    float corners[24];
    QxNodeGetWorldBox(node, nullptr, corners, nullptr);
    for (int corner = 0; corner < 8; ++corner) top = std::max(top, corners[corner * 3 + 2]);
  };
  for (QxNodeHandle node : body.RigidNodes()) reach(node);
  for (QxNodeHandle node : body.MorphNodes()) reach(node);
  return top - feet[2];
}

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

class DemoLeaderModel : public DemoData, public ::testing::WithParamInterface<DemoLeaderCase> {};

TEST_P(DemoLeaderModel, ANewGameWalksTheFieldInTheWalkModelOfItsLeaderKind) {
  ASSERT_TRUE(session.started);
  const DemoLeaderCase& leader = GetParam();
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  gameMain->NewGame(leader.heroValue);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);

  game::Party& party = gameMain->party;
  EXPECT_EQ(party.LeaderKind(), leader.kind);
  const game::CGDMainManSoul* soul = game::FindPartyLeader(game::g_gameDataBase);
  ASSERT_NE(soul, nullptr);
  EXPECT_EQ(soul->id, leader.hero);
  EXPECT_EQ(soul->headValue, leader.kind);
  game::CMPelthorn* body = party.Body();
  ASSERT_NE(body, nullptr) << "no leader body";
  EXPECT_EQ(body->ModelName(), leader.model);
  EXPECT_EQ(party.CurrentLeader(), body);
  EXPECT_EQ(gameMain->leaderBody, body->BaseNode());
  EXPECT_EQ(DemoLeaderPartsShown(*body), DemoLeaderParts(*body));
  // Each hero walks in a figure of its own: the other's stands a head taller or shorter.
  const game::CGCBMixCreature other(leader.otherModel, 1, "creature");
  ASSERT_NE(other.BaseNode(), 0u);
  EXPECT_GT(std::fabs(DemoLeaderHeight(*body) - DemoLeaderHeight(other)), 5.0f);

  // Forward (W) walks the body on its walking frames.
  float from[3], to[3];
  party.GetLeaderPlacement(from, nullptr);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyDown, 'W', 0);
  QxAppPumpMessages();
  for (int step = 0; step < 30; ++step) game::GameModeStepCallback(1);
  EXPECT_EQ(party.MoveState(), game::kPartyForward);
  EXPECT_GE(body->GetFrame(), 10);
  EXPECT_LE(body->GetFrame(), 29);
  platform::headless::inject(QxAppGetWindow(), platform::msg::KeyUp, 'W', 0);
  QxAppPumpMessages();
  party.GetLeaderPlacement(to, nullptr);
  EXPECT_GT(std::hypot(to[0] - from[0], to[1] - from[1]), 50.0f);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(EachHero, DemoLeaderModel,
                         ::testing::Values(DemoLeaderCase{0, 1, 1, "Walk01.MCB", "Walk03.MCB"},
                                           DemoLeaderCase{1, 3, 2, "Walk03.MCB", "Walk01.MCB"}));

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
// drawn over it: no part of the body the player sees of him may be drawn then, and they all come
// back after it. For kinds 6 and 9 (changed to by the story's command) that is the walking body,
// and the separate body of the first hero they keep stays hidden throughout.
class DemoLeaderHiddenInFight : public DemoData, public ::testing::WithParamInterface<int> {};

TEST_P(DemoLeaderHiddenInFight, AFightHidesEveryPartOfTheLeadersBodyAndItsEndShowsThemAgain) {
  ASSERT_TRUE(session.started);
  const int kind = GetParam();
  char model[32];
  std::snprintf(model, sizeof model, "creature/Walk%02d.MCB", kind);
  if (kind != 1) folder.write(model, Bytes("creature/Walk03.MCB"));  // beyond the demo's kinds
  auto gameMain = StartGame();
  ASSERT_FALSE(gameMain->DataRefused());
  auto fight = std::make_unique<DemoLeaderFight>();
  DemoLeaderFight& running = *fight;
  gameMain->ReplaceBattleControlForTest(std::move(fight));
  gameMain->NewGame(0);
  EnterTheField(*gameMain);
  ASSERT_EQ(gameMain->mode, game::kModeField);
  gameMain->eventRunner->RunCommand(game::EventCommand{11, 0, static_cast<std::int16_t>(kind)});
  ASSERT_EQ(gameMain->party.LeaderKind(), kind);
  const game::CMPelthorn* body = gameMain->party.Body();
  ASSERT_NE(body, nullptr);
  const game::CMPelthorn* separate = gameMain->party.SeparateBody();
  EXPECT_EQ(separate != nullptr, kind != 1);
  const auto separateShown = [separate] { return separate ? DemoLeaderPartsShown(*separate) : 0; };
  const int parts = DemoLeaderParts(*body);
  ASSERT_EQ(DemoLeaderPartsShown(*body), parts);
  EXPECT_EQ(separateShown(), 0);

  gameMain->StartBattle(0, 0);
  ASSERT_EQ(gameMain->mode, game::kModeBattle);
  game::GameModeStepCallback(1);
  EXPECT_EQ(DemoLeaderPartsShown(*body), 0);
  EXPECT_EQ(separateShown(), 0);
  running.End();
  for (int step = 0; step < 10 && gameMain->mode == game::kModeBattle; ++step) game::GameModeStepCallback(1);
  EXPECT_NE(gameMain->mode, game::kModeBattle);
  EXPECT_EQ(DemoLeaderPartsShown(*body), parts);
  EXPECT_EQ(separateShown(), 0);
  gameMain.reset();
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

INSTANTIATE_TEST_SUITE_P(KindsOneSixAndNine, DemoLeaderHiddenInFight, ::testing::Values(1, 6, 9));

// A change of the leader's kind asks for the kind's walking body: one that does not load refuses
// the change, told at each ask with one box. A kind's separate body, which the walking body leads
// in place of, refuses nothing: it is told once a run, however often the kind is taken.
TEST_F(DemoData, ARefusedWalkingBodyIsToldAtEachAskAndASeparateBodyOnceARun) {
  ASSERT_TRUE(session.started && written);
  const auto cutShort = [this](const std::string& model) {
    std::vector<std::uint8_t> bytes = Bytes(model);
    bytes.resize(bytes.size() / 2);
    folder.write(model, bytes);
  };
  cutShort("creature/Walk05.MCB");
  cutShort("creature/Walk02.MCB");  // kind 9's separate body
  folder.write("creature/Walk09.MCB", Bytes("creature/Walk03.MCB"));  // beyond the demo's kinds
  auto gameMain = NewGameInTheField();
  ASSERT_EQ(gameMain->mode, game::kModeField);
  ASSERT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
  const auto change = [&gameMain](int kind) {
    gameMain->eventRunner->RunCommand(game::EventCommand{11, 0, static_cast<std::int16_t>(kind)});
    return gameMain->party.LeaderKind();
  };
  const std::string walking = "Error message: Error to load creature\\Walk05.MCB!";
  for (std::size_t asked = 1; asked <= 2; ++asked) {
    EXPECT_EQ(change(5), 1) << asked;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(asked, walking));
  }
  for (int taken = 1; taken <= 2; ++taken) {
    EXPECT_EQ(change(9), 9) << taken;
    EXPECT_EQ(gameMain->party.SeparateBody(), nullptr);
    EXPECT_EQ(change(1), 1) << taken;
  }
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{walking, walking,
                                                  "Error message: Error to load creature\\Walk02.MCB!"}));
  EXPECT_FALSE(gameMain->Ending());
}

// A node's box in the world: its lowest and highest z and the middle of its x.
struct DemoLeaderBox {
  float low = 1e9f, high = -1e9f, middleX = 0.0f;
};
DemoLeaderBox DemoLeaderBoxOf(QxNodeHandle node) {
  float corners[24];
  QxNodeGetWorldBox(node, nullptr, corners, nullptr);
  DemoLeaderBox box;
  for (int corner = 0; corner < 8; ++corner) {
    box.low = std::min(box.low, corners[corner * 3 + 2]);
    box.high = std::max(box.high, corners[corner * 3 + 2]);
    box.middleX += corners[corner * 3] / 8.0f;
  }
  return box;
}

// The second hero's battle model holds the sword in the hand: hung on the right arm, whose frame
// turns at the shoulder, its grip lies at the arm's lower end, not above the shoulder.
TEST_F(DemoData, TheSecondHerosSwordLiesInTheHandAtTheLowerEndOfTheArm) {
  ASSERT_TRUE(session.started);
  game::CGCBMixCreature hero("m004.mcb", 1, "creature\\battle");
  game::CGCBMixCreature sword("_m004W.mcb", 1, "creature\\battle\\weapon");
  const QxNodeHandle arm = hero.FindPart("_rarm");
  ASSERT_NE(arm, 0u);
  ASSERT_EQ(sword.RigidNodes().size(), 1u);
  ASSERT_EQ(hero.AttachCreature(&sword), 1);
  ASSERT_EQ(hero.SetFrame(0), 1);  // at rest, the arm hanging
  const DemoLeaderBox hand = DemoLeaderBoxOf(arm), blade = DemoLeaderBoxOf(sword.RigidNodes()[0]);
  const float armLength = hand.high - hand.low;
  EXPECT_LT(blade.high, hand.low + armLength / 4) << "above the hand";
  EXPECT_GT(blade.low, hand.low - armLength / 4) << "below the hand";
  EXPECT_NEAR(blade.middleX, hand.middleX, 3.0f) << "beside the hand";
  EXPECT_TRUE(BoxTexts().empty()) << ::testing::PrintToString(BoxTexts());
}

}  // namespace
