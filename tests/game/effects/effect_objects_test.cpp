// The effect objects on the headless engine: the base model's conversions, lights, particle
// emitters and section strips with trails.
#include <gtest/gtest.h>

#include "effect_fixture.h"
#include "engine/math/matrix_forms.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "game/effects/a_lighting_model.h"
#include "game/effects/a_particle.h"
#include "game/effects/a_sectional_model.h"

namespace {

using effect_test::EffectTest;
using effect_test::NodeModel;

TEST_F(EffectTest, RotateExchangesAxesOneAndTwoAndTurnsRadiansIntoDegrees) {
  // Effect axis 1 becomes engine axis 2 and axis 2 becomes 1; 0.5 radians turn into 0.5 ×
  // 57.295826 ≈ 28.65 degrees.
  for (const auto& [axis, engineAxis] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{2, 1}}) {
    NodeModel model(effect_test::makeBoxNode());
    const QxNodeHandle expected = effect_test::makeBoxNode();
    model.Rotate(axis, 0.5f, 0);
    QxNodeRotate(expected, engineAxis, 0.5f * 57.295826f, 0);
    const auto got = effect_test::localMatrix(model.GetEngineNode());
    const auto want = effect_test::localMatrix(expected);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "axis " << axis << " element " << i;
    QxNodeDestroy(expected);
  }
  // Each model leaves scope inside its iteration, so nothing left shows the model destroys its own
  // node.
  expectNothingLeft();
}

TEST_F(EffectTest, VectorsCrossTheInterfaceWithYAndZExchanged) {
  NodeModel model(effect_test::makeBoxNode());
  // Effect (1, 2, 3) lands at engine (1, 3, 2), and GetPosition swaps it back.
  model.Translate(1.0f, 2.0f, 3.0f, 0);
  const auto engine = effect_test::worldPosition(model.GetEngineNode());
  EXPECT_FLOAT_EQ(engine[1], 3.0f);
  EXPECT_FLOAT_EQ(engine[2], 2.0f);
  float position[3];
  model.GetPosition(position);
  EXPECT_FLOAT_EQ(position[0], 1.0f);
  EXPECT_FLOAT_EQ(position[1], 2.0f);
  EXPECT_FLOAT_EQ(position[2], 3.0f);
  // MoveTo places absolutely, not relative to the earlier translation.
  model.MoveTo(-4.0f, 5.0f, 0.5f);
  model.GetPosition(position);
  EXPECT_FLOAT_EQ(position[0], -4.0f);
  EXPECT_FLOAT_EQ(position[1], 5.0f);
  EXPECT_FLOAT_EQ(position[2], 0.5f);
}

TEST_F(EffectTest, BlendStatesAtFullOpacityOnlySetDepthWriting) {
  NodeModel model(effect_test::makeBoxNode());
  QxNode* node = creature_test::nodeOf(model.GetEngineNode());
  // Render option 19 is cleared first; at full opacity the call leaves factors 5 and 6 and depth
  // writing on, whatever values follow 22 and 23.
  QxNodeSetRenderOption(model.GetEngineNode(), 19, 0);
  model.SetBlendStates(22, 2, 23, 2, 1.0f);
  EXPECT_EQ(node->options.blendSource, 5);
  EXPECT_EQ(node->options.blendDest, 6);
  EXPECT_EQ(node->options.zWrite, 1);
  // Below full opacity the values after 22 and 23 become source and destination factors, depth
  // writing goes off and the opacity is stored.
  model.SetBlendStates(22, 3, 23, 2, 0.5f);
  EXPECT_EQ(node->options.blendSource, 3);
  EXPECT_EQ(node->options.blendDest, 2);
  EXPECT_EQ(node->options.zWrite, 0);
  EXPECT_FLOAT_EQ(node->options.opacity, 0.5f);
}

