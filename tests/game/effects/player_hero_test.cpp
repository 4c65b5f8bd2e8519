// The player hero on the real engine: battle actions with key frames and the slow-down
// divisor, the request rules by kind, hit vertices followed through an animation, weapons and
// the hero's effect set.
#include "game/effects/player_hero.h"

#include <cmath>
#include <memory>

#include "engine/scene/node.h"
#include "game/components/creature_fixture.h"
#include "game/effects/efficacy_set.h"
#include "game/components/mcb_sample.h"
#include "tools/formats/efc_writer.h"
#include "tools/formats/fn_writer.h"

namespace {

using game::BattleAction;
using game::BattleActionTransition;
using game::CGrenholt;

// Builds a battle action whose travel span equals its own frames. The flag defaults to 1, which
// the tests show plays the action once (PlayMode 0); flag 0 loops it (PlayMode 1).
BattleAction heroAction(std::int32_t id, std::int32_t kind, std::int32_t modelAction, std::int32_t start,
                        std::int32_t end, std::int32_t flag = 1) {
  BattleAction action;
  action.id = id;
  action.actionFlag = flag;
  action.kind = kind;
  action.modelAction = modelAction;
  action.startFrame = start;
  action.endFrame = end;
  action.travelStart = start;
  action.travelEnd = end;
  return action;
}

// Each test writes its model and move file into the fixture's folder through make before the hero
// is built from them, so a test can swap in an altered walker first.
class Hero : public creature_test::CreatureTest {
 protected:
  // The walker model (actions 1: frames 10-20, loop 12-15; 2: frames 21-29) with a move file.
  std::unique_ptr<CGrenholt> make(const formats::McbModel& model = mcb_sample::walker()) {
    write("creature/walker.MCB", formats::mcbBinary(model));
    // A single move table with move 1, made of one four-frame step of action 1, and one tree
    // entry, written beside the model under the same base name.
    formats::FnMove move;
    move.id = 1;
    formats::FnStep step;
    step.action = 1;
    step.length = 4;
    move.steps = {step};
    formats::FnFile moves;
    moves.tables = {{move}};
    moves.trees = {formats::FnTree{100, -1, {}}};
    write("creature/walker.fn", formats::fnFile(moves));
    return std::make_unique<CGrenholt>("walker.MCB", 1, "creature");
  }
  // Advances both the update and the frame step by one tick. The chaining tests count these paired
  // ticks, not bare Update calls.
  static void tick(CGrenholt& hero) {
    hero.Update(1);
    hero.UpdateFrame(1);
  }
  // Action 1 (frames 10-20) started at once; chained actions start at travel end 15.
  static BattleAction swing() {
    BattleAction action = heroAction(1, 2, 1, 10, 20);
    action.travelStart = 12;
    action.travelEnd = 15;
    return action;
  }
};

// With divisor 3 each Update(1) moves the fractional frame by one third. The one call here gives
// 10.333, and the 17 in the loop bring it to 10 + 18/3 = 16. Key frame 13 is passed on the ninth
// loop update (10 + 9/3), and only that update reports it.
TEST_F(Hero, ADivisorOfThreeReportsAKeyFrameOnExactlyOneUpdate) {
  auto hero = make();
  BattleAction action = swing();
  action.keyFrames[0] = 13;
  action.keyFrameCount = 1;
  ASSERT_EQ(hero->RequestAction(action), 1);
  EXPECT_EQ(hero->GetFrame(), 10);
  hero->SetFrameDivisor(3);
  hero->Update(1);
  EXPECT_NEAR(hero->FractionalFrame(), 10.0f + 1.0f / 3.0f, 1e-5f);
  int crossings = 0;
  for (int i = 1; i < 18; ++i) {
    hero->Update(1);
    crossings += hero->CrossedKeyFrame();
  }
  EXPECT_EQ(crossings, 1);
  EXPECT_NEAR(hero->FractionalFrame(), 16.0f, 1e-4f);
}

TEST_F(Hero, WithoutDivisorTheFirstKeyFrameCrossedIsReported) {
  auto hero = make();
  BattleAction action = swing();
  action.keyFrames[0] = 12;
  action.keyFrames[1] = 13;
  action.keyFrameCount = 2;
  hero->RequestAction(action);
  hero->Update(1);
  EXPECT_FALSE(hero->CrossedKeyFrame());
  // One update that passes keys 12 and 13 still reports a single crossing.
  hero->Update(3);  // 11 -> 14 crosses 12 first
  EXPECT_TRUE(hero->CrossedKeyFrame());
  int distance = 0;
  // NearKeyFrame gives the current frame minus the key: 14 - 12 = 2, from the first key within
  // reach.
  EXPECT_TRUE(hero->NearKeyFrame(&distance));
  EXPECT_EQ(distance, 2);
}

// The reach is three frames. At 13, key 10 gives +3. At 14, key 10 is 4 away and key 20 is 6 away,
// so neither is in reach. At 17, key 20 gives -3, so keys still ahead come out negative.
TEST_F(Hero, NearKeyFrameLooksThreeFramesEachWay) {
  auto hero = make();
  BattleAction action = swing();
  action.keyFrames[0] = 10;
  action.keyFrames[1] = 20;
  action.keyFrameCount = 2;
  hero->RequestAction(action);
  int distance = 0;
  hero->SetFrame(13);
  EXPECT_TRUE(hero->NearKeyFrame(&distance));
  EXPECT_EQ(distance, 3);
  hero->SetFrame(14);
  EXPECT_FALSE(hero->NearKeyFrame(&distance));
  hero->SetFrame(17);
  EXPECT_TRUE(hero->NearKeyFrame(&distance));
  EXPECT_EQ(distance, -3);
}

TEST_F(Hero, AChainedRequestWaitsForTheHitWindowAndStartsAtTravelEnd) {
  auto hero = make();
  hero->RequestAction(swing());
  BattleAction chain = heroAction(2, 1, 2, 21, 29);
  chain.travelStart = 23;
  // Frame 17 lies past the loop end 15 of model action 1, so the chain is refused and nothing is
  // queued.
  hero->SetFrame(17);
  EXPECT_EQ(hero->RequestAction(chain), 0) << "outside the model action's first to loop-end frames";
  EXPECT_EQ(hero->QueuedAction().kind, 0);
  hero->SetFrame(10);
  ASSERT_EQ(hero->RequestAction(chain), 1);
  int ticks = 0;
  // The queued chain takes over only when action 1 reaches its travel end. It then starts at its
  // own travelStart 23, not its first frame 21, and the queue empties.
  while (hero->CurrentAction().id == 1 && ticks < 20) {
    tick(*hero);
    ++ticks;
  }
  EXPECT_EQ(ticks, 4) << "frame 14 plus one tick reaches travel end 15";
  EXPECT_EQ(hero->GetFrame(), 23);
  EXPECT_EQ(hero->QueuedAction().kind, 0);
  EXPECT_EQ(hero->CurrentRange().first, 21);
}

// An action whose loop section lies outside its frames has none: a chained request is taken
// anywhere in its frames, up to its last.
TEST_F(Hero, AChainedRequestIsTakenThroughTheFramesOfAnActionWithoutALoopSection) {
  // The loop section is cleared on this model's second action. A request is then accepted at 17
  // and at the last frame 20, where the default walker refuses 17.
  formats::McbModel model = mcb_sample::walker();
  model.actions[1].loopFirst = -1;
  model.actions[1].loopLast = -1;
  auto hero = make(model);
  hero->RequestAction(swing());
  const BattleAction chain = heroAction(2, 1, 2, 21, 29);
  for (const int frame : {10, 17, 20}) {
    hero->SetFrame(frame);
    EXPECT_EQ(hero->RequestAction(chain), 1) << frame;
  }
}

TEST_F(Hero, TheSameActionAgainIsRefusedWhenItLoopsAndRestartsOtherwise) {
  auto hero = make();
  BattleAction looping = swing();
  // A looping action (flag 0) asked for again while it plays is refused. A play-once action asked
  // for again restarts: after two ticks the frame is 12, and the same request takes it back to 10.
  looping.actionFlag = 0;
  EXPECT_EQ(hero->RequestAction(looping), 1);
  EXPECT_EQ(hero->PlayMode(), 1);
  EXPECT_EQ(hero->RequestAction(looping), 0);
  BattleAction once = swing();
  once.id = 7;
  EXPECT_EQ(hero->RequestAction(once), 1);
  EXPECT_EQ(hero->PlayMode(), 0);
  tick(*hero);
  tick(*hero);
  EXPECT_EQ(hero->GetFrame(), 12);
  EXPECT_EQ(hero->RequestAction(once), 1);
  EXPECT_EQ(hero->GetFrame(), 10);
}

TEST_F(Hero, LinkedRequestsJumpInsideTheirWindowOrAfterTheAction) {
  auto hero = make();
  hero->RequestAction(swing());
  // The last three values act as window start 12, window end 14 and target frame 16. A request at
  // frame 14 is refused, while one at 10 waits until the window opens and then jumps to 16.
  const BattleActionTransition window{0, 0, 0, 12, 14, 16};
  BattleAction linked = heroAction(3, 4, 1, 10, 20);
  linked.link = &window;
  hero->SetFrame(14);
  EXPECT_EQ(hero->RequestAction(linked), 0) << "the window has ended";
  hero->SetFrame(10);
  ASSERT_EQ(hero->RequestAction(linked), 1);
  tick(*hero);  // 10 -> 11, reaching 12: inside the window
  EXPECT_EQ(hero->CurrentAction().id, 3);
  EXPECT_EQ(hero->GetFrame(), 16);

  // With the window's end and target left zero, the linked action waits for the current action to
  // finish and then starts on frame 22, the fourth value.
  const BattleActionTransition after{0, 0, 0, 22, 0, 0};
  BattleAction next = heroAction(4, 3, 2, 21, 29);
  next.link = &after;
  ASSERT_EQ(hero->RequestAction(next), 1);
  int ticks = 0;
  while (hero->CurrentAction().id == 3 && ticks < 20) {
    tick(*hero);
    ++ticks;
  }
  EXPECT_EQ(ticks, 3) << "frame 19 plus one tick reaches the end frame 20";
  EXPECT_EQ(hero->GetFrame(), 22);
}

TEST_F(Hero, TravelSpreadsTheDistancesOverTheTravelFramesThenStops) {
  auto hero = make();
  BattleAction travel = swing();
  // The forward distance 9 is spread over the travel span 12 to 15, so each tick moves the base 9
  // / 3 = 3.
  travel.travel = 1;
  travel.forwardDistance = 9.0f;
  ASSERT_EQ(hero->RequestAction(travel), 1);
  std::vector<float> moved;
  float before[3], after[3];
  for (int i = 0; i < 8; ++i) {
    QxNodeGetWorldFrame(hero->BaseNode(), before, nullptr, nullptr);
    tick(*hero);
    QxNodeGetWorldFrame(hero->BaseNode(), after, nullptr, nullptr);
    moved.push_back(std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]));
  }
  // Every frame reached inside the action travels the distance over the travel span (15 - 12).
  for (float step : moved) EXPECT_NEAR(step, 3.0f, 1e-4f);
  // Clearing action flag 1 zeroes the travel flag, and a further tick leaves x and y unchanged.
  hero->ClearActionFlags(1);
  EXPECT_EQ(hero->TravelFlag(), 0);
  QxNodeGetWorldFrame(hero->BaseNode(), before, nullptr, nullptr);
  tick(*hero);
  QxNodeGetWorldFrame(hero->BaseNode(), after, nullptr, nullptr);
  EXPECT_FLOAT_EQ(after[0], before[0]);
  EXPECT_FLOAT_EQ(after[1], before[1]);
}

