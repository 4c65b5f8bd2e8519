// What the fighter plays besides moves, and seeking, tables and read-outs of its moves, on
// the real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "pelthorn_fixture.h"

namespace {

using game::CMPelthorn;
using pelthorn_test::fighterModel;
using pelthorn_test::fighterMove;
using pelthorn_test::fighterStep;

class FighterActions : public pelthorn_test::Fighter {
 protected:
  // One frame as the society runs it: the logic update, then the frame's.
  static void frame(CMPelthorn& fighter) {
    fighter.Update(1);
    fighter.UpdateFrame(1);
  }
};

TEST_F(FighterActions, TravelRangeSharesTheWayAmongItsFramesAndPlaysThem) {
  auto fighter = make();
  for (const auto& [first, last] : std::vector<std::pair<int, int>>{{-1, 4}, {5, 4}, {3, 30}, {6, 6}})
    EXPECT_EQ(fighter->StartTravelRange(first, last, 1.0f, 0.0f, 0.0f), 0) << first << " " << last;
  const auto start = rootPosition(*fighter);
  ASSERT_EQ(fighter->StartTravelRange(2, 6, start[0] + 8.0f, start[1], start[2] + 4.0f), 1);
  fighter->SetFrame(5);
  ASSERT_EQ(fighter->PlayMode(), 1);  // action 0 loops: past the last frame back to the first
  frame(*fighter);
  EXPECT_EQ(fighter->GetFrame(), 6);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[0], start[0] + 2.0f);
  frame(*fighter);
  EXPECT_EQ(fighter->GetFrame(), 2);
  fighter->UpdateFrame(5);  // the rest of the way, not beyond
  EXPECT_FALSE(fighter->IsTravelling());
  const auto reached = rootPosition(*fighter);
  EXPECT_FLOAT_EQ(reached[0], start[0] + 8.0f);
  EXPECT_FLOAT_EQ(reached[2], start[2] + 4.0f);
  frame(*fighter);
  EXPECT_EQ(fighter->GetFrame(), 3);  // the action plays on as before
}

TEST_F(FighterActions, ApproachWalksInThreePhasesThenIdles) {
  auto fighter = make();
  fighter->SetActionListener(1, 1);
  EXPECT_EQ(fighter->StartApproach(9, 0.0f, 0.0f, 0.0f, 0, 0), 0);  // no such action
  const auto start = rootPosition(*fighter);
  // Action 0: frames 0-9, travelling over its loop section 2-5.
  ASSERT_EQ(fighter->StartApproach(0, start[0] + 30.0f, start[1], start[2], 1, 1), 1);
  float facing[3];
  QxNodeGetWorldFrame(fighter->BaseNode(), nullptr, facing, nullptr);
  EXPECT_NEAR(facing[0], 1.0f, 1e-5f);
  EXPECT_EQ(fighter->RootMotion(), 0);
  EXPECT_EQ(fighter->ApproachState(), 1);

  std::vector<int> states;
  for (int i = 0; i < 12 && fighter->ApproachState() != 0; ++i) {
    frame(*fighter);
    states.push_back(fighter->ApproachState());
    if (fighter->ApproachState() == 2) {
      EXPECT_TRUE(fighter->IsTravelling());
      EXPECT_EQ(fighter->RootMotion(), 0);
      EXPECT_EQ(fighter->StartApproach(0, 0.0f, 0.0f, 0.0f, 0, 0), 0);  // not while travelling
    }
    if (fighter->ApproachState() == 3) {
      EXPECT_EQ(fighter->RootMotion(), 1);
    }
  }
  EXPECT_NE(std::find(states.begin(), states.end(), 2), states.end());
  EXPECT_NE(std::find(states.begin(), states.end(), 3), states.end());
  EXPECT_EQ(states.back(), 0);
  EXPECT_EQ(fighter->CurrentAction(), fighter->IdleAction());
  EXPECT_EQ(fighter->PlayMode(), 2);
}

