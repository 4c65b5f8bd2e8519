// The fighter's copies on the real engine: afterimages fading out in a society, the
// companion of a move, attached creatures by key, and shared and deep clones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/components/society.h"
#include "pelthorn_fixture.h"
#include "platform/clock.h"

namespace {

using game::CGCBMixCreature;
using game::CMPelthorn;
using game::CSociety;
using pelthorn_test::fighterModel;
using pelthorn_test::fighterMove;
using pelthorn_test::fighterStep;

class FighterCopies : public pelthorn_test::Fighter {
 protected:
  // Move 8 (id 28) leaves afterimages: 2 per second (byte 66 = 4), each fading by 50 / (5 x 30)
  // per tick; move 9 (id 29) brings the companion "walkerf29.MCB".
  std::unique_ptr<CMPelthorn> makeFighter() {
    formats::FnStep trail = fighterStep(0, 30, 0x04000000u);
    trail.afterimageRate = 4;
    trail.afterimageFade = 5;
    formats::FnMove companion = fighterMove(29, {fighterStep(0, 3)});
    companion.flags = 0x00010000u;
    write("creature/walkerf29.MCB", formats::mcbBinary(fighterModel()));
    return make({fighterMove(28, {trail}), companion});
  }
  // A model of its own name whose second part is called `part`.
  std::unique_ptr<CGCBMixCreature> weapon(const std::string& name, const std::string& part = "hand") {
    formats::McbModel model = fighterModel();
    model.rigid[1].name = part;
    write("creature/" + name, formats::mcbBinary(model));
    return std::make_unique<CGCBMixCreature>(name.c_str(), 1, "creature");
  }
  static void halfSecond() { platform::advanceManualClock(platform::performanceFrequency() / 2); }
};

TEST_F(FighterCopies, AfterimagesAppearAtTheirRateAndTheSocietyDeletesThemOnceFaded) {
  auto fighter = makeFighter();
  CSociety society;
  ASSERT_EQ(fighter->AttachToSociety(&society), 1);
  ASSERT_EQ(fighter->PlayMove(8, nullptr, 0), 1);
  EXPECT_EQ(fighter->AfterimageMode(), 1);
  EXPECT_FLOAT_EQ(fighter->AfterimageFade(), 50.0f / 150.0f);
  EXPECT_FLOAT_EQ(fighter->AfterimageRate(), 2.0f);
  // The first copy is left at once, frozen at the fighter's frame and fading.
  ASSERT_EQ(society.MemberCount(), 2);
  auto* first = dynamic_cast<CMPelthorn*>(society.Member(1));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsHeld());
  EXPECT_EQ(first->FadeMode(), 2);
  EXPECT_EQ(first->GetFrame(), fighter->GetFrame());
  EXPECT_EQ(first->Moves(), fighter->Moves());

  // No copy is due before half a second; the first fades out over three ticks and goes.
  float alpha = first->Alpha();
  int updates = 0;
  while (society.MemberCount() > 1 && updates < 10) {
    if (society.MemberCount() > 1 && updates < 3) {
      EXPECT_LT(first->Alpha(), alpha + 1e-6f);
      alpha = first->Alpha();
    }
    society.UpdateMembers(1);
    ++updates;
  }
  EXPECT_GE(updates, 4);
  EXPECT_LE(updates, 5);
  EXPECT_EQ(society.MemberCount(), 1);
  EXPECT_TRUE(fighter->IsMoveRunning());

  halfSecond();
  society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 2);
  society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 2);  // not yet due again
  halfSecond();
  society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 3);

  // Ending the move switches them off; the last copies still fade out and go.
  fighter->EndMove();
  EXPECT_EQ(fighter->AfterimageMode(), 0);
  halfSecond();
  for (int i = 0; i < 6; ++i) society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 1);
  fighter.reset();
  expectNothingLeft();
}

TEST_F(FighterCopies, NoAfterimagesForEffectCreaturesNorOutsideASociety) {
  auto fighter = makeFighter();
  ASSERT_EQ(fighter->PlayMove(8, nullptr, 0), 1);  // in no society: nothing would delete them
  EXPECT_EQ(fighter->AfterimageMode(), 1);
  halfSecond();
  fighter->UpdateFrame(1);
  fighter->EndMove();

  CSociety society;
  fighter->AttachToSociety(&society);
  fighter->SetEffectCreature(true);
  ASSERT_EQ(fighter->PlayMove(8, nullptr, 0), 1);
  halfSecond();
  society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 1);
  fighter->EndMove();
  fighter->SetEffectCreature(false);

  // Mode 2 ends with an action that plays once.
  ASSERT_EQ(fighter->StartAction(2, 0, CMPelthorn::kStartNow), 1);
  ASSERT_EQ(fighter->SetAfterimageMode(2, 0.0f, 0.0f), 1);
  EXPECT_FLOAT_EQ(fighter->AfterimageFade(), 0.001f);
  EXPECT_EQ(society.MemberCount(), 2);
  fighter->SetFrame(29);
  fighter->UpdateFrame(1);
  EXPECT_EQ(fighter->AfterimageMode(), 0);
  EXPECT_EQ(fighter->SetAfterimageMode(3, 1.0f, 1.0f), 0);
  fighter.reset();
  // The copy outlives its fighter until its fade ends (0.001 a tick from alpha 1).
  for (int i = 0; i < 1002 && society.MemberCount() > 0; ++i) society.UpdateMembers(1);
  EXPECT_EQ(society.MemberCount(), 0);
  expectNothingLeft();
}

