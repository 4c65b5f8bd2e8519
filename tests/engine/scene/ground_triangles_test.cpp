/*
 * Checks reading the terrain faces under a node. After a box is snapped onto a terrain built from
 * a three-face strip, QxNodeGetGroundTriangles appends nine floats per face, the node's own face
 * first and then its neighbours, and returns the face count. It returns 0 and appends nothing when
 * the node has no terrain or the handle names no node.
 */
#include <gtest/gtest.h>

#include <vector>

#include "terrain_fixture.h"

namespace {

using scene_test::Scene;
using terrain_test::createGround;

// A strip of three faces: 0 in the middle, 1 to its left (sharing an edge), 2 beyond 1.
QxNodeHandle createStrip() {
  // Each vertex's z equals its index, so each triple in the output shows which vertex it came
  // from. Face 1 shares vertices 0 and 2 with face 0, and vertices 0 and 3 with face 2.
  return createGround({{0, 0, 0}, {10, 0, 1}, {0, 10, 2}, {-10, 10, 3}, {-20, 10, 4}},
                      {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
}

TEST_F(Scene, GroundTrianglesAreTheNodeFaceThenItsNeighboursInListOrder) {
  const QxTerrainHandle terrain = QxTerrainCreate(createStrip(), 1.0f, 10.0f);
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  // (-2, 5) lies inside face 1's triangle (0, 0), (0, 10), (-10, 10).
  QxNodeTranslate(box, -2, 5, 0, 0);  // over face 1
  ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0, 0), kQxMoveDone);

  std::vector<float> triangles = {99.0f};  // appended to, not replaced
  ASSERT_EQ(QxNodeGetGroundTriangles(box, triangles), 3);
  const std::vector<float> expected = {99,                              //
                                       0,  0, 0, 0,   10, 2, -10, 10, 3,   // face 1
                                       0,  0, 0, 10,  0,  1, 0,   10, 2,   // face 0
                                       0,  0, 0, -10, 10, 3, -20, 10, 4};  // face 2
  // The own face (1) comes first, then faces 0 and 2 in face list order, after the 99 already
  // present.
  EXPECT_EQ(triangles, expected);
}

TEST_F(Scene, NoGroundTrianglesWithoutTerrainOrFace) {
  std::vector<float> triangles;
  const QxNodeHandle loose = QxBoxCreate(0, nullptr);
  EXPECT_EQ(QxNodeGetGroundTriangles(loose, triangles), 0);
  EXPECT_EQ(QxNodeGetGroundTriangles(0x02FFFFFF, triangles), 0);

  const QxTerrainHandle terrain = QxTerrainCreate(createStrip(), 1.0f, 10.0f);
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  // (3, 3) lies over face 0, so the snap succeeds before the terrain is destroyed.
  QxNodeTranslate(box, 3, 3, 0, 0);
  ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0, 0), kQxMoveDone);
  // Once the terrain is destroyed, the node keeps no face to report, so the vector stays empty.
  ASSERT_EQ(QxTerrainDestroy(terrain, 0), 1);
  EXPECT_EQ(QxNodeGetGroundTriangles(box, triangles), 0) << "the node forgot its terrain";
  EXPECT_TRUE(triangles.empty());
}

}  // namespace