TEST_F(FighterActions, TravelRefusesAnApproachAndTheApproachTravelsToItsPoint) {
  auto fighter = make();
  const auto start = rootPosition(*fighter);
  ASSERT_EQ(fighter->StartTravelRange(0, 8, start[0], start[1], start[2]), 1);
  EXPECT_EQ(fighter->StartApproach(0, 0.0f, 0.0f, 0.0f, 0, 0), 0);
  EXPECT_EQ(fighter->StartApproachAction2(0.0f, 0.0f, 0.0f), 0);
  fighter->UpdateFrame(8);
  ASSERT_FALSE(fighter->IsTravelling());

  ASSERT_EQ(fighter->StartApproachAction2(start[0], start[1] - 12.0f, start[2]), 1);
  EXPECT_EQ(fighter->CurrentAction(), 2);
  for (int i = 0; i < 14 && (fighter->ApproachState() != 0 || fighter->IsTravelling()); ++i) frame(*fighter);
  EXPECT_EQ(fighter->ApproachState(), 0);
  EXPECT_FALSE(fighter->IsTravelling());
  EXPECT_NEAR(rootPosition(*fighter)[1], start[1] - 12.0f, 1e-4f);
}

// Actions whose loop section lies outside their own frames (its start -1, -2, a frame of another
// action or past the model, its end -1) have none, and play whole where their loop section is
// played as frames: the approach travels over the whole action to its point, a step that starts
// at the loop start starts at the first frame, a follow-up is not rolled on, and the hit window
// runs to the action's last frame.
TEST_F(FighterActions, AnActionWithoutALoopSectionPlaysWholeWhereItsLoopSectionIsPlayed) {
  struct Case {
    int loopStart, loopEnd;
  } cases[] = {{-1, 20}, {-2, 20}, {25, 28}, {1000000, 5}, {12, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop section " << c.loopStart << ".." << c.loopEnd);
    formats::McbModel model = fighterModel();
    for (formats::McbAction& action : model.actions) {
      action.loopFirst = c.loopStart;
      action.loopLast = c.loopEnd;
    }
    // Move 8: action 3 (frames 10-20) from its loop start (first-frame rule 1).
    auto fighter = make({fighterMove(30, {fighterStep(3, 4, 0x10000000u)})}, model);
    ASSERT_EQ(fighter->Model()->Tables().actions.size(), 4u);

    ASSERT_EQ(fighter->PlayMove(8, nullptr, 0), 1);
    EXPECT_EQ(fighter->CurrentAction(), 3);
    EXPECT_EQ(fighter->GetFrame(), 10);
    tick(*fighter, 4);
    ASSERT_FALSE(fighter->IsMoveRunning());

    // Move 0 (action 1, frames 10-20, its hit window from frame 13) on to its follow-up, move 1.
    ASSERT_EQ(fighter->PlayMove(0, nullptr, 0), 1);
    tick(*fighter, 6);
    EXPECT_TRUE(fighter->IsInHitWindow());
    ASSERT_EQ(fighter->PlayMove(1, nullptr, 0), 1);
    for (int i = 0; i < 20 && fighter->CurrentMove() == 0; ++i) fighter->Update(1);
    ASSERT_TRUE(fighter->IsMoveRunning());
    EXPECT_EQ(fighter->CurrentAction(), 3);
    EXPECT_EQ(fighter->GetFrame(), 10);
    for (int i = 0; i < 20 && fighter->IsMoveRunning(); ++i) fighter->Update(1);

    // The approach on action 0 (frames 0-9) travels all of it.
    const auto start = rootPosition(*fighter);
    ASSERT_EQ(fighter->StartApproach(0, start[0] + 30.0f, start[1], start[2], 1, 1), 1);
    bool travelled = false;
    for (int i = 0; i < 14 && (fighter->ApproachState() != 0 || fighter->IsTravelling()); ++i) {
      frame(*fighter);
      travelled = travelled || fighter->IsTravelling();
      EXPECT_TRUE(fighter->IsValidFrame(fighter->GetFrame()));
    }
    EXPECT_TRUE(travelled);
    EXPECT_EQ(fighter->ApproachState(), 0);
    EXPECT_NEAR(rootPosition(*fighter)[0], start[0] + 30.0f, 1e-3f);
  }
}

TEST_F(FighterActions, ActionOnceWaitsItsDelayThenIdlesAndRestoresOnlyAStoredPlacement) {
  auto fighter = make();
  for (const auto& [action, delay] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {2, -1}})
    EXPECT_EQ(fighter->PlayActionOnce(action, delay, 0), 0) << action << " " << delay;

  ASSERT_EQ(fighter->StartTravelRange(0, 8, 0.0f, 0.0f, 0.0f), 1);
  ASSERT_EQ(fighter->PlayActionOnce(2, 2, 0), 1);
  EXPECT_FALSE(fighter->IsTravelling());
  EXPECT_EQ(fighter->RootMotion(), 1);
  EXPECT_EQ(fighter->CurrentAction(), 0);
  fighter->UpdateFrame(1);
  EXPECT_EQ(fighter->CurrentAction(), 0);
  fighter->UpdateFrame(1);
  EXPECT_EQ(fighter->CurrentAction(), 2);
  fighter->UpdateFrame(7);
  EXPECT_TRUE(fighter->IsActionOnceActive());
  fighter->UpdateFrame(1);  // its 8 frames are done: the idle action follows from here
  EXPECT_FALSE(fighter->IsActionOnceActive());
  EXPECT_EQ(fighter->QueuedAction(), fighter->IdleAction());

  // With restore but nothing stored, the root stays where it is.
  const float aside[3] = {40.0f, 50.0f, 0.0f};
  const float facing[3] = {0.0f, -1.0f, 0.0f};
  QxNodeMatrixFromPlacement(fighter->BaseNode(), aside, facing, nullptr);
  ASSERT_EQ(fighter->PlayActionOnce(2, 0, 1), 1);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[0], 40.0f);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[1], 50.0f);
  fighter->UpdateFrame(8);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[0], 40.0f);

  const float stored[3] = {-3.0f, 7.0f, 0.0f};
  fighter->SetActionOncePlacement(stored, nullptr);
  ASSERT_EQ(fighter->PlayActionOnce(2, 0, 1), 1);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[0], -3.0f);
  QxNodeMatrixFromPlacement(fighter->BaseNode(), aside, facing, nullptr);
  fighter->UpdateFrame(8);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[0], -3.0f);
  EXPECT_FLOAT_EQ(rootPosition(*fighter)[1], 7.0f);
}