TEST_F(Hero, RootMotionWalksTheRootByTheModelsMovementSlowedByTheDivisor) {
  auto hero = make();  // the walker's root moves 2 per frame
  BattleAction walk = swing();
  walk.rootMotion = 1;
  // Root motion follows the model's movement of 2 per frame. Update(2) gives 4, divisor 2 halves
  // one update to 1, and clearing flag 1 stops it.
  walk.travelEnd = 20;
  ASSERT_EQ(hero->RequestAction(walk), 1);
  const auto walked = [&hero](int ticks) {
    float before[3], after[3];
    QxNodeGetWorldFrame(hero->BaseNode(), before, nullptr, nullptr);
    hero->Update(ticks);
    QxNodeGetWorldFrame(hero->BaseNode(), after, nullptr, nullptr);
    return std::hypot(after[0] - before[0], after[1] - before[1], after[2] - before[2]);
  };
  EXPECT_NEAR(walked(1), 2.0f, 1e-4f);
  EXPECT_NEAR(walked(2), 4.0f, 1e-4f);
  hero->SetFrameDivisor(2);
  EXPECT_NEAR(walked(1), 1.0f, 1e-4f);
  hero->ClearActionFlags(1);
  EXPECT_NEAR(walked(1), 0.0f, 1e-6f);
}