TEST_F(EffectTest, AModelWithoutNodeDoesNothing) {
  NodeModel model(0);
  QxNodeBegin(QX_NODE_BOX);  // a node under construction must stay untouched
  model.Translate(5.0f, 5.0f, 5.0f, 0);
  model.SetVisible(0);
  const QxNodeHandle built = QxNodeCreate(0);
  EXPECT_FLOAT_EQ(effect_test::worldPosition(built)[0], 0.0f);
  EXPECT_EQ(creature_test::nodeOf(built)->visible, 1);
  // Loading a missing file reports 0.
  EXPECT_EQ(model.LoadModel("missing.qx3"), 0);
  QxNodeDestroy(built);
}

TEST_F(EffectTest, LightColourIsKeptWithinZeroAndOne) {
  game::A_LightingModel light;
  ASSERT_EQ(light.CreateLight(2, 1.0f, 1.0f, 1.0f, 1.0f), 1);
  // Each channel is held within 0 and 1 separately, both in the model's colour and in the engine
  // light.
  light.SetColor(1.5f, -0.2f, 0.5f);
  float r, g, b, colour[3];
  light.GetColor(&r, &g, &b);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(b, 0.5f);
  QxLightGetParams(light.GetEngineNode(), nullptr, colour, nullptr);
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[1], 0.0f);
  EXPECT_EQ(colour[2], 0.5f);
}

class Emitter : public EffectTest {
 protected:
  void make(int emitCount, int slots, int lifetime) {
    particle.CreateBillboard("spark", 0, 1.0f, 1.0f);
    // The billboard is made and shared before the emitter record is set.
    particle.ShareBillboard();
    game::ParticleEmitterRecord record;
    record.emitCount = emitCount;
    record.slotCount = slots;
    record.lifetime = lifetime;
    // The emitter moves 1 along x per step, which the full-slot test measures.
    record.emitter.motion[0] = 1.0f;
    particle.SetEmitter(record);
  }
  game::A_Particle particle;
};

