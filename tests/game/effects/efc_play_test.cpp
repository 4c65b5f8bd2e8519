// Effect sets played frame by frame on the headless engine: the timeline's end and loop, keys
// finding their frames, attachment to the owner's parts, blending, lights, sounds, cameras and
// creature brightness.
#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "engine/audio/wave.h"
#include "engine/scene/node.h"
#include "game/effects/efficacy_set.h"
#include "platform/sound.h"

namespace {

using effect_test::EffectTest;
using effect_test::keyAt;
using formats::EfcModelKey;
using game::EfficacySet;

class EfcPlay : public EffectTest {
 protected:
  // Loads the file as "play" with an owner.
  void load(const formats::EfcFile& file, int loop = 0) {
    writeSet("play", file);
    // An owner the test already made is reused, so parts or a base node moved before loading keep
    // their placement.
    if (!owner) owner = makeOwner();
    // Loading must return 1 before the loop flag is set; with loop 0 the set clears itself at its
    // last frame, with 1 it starts over.
    ASSERT_EQ(set.LoadForOwner("play", 0, 0, owner.get(), 0), 1);
    set.SetLoop(loop);
  }
  // Collects each Update result in order so a whole timeline can be compared at once; 1 means the
  // set plays on, 0 marks an end or a cycle boundary.
  std::vector<int> steps(int count) {
    std::vector<int> results;
    for (int i = 0; i < count; ++i) results.push_back(set.Update());
    return results;
  }
  // Only valid once a file with at least one section has been loaded.
  game::A_SectionalModel& firstSection() { return *set.Sections()[0].object; }

