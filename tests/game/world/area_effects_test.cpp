// Falling leaves and swaying grass in a scene's effect areas, made by the running world, with
// a seeded random source.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/scene_world.h"
#include "largest_allocation.h"
#include "platform/random.h"
#include "scene_test_support.h"
#include "world_test_scenes.h"

#if CALVADRINE_ALLOCATION_HOOKS
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace game;
using scene_testing::LocalMatrix;
using scene_testing::NodeOf;

// A square area from (0, 0) to (100, 100), from z = 200 up to z = 300.
formats::SbRegion EffectTestArea() { return {{0, 100, 100, 100, 100, 0, 0, 0}, 200, 300}; }

class AreaEffectsTest : public scene_testing::SceneTest {
 protected:
  SceneWorld& Build(const formats::SbScene& scene) {
    world.reset();
    data = LoadText(formats::sbTextScene(scene));
    world = std::make_unique<SceneWorld>(*data, nullptr);
    return *world;
  }
  std::unique_ptr<SceneData> data;
  std::unique_ptr<SceneWorld> world;
};

TEST_F(AreaEffectsTest, LeavesAreReleasedEveryThirtyTicksAndFallAlongThePath) {
  ASSERT_TRUE(session.started);
  platform::srand(11);
  formats::SbAnimation fall;
  fall.positions = {{0, {7, 7, 0}}, {10, {7, 7, -50}}};
  formats::SbScene scene;
  scene.objects.push_back(world_test::AnimatedSquare("_Leaf01", fall));
  scene.areas.push_back({"leaves", 1, 5, "_leaf01", EffectTestArea()});
  scene.areas.push_back({"none", 1, 5, "_oak", EffectTestArea()});
  const int before = g_nodes.live;
  SceneWorld& w = Build(scene);
  ASSERT_EQ(w.FallingLeaves().size(), 1u);  // the area naming no object makes nothing
  EXPECT_EQ(data->areas[0].objectIndex, 0);
  const CHFallLeaves& leaves = *w.FallingLeaves()[0];
  ASSERT_EQ(leaves.Leaves().size(), 5u);
  EXPECT_EQ(NodeOf(leaves.Template()).visible, 0);

  std::vector<int> releases;
  for (int update = 1; update <= 160; ++update) {
    const int spawned = leaves.SpawnedCount();
    w.Update(1);
    if (leaves.SpawnedCount() != spawned) releases.push_back(update);
  }
  EXPECT_EQ(releases, (std::vector<int>{31, 61, 91, 121, 151}));
  EXPECT_EQ(leaves.TotalTicks(), 160);

  // The newest leaf, stepped from its release on, is at the end of its fall: 50 units below
  // its spawn height, inside the area.
  const CHFallLeaves::Leaf& newest = leaves.Leaves()[4];
  EXPECT_EQ(newest.time, 10);
  const std::vector<float> m = LocalMatrix(newest.node);
  EXPECT_NEAR(m[11], newest.placement[11] - 50.0f, 1e-3f);
  EXPECT_GE(newest.placement[11], 200.0f);
  EXPECT_LE(newest.placement[11], 300.0f);
  for (int axis = 0; axis < 2; ++axis) {
    EXPECT_GE(m[9 + axis], 0.0f);
    EXPECT_LE(m[9 + axis], 100.0f);
  }
  EXPECT_NEAR(m[8], 1.0f, 1e-5f);  // turned about the vertical only
  EXPECT_NEAR(m[0] * m[0] + m[1] * m[1], 1.0f, 1e-4f);

  w.SetVisible(true);
  world.reset();
  data.reset();
  EXPECT_EQ(g_nodes.live, before);
}

TEST_F(AreaEffectsTest, ALeafAtTheEndOfItsPathRestartsOnAnEvenChance) {
  ASSERT_TRUE(session.started);
  platform::srand(3);
  formats::SbAnimation fall;
  fall.positions = {{0, {0, 0, 0}}, {4, {0, 0, -8}}};
  formats::SbScene scene;
  scene.objects.push_back(world_test::AnimatedSquare("_leaf", fall));
  scene.areas.push_back({"leaves", 1, 1, "_leaf", EffectTestArea()});
  SceneWorld& w = Build(scene);
  const CHFallLeaves::Leaf& leaf = w.FallingLeaves()[0]->Leaves()[0];
  for (int i = 0; i < 31; ++i) w.Update(1);
  ASSERT_TRUE(leaf.active);
  int restarts = 0, waits = 0;
  for (int i = 0; i < 200; ++i) {
    w.Update(1);
    if (NodeOf(leaf.node).visible) {
      EXPECT_LE(leaf.time, 4);
      if (leaf.time == 1) ++restarts;
    } else {
      EXPECT_EQ(leaf.time, 4);  // held at the end until a draw restarts it
      ++waits;
    }
  }
  EXPECT_GT(restarts, 10);
  EXPECT_GT(waits, 10);
}