TEST_F(FighterCopies, AttachmentsByKeyReplaceRefuseTheSameModelAndDetach) {
  auto fighter = makeFighter();
  const auto swordKey = reinterpret_cast<CMPelthorn::AttachKey>("sword");
  const CMPelthorn::AttachKey shieldKey = 7;

  auto sword = weapon("sword.MCB", "blade");
  CGCBMixCreature* held = sword.get();
  ASSERT_EQ(fighter->AttachByKey(swordKey, sword.release()), 1);
  EXPECT_EQ(fighter->Attached(swordKey), held);
  EXPECT_EQ(QxNodeGetParent(held->FindPart("body")), fighter->FindPart("body"));
  EXPECT_EQ(fighter->FindPart("blade"), held->FindPart("blade"));  // found on the attached sword

  // The same model again under the key is refused and stays the caller's.
  auto again = weapon("sword.MCB", "blade");
  EXPECT_EQ(fighter->AttachByKey(swordKey, again.get()), 0);
  EXPECT_EQ(fighter->Attached(swordKey), held);
  EXPECT_EQ(fighter->AttachByKey(shieldKey, held), 0);  // attached already
  EXPECT_EQ(fighter->AttachByKey(shieldKey, fighter.get()), 0);
  EXPECT_EQ(fighter->AttachByKey(shieldKey, again.release()), 1);
  EXPECT_EQ(fighter->AttachedCount(), 2);

  // Another model under the key replaces the one it held.
  auto axe = weapon("axe.MCB");
  CGCBMixCreature* axeHeld = axe.get();
  ASSERT_EQ(fighter->AttachByKey(swordKey, axe.release()), 1);
  EXPECT_EQ(fighter->Attached(swordKey), axeHeld);
  EXPECT_EQ(fighter->FindPart("blade"), fighter->Attached(shieldKey)->FindPart("blade"));

  fighter->Show(0);
  EXPECT_EQ(axeHeld->IsVisible(), 0);
  fighter->Show(1);
  EXPECT_EQ(axeHeld->IsVisible(), 1);

  EXPECT_EQ(fighter->AttachByKey(swordKey, nullptr), 1);
  EXPECT_EQ(fighter->Attached(swordKey), nullptr);
  EXPECT_EQ(fighter->AttachedCount(), 1);
  fighter.reset();
  expectNothingLeft();
}

TEST_F(FighterCopies, CompanionComesWithItsMoveCarryingCopiesOfTheAttachments) {
  auto fighter = makeFighter();
  fighter->AttachByKey(1, weapon("sword.MCB").release());
  const float there[3] = {5.0f, 6.0f, 0.0f};
  const float facing[3] = {1.0f, 0.0f, 0.0f};
  QxNodeMatrixFromPlacement(fighter->BaseNode(), there, facing, nullptr);
  ASSERT_EQ(fighter->PlayMove(9, nullptr, 0), 1);
  CMPelthorn* companion = fighter->Companion();
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->ModelName(), "walkerf29.MCB");
  EXPECT_EQ(rootPosition(*companion), rootPosition(*fighter));
  ASSERT_NE(companion->Attached(1), nullptr);
  EXPECT_NE(companion->Attached(1), fighter->Attached(1));
  EXPECT_EQ(companion->Attached(1)->ModelName(), "sword.MCB");
  tick(*fighter, 3);
  EXPECT_FALSE(fighter->IsMoveRunning());
  EXPECT_EQ(fighter->Companion(), nullptr);
  fighter.reset();
  expectNothingLeft();
}

TEST_F(FighterCopies, SharedClonesShareMovesAndDeepClonesCopyThem) {
  auto fighter = makeFighter();
  CSociety society;
  fighter->AttachToSociety(&society);
  fighter->AttachByKey(3, weapon("sword.MCB").release());

  std::unique_ptr<CMPelthorn> shared(fighter->CloneShared());
  EXPECT_EQ(shared->Moves(), fighter->Moves());
  EXPECT_EQ(shared->Society(), &society);
  ASSERT_NE(shared->Attached(3), nullptr);
  EXPECT_NE(shared->Attached(3), fighter->Attached(3));

  std::unique_ptr<CMPelthorn> deep(fighter->CloneDeep());
  ASSERT_NE(deep->Moves(), nullptr);
  EXPECT_NE(deep->Moves(), fighter->Moves());
  EXPECT_NE(deep->Moves()->trees[0].get(), fighter->Moves()->trees[0].get());
  EXPECT_EQ(deep->MoveCount(), fighter->MoveCount());
  EXPECT_EQ(deep->Attached(3)->IsVisible(), 1);
  ASSERT_EQ(deep->PlayMove(3, nullptr, 0), 1);

  // The shared clone holds a combo node on the trees the original then prunes.
  ASSERT_EQ(shared->PlayMove(0, nullptr, 0), 1);
  tick(*shared, 3);
  ASSERT_EQ(shared->PlayMove(1, nullptr, 0), 1);
  ASSERT_NE(shared->CurrentComboNode(), nullptr);
  ASSERT_EQ(fighter->FilterFenceTrees(), 1);
  EXPECT_EQ(shared->CurrentComboNode(), nullptr);
  EXPECT_FALSE(shared->IsComboInput(1));
  tick(*shared, 5);
  EXPECT_EQ(shared->CurrentMove(), 1);
  EXPECT_EQ(shared->GetComboId(), -1);
  EXPECT_EQ(fighter->Moves()->trees[0]->ChildCount(), 1);
  EXPECT_EQ(deep->Moves()->trees[0]->ChildCount(), 2);  // the deep copy's trees are its own

  shared.reset();
  deep.reset();
  fighter.reset();
  expectNothingLeft();
}

}  // namespace