  std::unique_ptr<game::CMPelthorn> owner;
  EfficacySet set;
};

TEST_F(EfcPlay, WithoutLoopTheSetClearsItselfAtItsLastFrame) {
  formats::EfcFile file;
  file.frameCount = 3;
  file.sections = {effect_test::section("ring", {keyAt<EfcModelKey>(0)})};
  load(file);
  // With three frames the first two steps play frames 0 and 1 and report 1; the third reaches the
  // last frame, reports 0 and clears the set.
  EXPECT_EQ(steps(3), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(set.FrameCount(), 0);
  EXPECT_TRUE(set.Sections().empty());
  // A cleared set keeps reporting 0.
  EXPECT_EQ(set.Update(), 0);
  // The owner is released first, so any engine object still alive at the check would have come
  // from the set.
  owner.reset();
  expectNothingLeft();
}

TEST_F(EfcPlay, ASetOfOneFrameEndsOnItsFirstStep) {
  formats::EfcFile file;
  file.frameCount = 1;
  load(file);
  // With one frame the very first step is already the last one.
  EXPECT_EQ(set.Update(), 0);
  EXPECT_EQ(set.FrameCount(), 0);
}

TEST_F(EfcPlay, ALoopingSetReportsZeroOncePerCycleAndStartsOver) {
  formats::EfcFile file;
  file.frameCount = 3;
  EfcModelKey moving = keyAt<EfcModelKey>(0);
  moving.speed = 1.0f;
  file.sections = {effect_test::section("ring", {moving})};
  load(file, 1);
  // The step that restarts plays frame 0 again, so after the first pass a cycle is frames 0
  // and 1.
  EXPECT_EQ(steps(7), (std::vector<int>{1, 1, 0, 1, 0, 1, 0}));
  // Unlike the non-looping case the frame count survives the end of each cycle, and after seven
  // steps the set stands at frame 1.
  EXPECT_EQ(set.FrameCount(), 3);
  EXPECT_EQ(set.Frame(), 1);
}

TEST_F(EfcPlay, KeysActFromTheirFrameAndHiddenKeysHideUntilALaterKey) {
  formats::EfcFile file;
  file.frameCount = 10;
  EfcModelKey moving = keyAt<EfcModelKey>(2);
  moving.speed = 1.0f;
  // Keys at frames 2, 4 (hidden) and 6: visible on the first four steps, hidden on the fifth and
  // sixth while the frame-4 key is current, shown again on the seventh when the frame-6 key takes
  // over.
  file.sections = {effect_test::section("ring", {moving, keyAt<EfcModelKey>(4, 1), keyAt<EfcModelKey>(6)})};
  load(file);
  std::vector<int> visible;
  std::vector<float> z;
  for (int step = 0; step < 7; ++step) {
    set.Update();
    visible.push_back(firstSection().IsVisible());
    // Engine y is read because vectors cross into the engine with y and z exchanged, so it carries
    // the effect's z.
    z.push_back(effect_test::worldPosition(firstSection().GetEngineNode())[1]);
  }
  EXPECT_EQ(visible, (std::vector<int>{1, 1, 1, 1, 0, 0, 1}));
  // The strip faces along its forward axis; it moves only while the moving key is current.
  EXPECT_EQ(z[0], z[1]);
  // From frame 2 the key's speed of 1 moves the strip on every step.
  EXPECT_NE(z[2], z[1]);
  EXPECT_NE(z[3], z[2]);
  // At frame 4 the hidden key, with no speed, replaces the moving one and the strip stops.
  EXPECT_EQ(z[4], z[3]);
}

TEST_F(EfcPlay, BlendModesOfKeysSetTheStripsBlending) {
  formats::EfcFile file;
  file.frameCount = 5;
  EfcModelKey additive = keyAt<EfcModelKey>(0);
  additive.blendMode = 3;
  EfcModelKey opaque = keyAt<EfcModelKey>(1);
  opaque.blendMode = 1;
  file.sections = {effect_test::section("ring", {additive, opaque})};
  load(file);
  const QxNode* segment = creature_test::nodeOf(firstSection().Segments()[0]);
  set.Update();
  // Mode 3 sets both factors to 2 and an opacity of 0.999, just short of full.
  EXPECT_EQ(segment->options.blendSource, 2);
  EXPECT_EQ(segment->options.blendDest, 2);
  EXPECT_FLOAT_EQ(segment->options.opacity, 0.999f);
  set.Update();
  EXPECT_EQ(segment->options.blendSource, 2) << "mode 1 leaves the factors alone";
  EXPECT_EQ(segment->options.zWrite, 1);
  EXPECT_FLOAT_EQ(segment->options.opacity, 1.0f);
}

// Attach kind 1 hangs the strip on the owner part named in the header; a later key without the
// attached flag releases it.
TEST_F(EfcPlay, AttachedKeysHangTheObjectOnTheOwnersPartAndLetItGoWhereItStands) {
  formats::EfcFile file;
  file.frameCount = 6;
  formats::EfcSection ring = effect_test::section("ring");
  ring.header.attachKind = 1;
  ring.header.partName = "BODY";
  EfcModelKey attached = keyAt<EfcModelKey>(0);
  attached.attached = 1;
  ring.keys = {attached, keyAt<EfcModelKey>(2)};
  file.sections = {ring};
  load(file);
  // Moving the part off the origin makes the check after release meaningful: a strip that jumped
  // back to its local placement would fail it.
  QxNodeTranslate(owner->RigidNodes()[0], 7.0f, 0.0f, 0.0f, 0);
  set.Update();
  const QxNodeHandle strip = firstSection().GetEngineNode();
  EXPECT_EQ(QxNodeGetParent(strip), owner->RigidNodes()[0]) << "part names compare without case";
  set.Update();
  const auto before = effect_test::worldPosition(strip);
  set.Update();
  // A parent of 0 means the strip now stands free; its world position must match the one it had
  // while hanging, within 1e-4.
  EXPECT_EQ(QxNodeGetParent(strip), 0u);
  const auto after = effect_test::worldPosition(strip);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(after[c], before[c], 1e-4f);
}

TEST_F(EfcPlay, AlignedObjectsArePlacedAtTheComponentsTheyUseOfAPartsPosition) {
  // The owner is made and moved to (3, 4, 0) before loading, since the aligned placement happens
  // during the load.
  owner = makeOwner();
  QxNodeTranslate(owner->BaseNode(), 3.0f, 4.0f, 0.0f, 0);
  formats::EfcFile file;
  file.frameCount = 4;
  formats::EfcSection ring = effect_test::section("ring", {keyAt<EfcModelKey>(0)});
  ring.header.attachKind = 2;
  ring.header.partName = "body";
  ring.header.secondPartName = "hand";  // the hand stands 5 above the root
  // Components are in effect order: 0 is x and 2 is z, which the engine holds as y, so the part's
  // x 3 and y 4 are used and the hand's height is left out.
  ring.header.useComponent[0] = 1;
  ring.header.useComponent[2] = 1;
  file.sections = {ring};
  load(file);
  // Read before any Update: the placement is already made by the load.
  const auto placed = effect_test::worldPosition(firstSection().GetEngineNode());
  EXPECT_NEAR(placed[0], 3.0f, 1e-4f);
  EXPECT_NEAR(placed[1], 4.0f, 1e-4f);
  EXPECT_NEAR(placed[2], 0.0f, 1e-4f) << "the height (effect y) is not used";
}

TEST_F(EfcPlay, ShowHidesEveryObjectAndShowingAgainRestartsAtFrameZero) {
  formats::EfcFile file;
  file.frameCount = 8;
  file.sections = {effect_test::section("ring", {keyAt<EfcModelKey>(0)})};
  load(file);
  steps(3);
  // Hiding reaches both the section model and each segment node of its strip.
  set.Show(0);
  EXPECT_EQ(firstSection().IsVisible(), 0);
  EXPECT_EQ(creature_test::nodeOf(firstSection().Segments()[0])->visible, 0);
  EXPECT_EQ(set.Update(), 0) << "a hidden set does not play";
  // Showing again resets the frame to 0 and marks the set running.
  set.Show(1);
  EXPECT_EQ(set.Frame(), 0);
  EXPECT_EQ(set.IsRunning(), 1);
  EXPECT_EQ(firstSection().IsVisible(), 1);
}

TEST_F(EfcPlay, LightKeysSetFlickerAndStep) {
  formats::EfcFile file;
  file.frameCount = 10;
  formats::EfcLightKey flicker = keyAt<formats::EfcLightKey>(0);
  flicker.randomIntensity = 1;
  flicker.lowest = 20.0f;
  // With the lowest and highest bounds equal the random value is fixed; 20 reads back as intensity
  // 0.2, so these bounds are on a scale of 100.
  flicker.highest = 20.0f;
  formats::EfcLightKey stepping = keyAt<formats::EfcLightKey>(3);
  stepping.setColour = 1;
  stepping.colour[0] = 0.5f;
  stepping.stepColour = 1;
  stepping.colourStep[0] = 0.25f;
  stepping.stepIntensity = 1;
  stepping.intensityStep = 0.5f;
  file.lights = {{effect_test::header("glow"), {flicker, stepping}}};
  load(file);
  game::A_LightingModel& light = *set.Lights()[0].object;
  // Intensity starts at 0 so a failed read would show up as a mismatch rather than garbage.
  float intensity = 0.0f, r, g, b;
  for (int step = 0; step < 3; ++step) {
    set.Update();
    light.GetIntensity(&intensity);
    EXPECT_FLOAT_EQ(intensity, 0.2f);
  }
  // Frame 3: the colour is set to 0.5 and stepped by 0.25 on the same frame, giving red 0.75, and
  // intensity 0.2 plus 0.5 gives 0.7.
  set.Update();
  light.GetColor(&r, &g, &b);
  light.GetIntensity(&intensity);
  EXPECT_FLOAT_EQ(r, 0.75f);
  EXPECT_FLOAT_EQ(intensity, 0.7f);
  // Frame 4 steps again: red 0.75 + 0.25 = 1.0, and intensity 0.7 + 0.5 = 1.2 is held at 1.0.
  set.Update();
  light.GetColor(&r, &g, &b);
  light.GetIntensity(&intensity);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_FLOAT_EQ(intensity, 1.0f) << "kept within 0..1";
}

TEST_F(EfcPlay, SoundKeysPlayLoopStopAndPause) {
  writeWave("hit.wav");
  // The primary format must be set successfully before the set's wave is loaded.
  ASSERT_EQ(QxSoundSetPrimaryFormat(1, 22050, 16), 1);
  formats::EfcFile file;
  file.frameCount = 10;
  // Each pair is a frame and a command value; the table below gives the mixer state the set must
  // leave after that frame's step.
  file.sounds = {{{{0, 10}, {1, 8}, {2, 4}, {3, 2}, {4, 1}, {5, 2}, {6, 16}}, "hit"}};
  load(file);
  const QxHandle wave = set.Sounds()[0].wave;
  ASSERT_NE(wave, 0u);
  // The status is read fresh from the mixer buffer each time rather than kept, since each step
  // changes it.
  const auto status = [wave] { return *platform::systemMixer().status(QxWaveLookup(wave)->buffer); };
  struct Expect {
    bool playing, looping;
  };
  const Expect expected[] = {{true, true}, {true, true}, {false, true}, {true, false},
                             {false, false}, {true, false}, {false, false}};
  for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
    set.Update();
    EXPECT_EQ(status().playing, expected[frame].playing) << "frame " << frame;
    // The loop flag is only checked while the buffer plays.
    if (status().playing) {
      EXPECT_EQ(status().looping, expected[frame].looping) << "frame " << frame;
    }
  }
}

TEST_F(EfcPlay, ACameraKeyWithoutMotionLeavesTheCameraWherePlaced) {
  formats::EfcFile file;
  file.frameCount = 10;
  formats::EfcCameraKey placed = keyAt<formats::EfcCameraKey>(0);
  placed.place = 1;
  placed.endFrame = 0;  // motion over no frames: none
  placed.eye[2] = -10.0f;
  placed.turnAngle = 1.0f;
  placed.translation[0] = 5.0f;
  file.cameras = {{effect_test::header("cam"), {placed}}};
  writeSet("play", file);
  owner = makeOwner();
  const QxNodeHandle camera = effect_test::makeBoxNode();
  // The camera node and a final 1 are passed so the camera keys drive the given node.
  ASSERT_EQ(set.LoadForOwner("play", 0, camera, owner.get(), 1), 1);
  set.Update();
  const auto first = effect_test::worldPosition(camera);
  // The eye's effect z of -10 arrives as engine y.
  EXPECT_NEAR(first[1], -10.0f, 1e-4f) << "the eye in effect coordinates";
  steps(3);
  const auto later = effect_test::worldPosition(camera);
  // An end frame of 0 means the turn and translation in the key never run, so the camera stays
  // exactly where the place step put it.
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(later[c], first[c]);
  set.Clear();
  // Clearing the set leaves the camera node alive; the test made it and destroys it.
  EXPECT_NE(creature_test::nodeOf(camera), nullptr);
  QxNodeDestroy(camera);
}

TEST_F(EfcPlay, ACameraKeyTranslatesOverItsFrames) {
  formats::EfcFile file;
  file.frameCount = 10;
  formats::EfcCameraKey moving = keyAt<formats::EfcCameraKey>(0);
  // A translation of 8 spread over 4 frames moves the camera 2 per step: 2 after the first step, 4
  // after the second.
  moving.endFrame = 4;
  moving.translation[0] = 8.0f;
  file.cameras = {{effect_test::header("cam"), {moving}}};
  writeSet("play", file);
  owner = makeOwner();
  const QxNodeHandle camera = effect_test::makeBoxNode();
  ASSERT_EQ(set.LoadForOwner("play", 0, camera, owner.get(), 1), 1);
  set.Update();
  EXPECT_FLOAT_EQ(effect_test::worldPosition(camera)[0], 2.0f);
  set.Update();
  EXPECT_FLOAT_EQ(effect_test::worldPosition(camera)[0], 4.0f);
  set.Clear();
  QxNodeDestroy(camera);
}

TEST_F(EffectTest, BrightnessRecoloursEveryPartFromItsCapturedColoursAndIsClamped) {
  const auto owner = makeOwner();
  game::A_MCObject object;
  object.BindOwner(owner.get());
  const QxHandle body = QxMeshGetFaceMaterial(owner->RigidNodes()[0], 0);
  float before[3], after[3];
  // The material colour is captured before any change so both scaled and restored colours can be
  // checked against it.
  QxMaterialGetInfo(body, nullptr, before, nullptr, nullptr);
  object.SetBrightness(0.5f);
  QxMaterialGetInfo(body, nullptr, after, nullptr, nullptr);
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(after[c], before[c] * 0.5f);
  // 0.5 plus 0.7 is 1.2, held at 1.0, and the colours return to exactly their captured values
  // rather than being scaled above them.
  object.AddBrightness(0.7f);
  EXPECT_FLOAT_EQ(object.Brightness(), 1.0f);
  QxMaterialGetInfo(body, nullptr, after, nullptr, nullptr);
  for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(after[c], before[c]);
  // An unknown part name and a null name both fall back to the base node, while a morph part name
  // finds its morph node.
  EXPECT_EQ(object.GetNode("no such part"), owner->BaseNode());
  EXPECT_EQ(object.GetNode("mFace"), owner->MorphNodes()[0]);
  EXPECT_EQ(object.GetNode(nullptr), owner->BaseNode());
}

}  // namespace