TEST_F(FighterActions, IdleActionPlaysItsLoopUnlessAMoveRuns) {
  auto fighter = make();
  ASSERT_EQ(fighter->SetIdleAction(2), 1);
  EXPECT_EQ(fighter->CurrentAction(), 2);
  EXPECT_EQ(fighter->PlayMode(), 2);
  ASSERT_EQ(fighter->PlayMove(0, nullptr, 0), 1);
  fighter->SetIdleAction(0);
  EXPECT_EQ(fighter->IdleAction(), 0);
  EXPECT_EQ(fighter->CurrentAction(), 1);
  EXPECT_EQ(fighter->PlayIdleAction(), 0);
}

TEST_F(FighterActions, SeekingMovesForwardTickByTickAndBackwardFromTheStart) {
  auto fighter = make();
  EXPECT_EQ(fighter->SeekInMove(0), 0);
  const auto start = rootPosition(*fighter);
  ASSERT_EQ(fighter->PlayMove(3, nullptr, 0), 1);  // 3 frames of action 2, then 2 travelling
  int index = -1, length = -1, offset = -1;
  fighter->GetActionState(&index, &length, &offset);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(offset, 0);

  ASSERT_EQ(fighter->SeekInMove(4), 1);
  EXPECT_EQ(fighter->MoveElapsed(), 4);
  EXPECT_EQ(fighter->CurrentStep(), 1);
  EXPECT_NE(rootPosition(*fighter), start);
  ASSERT_EQ(fighter->SeekInMove(1), 1);
  EXPECT_EQ(fighter->MoveElapsed(), 1);
  EXPECT_EQ(fighter->CurrentStep(), 0);
  EXPECT_EQ(rootPosition(*fighter), start);
  fighter->GetActionState(&index, &length, &offset);
  EXPECT_EQ(offset, 1);
  EXPECT_EQ(fighter->SeekInAction(5), 0);  // past the move's last frame
  EXPECT_EQ(fighter->SeekInMove(-1), 0);

  fighter->EndMove();
  fighter->GetActionState(&index, &length, &offset);
  EXPECT_EQ(length, 0);
}