TEST_F(Emitter, EmitsOnThreeStepsWithEmitCountThree) {
  make(3, 8, 100);
  std::vector<int> live;
  for (int step = 0; step < 5; ++step) {
    particle.AdvanceFrame(0);
    live.push_back(particle.LiveParticles());
  }
  // An emit count of 3 adds one particle on each of the first three steps, counting down to 0; a
  // lifetime of 100 keeps all three alive.
  EXPECT_EQ(live, (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_EQ(particle.Emitter()->emitCount, 0);
}

TEST_F(Emitter, FullSlotsStillMoveTheEmitterAndParticlesDieAtTheirLifetime) {
  // A count of -1 keeps emitting: with a single slot and lifetime 3 the particle is freed on the
  // fourth step and the slot refilled on that same step.
  make(-1, 1, 3);
  float before[3], after[3];
  particle.AdvanceFrame(0);  // emits into the only slot
  particle.GetPosition(before);
  particle.AdvanceFrame(0);  // no free slot: the emitter moves alone
  particle.GetPosition(after);
  EXPECT_FLOAT_EQ(after[0] - before[0], 1.0f);
  EXPECT_EQ(particle.LiveParticles(), 1);
  particle.AdvanceFrame(0);
  particle.AdvanceFrame(0);  // age 3: freed, and the slot is refilled on the same step
  EXPECT_EQ(particle.LiveParticles(), 1);
}

TEST_F(Emitter, HidesItselfWhenNothingIsLeftToEmitOrShow) {
  make(0, 2, 5);
  // With nothing to emit and no live particle the step reports 0 and hides both the emitter and
  // its billboard.
  EXPECT_EQ(particle.AdvanceFrame(0), 0);
  EXPECT_EQ(particle.IsVisible(), 0);
  EXPECT_EQ(creature_test::nodeOf(particle.Billboard())->visible, 0);
}

TEST(EffectTextureNames, CutAtTheDotAndBeforeTwoTrailingDigits) {
  using game::A_SectionalModel;
  EXPECT_EQ(A_SectionalModel::CutTextureName("flash1.bmp"), "flash1");
  // Text after the dot is dropped, then two trailing digits are cut: flash12 becomes flash, while
  // a single digit as in flash1 stays.
  EXPECT_EQ(A_SectionalModel::CutTextureName("flash12.bmp"), "flash");
  EXPECT_EQ(A_SectionalModel::CutTextureName("glow.bmp"), "glow");
  EXPECT_EQ(A_SectionalModel::CutTextureName("ab"), "ab");
  EXPECT_EQ(A_SectionalModel::CutTextureName("7.bmp"), "7");  // never reads before the name
}

TEST_F(EffectTest, StripSegmentsFollowTheSectionCount) {
  game::A_SectionalModel strip;
  strip.BuildStrip("band.bmp", 0, 4.0f, 2.0f, 2, 1);
  EXPECT_EQ(strip.Segments().size(), 1u);
  // A strip of n sections has n - 1 segments: 2 gives 1, 5 gives 4 and 1 gives none; each build
  // replaces the previous segments.
  strip.BuildStrip("band.bmp", 0, 4.0f, 2.0f, 5, 1);
  EXPECT_EQ(strip.Segments().size(), 4u);
  strip.BuildStrip("band.bmp", 0, 4.0f, 2.0f, 1, 1);
  EXPECT_TRUE(strip.Segments().empty());
  strip.SetSection(-1, nullptr, nullptr);  // ignored
}

TEST_F(EffectTest, SetSectionMovesTheSharedVerticesOfBothSegments) {
  game::A_SectionalModel strip;
  // Three sections, two segments; section 1 is the boundary they share.
  strip.BuildStrip("band", 0, 2.0f, 1.0f, 3, 1);
  const float a[3] = {1.0f, 2.0f, 3.0f}, b[3] = {4.0f, 5.0f, 6.0f};
  strip.SetSection(1, a, b);
  const auto before = creature_test::verticesOf(strip.Segments()[0]);
  const auto after = creature_test::verticesOf(strip.Segments()[1]);
  // Vertices are 8 floats with position first: section 1 is segment 0's third vertex and segment
  // 1's first and second, stored as engine (x, z, y).
  EXPECT_EQ(std::vector<float>(before.begin() + 16, before.begin() + 19), (std::vector<float>{1.0f, 3.0f, 2.0f}));
  EXPECT_EQ(std::vector<float>(after.begin(), after.begin() + 3), (std::vector<float>{1.0f, 3.0f, 2.0f}));
  EXPECT_EQ(std::vector<float>(after.begin() + 8, after.begin() + 11), (std::vector<float>{4.0f, 6.0f, 5.0f}));
  float out[6];
  // GetSection returns both points in effect order, undoing the exchange.
  strip.GetSection(1, out);
  EXPECT_EQ(std::vector<float>(out, out + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(EffectTest, ScrollingWrapsBelowMinusOneAndKeepsTheSegmentSpan) {
  game::A_SectionalModel strip;
  strip.BuildStrip("band", 0, 1.0f, 1.0f, 2, 1);
  std::vector<float> us;
  for (int i = 0; i < 3; ++i) {
    // Each scroll moves u by -0.5: -0.5, -1.0, then -1.5 wraps up by 1 to -0.5, while vertex 2's u
    // stays 1 ahead of vertex 0.
    strip.ScrollTexture(0.5f, 0.0f);
    const auto vertices = creature_test::verticesOf(strip.Segments()[0]);
    us.push_back(vertices[6]);
    EXPECT_FLOAT_EQ(vertices[2 * 8 + 6] - vertices[6], 1.0f);
  }
  EXPECT_EQ(us, (std::vector<float>{-0.5f, -1.0f, -0.5f}));
}

// A facing strip turns its axis (0, -1, 0) against the camera's view, staying where it is;
// without a camera (the sets the battle starts get none) it keeps the turn it was placed with.
TEST_F(EffectTest, AFacingStripTurnsToTheCameraItIsGivenAndKeepsItsTurnWithoutOne) {
  game::A_SectionalModel strip;
  strip.BuildStrip("band", 0, 4.0f, 2.0f, 2, 1);
  strip.SetFacing(1);
  strip.Rotate(2, 0.5f, 0);
  strip.MoveTo(10.0f, 20.0f, 30.0f);
  const QxNodeHandle node = strip.GetEngineNode();
  const auto placed = effect_test::localMatrix(node);
  const auto where = effect_test::worldPosition(node);
  strip.AdvanceFrame(0);
  // Without a camera the step leaves the local matrix exactly as placed.
  EXPECT_EQ(effect_test::localMatrix(node), placed);

  const QxNodeHandle camera = effect_test::makeBoxNode();
  const float eye[3] = {100.0f, -50.0f, 40.0f}, look[3] = {-1.0f, 1.0f, -0.3f}, up[3] = {0.0f, 0.0f, 1.0f};
  QxNodeMatrixFromPlacement(camera, eye, look, up);
  strip.SetCameraNode(camera);
  strip.AdvanceFrame(0);
  float view[3] = {};
  QxNodeGetWorldFrame(camera, nullptr, view, nullptr);
  float world[12];
  QxNodeGetMatrix(node, world, 2);
  const float axis[3] = {0.0f, -1.0f, 0.0f};
  float turned[3] = {};
  // The strip's axis is carried through its world matrix (mode 2) and must point against the
  // camera's view; its position may shift only by 1e-3.
  QxDirectionTransform43(turned, axis, world);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], -view[i], 1e-4f) << i;
  const auto after = effect_test::worldPosition(node);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[static_cast<std::size_t>(i)], where[static_cast<std::size_t>(i)], 1e-3f) << i;
  QxNodeDestroy(camera);
}

class Trail : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    record.sections = 4;
    record.length = 3.0f;
    record.secondPoint[1] = 1.0f;
    // The trail holds a pointer to the record; the record is declared first, so it is destroyed
    // after the trail.
    trail.Attach(&record);
  }
  // Red of the first segment's material colour serves as the trail's fade level.
  float emissive() { return effect_test::emissiveOf(QxMeshGetFaceMaterial(trail.Segments()[0], 0))[0]; }
  game::TrailRecord record;
  game::A_TractionEfficacy trail;
};

