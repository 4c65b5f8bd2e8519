/*
 * Tests scene lights that wrap engine light nodes and the light set of the society they join. The
 * fixture creates an engine light at a given point and wraps it in a CGCBLight held by the
 * fixture. It then attaches the light to one CSocietyExt, so each test starts from a set of
 * lights. The tests check the values read back from the engine, failures on a null node or on a
 * society without a light set, ranking by strength at a point, ties in join order, and CompareAt
 * with or without a point.
 */
#include "game/world/scene_light.h"

#include <gtest/gtest.h>

#include <memory>

#include "scene_fixture.h"

namespace {

using game::CGCBLight;
using game::CSceneLightBase;
using game::CSocietyExt;

// The society is declared before the lights vector, so the light wrappers are destroyed first and
// leave the set while it still exists.
class SceneLightTest : public scene_test::SceneTest {
 protected:
  // A light of the kind and intensity at (x, y, z), a member of the society.
  CGCBLight* light(int kind, float intensity, float x, float y, float z) {
    const float white[3] = {1, 1, 1};
    const QxNodeHandle node = QxLightCreate(0, kind, intensity, white);
    QxNodeTranslate(node, x, y, z, 0);
    // The fixture keeps ownership so the light lives to the end of the test; the society only
    // refers to it.
    lights.push_back(std::make_unique<CGCBLight>(node, kind));
    EXPECT_EQ(lights.back()->AttachToSociety(&society), 1);
    return lights.back().get();
  }

  CSocietyExt society{0};
  std::vector<std::unique_ptr<CGCBLight>> lights;
  // The point that CollectLights and CompareAt rank the lights at.
  const float origin[3] = {0, 0, 0};
};

TEST_F(SceneLightTest, ReadsTheEngineLightAndKeepsItsSettings) {
  const float colour[3] = {0.5f, 0.25f, 1.0f};
  const QxNodeHandle node = QxLightCreate(0, 2, 0.7f, colour);
  CGCBLight scene(node, 2);
  int kind = 0;
  float rgb[3] = {}, range = 0, intensity = 0;
  ASSERT_EQ(scene.GetProperties(&kind, rgb, &range, &intensity), 1);
  EXPECT_EQ(kind, 2);
  EXPECT_FLOAT_EQ(rgb[1], 0.25f);
  // The light was created without a range, so the engine reports 3000.
  EXPECT_FLOAT_EQ(range, 3000.0f);
  EXPECT_FLOAT_EQ(intensity, 0.7f);
  EXPECT_EQ(scene.SetRange(40.0f), 1);
  float engineRange = 0;
  QxLightGetParams(node, nullptr, nullptr, &engineRange);
  EXPECT_FLOAT_EQ(engineRange, 40.0f);
  scene.Show(0);
  EXPECT_FALSE(scene.IsShown());

  // A wrapper on node 0 has nothing to read or change, so each call returns 0.
  CGCBLight empty(0, 1);
  EXPECT_EQ(empty.SetRange(1.0f), 0);
  EXPECT_EQ(empty.GetProperties(&kind, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(empty.AttachToSociety(&society), 0);
  game::CSociety plain;
  EXPECT_EQ(scene.AttachToSociety(&plain), 0) << "a society without a light set";
  EXPECT_EQ(plain.MemberCount(), 0);
}

// From the origin, near (50) ranks before far (100) at equal intensity. below is left out although
// it is stronger and nearer, outOfRange is 20 away with a range of 10, and hidden is not shown.
TEST_F(SceneLightTest, CollectLightsRanksByStrengthAtThePoint) {
  CGCBLight* far = light(2, 1.0f, 0, 0, 100);
  CGCBLight* near = light(2, 1.0f, 0, 0, 50);
  CGCBLight* below = light(2, 5.0f, 0, 0, -10);
  CGCBLight* outOfRange = light(2, 5.0f, 0, 0, 20);
  outOfRange->SetRange(10.0f);
  CGCBLight* hidden = light(1, 9.0f, 0, 0, 30);
  hidden->Show(0);
  (void)below;
  EXPECT_EQ(society.CollectLights(origin), (std::vector<CSceneLightBase*>{near, far}));
}

TEST_F(SceneLightTest, EqualRanksComeInTheOrderTheLightsJoined) {
  // Directional lights rank by intensity alone; join order is the opposite of creation.
  const float white[3] = {1, 1, 1};
  std::vector<std::unique_ptr<CGCBLight>> made;
  for (float z : {10.0f, 20.0f, 30.0f}) {
    const QxNodeHandle node = QxLightCreate(0, 1, 1.0f, white);
    QxNodeTranslate(node, 0, 0, z, 0);
    made.push_back(std::make_unique<CGCBLight>(node, 1));
  }
  // Joins as made[2], made[1], made[0]; at equal intensity CollectLights keeps this order, and the
  // stronger light joined last still leads.
  for (int i = 2; i >= 0; --i) ASSERT_EQ(made[static_cast<std::size_t>(i)]->AttachToSociety(&society), 1);
  CGCBLight* strong = light(1, 2.0f, 0, 0, 5);
  EXPECT_EQ(society.CollectLights(origin),
            (std::vector<CSceneLightBase*>{strong, made[2].get(), made[1].get(), made[0].get()}));
  // A second AddLight of a member returns 0 and leaves the set as it was.
  EXPECT_EQ(society.AddLight(strong), 0) << "already in the set";

  // Destroying the wrapper removes it from both the light list and the member count: 4 becomes 3.
  made[1].reset();
  EXPECT_EQ(society.Lights().size(), 3u) << "a destroyed light leaves the set";
  EXPECT_EQ(society.CollectLights(origin), (std::vector<CSceneLightBase*>{strong, made[2].get(), made[0].get()}));
  EXPECT_EQ(society.MemberCount(), 3);
}

// With a null point the higher intensity wins. Against a null light the answer is 1. With a point,
// weak at 10 units beats strong at 1000 units, so distance can outweigh twice the intensity.
TEST_F(SceneLightTest, CompareWithoutAPointUsesIntensity) {
  CGCBLight* weak = light(2, 1.0f, 0, 0, 10);
  CGCBLight* strong = light(2, 2.0f, 0, 0, 1000);
  EXPECT_EQ(strong->CompareAt(weak, nullptr), 1);
  EXPECT_EQ(weak->CompareAt(strong, nullptr), 0);
  EXPECT_EQ(weak->CompareAt(nullptr, nullptr), 1);
  EXPECT_EQ(weak->CompareAt(strong, origin), 1) << "nearer, so stronger at the point";
}

}  // namespace
