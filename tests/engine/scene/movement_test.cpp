/*
 * Checks movement over terrain: snapping a node onto the ground, walking forward or sideways
 * across faces, shifting up, checked turns, and finding the boundary edge ahead or behind. A move
 * returns kQxMoveDone, kQxMoveFailed or kQxMoveBlocked, or an edge value when it would leave the
 * ground, and a refused move puts the node back as it was. The helpers read a node's world
 * position and up axis, build turned boxes, set boundary edge values and build a slope where z =
 * x.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/qx_math.h"
#include "terrain_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Position;
using scene_test::Scene;
using terrain_test::createGround;
using terrain_test::createSquareGround;

Position positionOf(QxNodeHandle node) {
  Position p{};
  QxNodeGetWorldFrame(node, p.data(), nullptr, nullptr);
  return p;
}
Position upOf(QxNodeHandle node) {
  Position up{};
  QxNodeGetWorldFrame(node, nullptr, nullptr, up.data());
  return up;
}

void expectNear(const Position& actual, const Position& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// Headings of a box node (forward -y) after a turn about z.
enum Heading { kFacingMinusY = 0, kFacingPlusX = 90, kFacingPlusY = 180, kFacingMinusX = -90 };

// A box node of the given size at a place, facing a heading.
QxNodeHandle boxAt(float x, float y, float z, Heading heading = kFacingMinusY, Position size = {1, 1, 1}) {
  const QxNodeHandle box = QxBoxCreate(0, size.data());
  QxNodeRotate(box, 2, static_cast<float>(heading), 0);
  QxNodeTranslate(box, x, y, z, 2);
  return box;
}

// Sets the value of the boundary edge between two vertices.
void setEdgeValue(QxTerrainHandle terrain, std::int32_t a, std::int32_t b, std::int32_t value) {
  // QxTerrainGetEdges gives count triples of two vertex indices and a value that can be written in
  // place. A pair matches in either order, and every match is set.
  int count = 0;
  std::int32_t* edges = QxTerrainGetEdges(terrain, &count);
  for (int e = 0; e < count; ++e)
    if ((edges[e * 3] == a && edges[e * 3 + 1] == b) || (edges[e * 3] == b && edges[e * 3 + 1] == a))
      edges[e * 3 + 2] = value;
}

// A slope rising 1 per unit of x over -10..10.
QxTerrainHandle slopeTerrain() {
  // Face 0 (0,1,2) covers the half where y < x, and face 1 (0,2,3) covers the half where y > x.
  return QxTerrainCreate(
      createGround({{-10, -10, -10}, {10, -10, 10}, {10, 10, 10}, {-10, 10, -10}}, {{0, 1, 2}, {0, 2, 3}}), 1, 1);
}

TEST_F(Scene, SnappingPutsTheNodeOnTheGroundUnderIt) {
  const QxTerrainHandle terrain = QxTerrainCreate(createSquareGround(), 1, 1);
  const QxNodeHandle box = boxAt(5, -5, 3);
  // The third argument puts the node 0.5 above the ground at z 0, and the node keeps both the
  // terrain and the face.
  EXPECT_EQ(QxNodeSnapToTerrain(box, terrain, 0.5f, 0), kQxMoveDone);
  expectNear(positionOf(box), {5, -5, 0.5f});
  EXPECT_EQ(nodeOf(box)->terrain, terrain_test::terrainOf(terrain));
  EXPECT_EQ(nodeOf(box)->face, 0);
  // Terrain 0: the node's own.
  QxNodeTranslate(box, -10, 10, 0, 2);
  EXPECT_EQ(QxNodeSnapToTerrain(box, 0, 0, 0), kQxMoveDone);
  EXPECT_EQ(nodeOf(box)->face, 1);
}

TEST_F(Scene, SnappingOverStackedFacesTakesTheNearestHeight) {
  const QxTerrainHandle terrain = QxTerrainCreate(
      createGround({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 10}, {4, 0, 10}, {0, 4, 10}}, {{0, 1, 2}, {3, 4, 5}}), 1,
      1);
  struct Case {
    float z;
    int face;
  };
  // The faces lie at z 0 and z 10 over the same ground. From 8, face 1 is 2 away against 8; from
  // 3, face 0 is nearer; from 5, the tie goes to face 0; and from 30, face 1 is nearer.
  for (const Case c : {Case{8, 1}, Case{3, 0}, Case{5, 0}, Case{30, 1}}) {
    const QxNodeHandle box = boxAt(1, 1, c.z);
    EXPECT_EQ(QxNodeSnapToTerrain(box, terrain, 0, 0), kQxMoveDone);
    EXPECT_EQ(nodeOf(box)->face, c.face) << "from z " << c.z;
    EXPECT_FLOAT_EQ(positionOf(box)[2], c.face == 1 ? 10.0f : 0.0f);
  }
}

TEST_F(Scene, SnappingFailsWithoutGround) {
  const QxTerrainHandle terrain = QxTerrainCreate(createSquareGround(), 1, 1);
  const QxNodeHandle outside = boxAt(50, 0, 3);
  EXPECT_EQ(QxNodeSnapToTerrain(outside, terrain, 0, 0), kQxMoveFailed);
  EXPECT_EQ(nodeOf(outside)->terrain, terrain_test::terrainOf(terrain)) << "the terrain is kept, the face not";
  EXPECT_EQ(nodeOf(outside)->face, -1);
  expectNear(positionOf(outside), {50, 0, 3});

  const QxNodeHandle box = boxAt(0, 1, 3);
  ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0, 0), kQxMoveDone);
  // An unknown terrain handle fails and clears the node's terrain, so terrain 0 then has nothing
  // to fall back on.
  EXPECT_EQ(QxNodeSnapToTerrain(box, 0x06000017, 0, 0), kQxMoveFailed);
  EXPECT_EQ(nodeOf(box)->terrain, nullptr);
  EXPECT_EQ(QxNodeSnapToTerrain(box, 0, 0, 0), kQxMoveFailed);

  const QxNodeHandle screen = createGround({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  QxMeshSetFlags(screen, kQxMeshScreenSpace);
  EXPECT_EQ(QxNodeSnapToTerrain(screen, terrain, 0, 0), kQxMoveFailed);
  EXPECT_EQ(QxNodeSnapToTerrain(0x02000999, terrain, 0, 0), kQxMoveFailed);
}

TEST_F(Scene, SnappingWithTiltTurnsTheUpAxisToTheSlope) {
  const QxTerrainHandle slope = slopeTerrain();
  const QxNodeHandle box = boxAt(2, -5, 7);
  EXPECT_EQ(QxNodeSnapToTerrain(box, slope, 0, 1), kQxMoveDone);
  const float half = std::sqrt(0.5f);
  // On z = x the ground at x 2 is z 2, and tilt turns up to the face normal (−1, 0, 1)/√2.
  expectNear(upOf(box), {-half, 0, half});
  expectNear(positionOf(box), {2, -5, 2});
}

TEST_F(Scene, WalkingFollowsTheGroundAcrossFaces) {
  const QxTerrainHandle slope = slopeTerrain();
  const QxNodeHandle box = boxAt(-6, -3, 0, kFacingPlusX);
  ASSERT_EQ(QxNodeSnapToTerrain(box, slope, 1, 0), kQxMoveDone);
  ASSERT_EQ(nodeOf(box)->face, 1);
  // From (-6,-3), over face 1 since y > x, a step of 6 along +x ends at (0,-3) over face 0. The
  // ground there is z 0, so the height 1.5 gives z 1.5, and up stays level because tilt is off.
  EXPECT_EQ(QxNodeWalkForward(box, 6, 1, 1.5f, 0, 0), kQxMoveDone);
  expectNear(positionOf(box), {0, -3, 1.5f});
  EXPECT_EQ(nodeOf(box)->face, 0);
  EXPECT_FLOAT_EQ(nodeOf(box)->height, 1.5f);
  expectNear(upOf(box), {0, 0, 1});

  EXPECT_EQ(QxNodeWalkSideways(box, 2, 1, 1.5f, 1, 0), kQxMoveDone);  // the side of +x is -y
  expectNear(positionOf(box), {0, -5, 1.5f});
  const float half = std::sqrt(0.5f);
  expectNear(upOf(box), {-half, 0, half});
}

TEST_F(Scene, AWalkWithoutAFaceDoesNotFollowTheGround) {
  const QxTerrainHandle slope = slopeTerrain();
  const QxNodeHandle box = boxAt(0, 0, 5, kFacingPlusX);
  nodeOf(box)->terrain = terrain_test::terrainOf(slope);  // a terrain, but no face known
  // With no known face the node moves straight, 3 along +x, keeping z 5 and its up axis even
  // though following is on.
  EXPECT_EQ(QxNodeWalkForward(box, 3, 1, 1, 1, 0), kQxMoveDone);
  expectNear(positionOf(box), {3, 0, 5});
  expectNear(upOf(box), {0, 0, 1});
}

// One triangle whose three boundary edges carry the values 1 (y = 0), 2 (the long side) and
// 3 (x = 0); a node stands at (5, 5) and walks far enough to leave it.
TEST_F(Scene, AWalkOffTheTerrainIsUndoneAndReportsTheEdgeItWouldCross) {
  const QxTerrainHandle terrain = QxTerrainCreate(createGround({{0, 0, 0}, {20, 0, 0}, {0, 20, 0}}, {{0, 1, 2}}), 1, 1);
  setEdgeValue(terrain, 0, 1, 1);
  setEdgeValue(terrain, 1, 2, 2);
  setEdgeValue(terrain, 2, 0, 3);
  struct Case {
    Heading heading;
    bool sideways;
    float distance;
    int edge;
  };
  const Case cases[] = {
      {kFacingPlusX, false, 30, 2},  {kFacingMinusX, false, 30, 3},
      {kFacingMinusY, false, 30, 1}, {kFacingPlusX, false, -30, 3},  // backwards: the corners and the edge behind
      {kFacingPlusY, true, 30, 2},                                   // the side of +y is +x
      {kFacingPlusY, true, -30, 3},
  };
  for (const Case& c : cases) {
    // Each walk of 30 from (5,5) leaves the triangle by the edge that lies that way: +x (also
    // sideways from +y) meets the long side x + y = 20, -x meets x = 0, and -y meets y = 0.
    const QxNodeHandle box = boxAt(5, 5, 0, c.heading);
    ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0.5f, 0), kQxMoveDone);
    const int result = c.sideways ? QxNodeWalkSideways(box, c.distance, 1, 0.5f, 0, 0)
                                  : QxNodeWalkForward(box, c.distance, 1, 0.5f, 0, 0);
    EXPECT_EQ(result, c.edge) << "heading " << c.heading << " distance " << c.distance;
    expectNear(positionOf(box), {5, 5, 0.5f});
    EXPECT_EQ(nodeOf(box)->face, 0);
  }
}

TEST_F(Scene, AWalkLeavingThroughAnInnerEdgeReportsZero) {
  const QxTerrainHandle terrain = QxTerrainCreate(createSquareGround(), 1, 1);
  for (std::int32_t v = 0; v < 4; ++v) setEdgeValue(terrain, v, (v + 1) % 4, 9);
  const QxNodeHandle box = boxAt(5, -5, 0, kFacingPlusX);
  ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0.5f, 0), kQxMoveDone);
  EXPECT_EQ(QxNodeWalkForward(box, -20, 1, 0.5f, 0, 0), 0) << "face 0 is left through the diagonal";
  EXPECT_EQ(QxNodeWalkForward(box, 20, 1, 0.5f, 0, 0), 9);
  // A step that only brings the corners ahead off the ground is refused as well.
  EXPECT_EQ(QxNodeWalkForward(box, 4.8f, 1, 0.5f, 0, 0), 9);
  // 5 + 4.4 = 9.4 puts the front corners at 9.9, inside x = 10, where 4.8 would put them at 10.3.
  // Ending at 9.4 also shows that the refused walks left the node at x 5.
  EXPECT_EQ(QxNodeWalkForward(box, 4.4f, 1, 0.5f, 0, 0), kQxMoveDone);
  expectNear(positionOf(box), {9.4f, -5, 0.5f});
}

TEST_F(Scene, ABlockedWalkIsUndoneAndReturnsMinusTwo) {
  const QxTerrainHandle slope = slopeTerrain();
  const QxNodeHandle walker = boxAt(-6, -3, 0, kFacingPlusX);
  const QxNodeHandle blocker = boxAt(-1.5f, -3, 0);
  ASSERT_EQ(QxNodeCollisionAdd(walker, 1, blocker, 1), 1);
  ASSERT_EQ(QxNodeSnapToTerrain(walker, slope, 0.5f, 0), kQxMoveDone);
  // This first step to x -5, over face 1 with ground at z -5, leaves the walker at z -4.5, well
  // below the blocker.
  ASSERT_EQ(QxNodeWalkForward(walker, 1, 1, 0.5f, 0, 1), kQxMoveDone);
  const Position start = positionOf(walker);
  ASSERT_EQ(nodeOf(walker)->face, 1);

  // The walk would end over face 0, lifted into the blocker.
  EXPECT_EQ(QxNodeWalkForward(walker, 3, 1, 2.0f, 1, 1), kQxMoveBlocked);
  // The walk would end at x -2 over ground z -2; height 2 lifts it to z 0, half a unit from the
  // blocker at x -1.5, so the unit boxes overlap.
  expectNear(positionOf(walker), start);
  expectNear(upOf(walker), {0, 0, 1});
  EXPECT_EQ(nodeOf(walker)->face, 1);
  EXPECT_FLOAT_EQ(nodeOf(walker)->height, 0.5f) << "the height of the last successful walk";
  EXPECT_EQ(nodeOf(walker)->collidedPartner, nodeOf(blocker));
  EXPECT_EQ(nodeOf(blocker)->collidedPartner, nodeOf(walker));

  // Without collide the same walk goes through.
  EXPECT_EQ(QxNodeWalkForward(walker, 3, 1, 2.0f, 0, 0), kQxMoveDone);
  EXPECT_EQ(nodeOf(walker)->face, 0);
}

TEST_F(Scene, AWalkUndoneWithoutGroundFollowingRestoresOnlyWhatItMoved) {
  const QxNodeHandle walker = boxAt(-3, 0, 4, kFacingPlusX);
  const QxNodeHandle blocker = boxAt(0, 0, 4);
  QxNodeCollisionAdd(walker, 1, blocker, 1);
  // With following off, the walk from x -3 by 2.5 ends at -0.5 and overlaps the blocker at 0, so
  // it is undone. The sideways 0.5 to the -y side passes, and z stays 4 because the height
  // argument is not applied.
  EXPECT_EQ(QxNodeWalkForward(walker, 2.5f, 0, 3.0f, 0, 1), kQxMoveBlocked);
  expectNear(positionOf(walker), {-3, 0, 4});
  EXPECT_EQ(QxNodeWalkSideways(walker, 0.5f, 0, 3.0f, 0, 1), kQxMoveDone);
  expectNear(positionOf(walker), {-3, -0.5f, 4});
  EXPECT_EQ(QxNodeShiftUp(walker, 1, 1), kQxMoveDone);
  expectNear(positionOf(walker), {-3, -0.5f, 5});
}

TEST_F(Scene, ShiftingUpIntoAPartnerIsUndone) {
  const QxNodeHandle lower = boxAt(0, 0, 0);
  const QxNodeHandle upper = boxAt(0, 0, 2);
  QxNodeCollisionAdd(lower, 1, upper, 1);
  // Raised by 1.2, the lower box would sit 0.8 below the upper one, less than their unit height,
  // so the move is undone with checking on and allowed with it off.
  EXPECT_EQ(QxNodeShiftUp(lower, 1.2f, 1), kQxMoveBlocked);
  expectNear(positionOf(lower), {0, 0, 0});
  EXPECT_EQ(QxNodeShiftUp(lower, 1.2f, 0), kQxMoveDone);
  expectNear(positionOf(lower), {0, 0, 1.2f});
  EXPECT_EQ(QxNodeShiftUp(0x02000999, 1, 0), kQxMoveFailed);
}

TEST_F(Scene, ATurnThatTakesACornerOffTheGroundIsUndone) {
  const QxTerrainHandle terrain = QxTerrainCreate(createSquareGround(), 1, 1);
  setEdgeValue(terrain, 0, 1, 4);  // y = -10
  // The bar is 6 long along y at x 8. Turned 90°, it would reach x 11, past the edge at x = 10.
  const QxNodeHandle bar = boxAt(8, -5, 0, kFacingMinusY, {1, 6, 1});
  ASSERT_EQ(QxNodeSnapToTerrain(bar, terrain, 0.5f, 0), kQxMoveDone);
  float before[12];
  QxNodeGetMatrix(bar, before, 1);

  EXPECT_EQ(QxNodeTurnChecked(bar, 90, 1, 0), 4) << "looked up along the forward direction, -y";
  EXPECT_EQ(QxNodeTurnBackChecked(bar, 90, 1, 0), 4);
  float after[12];
  QxNodeGetMatrix(bar, after, 1);
  // The refused turn and the refused turn back both leave the matrix as it was.
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(after[i], before[i], 1e-5f) << i;

  // After a 10° turn the far corner reaches x ≈ 8 + 3 sin 10° + 0.5 cos 10° ≈ 9.0, still on the
  // ground.
  EXPECT_EQ(QxNodeTurnChecked(bar, 10, 1, 0), kQxMoveDone);
  EXPECT_EQ(QxNodeTurnChecked(bar, 90, 0, 0), kQxMoveDone) << "without follow the turn is not checked";
  float turned[3];
  QxNodeGetWorldFrame(bar, nullptr, turned, nullptr);
  // The turns add up to 100°, and forward x is the sine of the total turn.
  EXPECT_NEAR(turned[0], std::sin(100 * kQxDegreesToRadians), 1e-4f);
}

TEST_F(Scene, ATurnIntoAPartnerIsUndone) {
  const QxNodeHandle bar = boxAt(0, 0, 0, kFacingMinusY, {1, 6, 1});
  const QxNodeHandle post = boxAt(2, 0, 0);
  QxNodeCollisionAdd(bar, 1, post, 2);  // the post takes part as a mesh, which a box has not
  // Registered with the post as a mesh, the pair never touches, so the turn passes. Re-adding the
  // pair with the box kind updates it, and the turned bar, spanning x -3 to 3, then crosses the
  // post at x 2.
  EXPECT_EQ(QxNodeTurnChecked(bar, 90, 0, 1), kQxMoveDone);
  QxNodeTurnBackChecked(bar, 90, 0, 0);
  QxNodeCollisionAdd(bar, 1, post, 1);
  EXPECT_EQ(QxNodeTurnChecked(bar, 90, 0, 1), kQxMoveBlocked);
  float forward[3];
  QxNodeGetWorldFrame(bar, nullptr, forward, nullptr);
  expectNear({forward[0], forward[1], forward[2]}, {0, -1, 0});
  EXPECT_EQ(QxNodeTurnChecked(0x02000999, 90, 0, 1), kQxMoveFailed);
}

TEST_F(Scene, TheTerrainEdgeAheadOrBehindTheNode) {
  const QxTerrainHandle terrain = QxTerrainCreate(createSquareGround(), 1, 1);
  const QxNodeHandle box = boxAt(5, -8, 0, kFacingPlusY);
  ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0.5f, 0), kQxMoveDone);
  // out[2] starts at -7 so the test can see which components get written.
  float out[3] = {0, 0, -7};
  // Ahead the nearest boundary edge is x = 10, along the heading.
  EXPECT_EQ(QxNodeFindTerrainEdge(box, out, 3, 1, 30), 1);
  expectNear({out[0], out[1], out[2]}, {0, 20, 0});
  // Behind it is y = -10, across the heading.
  out[2] = -7;
  EXPECT_EQ(QxNodeFindTerrainEdge(box, out, 2, 0, 30), 0);
  EXPECT_FLOAT_EQ(std::abs(out[0]), 20.0f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
  EXPECT_FLOAT_EQ(out[2], -7.0f) << "two components asked";
  EXPECT_EQ(QxNodeFindTerrainEdge(boxAt(0, 0, 0), out, 3, 1, 30), 0) << "no terrain";
}

}  // namespace
