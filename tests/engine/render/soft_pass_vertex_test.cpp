// Software vertices: lighting by the software light records, projection, behind-the-eye marks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/device_objects.h"
#include "engine/render/soft_pass.h"
#include "engine/scene/node.h"
#include "soft_fixture.h"

namespace {

// A light record in view space.
struct Light {
  QxLightPayload payload;
  QxLightCompanion record;

  Light(int kind, const std::vector<float>& position, const std::vector<float>& direction = {0, 0, -1}) {
    payload.kind = kind;
    payload.intensity = 1.0f;
    payload.range = 10.0f;
    record.payload = &payload;
    for (int axis = 0; axis < 3; ++axis) {
      record.position[axis] = position[axis];
      record.direction[axis] = direction[axis];
    }
  }
};

QxSwLights LightsOf(const std::vector<Light*>& lights) {
  QxSwLights set;
  for (Light* light : lights) set.records[set.count++] = &light->record;
  return set;
}

constexpr float kOrigin[3] = {0, 0, 0};
constexpr float kUp[3] = {0, 0, 1};

TEST(SoftPassLighting, PointLightsFadeWithDistanceAndFacing) {
  struct Case {
    std::vector<float> light;
    int expected;
  } cases[] = {
      {{0, 0, 5}, 127},   // straight above at half the range: (10 - 5) / 10 x 1
      {{0, 0, 2}, 204},   // (10 - 2) / 10
      {{3, 0, 4}, 102},   // r = 5 at 53 degrees: 0.5 x 4 / 5
      {{0, 0, 11}, 0},    // beyond the range
      {{0, 0, -5}, 0},    // behind the surface
      {{0, 0, 0}, 0},     // at the point itself
  };
  for (const Case& c : cases) {
    Light point(2, c.light);
    EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&point}), 0.0f), c.expected) << c.light[2];
  }
}

TEST(SoftPassLighting, DirectionalAndSpotLights) {
  Light down(1, {0, 0, 0}, {0, 0, -1});  // shines along -z onto a surface facing +z
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&down}), 0.0f), 255);
  Light slanted(1, {0, 0, 0}, {0, -0.6f, -0.8f});
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&slanted}), 0.0f), 204);
  Light away(1, {0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&away}), 0.0f), 0);

  // Cone cosines: inner and outer 0 light the whole front hemisphere of the spot.
  Light spot(3, {0, 0, 5}, {0.6f, 0, -0.8f});
  spot.payload.innerCone = spot.payload.outerCone = 0.0f;
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&spot}), 0.0f), 127);
  spot.payload.innerCone = 0.9f;  // the point lies at cosine 0.8: between outer and inner
  spot.payload.outerCone = 0.7f;
  spot.payload.falloff = 1.0f;
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&spot}), 0.0f), 63);  // half of 127
  spot.payload.outerCone = 0.85f;  // now outside the cone
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&spot}), 0.0f), 0);
  spot.payload.innerCone = spot.payload.outerCone = 0.8f;  // exactly on an edge without blend
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&spot}), 0.0f), 127);
}

TEST(SoftPassLighting, AmbientIsAddedAndTheResultHeldAt255) {
  Light weak(2, {0, 0, 5});
  weak.payload.intensity = 0.2f;  // 0.1 of light
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&weak}), 40.0f), 65);  // 25.5 + 40
  Light full(1, {0, 0, 0});
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({&weak, &full}), 40.0f), 255);
  EXPECT_EQ(QxSwVertexIntensity(kOrigin, kUp, LightsOf({}), 300.0f), 255);
}

// A mesh node placed 10 units in front of the camera, under the canvas's 90-degree projection.
struct MeshNode {
  QxNode node;
  std::shared_ptr<QxMeshPayload> mesh = std::make_shared<QxMeshPayload>();
  soft_test::Canvas canvas;

  MeshNode() {
    node.type = QX_NODE_MESH;
    node.payload = mesh;
    for (int i = 0; i < 16; ++i) node.view[i] = i % 5 == 0 ? 1.0f : 0.0f;
    node.view[14] = -10.0f;
  }
};

TEST(SoftPassVertex, AVertexIsProjectedAndLit) {
  MeshNode m;
  Light down(1, {0, 0, 0}, {0, 0, 1});  // shines along +z onto normals facing -z
  QxSwPass pass;
  pass.lights = LightsOf({&down});
  const float vertex[8] = {5, 2.5f, 0, 0, 0, -1, 0.5f, 0.25f};
  QxSoftVertex out;
  QxSwTransformVertex(m.node, vertex, pass, out);
  EXPECT_FLOAT_EQ(out.z, -10.0f);
  EXPECT_EQ(out.sx, 320 + 160);  // x / -z = 0.5 of the half width
  EXPECT_EQ(out.sy, 240 - 60);
  EXPECT_GT(out.depth, 0);
  EXPECT_LT(out.depth, 65535);
  EXPECT_EQ(out.iu, 127);
  EXPECT_EQ(out.iv, 63);
  EXPECT_EQ(out.shade, 255);

  m.node.options.lighting = 0;  // lighting off: full intensity without lights
  pass.lights = LightsOf({});
  QxSwTransformVertex(m.node, vertex, pass, out);
  EXPECT_EQ(out.shade, 255);
  m.node.options.lighting = 1;
  m.mesh->flags = kQxMeshLit;  // lit vertices ignore the lights
  QxSwTransformVertex(m.node, vertex, pass, out);
  EXPECT_EQ(out.shade, 255);
  m.mesh->flags = 0;
  pass.ambientTerm = 30.0f;
  QxSwTransformVertex(m.node, vertex, pass, out);
  EXPECT_EQ(out.shade, 30);
}

TEST(SoftPassVertex, BehindTheEyeIsMarkedAndScreenSpaceIsTakenAsGiven) {
  MeshNode m;
  const float behind[8] = {0, 0, 20, 0, 0, 1, 0, 0};  // view z = +10
  QxSoftVertex out;
  out.shade = 7;
  QxSwTransformVertex(m.node, behind, QxSwPass{}, out);
  EXPECT_EQ(out.depth, 0xFFFFFF);
  EXPECT_EQ(out.shade, 255);

  m.mesh->flags = kQxMeshScreenSpace | kQxMeshLit;
  const float screen[8] = {100.7f, 50.2f, 0.5f, 1, 0, 0, 0, 0};
  QxSwTransformVertex(m.node, screen, QxSwPass{}, out);
  EXPECT_EQ(out.sx, 100);
  EXPECT_EQ(out.sy, 50);
  EXPECT_EQ(out.depth, 32767);
  EXPECT_EQ(out.shade, 255);
}

}  // namespace
