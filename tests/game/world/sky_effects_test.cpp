// The sky effects: lens flare, rain and drifting particles, on the headless engine with a
// camera at the origin looking down -z through the current viewport.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/pools.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine/scene/node.h"
#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/world/drift_field.h"
#include "game/world/lens_flare.h"
#include "game/world/rain.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

using namespace game;

// The session member starts the engine before the constructor body makes the camera and gives it
// to viewport 0. The seed of 7 makes the rain's respawn offsets and the particle placement repeat
// on every run.
class SkyEffects : public ::testing::Test {
 protected:
  SkyEffects() {
    camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 5000.0f);
    QxViewportSetCamera(0, camera);
    platform::srand(7);
  }
  // Elements 9 to 11 of the 12-float matrix hold the translation.
  static std::array<float, 3> Position(QxHandle node) {
    float matrix[12];
    QxNodeGetMatrix(node, matrix, 1);
    return {matrix[9], matrix[10], matrix[11]};
  }
  static bool Visible(QxHandle node) { return QxNodeLookup(node)->visible != 0; }

  testing_support::EngineSession session;
  QxHandle camera = 0;
};

const float kEye[3] = {0.0f, 0.0f, 0.0f};
const float kView[3] = {0.0f, 0.0f, -1.0f};

// The flare is placed on the plane 20 units down the view. The light (0.1, 0.05, -1) normalizes to
// z = -0.9938, so the depth is about 20.125. Element 3 then lands at 20 times the unnormalized
// direction: (2, 1, -20).
TEST_F(SkyEffects, TheFlaresThirdElementSitsOnTheLightsPoint) {
  CAJFlare flare;
  float light[3] = {0.1f, 0.05f, -1.0f};
  flare.SetDirection(light);
  QxVectorNormalize(light);
  flare.Enable(true);
  flare.Update(kEye, kView);
  const float depth = 20.0f / std::fabs(light[2]);
  const auto element3 = Position(flare.Node(3));
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(element3[axis], light[axis] * depth, 1e-4);
  const auto element8 = Position(flare.Node(8));  // position 0: the middle of the view
  EXPECT_NEAR(element8[2], -20.0f, 1e-4);
  EXPECT_NEAR(element8[0], 0.0f, 1e-4);
  for (int e = 0; e < CAJFlare::kElementCount; ++e) EXPECT_TRUE(Visible(flare.Node(e)));
  EXPECT_EQ(QxNodeLookup(flare.Node(0))->options.blendSource, 2);  // additive
}

// The direction (1, 0, 0) is at right angles to the view. The flare then keeps its last placement
// and stays visible instead of hiding.
TEST_F(SkyEffects, TheFlareHidesWhenTheLightLeavesTheViewAndHoldsWhenGrazing) {
  CAJFlare flare;
  const float behind[3] = {0.0f, 0.0f, 1.0f};
  flare.SetDirection(behind);
  flare.Create(kEye, kView);
  const QxHandle first = flare.Node(0);
  // The first test always applies: the light behind the eye hides the flare at once.
  for (int e = 0; e < CAJFlare::kElementCount; ++e) EXPECT_FALSE(Visible(flare.Node(e)));
  const float ahead[3] = {0.0f, 0.0f, -1.0f};
  flare.SetDirection(ahead);
  flare.Update(kEye, kView);
  EXPECT_TRUE(Visible(first));
  const auto placed = Position(flare.Node(0));
  const float across[3] = {1.0f, 0.0f, 0.0f};
  flare.SetDirection(across);
  flare.Update(kEye, kView);
  EXPECT_EQ(Position(flare.Node(0)), placed);
  EXPECT_TRUE(Visible(first));
}

// A repeated Enable(true) makes no new nodes, and Enable(false) keeps them. Re-enabling therefore
// leaves exactly kElementCount extra live nodes, and the destructor frees them all.
TEST_F(SkyEffects, EnablingTwiceMakesTheBillboardsOnce) {
  const int before = g_nodes.live;
  {
    CAJFlare flare;
    flare.Enable(true);
    flare.Enable(true);
    flare.Enable(false);
    flare.Enable(true);
    EXPECT_EQ(g_nodes.live, before + CAJFlare::kElementCount);
  }
  EXPECT_EQ(g_nodes.live, before);
}