TEST_F(Hero, HitVerticesFollowTheAnimation) {
  auto hero = make();
  hero->SetFrame(2);  // the face shows key 1: its corners at height 1
  // Two six-float boxes, which the tests show are searched for the front and the behind hit
  // vertex. Finding both raises no warning box.
  const float points[12] = {0, 0, 1, 1, 1, 1.05f, 0, 0, 0, 1, 1, 0};
  hero->FindHitVertices(points);
  EXPECT_TRUE(engine.boxes.boxes.empty());
  hero->SetFrame(6);  // key 3
  QxNodeTranslate(hero->BaseNode(), 10.0f, 0.0f, 0.0f, 0);
  float out[CGrenholt::kHitPointFloats] = {};
  // Bit 1 fills out[0..2] and bit 2 fills out[3..5], in world space. That is why the node's x
  // translation of 10 shows in out[0] and out[3], and key 3's height shows in out[2].
  EXPECT_EQ(hero->GetHitPoints(out, 3), 1);
  EXPECT_FLOAT_EQ(out[0], 10.5f);
  EXPECT_FLOAT_EQ(out[1], 0.5f);
  EXPECT_FLOAT_EQ(out[2], 3.0f);
  EXPECT_FLOAT_EQ(out[3], 10.5f);
  EXPECT_FLOAT_EQ(out[5], 0.0f);
}

