/*
 * Drives whole creatures made by the fixture through action starts, queueing and refusals, the
 * per-mode stepping of Update, fractional positions and cross-fades, explicit frame ranges, morph
 * keys in each stored form, freezing, and creatures with no model. By default make() loads
 * walker.MCB. In that model the body sits at x = frame and the face at height frame / 2. bodyX and
 * faceHeight therefore read back which frame or blend is shown.
 */
#include "mix_fixture.h"

namespace {

using game::CGCBMixCreature;
using mix_test::MixCreatures;

class MixPlay : public MixCreatures {};

// A new creature loops action 0 from frame 0. The base node and the dummy hand are hidden while
// the body is shown.
TEST_F(MixPlay, ConstructionLoadsAndLoopsTheFirstAction) {
  const auto creature = make();
  ASSERT_NE(creature->Model(), nullptr);
  EXPECT_EQ(creature->CurrentAction(), 0);
  EXPECT_EQ(creature->PlayMode(), 1);
  EXPECT_EQ(creature->GetFrame(), 0);
  EXPECT_FALSE(creature_test::nodeOf(creature->BaseNode())->visible);
  EXPECT_FALSE(creature_test::nodeOf(creature->RigidNodes()[1])->visible);  // the marked hand
  EXPECT_TRUE(creature_test::nodeOf(creature->RigidNodes()[0])->visible);
  EXPECT_EQ(creature->ModelName(), "walker.MCB");
}

TEST_F(MixPlay, PlayModesAdvanceFramesAsTheTableSays) {
  struct Case {
    const char* why;
    int action, mode, seek, ticks, expected;
  };
  // Each case runs action 1 (frames 10–20, loop 12–15) from frame 10 + seek. Mode 0 from 18 by 5
  // stops at 20. Mode 1 from 18 by 5 lands on 10, not 12, so the overshoot is not carried. Mode 2
  // goes from the loop's end 15 back to 12, and from 10 it simply steps to 11. Going back 1 from
  // 10, mode 1 gives 20 and mode 0 stays at 10.
  const Case cases[] = {
      {"mode 0 holds the last frame", 1, 0, 8, 5, 20},
      {"mode 1 wraps to the first", 1, 1, 8, 5, 10},
      {"mode 2 wraps to the loop's first", 1, 2, 5, 1, 12},
      {"mode 2 runs into its loop from before it", 1, 2, 0, 1, 11},
      {"mode 1 backward wraps to the end", 1, 1, 0, -1, 20},
      {"mode 0 backward holds the first", 1, 0, 0, -1, 10},
      {"mode 1 inside the range", 1, 1, 2, 3, 15},
  };
  const auto creature = make();
  for (const Case& test : cases) {
    ASSERT_EQ(creature->StartAction(test.action, test.mode, CGCBMixCreature::kStartNow), 1) << test.why;
    ASSERT_EQ(creature->SeekInAction(test.seek), 1) << test.why;
    creature->Update(test.ticks);
    EXPECT_EQ(creature->GetFrame(), test.expected) << test.why;
    EXPECT_FLOAT_EQ(bodyX(*creature), static_cast<float>(test.expected)) << test.why;
  }
  // With the whole-model cycle on, frames wrap over all 30 model frames whatever the action's
  // range: 28 + 5 = 33, and 33 − 30 = 3.
  creature->SetWholeModelCycle(1);
  creature->SetFrame(28);
  creature->Update(5);
  EXPECT_EQ(creature->GetFrame(), 3);
}

TEST_F(MixPlay, QueuedActionStartsOnTheUpdateAfterTheLastFrame) {
  const auto creature = make();
  creature->StartAction(1, 1, CGCBMixCreature::kStartNow);
  creature->SeekInAction(8);
  // Queueing puts the current action into mode 0, so it stops at 20. The next update starts action
  // 2 at its first frame 21, in the queued mode 1, and returns 1 for the switch.
  ASSERT_EQ(creature->StartAction(2, 1, CGCBMixCreature::kQueue), 1);
  EXPECT_EQ(creature->PlayMode(), 0);
  EXPECT_EQ(creature->QueuedAction(), 2);
  creature->Update(5);
  EXPECT_EQ(creature->GetFrame(), 20);
  EXPECT_EQ(creature->IsActionDone(), 1);
  EXPECT_EQ(creature->Update(1), 1);
  EXPECT_EQ(creature->CurrentAction(), 2);
  EXPECT_EQ(creature->GetFrame(), 21);
  EXPECT_EQ(creature->PlayMode(), 1);
  EXPECT_EQ(creature->QueuedAction(), -1);
  // Nothing queued: a finished mode-0 action stays.
  creature->StartAction(0, 0, CGCBMixCreature::kStartNow);
  creature->SeekInAction(9);
  // With nothing queued, the update returns 0 and the frame stays on the action's last frame, 9.
  EXPECT_EQ(creature->Update(1), 0);
  EXPECT_EQ(creature->GetFrame(), 9);
}

TEST_F(MixPlay, StartRefusals) {
  const auto creature = make();
  // Action 3 spans 10–20 but loops 5–29, so only mode 2, which plays the loop, is refused. The
  // walker has actions 0–3, so 4 and −1 are refused.
  EXPECT_EQ(creature->StartAction(3, 2, CGCBMixCreature::kStartNow), 0);  // loop 5-29 outside 10-20
  EXPECT_EQ(creature->StartAction(3, 1, CGCBMixCreature::kStartNow), 1);
  EXPECT_EQ(creature->StartAction(4, 1, CGCBMixCreature::kStartNow), 0);
  EXPECT_EQ(creature->StartAction(-1, 1, CGCBMixCreature::kStartNow), 0);
  EXPECT_EQ(creature->StartAction(0, 1, 99), 1);  // any other flag changes nothing
  EXPECT_EQ(creature->CurrentAction(), 3);

  // This creature is built straight from the written file. It refuses StartAction until
  // PrepareAction(1) has run, and preparing action 7, which the model lacks, is refused.
  write("creature/unprepared.MCB", formats::mcbBinary(mcb_sample::walker()));
  CGCBMixCreature unprepared("unprepared", 0, "creature");
  EXPECT_EQ(unprepared.StartAction(1, 1, CGCBMixCreature::kStartNow), 0);
  EXPECT_EQ(unprepared.PrepareAction(1), 0);  // prepared, but there is no society timer to reset
  EXPECT_EQ(unprepared.PrepareAction(1), 1);
  EXPECT_EQ(unprepared.PrepareAction(7), 0);
  EXPECT_EQ(unprepared.StartAction(1, 1, CGCBMixCreature::kStartNow), 1);
}

TEST_F(MixPlay, FramePositionsBlendTowardTheNextFrame) {
  const auto creature = make();
  // A fraction this small still gives exactly frame 3's pose, checked with exact equality.
  ASSERT_EQ(creature->SetFramePosition(3.0000005f), 1);
  EXPECT_EQ(creature->GetFrame(), 3);
  EXPECT_EQ(bodyX(*creature), 3.0f);
  EXPECT_EQ(faceHeight(*creature), 1.5f);  // frame 3 shows key 1.5
  ASSERT_EQ(creature->SetFramePosition(3.5f), 1);
  EXPECT_EQ(creature->GetFrame(), 3);
  EXPECT_FLOAT_EQ(creature->GetFramePosition(), 3.5f);
  EXPECT_FLOAT_EQ(bodyX(*creature), 3.5f);
  EXPECT_FLOAT_EQ(faceHeight(*creature), 1.75f);  // half-way from 1.5 to key 2
  ASSERT_EQ(creature->SetFramePosition(29.5f), 1);  // no frame after the last to blend to
  EXPECT_FLOAT_EQ(bodyX(*creature), 29.0f);
  // Positions below 0 or at 30, and frame 30, are refused; the frame stays at 29 from the last
  // accepted position.
  EXPECT_EQ(creature->SetFramePosition(-0.5f), 0);
  EXPECT_EQ(creature->SetFramePosition(30.0f), 0);
  EXPECT_EQ(creature->SetFrame(30), 0);
  EXPECT_EQ(creature->GetFrame(), 29);
}

TEST_F(MixPlay, CrossFadeWeightFallsToZero) {
  const auto creature = make();
  creature->SeekInAction(5);
  ASSERT_EQ(creature->StartAction(2, 1, CGCBMixCreature::kCrossFade), 1);
  EXPECT_EQ(creature->BlendWeight(), 1.0f);
  // From frame 5, four frames remain in action 0 and the weight falls by 0.25 each update. The
  // body blends toward frame 21 by one minus the weight before that update. At step 1 the weight
  // is 0.5, but the body is 7 + 0.25 × 14 = 10.5.
  const float weights[] = {0.75f, 0.5f, 0.25f, 0.0f};
  const float bodies[] = {6.0f, 7.0f + 0.25f * (21 - 7), 8.0f + 0.5f * (21 - 8), 9.0f + 0.75f * (21 - 9)};
  for (int step = 0; step < 4; ++step) {
    creature->Update(1);
    EXPECT_EQ(creature->GetFrame(), 6 + step);
    EXPECT_FLOAT_EQ(creature->BlendWeight(), weights[step]) << step;
    // The rigid parts blend from the frame shown toward the queued action's first frame.
    EXPECT_FLOAT_EQ(bodyX(*creature), bodies[step]) << step;
  }
  // The update after the weight reaches 0 switches to action 2 at frame 21.
  creature->Update(1);
  EXPECT_EQ(creature->CurrentAction(), 2);
  EXPECT_EQ(creature->GetFrame(), 21);
}

TEST_F(MixPlay, CrossFadeFromTheLastFrameTakesOneStep) {
  const auto creature = make();
  creature->SeekInAction(9);
  ASSERT_EQ(creature->StartAction(2, 1, CGCBMixCreature::kCrossFade), 1);
  EXPECT_EQ(creature->BlendWeight(), 1.0f);
  // Started on the action's last frame, one step takes the weight from 1 to 0, and the body stays
  // at 9 rather than blending toward 21.
  creature->SetFrame(9);
  EXPECT_EQ(creature->BlendWeight(), 0.0f);
  EXPECT_EQ(bodyX(*creature), 9.0f);
}

TEST_F(MixPlay, SetFrameRangeRefusesFramesPastTheModel) {
  const auto creature = make();
  // Refused: 30 is past the model's last frame 29, −1 is before the first frame, and in the second
  // call the loop end 5 lies past the range's last frame 4.
  EXPECT_EQ(creature->SetFrameRange(0, 5, 30, 0, 5, 29, 1), 0);
  EXPECT_EQ(creature->SetFrameRange(0, 5, 4, 0, 5, 5, 1), 0);
  EXPECT_EQ(creature->SetFrameRange(0, -1, 4, 0, 0, 4, 1), 0);
  ASSERT_EQ(creature->SetFrameRange(25, 5, 29, 0, 6, 7, 2), 1);
  EXPECT_EQ(creature->PlayMode(), 2);
  EXPECT_EQ(creature->CurrentRange().loopLast, 7);
  int action = 0, length = 0, offset = 0;
  creature->SetFrame(8);
  creature->GetActionState(&action, &length, &offset);
  // In the accepted range 5–29 the length is 29 − 5 = 24, and frame 8 sits at offset 8 − 5 = 3. A
  // seek of 25 is past that length and refused.
  EXPECT_EQ(length, 24);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(creature->SeekInAction(25), 0);
}

// One stored form of the walker: its packing, the key-normal divisor written into its morph part,
// and the file name it is loaded from.
struct MorphForm {
  const char* name;
  formats::McbPacking packing;
  std::int32_t keyNormalDivisor;
  const char* file;
};

TEST_F(MixPlay, MorphKeysInterpolateInEveryForm) {
  formats::McbPacking packed;
  packed.morph = true;
  const MorphForm forms[] = {
      {"unpacked", {}, 0, "walker.MCB"},
      {"unpacked with key normals", {}, 100, "walker.MCB"},
      {"packed", packed, 0, "walker.MCB"},
      {"packed with key normals", packed, 200, "walker.MCB"},
      {"text", {}, 0, "walker.txt"},
  };
  for (const MorphForm& form : forms) {
    SCOPED_TRACE(form.name);
    const auto creature = make(mcb_sample::walker(form.keyNormalDivisor), form.packing, form.file);
    const std::vector<float> restNormal = faceNormal(*creature);
    // Frame 1 lies half-way between key 0 (normals +z) and key 1 (normals +y). With key normals
    // the result is (0, 0.5, 0.5), not normalised; without them the mesh's rest normal stays.
    // Frame 6 shows key 3, which is odd, so its normals point along +y.
    creature->SetFrame(1);  // key 0.5
    EXPECT_FLOAT_EQ(faceHeight(*creature), 0.5f);
    if (form.keyNormalDivisor) {
      EXPECT_EQ(faceNormal(*creature), (std::vector<float>{0.0f, 0.5f, 0.5f}));
    } else {
      EXPECT_EQ(faceNormal(*creature), restNormal);  // positions alone
    }
    creature->SetFrame(6);  // key 3
    EXPECT_FLOAT_EQ(faceHeight(*creature), 3.0f);
    if (form.keyNormalDivisor) {
      EXPECT_EQ(faceNormal(*creature), (std::vector<float>{0.0f, 1.0f, 0.0f}));
    }
    // The texture coordinates stay those of the mesh.
    EXPECT_FLOAT_EQ(creature_test::verticesOf(creature->MorphNodes()[0])[2 * 8 + 6], 1.0f);
    std::vector<float> buffer(4 * 8, 0.0f);
    ASSERT_NE(creature->GetFrameVertices(3, 0, buffer.data()), nullptr);
    // Frame 3 shows key 1.5, so vertex 0's z, float 2 of its 8, is 1.5.
    EXPECT_FLOAT_EQ(buffer[2], 1.5f);
    // The walker has keys 0–15, frames 0–29 and a single morph part, so key 16, frame 30 and morph
    // part 1 each return null.
    EXPECT_EQ(creature->GetKeyFrameVertices(16, 0, buffer.data()), nullptr);
    EXPECT_EQ(creature->GetFrameVertices(30, 0, buffer.data()), nullptr);
    EXPECT_EQ(creature->GetKeyFrameVertices(1, 1, buffer.data()), nullptr);
  }
}

TEST_F(MixPlay, FrozenCreatureKeepsItsPose) {
  const auto creature = make();
  creature->SetFrame(4);
  creature->SetFrozen(1);
  // Once frozen, the frame number still follows SetFrame to 8, but the pose stays at frame 4: body
  // x 4 and face height 4 / 2 = 2.
  creature->SetFrame(8);
  EXPECT_EQ(creature->GetFrame(), 8);
  EXPECT_EQ(bodyX(*creature), 4.0f);
  EXPECT_EQ(faceHeight(*creature), 2.0f);
}

TEST_F(MixPlay, EmptyCreatureRefusesQuietly) {
  // Both a default-built creature and one whose model file does not exist must answer each call
  // with its fixed failure value.
  CGCBMixCreature empty;
  EXPECT_EQ(empty.StartAction(0, 1, CGCBMixCreature::kStartNow), 0);
  EXPECT_EQ(empty.SetFrame(0), 0);
  EXPECT_EQ(empty.Update(1), 1);
  EXPECT_EQ(empty.GetFrameBox(nullptr), -1);
  EXPECT_EQ(empty.FindPart("body"), 0u);
  EXPECT_EQ(empty.StepRootMotion(0), -1);
  CGCBMixCreature missing("nobody", 1, "creature");
  EXPECT_EQ(missing.SetFrame(0), 0);
  EXPECT_TRUE(missing.RigidNodes().empty());
}

}  // namespace