// Drop 0 is a hidden template that always exists. Active rain adds about one drop every four ticks
// until it reaches kMaxDrops. Once stopped, it sheds drops at the same pace until only the
// template is left and IsActive turns false.
TEST_F(SkyEffects, RainGrowsToItsLimitAndStopsBackToTheHiddenTemplate) {
  const int before = g_nodes.live;
  {
    CQRain rain;
    rain.Tick(0.0f);
    EXPECT_EQ(rain.DropCount(), 0);  // not running
    rain.SetActive(true);
    rain.Follow(kEye, kView);
    EXPECT_FALSE(Visible(rain.DropNode(0)));
    int ticks = 0;
    while (rain.DropCount() < CQRain::kMaxDrops && ticks < 10000) {
      rain.Tick(-1000.0f);
      ++ticks;
    }
    EXPECT_EQ(rain.DropCount(), CQRain::kMaxDrops);
    EXPECT_NEAR(ticks, 4 * (CQRain::kMaxDrops - 1), 300);  // one drop in about four ticks
    EXPECT_TRUE(Visible(rain.DropNode(1)));
    rain.Tick(-1000.0f);
    EXPECT_EQ(rain.DropCount(), CQRain::kMaxDrops);
    EXPECT_EQ(g_nodes.live, before + CQRain::kMaxDrops);

    rain.SetActive(false);
    ticks = 0;
    while (rain.IsActive() && ticks < 10000) {
      rain.Tick(-1000.0f);
      ++ticks;
    }
    EXPECT_EQ(rain.DropCount(), 1);
    EXPECT_NEAR(ticks, 4 * (CQRain::kMaxDrops - 1), 300);
    EXPECT_FALSE(Visible(rain.DropNode(0)));
    EXPECT_EQ(g_nodes.live, before + 1);
  }
  EXPECT_EQ(g_nodes.live, before);
}

// With the eye at (100, 200, 10) looking along +y, the spawn centre lies 80 ahead and 60 up: (100,
// 280, 70). Respawns keep that height and land within 90 of the centre in x and y. Each later tick
// moves a drop 6 units along (1, 0, 2), so z falls by about 5.367 to about 64.633.
TEST_F(SkyEffects, ADropBelowTheFloorRespawnsAtTheCentresHeight) {
  CQRain rain;
  rain.SetActive(true);
  const float eye[3] = {100.0f, 200.0f, 10.0f};
  const float view[3] = {0.0f, 1.0f, 0.0f};
  rain.Follow(eye, view);
  EXPECT_EQ(rain.SpawnCentre(), (std::array<float, 3>{100.0f, 280.0f, 70.0f}));
  rain.Tick(5.0f);  // the template starts at the origin, below the floor
  const auto& respawned = rain.DropPosition(0);
  EXPECT_EQ(respawned[2], 70.0f);
  EXPECT_LE(std::fabs(respawned[0] - 100.0f), 90.0f);
  EXPECT_LE(std::fabs(respawned[1] - 280.0f), 90.0f);
  rain.Tick(5.0f);
  const float step = 6.0f / std::sqrt(5.0f);  // (1, 0, 2) scaled to length 6
  EXPECT_NEAR(rain.DropPosition(0)[2], 70.0f - 2.0f * step, 1e-4);
  EXPECT_EQ(Position(rain.DropNode(0)), rain.DropPosition(0));
}

// An amount of 20 gets a pool five times as large. One thirtieth of a second passes before Render,
// and at most 20 visible particles are drawn, as two triangles each, which gives 40 faces.
TEST_F(SkyEffects, DriftingParticlesInViewBecomeQuadsFacingTheCamera) {
  // The camera stands 30 units up, looking along +y with a wide view.
  const float eye[3] = {0.0f, 0.0f, 30.0f}, ahead[3] = {0.0f, 1.0f, 0.0f}, up[3] = {0.0f, 0.0f, 1.0f};
  QxNodeMatrixFromPlacement(camera, eye, ahead, up);
  QxCameraSetFieldOfView(camera, 1.33f, 90.0f);
  DriftField field;
  field.SetAmount(20);
  EXPECT_EQ(field.PoolSize(), 100);
  field.Enable(true);
  EXPECT_TRUE(Visible(field.Node()));
  platform::advanceManualClock(platform::performanceFrequency() / 30);
  field.Render();
  EXPECT_GT(field.VisibleCount(), 0);
  EXPECT_LE(field.DrawnCount(), 20);
  EXPECT_EQ(field.DrawnCount(), std::min(20, field.VisibleCount()));
  int faces = 0;
  QxMeshGetFaces(field.Node(), &faces);
  EXPECT_EQ(faces, 40);
  EXPECT_EQ(QxNodeLookup(field.Node())->options.lighting, 0);
  // Each quad faces the camera: its corners differ only across (x) and up (z) the view.
  const float* vertices = QxMeshGetVertices(field.Node(), nullptr, nullptr, nullptr);
  // Vertices are 8 floats apart with the position first. Vertex 0 and vertex 2 share the same
  // depth (y), and the quad measures 16 across in x and 16 up in z.
  EXPECT_NEAR(vertices[1], vertices[2 * 8 + 1], 1e-3);
  EXPECT_NEAR(vertices[8] - vertices[0], 16.0f, 1e-3);
  EXPECT_NEAR(vertices[2] - vertices[2 * 8 + 2], 16.0f, 1e-3);
  field.Enable(false);
  EXPECT_FALSE(Visible(field.Node()));
}

}  // namespace