TEST_F(FighterActions, MoveReadOutsFollowTheCurrentMoveAndTable) {
  auto fighter = make();
  EXPECT_EQ(fighter->GetCurrentMoveKind(), -1);
  EXPECT_EQ(fighter->GetMoveKindById(20), 0);
  EXPECT_EQ(fighter->GetMoveKindById(77), -1);
  EXPECT_EQ(fighter->GetMoveSide(1), 1);
  EXPECT_EQ(fighter->GetMoveSide(0), 0);
  EXPECT_EQ(fighter->GetMoveSide(8), -1);
  EXPECT_EQ(fighter->GetMoveId(), 20);
  ASSERT_EQ(fighter->PlayMove(7, nullptr, 0), 1);
  EXPECT_EQ(fighter->GetCurrentMoveKind(), 0);
  EXPECT_EQ(fighter->GetMoveEventCount(), 2);
  EXPECT_EQ(fighter->GetMoveId(), 27);
  EXPECT_EQ(fighter->SelectMoveTable(0), 0);  // not during a move
  fighter->EndMove();

  const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  EXPECT_EQ(fighter->SetMoveTargetPoints(a, nullptr), 0);
  ASSERT_EQ(fighter->SetMoveTargetPoints(a, b), 1);
  EXPECT_TRUE(fighter->HasMoveTargetPoints());
  EXPECT_EQ(fighter->MoveTargetPoint(1)[2], 6.0f);
  EXPECT_EQ(fighter->IsNonNegative(0.0f), 1);
  EXPECT_EQ(fighter->IsNonNegative(-0.5f), 0);

  CMPelthorn bare;
  EXPECT_EQ(bare.GetMoveId(), -1);
  EXPECT_EQ(bare.GetMoveEventCount(), 0);
}

TEST_F(FighterActions, SelectMoveTableSwitchesWhichMovesAreFoundAndPlayed) {
  write("creature/duel.MCB", formats::mcbBinary(fighterModel()));
  formats::FnFile file;
  file.tables = {{fighterMove(50, {fighterStep(0, 2)}), fighterMove(51, {})},
                 {fighterMove(60, {}), fighterMove(61, {fighterStep(2, 4)})}};
  file.trees = {formats::FnTree{1, -1, {}}, formats::FnTree{2, -1, {}}};
  write("creature/duel.fn", formats::fnFile(file));
  CMPelthorn fighter("duel.MCB", 1, "creature");
  ASSERT_TRUE(fighter.HasMoves());
  EXPECT_EQ(fighter.SelectMoveTable(2), 0);
  EXPECT_EQ(fighter.SelectMoveTable(-1), 0);
  EXPECT_EQ(fighter.FindMoveIndex(61), -1);
  ASSERT_EQ(fighter.SelectMoveTable(1), 1);
  EXPECT_EQ(fighter.CurrentTable(), 1);
  EXPECT_EQ(fighter.FindMoveIndex(61), 1);
  EXPECT_EQ(fighter.FindMoveIndex(50), -1);
  EXPECT_EQ(fighter.PlayMove(0, nullptr, 0), 0);  // move 60 has no steps
  ASSERT_EQ(fighter.PlayMove(1, nullptr, 0), 1);
  EXPECT_EQ(fighter.CurrentAction(), 2);
  EXPECT_EQ(fighter.MoveLength(), 4);
}

}  // namespace
