// The fighter on the real engine: the walker model with a move file from the writer.
#include "game/components/pelthorn.h"

#include <vector>

#include "pelthorn_fixture.h"

namespace {

using game::CMPelthorn;
using pelthorn_test::Fighter;
using pelthorn_test::fighterModel;

// The fixture writes walker.fn beside walker.MCB with moves of ids 20 to 27, so id 23 is at index
// 3. A model with no such file beside it has no moves, and PlayMove returns 0.
TEST_F(Fighter, LoadsTheMoveFileBesideTheModel) {
  auto fighter = make();
  ASSERT_TRUE(fighter->HasMoves());
  EXPECT_EQ(fighter->MoveCount(), 8);
  EXPECT_EQ(fighter->FindMoveIndex(23), 3);

  write("creature/bare.MCB", formats::mcbBinary(fighterModel()));
  CMPelthorn bare("bare.MCB", 1, "creature");
  EXPECT_FALSE(bare.HasMoves());
  EXPECT_EQ(bare.PlayMove(0, nullptr, 0), 0);
}

TEST_F(Fighter, OneFrameMoveEndsAfterOneTickAndGoesBackToActionZeroAtHome) {
  auto fighter = make();
  const auto home = rootPosition(*fighter);
  ASSERT_EQ(fighter->PlayMove(2, nullptr, 0), 1);
  EXPECT_TRUE(fighter->IsMoveRunning());
  EXPECT_EQ(fighter->Update(1), 0);
  EXPECT_FALSE(fighter->IsMoveRunning());
  EXPECT_EQ(fighter->CurrentAction(), 0);
  EXPECT_EQ(rootPosition(*fighter), home);
  EXPECT_EQ(fighter->CurrentComboNode(), nullptr);
}

TEST_F(Fighter, UnplayableMovesAreFoundButRefused) {
  auto fighter = make();
  // These are the move with no steps, the step whose action 4 lies past the four-entry table, and
  // the step of length 0. Each is found at index id - 20 but refused.
  for (const int id : {24, 25, 26}) {
    const int index = fighter->FindMoveIndex(id);
    EXPECT_EQ(index, id - 20);
    EXPECT_EQ(fighter->PlayMove(index, nullptr, 0), 0) << id;
    EXPECT_FALSE(fighter->IsMoveRunning());
  }
  // Index 8 is one past the last of the eight moves. An unknown id is refused and traced with its
  // number.
  EXPECT_EQ(fighter->PlayMove(8, nullptr, 0), 0);
  EXPECT_EQ(fighter->PlayMove(-1, nullptr, 0), 0);
  EXPECT_EQ(fighter->PlayMoveById(77, nullptr, 0), 0);
  EXPECT_EQ(traces.back(), "Error Fence ID : 77");
  EXPECT_EQ(fighter->PlayMoveById(22, nullptr, 0), 1);
}

TEST_F(Fighter, StepsStopAtTheirBoundaryThenTurnOverAndTravelStraight) {
  auto fighter = make();
  const auto start = rootPosition(*fighter);
  ASSERT_EQ(fighter->PlayMove(3, nullptr, 0), 1);
  EXPECT_EQ(fighter->CurrentAction(), 2);
  EXPECT_EQ(fighter->GetFrame(), 21);
  // Action 2 starts at frame 21 and the first step lasts 3 frames. Update(5) plays only 2 ticks,
  // reaching frame 23, and stops at the step boundary.
  EXPECT_EQ(fighter->Update(5), 1);  // stops at the end of the first step
  EXPECT_EQ(fighter->MoveElapsed(), 2);
  EXPECT_EQ(fighter->CurrentStep(), 0);
  EXPECT_EQ(fighter->GetFrame(), 23);
  // This call only turns over to step 1, action 0 frame 0, and counts the boundary frame, so
  // elapsed becomes 3.
  EXPECT_EQ(fighter->Update(5), 1);  // turns over to the second step, no frame played
  EXPECT_EQ(fighter->CurrentStep(), 1);
  EXPECT_EQ(fighter->MoveElapsed(), 3);
  EXPECT_EQ(fighter->CurrentAction(), 0);
  EXPECT_EQ(fighter->GetFrame(), 0);
  fighter->Update(1);
  const auto reached = rootPosition(*fighter);
  EXPECT_FLOAT_EQ(reached[0], start[0] + 4.0f);
  EXPECT_FLOAT_EQ(reached[1], start[1] + 10.0f);
  EXPECT_EQ(fighter->Update(1), 0);
  EXPECT_FALSE(fighter->IsMoveRunning());
}

// Action 1 runs frames 10 to 20 with a hit window from 13. After two ticks it is at 12, so the
// follow-up is refused and the running move is untouched; the third tick reaches 13.
TEST_F(Fighter, PlayMoveOutsideTheHitWindowChangesNothing) {
  auto fighter = make();
  ASSERT_EQ(fighter->PlayMove(0, nullptr, 0), 1);
  tick(*fighter, 2);
  EXPECT_FALSE(fighter->IsInHitWindow());
  EXPECT_EQ(fighter->PlayMove(1, nullptr, 0), 0);
  EXPECT_FALSE(fighter->IsFollowUpQueued());
  EXPECT_EQ(fighter->MoveLength(), 8);
  EXPECT_EQ(fighter->MoveElapsed(), 2);
  EXPECT_FALSE(fighter->IsComboFollow());
  tick(*fighter, 1);
  EXPECT_TRUE(fighter->IsInHitWindow());
  EXPECT_TRUE(fighter->IsComboInput(1));
  EXPECT_EQ(fighter->PlayMove(1, nullptr, 0), 1);
  EXPECT_EQ(fighter->PlayMove(2, nullptr, 0), 0);  // one follow-up at a time
}

TEST_F(Fighter, QueuedFollowUpStartsTheFrameAfterTheLastStepThroughPrepareMove) {
  auto fighter = make();
  ASSERT_EQ(fighter->PlayMove(0, nullptr, 0), 1);
  EXPECT_EQ(fighter->GetComboId(), -1);
  tick(*fighter, 3);
  ASSERT_EQ(fighter->PlayMove(1, nullptr, 0), 1);
  EXPECT_TRUE(fighter->IsComboFollow());
  // Elapsed 7 is the last frame of the 8-frame move. The next Update starts queued move 1 with
  // combo id 5, taken from the tree edge from key 100 to key 200.
  tick(*fighter, 4);
  EXPECT_EQ(fighter->CurrentMove(), 0);
  EXPECT_EQ(fighter->MoveElapsed(), 7);
  EXPECT_EQ(fighter->Update(1), 0);
  ASSERT_TRUE(fighter->IsMoveRunning());
  EXPECT_EQ(fighter->CurrentMove(), 1);
  EXPECT_EQ(fighter->MoveElapsed(), 0);
  EXPECT_FALSE(fighter->IsFollowUpQueued());
  EXPECT_EQ(fighter->GetComboId(), 5);
  // First-frame rule 0 after PrepareMove: from the action's first frame, pre-rolled to its
  // loop start.
  EXPECT_EQ(fighter->CurrentAction(), 3);
  // Action 3 starts at frame 10 and its loop start is 15.
  EXPECT_EQ(fighter->GetFrame(), 15);
  tick(*fighter, 4);
  EXPECT_FALSE(fighter->IsMoveRunning());
  EXPECT_EQ(fighter->GetComboId(), -1);
}

// Events 0x00010005 and 0x00020009 are polled as their high halves once the move reaches the frame
// in the low half, 5 or 9. The last one also carries kFinalMoveEvent.
TEST_F(Fighter, HitEventsPollInOrderThenMinusOne) {
  auto fighter = make();
  EXPECT_EQ(fighter->PollMoveEvent(), -1);
  ASSERT_EQ(fighter->PlayMove(7, nullptr, 0), 1);
  EXPECT_EQ(fighter->PollMoveEvent(), -1);
  tick(*fighter, 5);
  EXPECT_EQ(fighter->PollMoveEvent(), 0x00010000);
  EXPECT_EQ(fighter->PollMoveEvent(), -1);
  tick(*fighter, 4);
  EXPECT_EQ(fighter->PollMoveEvent(), 0x00020000 | CMPelthorn::kFinalMoveEvent);
  EXPECT_EQ(fighter->PollMoveEvent(), -1);
}

TEST_F(Fighter, SavedTreesComeBackAfterFilteringAndReplacingThemClearsTheCombo) {
  auto fighter = make();
  EXPECT_EQ(fighter->RestoreFenceTrees(), 0);  // nothing saved yet
  ASSERT_EQ(fighter->SaveFenceTrees(), 1);

  // Inside move 0 with move 1 queued, the combo holds move 0's root and its child.
  ASSERT_EQ(fighter->PlayMove(0, nullptr, 0), 1);
  tick(*fighter, 3);
  ASSERT_EQ(fighter->PlayMove(1, nullptr, 0), 1);
  ASSERT_NE(fighter->CurrentComboNode(), nullptr);
  ASSERT_EQ(fighter->FilterFenceTrees(), 1);
  ASSERT_EQ(fighter->Moves()->trees[0]->ChildCount(), 1);  // the branch without a combo is gone
  EXPECT_EQ(fighter->Moves()->trees[0]->Child(0)->ComboId(), 5);
  // Eight roots remain: the fixture's two, plus one for each move from index 2 to 7.
  EXPECT_EQ(fighter->Moves()->trees.size(), 8u);  // every root stays
  EXPECT_EQ(fighter->CurrentComboNode(), nullptr);
  EXPECT_FALSE(fighter->IsComboInput(1));
  tick(*fighter, 5);  // the follow-up starts without a combo node left from the pruned tree
  ASSERT_EQ(fighter->CurrentMove(), 1);
  EXPECT_EQ(fighter->GetComboId(), -1);

  // Restoring brings back the branch with key 900 and leaves no combo node set.
  ASSERT_EQ(fighter->RestoreFenceTrees(), 1);
  EXPECT_EQ(fighter->CurrentComboNode(), nullptr);
  ASSERT_EQ(fighter->Moves()->trees[0]->ChildCount(), 2);
  EXPECT_EQ(fighter->Moves()->trees[0]->Child(1)->MoveKey(), 900);
  tick(*fighter, 4);
  ASSERT_FALSE(fighter->IsMoveRunning());

  ASSERT_EQ(fighter->PlayMove(0, nullptr, 0), 1);
  EXPECT_TRUE(fighter->IsComboInput(1));  // the restored tree leads on to move 1

  CMPelthorn bare;
  EXPECT_EQ(bare.SaveFenceTrees(), 0);
  EXPECT_EQ(bare.FilterFenceTrees(), 0);
}

TEST_F(Fighter, DestroyingTheCreatureDuringAMoveLeavesNothing) {
  {
    auto fighter = make();
    ASSERT_EQ(fighter->PlayMove(3, nullptr, 0), 1);
    tick(*fighter, 3);
  }
  expectNothingLeft();
}

}  // namespace