TEST_F(Hero, MissingHitVerticesAreReportedAndGiveZeros) {
  formats::McbModel model = mcb_sample::walker();
  model.rigid[1].name = "_LArm";
  auto hero = make(model);
  // The second box encloses no vertex. The front vertex is also reported missing (first box), and
  // each missing one gets its own warning box.
  const float points[12] = {0, 0, 0, 1, 1, 0, 50, 50, 50, 60, 60, 60};
  hero->FindHitVertices(points);
  ASSERT_EQ(engine.boxes.boxes.size(), 2u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Warning");
  EXPECT_NE(engine.boxes.boxes[0].text.find("cannot find hit body vertex(Front)"), std::string::npos);
  EXPECT_NE(engine.boxes.boxes[1].text.find("cannot find hit body vertex(Behind)"), std::string::npos);
  float out[CGrenholt::kHitPointFloats];
  std::fill(std::begin(out), std::end(out), 9.0f);
  // Bit 4 fills out[6..8], taken from the left arm part. The call returns 0 because a requested
  // vertex is missing, and it writes zeros for that vertex's floats. Slots not asked for keep
  // their 9s.
  EXPECT_EQ(hero->GetHitPoints(out, 2 | 4), 0);
  EXPECT_EQ(out[3], 0.0f);
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_EQ(out[5], 0.0f);
  EXPECT_FLOAT_EQ(out[8], 5.0f) << "the left arm part, named without regard to case";
  EXPECT_EQ(out[0], 9.0f) << "not asked for";
}

// A hung weapon belongs to the hero's attachments, so it hides and fades with him; let go, it
// is unhung and hidden and no longer follows him, and it can be hung again.
TEST_F(Hero, WeaponsAreHeldHungWithTheHeroAndAllFreed) {
  write("creature/battle/weapon/sword.MCB", formats::mcbBinary(mcb_sample::walker()));
  {
    auto hero = make();
    // Loading the same file twice gives two weapons. Weapon numbers start at 1, so number 3 is
    // refused when only two are loaded.
    EXPECT_EQ(hero->LoadWeapon("sword.MCB"), 1);
    EXPECT_EQ(hero->LoadWeapon("sword.MCB"), 1);
    EXPECT_EQ(hero->WeaponCount(), 2);
    EXPECT_EQ(hero->AttachWeapon(3), 0);
    ASSERT_EQ(hero->AttachWeapon(2), 1);
    game::CGCBMixCreature* weapon = hero->HeldWeapon();
    ASSERT_NE(weapon, nullptr);
    const QxNodeHandle blade = weapon->RigidNodes()[0];
    EXPECT_EQ(QxNodeGetParent(blade), hero->RigidNodes()[0]) << "hung on the part of its name";
    EXPECT_EQ(hero->Attached(2), weapon);
    hero->SetTransparency(0.4f);
    EXPECT_FLOAT_EQ(QxNodeResolve(blade)->options.opacity, 0.4f) << "it fades with the hero";
    hero->SetTransparency(1.0f);
    hero->Show(0);
    EXPECT_EQ(weapon->IsVisible(), 0) << "it hides with the hero";
    hero->Show(1);
    EXPECT_EQ(weapon->IsVisible(), 1);

    // Detaching unparents the blade, hides the weapon and clears its attachment slot. A second
    // detach with nothing held returns null.
    EXPECT_EQ(hero->DetachWeapon(), weapon);
    EXPECT_EQ(QxNodeGetParent(blade), 0u);
    EXPECT_EQ(weapon->IsVisible(), 0);
    EXPECT_EQ(hero->Attached(2), nullptr);
    hero->Show(1);
    EXPECT_EQ(weapon->IsVisible(), 0) << "a weapon let go stays down when the hero shows again";
    EXPECT_EQ(hero->DetachWeapon(), nullptr);
    ASSERT_EQ(hero->AttachWeapon(2), 1);
    EXPECT_EQ(QxNodeGetParent(blade), hero->RigidNodes()[0]) << "hung again";
    EXPECT_EQ(weapon->IsVisible(), 1);

    // ClearWeapons frees held and hung weapons alike. A weapon loaded afterwards is found under
    // number 1 again.
    hero->AttachWeapon(1);
    hero->ClearWeapons();
    EXPECT_EQ(hero->WeaponCount(), 0);
    EXPECT_EQ(hero->HeldWeapon(), nullptr);
    EXPECT_EQ(hero->AttachedCount(), 0) << "hung weapons are freed too";
    hero->LoadWeapon("sword.MCB");
    ASSERT_EQ(hero->AttachWeapon(1), 1);
    EXPECT_EQ(hero->Attached(1), hero->HeldWeapon()) << "a number used again hangs the new weapon";
  }
  // Leaving the block destroys the hero, and nothing may remain once it is gone.
  expectNothingLeft("the hero frees the weapons it holds");
}

TEST_F(Hero, WeaponPartNodesAreThoseEndingInW) {
  formats::McbModel model = mcb_sample::walker();
  model.rigid[0].name = "swordW";
  model.rigid[1].name = "guardw";
  auto hero = make(model);
  QxNodeHandle nodes[4] = {};
  // Parts are matched on a final W of either case. Their count is capped by the given capacity,
  // and a null array or zero capacity returns 0.
  EXPECT_EQ(hero->GetWeaponPartNodes(nodes, 4), 2);
  EXPECT_EQ(nodes[0], hero->RigidNodes()[0]);
  EXPECT_EQ(nodes[1], hero->RigidNodes()[1]);
  EXPECT_EQ(hero->GetWeaponPartNodes(nodes, 1), 1);
  EXPECT_EQ(hero->GetWeaponPartNodes(nullptr, 4), 0);
  EXPECT_EQ(hero->GetWeaponPartNodes(nodes, 0), 0);
}

TEST_F(Hero, AModelWithoutExactlyOneMorphPartIsReportedOnce) {
  formats::McbModel two = mcb_sample::walker();
  two.morph.push_back(two.morph[0]);
  two.morph[1].name = "mface2";
  formats::McbModel none = mcb_sample::walker();
  none.morph.clear();
  // Two morph parts still keep a node; none leaves it 0. Each case raises exactly one warning,
  // while the unaltered walker's single part raises none and is the first morph node.
  for (const auto& [model, keptNode] : {std::pair{two, true}, std::pair{none, false}}) {
    engine.boxes.boxes.clear();
    auto hero = make(model);
    ASSERT_EQ(engine.boxes.boxes.size(), 1u);
    EXPECT_EQ(engine.boxes.boxes[0].caption, "WARNING");
    EXPECT_EQ(engine.boxes.boxes[0].text, "Invalid VAPart Number");
    EXPECT_EQ(hero->MorphPartNode() != 0, keptNode);
  }
  engine.boxes.boxes.clear();
  auto hero = make();
  EXPECT_TRUE(engine.boxes.boxes.empty());
  EXPECT_EQ(hero->MorphPartNode(), hero->MorphNodes()[0]);
}

TEST_F(Hero, TheEffectSetStepsOnTheDivisorsTicksAndEnds) {
  formats::EfcFile file;
  file.frameCount = 3;
  formats::EfcSection ring;
  ring.header.name = "ring";
  ring.header.attachKind = 1;
  ring.header.partName = "body";
  formats::EfcModelKey key;
  key.attached = 1;
  ring.keys = {key};
  file.sections = {ring};
  write("Data/Efficacy/slash.efc", formats::efcFile(file));
  {
    auto hero = make();
    hero->StartEffect("slash", 0, 0, 0, 0);
    EXPECT_EQ(hero->IsEffectRunning(), 1);
    // With divisor 2, the effect's 3 frames last 3 × 2 = 6 updates. It is reported running through
    // the fifth update and stopped after the sixth.
    hero->SetFrameDivisor(2);
    std::vector<int> running;
    for (int i = 0; i < 6; ++i) {
      hero->Update(1);
      running.push_back(hero->IsEffectRunning());
    }
    EXPECT_EQ(running, (std::vector<int>{1, 1, 1, 1, 1, 0}));
    // Started again with last argument 1, the section with attachKind 1 hangs its object on the
    // hero's first rigid node after Update(2).
    hero->StartEffect("slash", 0, 0, 0, 1);
    hero->Update(2);
    EXPECT_EQ(QxNodeGetParent(hero->Effect()->Sections()[0].object->GetEngineNode()), hero->RigidNodes()[0]);
    // The hero goes with its effect still hanging on its parts.
  }
  // The hero's destruction must also free the effect whose objects are still hung on it.
  expectNothingLeft();
}

}  // namespace