TEST_F(Trail, FollowsItsPointsThenFadesAndStops) {
  trail.Start(3, 0.25f);
  for (int step = 1; step <= 3; ++step) {
    record.firstPoint[0] = static_cast<float>(step);
    // Each step section 0 takes the newest point and section 1 keeps the previous one.
    trail.AdvanceFrame(0);
    float section[6];
    trail.GetSection(0, section);
    EXPECT_EQ(section[0], static_cast<float>(step));
    trail.GetSection(1, section);
    EXPECT_EQ(section[0], static_cast<float>(step - 1)) << "older sections keep earlier positions";
    EXPECT_EQ(emissive(), 1.0f);
  }
  std::vector<float> fade;
  for (int step = 0; step < 4; ++step) {
    trail.AdvanceFrame(0);
    fade.push_back(emissive());
  }
  // After three following steps the level falls by the 0.25 given to Start each step, from 1 down
  // to 0.
  EXPECT_EQ(fade, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_EQ(trail.IsActive(), 1);
  // At level 0 the trail is still active; only the next step stops it and hides its segments.
  trail.AdvanceFrame(0);
  EXPECT_EQ(trail.IsActive(), 0);
  EXPECT_EQ(creature_test::nodeOf(trail.Segments()[0])->visible, 0);
}

TEST_F(Trail, StartedEndlessNeverFades) {
  // With -1 the trail keeps full brightness through 20 steps and its remaining count stays -1.
  trail.Start(-1, 0.5f);
  for (int step = 0; step < 20; ++step) trail.AdvanceFrame(0);
  EXPECT_EQ(trail.IsActive(), 1);
  EXPECT_EQ(emissive(), 1.0f);
  EXPECT_EQ(trail.RemainingFrames(), -1);
}

}  // namespace
