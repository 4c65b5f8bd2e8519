/*
 * Tests building terrains from mesh nodes and querying them. QxTerrainCreate reads a mesh's
 * triangle records, lists each face's neighbours (faces sharing a vertex first, then faces within
 * a horizontal reach and a height tolerance) and the boundary edges, and keeps the terrain in a
 * pool of fixed size. Height lookups then find a counter-clockwise face under a point and
 * interpolate over it, the first such face in order winning. Further tests cover meshes that are
 * destroyed, changed after creation or unreadable, nodes released when their terrain goes, the
 * pool's limit and calls made before the engine starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/math/qx_math.h"
#include "terrain_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Position;
using scene_test::Scene;
using terrain_test::createGround;
using terrain_test::createSquareGround;
using terrain_test::Face;
using terrain_test::neighboursOf;
using terrain_test::terrainOf;

// Each boundary edge is three words, the first two its endpoints, so the list has count × 3
// entries and is empty when no edge array comes back.
std::vector<std::int32_t> edgesOf(QxTerrainHandle terrain) {
  int count = -1;
  const std::int32_t* edges = QxTerrainGetEdges(terrain, &count);
  return edges ? std::vector<std::int32_t>(edges, edges + count * 3) : std::vector<std::int32_t>{};
}

TEST_F(Scene, TwoTrianglesSharingAnEdgeListEachOtherOnceAndHaveFourBoundaryEdges) {
  const QxTerrainHandle terrain = QxTerrainCreate(createSquareGround(), 1.0f, 1.0f);
  // QxHandleKind extracts the kind part of the handle, so a terrain handle must carry
  // kQxKindTerrain.
  ASSERT_EQ(QxHandleKind(terrain), kQxKindTerrain);
  // Face 0 is {0,1,2} and face 1 is {0,2,3}; sharing vertices 0 and 2, each lists only the other.
  // Walking the faces in turn gives 0-1 and 1-2 from face 0 and 2-3 and 3-0 from face 1, while the
  // diagonal 0-2, held twice, drops out.
  EXPECT_EQ(neighboursOf(terrainOf(terrain), 0), std::vector<std::int32_t>{1});
  EXPECT_EQ(neighboursOf(terrainOf(terrain), 1), std::vector<std::int32_t>{0});
  // In the order of the faces that hold them; the shared diagonal is not among them.
  EXPECT_EQ(edgesOf(terrain), (std::vector<std::int32_t>{0, 1, 0, 1, 2, 0, 2, 3, 0, 3, 0, 0}));
}

TEST_F(Scene, ASingleTriangleHasThreeBoundaryEdgesAndNoNeighbours) {
  const QxTerrainHandle terrain = QxTerrainCreate(createGround({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}), 5, 5);
  EXPECT_TRUE(neighboursOf(terrainOf(terrain), 0).empty());
  // With no face sharing a side, all three sides 0-1, 1-2 and 2-0 are boundary edges, in the
  // face's vertex order.
  EXPECT_EQ(edgesOf(terrain), (std::vector<std::int32_t>{0, 1, 0, 1, 2, 0, 2, 0, 0}));
}

TEST_F(Scene, FacesWithoutSharedVerticesAreNeighboursOnlyWithinReachAndTolerance) {
  struct Case {
    float reach;
    float tolerance;
    float secondHeight;
    bool neighbours;
  };
  // The nearest vertices of the two faces are 0.5 apart in x, y.
  const Case cases[] = {
      {1.0f, 0.01f, 0.0f, true},  // level and within reach
      {0.5f, 1.0f, 0.0f, false},  // the reach is strict
      {1.0f, 1.0f, 1.0f, false},  // the tolerance is strict
      {1.0f, 1.5f, 1.0f, true},
  };
  // The nearest pair is (1,0) and (1.5,0), 0.5 apart: reach 0.5 fails as 0.5 < 0.5 is false, and a
  // height gap of 1 fails tolerance 1 the same way.
  for (const Case& c : cases) {
    const float z = c.secondHeight;
    const QxNodeHandle ground =
        createGround({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1.5f, 0, z}, {3, 0, z}, {3, 1, z}}, {{0, 1, 2}, {3, 4, 5}});
    const QxTerrain* terrain = terrainOf(QxTerrainCreate(ground, c.reach, c.tolerance));
    ASSERT_NE(terrain, nullptr);
    // Both faces are checked because the relation must hold in both directions.
    EXPECT_EQ(neighboursOf(terrain, 0).size(), c.neighbours ? 1u : 0u) << "reach " << c.reach << " z " << z;
    EXPECT_EQ(neighboursOf(terrain, 1).size(), c.neighbours ? 1u : 0u) << "reach " << c.reach << " z " << z;
  }
}

TEST_F(Scene, NeighbourListsKeepSharedVertexFacesFirstAndListEachFaceOnce) {
  // A fan of three faces round vertex 0, and a far face 4 level with them.
  const QxNodeHandle ground =
      createGround({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-2, 0, 0}, {9, 9, 0}, {10, 9, 0}, {9, 10, 0}},
                   {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {5, 6, 7}});
  const QxTerrain* terrain = terrainOf(QxTerrainCreate(ground, 20.0f, 1.0f));
  // Face 0 shares vertex 0 with faces 1 and 2 and vertex 2 again with face 1, which is listed
  // once; the far face 3 follows because (2,2) and (9,9), about 9.9 apart, are within reach 20.
  EXPECT_EQ(neighboursOf(terrain, 0), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(neighboursOf(terrain, 1), (std::vector<std::int32_t>{0, 2, 3}));
  // Face 3 shares no vertex, so its list holds only the level faces within reach, in face order.
  EXPECT_EQ(neighboursOf(terrain, 3), (std::vector<std::int32_t>{0, 1, 2}));
}

// The neighbour search looks only near each face; on seeded random grounds it must list what
// trying every pair of faces lists: the faces sharing a vertex (by the face's vertices, each
// once), then every other face level with it and within reach, in face order. Vertices on a
// lattice of the reach's size put pairs exactly at reach and on cell edges; a ground far out
// and reaches of every kind take the search's other ways.
TEST_F(Scene, NeighbourListsOfRandomGroundsAreThoseOfEveryPair) {
  // The fixed seed gives the same grounds on every run, so a failure's ground, reach and face can
  // be reproduced.
  std::mt19937 random(4242);
  const auto expectedNeighbours = [](const std::vector<Position>& vertices, const std::vector<Face>& faces, int f,
                                     float reach, float tolerance) {
    std::vector<std::int32_t> listed;
    const auto add = [&](int g) {
      if (g != f && std::find(listed.begin(), listed.end(), g) == listed.end()) listed.push_back(g);
    };
    // First pass: for each of f's vertices in turn, every face containing it, in face order; add
    // skips f itself and faces already listed.
    for (const std::int32_t vertex : faces[static_cast<std::size_t>(f)])
      for (std::size_t g = 0; g < faces.size(); ++g)
        if (std::find(faces[g].begin(), faces[g].end(), vertex) != faces[g].end()) add(static_cast<int>(g));
    // Second pass: level and close are tracked separately over all vertex pairs, so one pair may
    // satisfy the height test and a different pair the reach test.
    for (std::size_t g = 0; g < faces.size(); ++g) {
      bool level = false, close = false;
      for (const std::int32_t a : faces[static_cast<std::size_t>(f)])
        for (const std::int32_t b : faces[g]) {
          const Position& p = vertices[static_cast<std::size_t>(a)];
          const Position& q = vertices[static_cast<std::size_t>(b)];
          level = level || std::abs(p[2] - q[2]) < tolerance;
          // Distance over the first two coordinates, compared strictly with reach; a NaN, zero or
          // negative reach makes no pair close.
          close = close || QxVectorDistanceN(p.data(), q.data(), 2) < reach;
        }
      if (level && close) add(static_cast<int>(g));
    }
    return listed;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // With 0, -1 and NaN only shared-vertex faces can be listed; with infinity every level face of
  // finite coordinates is within reach.
  const float reaches[] = {1.0f, 2.5f, 0.3f, 0.0f, -1.0f, infinity, std::numeric_limits<float>::quiet_NaN()};
  for (int ground = 0; ground < 6; ++ground) {
    const float offset = ground == 5 ? 3e12f : 0.0f;  // cell numbers too large for the grid
    std::vector<Position> vertices;
    for (int v = 0; v < 90; ++v) {
      const auto coordinate = [&] {
        // Odd vertices take integer coordinates -6 to 5, putting pairs exactly at reach 1 and on
        // cell edges; even vertices take uniform reals.
        return v % 2 ? static_cast<float>(random() % 12) - 6.0f
                     : std::uniform_real_distribution<float>(-6.0f, 6.0f)(random);
      };
      // Braced initialisation evaluates left to right, so the draws and the ground are the same
      // everywhere; heights 0, 1 or 2 against tolerance 1.5 make a gap of 1 level and a gap of 2
      // not.
      vertices.push_back({offset + coordinate(), offset + coordinate(), static_cast<float>(random() % 3)});
    }
    std::vector<Face> faces;
    // Indices are drawn independently, so a face may repeat a vertex and have no area.
    for (int f = 0; f < 60; ++f)
      faces.push_back({static_cast<std::int32_t>(random() % 90), static_cast<std::int32_t>(random() % 90),
                       static_cast<std::int32_t>(random() % 90)});
    for (const float reach : reaches) {
      const QxTerrainHandle handle = QxTerrainCreate(createGround(vertices, faces), reach, 1.5f);
      const QxTerrain* terrain = terrainOf(handle);
      ASSERT_NE(terrain, nullptr);
      for (int f = 0; f < 60; ++f)
        ASSERT_EQ(neighboursOf(terrain, f), expectedNeighbours(vertices, faces, f, reach, 1.5f))
            << "ground " << ground << " reach " << reach << " face " << f;
      // Destroying with 1 removes the mesh too; without it the 42 terrains made here would pass
      // the pool's limit of 24 seen in TheTwentyFifthTerrainIsFatal.
      QxTerrainDestroy(handle, 1);
    }
  }
}

TEST_F(Scene, GroundHeightIsInterpolatedOverCounterClockwiseFacesOnly) {
  // A slope rising 1 per unit of x.
  const QxTerrainHandle slope = QxTerrainCreate(createGround({{0, 0, 0}, {4, 0, 4}, {4, 4, 4}}, {{0, 1, 2}}), 1, 1);
  float height = -1.0f;
  const float inside[3] = {3, 1, 100};
  // The point's own z of 100 is ignored; the face lies on the plane z = x, so x = 3 gives 3.
  EXPECT_EQ(QxTerrainGetHeight(slope, inside, &height), 1);
  EXPECT_FLOAT_EQ(height, 3.0f);
  const float outside[3] = {1, 3, 0};
  // (1,3) lies beyond the side y = x that bounds the face.
  EXPECT_EQ(QxTerrainGetHeight(slope, outside, &height), 0);
  const float corner[3] = {4, 4, 0};  // edges and corners count as inside
  // The height output may be null when only the hit result is wanted.
  EXPECT_EQ(QxTerrainGetHeight(slope, corner, nullptr), 1);

  const QxTerrainHandle clockwise = QxTerrainCreate(createGround({{0, 0, 0}, {4, 4, 4}, {4, 0, 4}}, {{0, 1, 2}}), 1, 1);
  // The same face with its vertices in clockwise order is skipped, so the inside point finds
  // nothing.
  EXPECT_EQ(QxTerrainGetHeight(clockwise, inside, &height), 0);

  const QxTerrainHandle flat = QxTerrainCreate(createGround({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, {{0, 1, 2}}), 1, 1);
  const float onTheLine[3] = {2, 0, 0};
  EXPECT_EQ(QxTerrainGetHeight(flat, onTheLine, &height), 0) << "a face without area holds nothing";
}

TEST_F(Scene, ThePointOnAnEdgeOfTwoFacesGetsTheEarlierFacesHeight) {
  // Two faces meeting along the x, y line from (1, 0) to (0, 1), one at z 0 and one at z 5.
  const std::vector<scene_test::Position> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
  const float onEdge[3] = {0.5f, 0.5f, 0};
  float height = -1.0f;
  const QxTerrainHandle lowFirst = QxTerrainCreate(createGround(vertices, {{0, 1, 2}, {3, 4, 5}}), 1, 1);
  // The point lies on the shared side of both faces; the lookup takes the first face in order that
  // holds it, so reversing the order gives 5.
  EXPECT_EQ(QxTerrainGetHeight(lowFirst, onEdge, &height), 1);
  EXPECT_FLOAT_EQ(height, 0.0f);
  const QxTerrainHandle highFirst = QxTerrainCreate(createGround(vertices, {{3, 4, 5}, {0, 1, 2}}), 1, 1);
  EXPECT_EQ(QxTerrainGetHeight(highFirst, onEdge, &height), 1);
  EXPECT_FLOAT_EQ(height, 5.0f);
}

TEST_F(Scene, ATerrainNeedsAMeshOfReadableTriangles) {
  // A box is not a mesh, so no terrain is made.
  EXPECT_EQ(QxTerrainCreate(QxBoxCreate(0, nullptr), 1, 1), 0u);
  EXPECT_EQ(QxTerrainCreate(0x02000999, 1, 1), 0u);

  scene_test::MeshShape lines;
  lines.frames = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
  lines.primitives = {scene_test::triangle(-1, 0, 1, 2), {kQxPrimitivePairs, -1, 1, 0, 1}};
  EXPECT_EQ(QxTerrainCreate(scene_test::createMesh(lines), 1, 1), 0u) << "kind-2 records";

  EXPECT_EQ(QxTerrainCreate(createGround({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}), 1, 1), 0u)
      << "a vertex index past the frame";
  EXPECT_EQ(QxTerrainCreate(createGround({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}}), 1, 1), 0u);
  // live 0 shows that none of the failed attempts left a terrain in the pool.
  EXPECT_EQ(g_terrains.live, 0);
}

TEST_F(Scene, ATerrainSwitchesItsMeshsViewVolumeTestOff) {
  const QxNodeHandle ground = createSquareGround();
  // A new mesh has its view-volume test on, so the change after creation comes from the terrain.
  ASSERT_EQ(nodeOf(ground)->cullTest, 1);
  QxTerrainCreate(ground, 1, 1);
  EXPECT_EQ(nodeOf(ground)->cullTest, 0);
}

TEST_F(Scene, DestroyingATerrainReleasesEveryNodeStandingOnIt) {
  const QxNodeHandle ground = createSquareGround();
  const QxTerrainHandle terrain = QxTerrainCreate(ground, 1, 1);
  const QxTerrainHandle other = QxTerrainCreate(ground, 1, 1);
  // A box is in the draw list; a group and a camera are not.
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle group = QxNodeCreate(0);
  const QxNodeHandle box = QxBoxCreate(group, nullptr);
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50, 0.86f, 1, 100);
  for (const QxNodeHandle node : {group, box, camera}) ASSERT_EQ(QxNodeSnapToTerrain(node, terrain, 0, 0), kQxMoveDone);
  // The camera is snapped onto the other terrain, replacing its link, so destroying the first
  // terrain must leave the camera alone.
  ASSERT_EQ(QxNodeSnapToTerrain(camera, other, 0, 0), kQxMoveDone);

  // 1 on the first destroy, 0 on the second, once the handle no longer names a terrain.
  EXPECT_EQ(QxTerrainDestroy(terrain, 0), 1);
  EXPECT_EQ(QxTerrainDestroy(terrain, 0), 0);
  // The group is outside the draw list and the box inside it; both are released.
  for (const QxNodeHandle node : {group, box}) {
    EXPECT_EQ(nodeOf(node)->terrain, nullptr);
    EXPECT_GE(nodeOf(node)->face, 0) << "the face index stays";
  }
  EXPECT_EQ(nodeOf(camera)->terrain, terrainOf(other));
  // The mesh stays alive and drawable.
  ASSERT_NE(nodeOf(ground), nullptr);
  // Destroying with 0 leaves the mesh alive and still visible.
  EXPECT_EQ(nodeOf(ground)->visible, 1);
}

TEST_F(Scene, DestroyingATerrainWithItsMeshLeavesOtherTerrainsOnItWithoutGround) {
  const QxNodeHandle ground = createSquareGround();
  const QxTerrainHandle terrain = QxTerrainCreate(ground, 1, 1);
  const QxTerrainHandle other = QxTerrainCreate(ground, 1, 1);
  EXPECT_EQ(QxTerrainDestroy(terrain, 1), 1);
  EXPECT_EQ(nodeOf(ground), nullptr);
  ASSERT_NE(terrainOf(other), nullptr);
  // The surviving terrain on the same mesh loses its mesh pointer, so its height lookups return 0.
  EXPECT_EQ(terrainOf(other)->mesh, nullptr);
  const float point[3] = {0, 0, 0};
  EXPECT_EQ(QxTerrainGetHeight(other, point, nullptr), 0);
}

TEST_F(Scene, TerrainsForgetAMeshThatIsDestroyed) {
  const QxNodeHandle ground = createSquareGround();
  const QxTerrainHandle terrain = QxTerrainCreate(ground, 1, 1);
  QxTerrainsForgetMesh(nodeOf(ground));  // as node destruction does
  EXPECT_EQ(terrainOf(terrain)->mesh, nullptr);
  const float point[3] = {1, -1, 0};
  // (1,-1) lies inside face 0, yet with the mesh forgotten the lookup returns 0.
  EXPECT_EQ(QxTerrainGetHeight(terrain, point, nullptr), 0);
}

TEST_F(Scene, FacesChangedAfterCreationAreReadSafely) {
  const QxNodeHandle ground = createSquareGround();
  const QxTerrainHandle terrain = QxTerrainCreate(ground, 1, 1);
  int count = 0;
  // The returned words are the mesh's live primitive storage, so writing here changes what the
  // terrain reads later.
  std::int32_t* faces = QxMeshGetFaces(ground, &count);
  ASSERT_EQ(count, 2);
  faces[3] = 40;  // face 0 now names a vertex the mesh does not hold
  const float point[3] = {5, -5, 0};
  // (5,-5) is below the diagonal, over face 0; its out-of-range index makes the lookup report no
  // hit.
  EXPECT_EQ(QxTerrainGetHeight(terrain, point, nullptr), 0);
  const float overSecond[3] = {-5, 5, 0};
  // Face 1 is untouched and still answers for (-5,5).
  EXPECT_EQ(QxTerrainGetHeight(terrain, overSecond, nullptr), 1);
}

TEST(TerrainPool, TheTwentyFifthTerrainIsFatal) {
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  const QxNodeHandle ground = terrain_test::createSquareGround();
  // Slots go out 0 to 23 in order, each handle being the slot OR'd with kQxKindTerrain.
  for (int i = 0; i < 24; ++i) ASSERT_EQ(QxTerrainCreate(ground, 1, 1), static_cast<QxHandle>(i) | kQxKindTerrain);
  EXPECT_EQ(QxTerrainCreate(ground, 1, 1), 0u);
  // The session captures message boxes, and exactly one appears, with the engine's caption and
  // text.
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Fatal message");
  EXPECT_EQ(engine.boxes.boxes[0].text, "No more terrain available. (T01)");
  // After the fatal error the engine reports not ready, and live 0 shows all 24 terrains were
  // released.
  EXPECT_EQ(QxEngineIsReady(), 0);
  EXPECT_EQ(g_terrains.live, 0);
}

TEST(TerrainPool, NothingWorksBeforeTheEngineStarts) {
  const float point[3] = {0, 0, 0};
  // count starts at 5 to show QxTerrainGetEdges sets it to 0 even when it returns null.
  int count = 5;
  EXPECT_EQ(QxTerrainCreate(0x02000000, 1, 1), 0u);
  EXPECT_EQ(QxTerrainGetHeight(0x06000000, point, nullptr), 0);
  EXPECT_EQ(QxTerrainGetEdges(0x06000000, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(QxTerrainDestroy(0x06000000, 1), 0);
  EXPECT_EQ(QxNodeSnapToTerrain(0, 0x06000000, 0, 0), kQxMoveFailed);
  EXPECT_EQ(QxNodeWalkForward(0, 1, 1, 0, 0, 0), kQxMoveFailed);
}

}  // namespace