TEST_F(AreaEffectsTest, GrassCopiesCycleTheMorphFramesEachAtItsOwnPhase) {
  ASSERT_TRUE(session.started);
  platform::srand(5);
  formats::SbScene scene;
  scene.objects.push_back(world_test::FlatSquare("M_grass", 0, 0, 2));
  formats::SbMorph morph;
  morph.frames = 4;
  morph.vertexCount = 4;
  for (int frame = 1; frame < 4; ++frame)
    for (int vertex = 0; vertex < 4; ++vertex) morph.data.insert(morph.data.end(), {0, 0, float(frame * 10)});
  scene.morphs.push_back(morph);
  scene.areas.push_back({"meadow", 2, 10, "m_GRASS", EffectTestArea()});
  SceneWorld& w = Build(scene);
  ASSERT_EQ(w.Grass().size(), 1u);
  const CQChao& grass = *w.Grass()[0];
  ASSERT_EQ(grass.Copies().size(), 10u);
  EXPECT_FALSE(grass.IsPaused());
  const std::vector<int> start = grass.Frames();
  for (QxHandle copy : grass.Copies()) {
    const std::vector<float> m = LocalMatrix(copy);
    EXPECT_GE(m[9], 0.0f);
    EXPECT_LE(m[9], 100.0f);
    EXPECT_GE(m[10], 0.0f);
    EXPECT_LE(m[10], 100.0f);
  }
  const auto height = [](QxHandle copy) { return QxMeshGetVertices(copy, nullptr, nullptr, nullptr)[2]; };
  for (int step = 0; step < 6; ++step) {
    w.Update(3);  // one frame per update, whatever the ticks
    for (std::size_t i = 0; i < 10; ++i)
      EXPECT_FLOAT_EQ(height(grass.Copies()[i]), float((start[i] + step) % 4 * 10)) << "copy " << i;
  }
  bool phasesDiffer = false;
  for (int frame : start) phasesDiffer |= frame != start[0];
  EXPECT_TRUE(phasesDiffer);

  w.Grass()[0]->SetActive(false);
  const std::vector<int> held = grass.Frames();
  w.Update(1);
  for (QxHandle copy : grass.Copies()) EXPECT_FLOAT_EQ(height(copy), 0.0f);
  w.Grass()[0]->SetActive(true);
  w.Update(1);
  EXPECT_FLOAT_EQ(height(grass.Copies()[0]), float(held[0] * 10));
}

// Grass keeps only the positions its morph's frames give: a morph of one vertex over many
// frames, on a mesh of many vertices, costs the frames' data, not frames times the mesh.
TEST_F(AreaEffectsTest, GrassCostsItsMorphsDataNotFramesTimesTheMesh) {
  ASSERT_TRUE(session.started);
  if (!testing_support::LargestAllocation::Available()) GTEST_SKIP() << "needs the sanitizer's allocation figures";
  constexpr int kMeshVertices = 2000, kFrames = 1000;
  formats::SbScene scene;
  formats::SbObject blade = world_test::FlatSquare("M_grass", 0, 0, 2);
  for (int i = 4; i < kMeshVertices; ++i) {
    blade.vertices.push_back({{float(i % 7), float(i % 11), 0.0f}, {0.0f, 0.0f}, {}});
    blade.faces.push_back({0, {0, i - 1, i}});
  }
  scene.objects.push_back(blade);
  formats::SbMorph morph;
  morph.frames = kFrames;
  morph.vertexCount = 1;
  for (int frame = 1; frame < kFrames; ++frame) morph.data.insert(morph.data.end(), {0, 0, float(frame)});
  scene.morphs.push_back(morph);
  scene.areas.push_back({"meadow", 2, 3, "m_GRASS", EffectTestArea()});
  data = LoadText(formats::sbTextScene(scene));
#if CALVADRINE_ALLOCATION_HOOKS
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  world = std::make_unique<SceneWorld>(*data, nullptr);
  const std::size_t built = __sanitizer_get_current_allocated_bytes() - before;
  // The mesh and its three copies take a few hundred kilobytes; a mesh image per frame, 64 MB.
  EXPECT_LT(built, std::size_t{8} << 20);
#endif
  ASSERT_EQ(world->Grass().size(), 1u);
  const CQChao& grass = *world->Grass()[0];
  ASSERT_EQ(grass.Copies().size(), 3u);
  world->Update(1);
  for (std::size_t i = 0; i < 3; ++i) {
    int stride = 0;
    const float* vertices = QxMeshGetVertices(grass.Copies()[i], nullptr, nullptr, &stride);
    EXPECT_FLOAT_EQ(vertices[2], float((grass.Frames()[i] + kFrames - 1) % kFrames)) << "copy " << i;
    EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(stride) * 5], 5.0f) << "copy " << i;  // not in the morph
  }
}

}  // namespace
