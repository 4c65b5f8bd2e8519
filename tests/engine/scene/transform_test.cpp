/*
 * Checks the scene transform calls against placements worked out by hand. Each mode case resets a
 * node's local 4x3 matrix and applies one rotate, translate, scale, quaternion or matrix call in a
 * given mode. It then pushes the local origin and the point (1, 0, 0) through the result. Further
 * tests compose world positions and axes up a chain of parents, read box extents and corners in
 * their fixed order, and check the axis-index helpers and the align and convention matrices.
 * nodeOf gives direct access to node records, so tests can read and set fields such as
 * matrixChanged and chain.
 */
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/qx_math.h"
#include "scene_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Scene;

// Treats m as three basis rows followed by a translation in m[9..11], and maps p as a row vector:
// out = p.x*row0 + p.y*row1 + p.z*row2 + translation. For turnedAtFive, (1, 0, 0) gives (0, 1, 0)
// + (5, 0, 0) = (5, 1, 0).
void transform43(float* out, const float* p, const float* m) {
  for (int i = 0; i < 3; ++i) out[i] = p[0] * m[i] + p[1] * m[3 + i] + p[2] * m[6 + i] + m[9 + i];
}

// The axis tests pass a tolerance of 0 to demand exact values.
void expectVector(const float* actual, float x, float y, float z, const std::string& what, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual[0], x, tolerance) << what;
  EXPECT_NEAR(actual[1], y, tolerance) << what;
  EXPECT_NEAR(actual[2], z, tolerance) << what;
}

// QxNodeBegin sets the node type before QxNodeCreate makes the node under parent.
QxNodeHandle group(QxNodeHandle parent = 0) {
  QxNodeBegin(QX_NODE_GROUP);
  return QxNodeCreate(parent);
}

TEST_F(Scene, TransformModesOnAPoint) {
  // Starting placements: at (5, 0, 0), unturned or turned a quarter about z.
  const float atFive[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
  // Rows (0, 1, 0) and (-1, 0, 0), so local x points along world +y and local y along world -x.
  const float turnedAtFive[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 0, 0};
  // Doubles local x and lifts the origin by one along z.
  const float scaleAndLift[12] = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1};
  float quarterZ[4];
  const float zAxis[3] = {0, 0, 1};
  // A quarter turn about +z, so the quaternion cases must match the rotate z 90 results in the
  // same mode.
  QxQuaternionFromAxisAngle(90.0f, zAxis, quarterZ);

  enum Operation { kRotate, kTranslate, kScale, kQuaternion, kMatrix };
  struct Case {
    const char* what;
    const float* start;
    Operation operation;
    float a, b, c;  // rotate: axis, degrees; translate and scale: x, y, z
    int mode;
    float origin[3];  // where the node's origin ends up
    float xPoint[3];  // where its local point (1, 0, 0) ends up
  };
  // Mode 0 replaces the whole local matrix: rotate mode 0 loses the (5, 0, 0) offset and translate
  // mode 0 loses the turn. Mode 1 applies the change in the node's own frame, and mode 2 applies
  // it after, in the parent's frame. For turnedAtFive, rotate mode 1 turns local x onto local y,
  // which is world -x, giving (4, 0, 0). Mode 2 turns the whole placement, carrying the origin to
  // (0, 5, 0). Axis 2 is +z and 5 is -z, so -90 about 5 equals 90 about 2.
  const Case cases[] = {
      {"rotate z mode 0", atFive, kRotate, 2, 90, 0, 0, {0, 0, 0}, {0, 1, 0}},
      {"rotate z mode 1", atFive, kRotate, 2, 90, 0, 1, {5, 0, 0}, {5, 1, 0}},
      {"rotate z mode 2", atFive, kRotate, 2, 90, 0, 2, {0, 5, 0}, {0, 6, 0}},
      {"rotate turned mode 1", turnedAtFive, kRotate, 2, 90, 0, 1, {5, 0, 0}, {4, 0, 0}},
      {"rotate turned mode 2", turnedAtFive, kRotate, 2, 90, 0, 2, {0, 5, 0}, {-1, 5, 0}},
      {"rotate -z by -90 as z by 90", turnedAtFive, kRotate, 5, -90, 0, 1, {5, 0, 0}, {4, 0, 0}},
      {"rotate x mode 1", atFive, kRotate, 0, 90, 0, 1, {5, 0, 0}, {6, 0, 0}},
      {"rotate bad axis", turnedAtFive, kRotate, 6, 90, 0, 1, {5, 0, 0}, {5, 1, 0}},
      {"translate mode 0", turnedAtFive, kTranslate, 1, 2, 3, 0, {1, 2, 3}, {2, 2, 3}},
      {"translate mode 1", turnedAtFive, kTranslate, 1, 0, 0, 1, {5, 1, 0}, {5, 2, 0}},
      {"translate mode 2", turnedAtFive, kTranslate, 1, 0, 0, 2, {6, 0, 0}, {6, 1, 0}},
      {"translate other mode", turnedAtFive, kTranslate, 1, 0, 0, 7, {5, 0, 0}, {5, 1, 0}},
      {"scale mode 0", turnedAtFive, kScale, 2, 3, 4, 0, {0, 0, 0}, {2, 0, 0}},
      {"scale mode 1", turnedAtFive, kScale, 2, 3, 4, 1, {5, 0, 0}, {5, 2, 0}},
      {"scale mode 2", turnedAtFive, kScale, 2, 3, 4, 2, {10, 0, 0}, {10, 3, 0}},
      {"quaternion mode 0", turnedAtFive, kQuaternion, 0, 0, 0, 0, {0, 0, 0}, {0, 1, 0}},
      {"quaternion mode 1", turnedAtFive, kQuaternion, 0, 0, 0, 1, {5, 0, 0}, {4, 0, 0}},
      {"matrix mode 0", turnedAtFive, kMatrix, 0, 0, 0, 0, {0, 0, 1}, {2, 0, 1}},
      {"matrix mode 1", turnedAtFive, kMatrix, 0, 0, 0, 1, {5, 0, 1}, {5, 2, 1}},
      {"matrix mode 2", turnedAtFive, kMatrix, 0, 0, 0, 2, {10, 0, 1}, {10, 1, 1}},
  };
  const QxNodeHandle node = group();
  const float origin[3] = {0, 0, 0};
  const float xPoint[3] = {1, 0, 0};
  for (const auto& c : cases) {
    QxNodeSetMatrix(node, c.start, 0);
    // Cleared after the reset so that the check at the end sees only the operation under test.
    nodeOf(node)->matrixChanged = 0;
    switch (c.operation) {
      case kRotate:
        // The axis index is stored as a float in the case table and cast back to the integer index
        // the call takes.
        QxNodeRotate(node, static_cast<int>(c.a), c.b, c.mode);
        break;
      case kTranslate:
        QxNodeTranslate(node, c.a, c.b, c.c, c.mode);
        break;
      case kScale:
        // In mode 2 the translation is scaled too: (5, 0, 0) becomes (10, 0, 0), and the x row (0,
        // 1, 0) becomes (0, 3, 0).
        QxNodeScale(node, c.a, c.b, c.c, c.mode);
        break;
      case kQuaternion:
        QxNodeSetQuaternion(node, quarterZ, c.mode);
        break;
      case kMatrix:
        // In mode 1 the new matrix acts first: (1, 0, 0) becomes (2, 0, 1), then turnedAtFive
        // gives (5, 2, 1). Mode 2 takes (5, 1, 0) through scaleAndLift to (10, 1, 1).
        QxNodeSetMatrix(node, scaleAndLift, c.mode);
        break;
    }
    float local[12];
    // Flag 1 reads the local matrix; passing 0 reads the world matrix, as the chain test does.
    QxNodeGetMatrix(node, local, 1);
    float moved[3];
    transform43(moved, origin, local);
    expectVector(moved, c.origin[0], c.origin[1], c.origin[2], std::string(c.what) + ": origin");
    transform43(moved, xPoint, local);
    expectVector(moved, c.xPoint[0], c.xPoint[1], c.xPoint[2], std::string(c.what) + ": point");
    // Translate mode 7 still counts as a change although the placement stays put. Only a rotate
    // about an axis index above 5 leaves the flag clear.
    const bool changes = c.operation != kRotate || c.a <= 5;  // a bad axis changes nothing
    EXPECT_EQ(nodeOf(node)->matrixChanged, changes ? 1 : 0) << c.what;
  }
}

TEST_F(Scene, MovementHelpersActAlongTheNodesOwnAxes) {
  QxNode* node = nodeOf(group());
  // RotateRecord and the movement helpers take the node record rather than a handle. After the
  // quarter turn, moving 2 along axis 4 sets the translation to (2, 0, 0).
  QxNodeRotateRecord(node, 2, 90, 0);
  QxNodeMoveAlongAxis(node, 4, 2.0f);  // -y of the turned node is +x
  expectVector(node->local + 9, 2, 0, 0, "moved along -y");
  // Axis 6 is out of range and leaves the translation as it was.
  QxNodeMoveAlongAxis(node, 6, 2.0f);
  expectVector(node->local + 9, 2, 0, 0, "no such axis");
  QxNodeTurnAboutAxis(node, 5, 90);  // back to unturned
  // node->local begins with the x basis row, which reads (1, 0, 0) again.
  expectVector(node->local, 1, 0, 0, "turned back");
}

TEST_F(Scene, WorldFramesComposeUpTheChainOfParents) {
  const QxNodeHandle root = group();
  QxNodeTranslate(root, 10, 0, 0, 0);
  // Mode 1 turns the root in its own frame, keeping it at (10, 0, 0). A child offset (0, 5, 0)
  // then maps to 5 * (-1, 0, 0) + (10, 0, 0) = (5, 0, 0).
  QxNodeRotate(root, 2, 90, 1);
  const QxNodeHandle middle = group(root);
  QxNodeTranslate(middle, 0, 5, 0, 0);
  QxNodeBegin(QX_NODE_MESH);  // forward -y, up +z
  const QxNodeHandle leaf = QxNodeCreate(middle);
  QxNodeRotate(leaf, 0, 90, 0);
  // Mode 2 adds the lift after the quarter turn about x, so it stays along the parent's z. Through
  // middle and root, (0, 0, 2) becomes (5, 0, 2). Forward -y turns to -z, which the root's z turn
  // leaves alone. Up +z turns to -y, which the root carries to +x.
  QxNodeTranslate(leaf, 0, 0, 2, 2);

  float position[3], forward[3], up[3];
  QxNodeGetWorldFrame(leaf, position, forward, up);
  expectVector(position, 5, 0, 2, "leaf position");
  expectVector(forward, 0, 0, -1, "leaf forward");
  expectVector(up, 1, 0, 0, "leaf up");
  float world[12];
  QxNodeGetMatrix(leaf, world, 0);
  expectVector(world + 9, 5, 0, 2, "world matrix position");

  QxNodeGetWorldFrame(middle, position, nullptr, nullptr);
  expectVector(position, 5, 0, 0, "middle position");

  // A node whose chain flag is 0 leaves its own local matrix out.
  nodeOf(middle)->chain = 0;
  QxNodeGetWorldFrame(middle, position, nullptr, nullptr);
  expectVector(position, 10, 0, 0, "unchained middle at its parent's position");
  QxNodeGetWorldFrame(leaf, position, nullptr, nullptr);
  // With middle's matrix left out, the leaf's (0, 0, 2) goes straight through the root: (0, 0, 2)
  // + (10, 0, 0) = (10, 0, 2).
  expectVector(position, 10, 0, 2, "leaf under an unchained middle");
}

TEST_F(Scene, WorldBoxCornersComeInTheirFixedOrder) {
  const QxNodeHandle parent = group();
  QxNodeTranslate(parent, 10, 0, 0, 0);
  const float size[3] = {2, 4, 6};
  const QxNodeHandle box = QxBoxCreate(parent, size);
  nodeOf(box)->bounds.scale[0] = 2.0f;

  float extents[6];
  QxNodeGetBoxExtents(box, extents);
  // The bounds scale of 2 doubles the x half-size from 1 to 2. Extents come back as min then max
  // for x, then y, then z.
  const float expectedExtents[6] = {-2, 2, -2, 2, -3, 3};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(extents[i], expectedExtents[i]);

  float centre[3], corners[24], scale[3];
  QxNodeGetWorldBox(box, centre, corners, scale);
  expectVector(centre, 10, 0, 0, "centre");
  expectVector(scale, 2, 1, 1, "scale");
  // Corners start at +x, +y, -z and go round the +y face, then repeat that order on the -y face.
  // All are offset by the parent's (10, 0, 0), and the scale output reports the bounds scale.
  const float expected[8][3] = {{12, 2, -3},  {8, 2, -3},  {8, 2, 3},  {12, 2, 3},
                                {12, -2, -3}, {8, -2, -3}, {8, -2, 3}, {12, -2, 3}};
  for (int i = 0; i < 8; ++i)
    expectVector(corners + i * 3, expected[i][0], expected[i][1], expected[i][2], "corner " + std::to_string(i));
  QxNodeGetWorldBox(box, nullptr, nullptr, nullptr);  // every output optional
}

TEST_F(Scene, SetAxesStoresOnlyValidIndices) {
  const QxNodeHandle node = group();
  // Each index is checked on its own. Forward 6 is rejected, leaving the -z the new group is
  // expected to have, while up 1 is stored. Then up -1 is rejected while forward 0 is stored.
  QxNodeSetAxes(node, 6, 1);
  EXPECT_EQ(nodeOf(node)->forward, QX_AXIS_NEG_Z);
  EXPECT_EQ(nodeOf(node)->up, QX_AXIS_POS_Y);
  QxNodeSetAxes(node, 0, -1);
  EXPECT_EQ(nodeOf(node)->forward, QX_AXIS_POS_X);
  EXPECT_EQ(nodeOf(node)->up, QX_AXIS_POS_Y);
}

TEST_F(Scene, PlacementPointsTheForwardAxisAlongTheDirection) {
  struct Case {
    const char* what;
    std::uint32_t type;
    float direction[3];
    bool withUp;
    float up[3];
    float forward[3];  // expected world forward
    float upOut[3];    // expected world up
  };
  // A mesh looks along -y with +z up, and the result carries those onto the direction and up. The
  // direction is normalised, so (3, 0, 0) gives +x. Given up is made square to the direction: on
  // the slope, (0, 0, 1) becomes (-0.707, 0, 0.707). Without up, +x still gets +z, but looking
  // straight down gives (0, -1, 0).
  const Case cases[] = {
      {"mesh facing -y", QX_NODE_MESH, {0, -1, 0}, true, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}},
      {"mesh facing +x", QX_NODE_MESH, {1, 0, 0}, true, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
      {"mesh facing +x without up", QX_NODE_MESH, {3, 0, 0}, false, {}, {1, 0, 0}, {0, 0, 1}},
      {"camera facing +x", QX_NODE_CAMERA, {1, 0, 0}, true, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}},
      {"camera rolled", QX_NODE_CAMERA, {1, 0, 0}, true, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
      {"mesh looking straight down", QX_NODE_MESH, {0, 0, -2}, false, {}, {0, 0, -1}, {0, -1, 0}},
      {"mesh looking up a slope, world up",
       QX_NODE_MESH,
       {1, 0, 1},
       true,
       {0, 0, 1},
       {0.7071068f, 0, 0.7071068f},
       {-0.7071068f, 0, 0.7071068f}},
  };
  const float position[3] = {1, 2, 3};
  for (const auto& c : cases) {
    QxNodeBegin(c.type);
    const QxNodeHandle node = QxNodeCreate(0);
    const float* local = QxNodeMatrixFromPlacement(node, position, c.direction, c.withUp ? c.up : nullptr);
    // The return points at the node's own local matrix.
    ASSERT_EQ(local, nodeOf(node)->local) << c.what;
    float where[3], forward[3], up[3];
    QxNodeGetWorldFrame(node, where, forward, up);
    expectVector(where, 1, 2, 3, std::string(c.what) + ": position");
    expectVector(forward, c.forward[0], c.forward[1], c.forward[2], std::string(c.what) + ": forward");
    expectVector(up, c.upOut[0], c.upOut[1], c.upOut[2], std::string(c.what) + ": up");
    // The result is a rotation: unit rows, at right angles.
    for (int row = 0; row < 3; ++row) {
      EXPECT_NEAR(QxVectorDot(local + row * 3, local + row * 3), 1.0f, 1e-5f) << c.what;
      // Each row is checked against the next, wrapping from row 2 to row 0, which covers all three
      // pairs.
      EXPECT_NEAR(QxVectorDot(local + row * 3, local + ((row + 1) % 3) * 3), 0.0f, 1e-5f) << c.what;
    }
  }

  QxNodeBegin(QX_NODE_MESH);
  const QxNodeHandle mesh = QxNodeCreate(0);
  const float facing[3] = {0, -1, 0};
  // Without a position no matrix is built and null comes back.
  EXPECT_EQ(QxNodeMatrixFromPlacement(mesh, nullptr, facing, nullptr), nullptr);
  const float* identity = QxNodeMatrixFromPlacement(mesh, position, facing, nullptr);
  // A mesh already facing -y needs no turn, so only the translation (1, 2, 3) is set.
  const float expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(identity[i], expected[i], 1e-6f) << i;
  EXPECT_EQ(QxNodeMatrixFromPlacement(0x02000999, position, facing, nullptr), nullptr);
}

TEST(Axes, VectorsOfTheSixIndices) {
  float v[4] = {9, 9, 9, 9};
  // With a count of 4 the fourth component is set to 1; with 3 it is left alone. The call returns
  // 1 for a valid index and 0 for 6 or -1.
  EXPECT_EQ(QxAxisVector(4, 4, v), 1);
  expectVector(v, 0, -1, 0, "-y", 0.0f);
  EXPECT_EQ(v[3], 1.0f);
  v[3] = 9;
  EXPECT_EQ(QxAxisVector(2, 3, v), 1);
  expectVector(v, 0, 0, 1, "+z", 0.0f);
  EXPECT_EQ(v[3], 9.0f);
  EXPECT_EQ(QxAxisVector(6, 3, v), 0);
  EXPECT_EQ(QxAxisVector(-1, 3, v), 0);
}

TEST(Axes, AlignAndConventionMatricesCarryAxesOntoAxes) {
  const auto carry = [](const float* m, int axis, float* out) {
    float v[3];
    QxAxisVector(axis, 3, v);
    QxVectorTransform4(out, v, m);
  };
  // The first axis must land exactly on +z for every pair. The second lands on +y only when it
  // lies on a different line, since indices equal mod 3 name the same or the opposite axis. The
  // cross-product check rules out a reflection.
  for (int first = 0; first < 6; ++first)
    for (int second = 0; second < 6; ++second) {
      const std::string what = "align " + std::to_string(first) + ", " + std::to_string(second);
      float m[16];
      QxAxisAlignMatrix(m, first, second);
      float out[3];
      carry(m, first, out);
      expectVector(out, 0, 0, 1, what + ": first onto +z", 0.0f);
      if (first % 3 != second % 3) {
        carry(m, second, out);
        expectVector(out, 0, 1, 0, what + ": second onto +y", 0.0f);
      }
      float x[3], y[3], z[3], cross[3];
      carry(m, 0, x);
      carry(m, 1, y);
      carry(m, 2, z);
      QxVectorCross(cross, x, y);
      expectVector(cross, z[0], z[1], z[2], what + ": a rotation", 0.0f);
    }

  for (int forwardA = 0; forwardA < 6; ++forwardA)
    for (int upA = 0; upA < 6; ++upA)
      for (int forwardB = 0; forwardB < 6; ++forwardB)
        for (int upB = 0; upB < 6; ++upB) {
          // Pairs where forward and up share a line are skipped. Every other combination must
          // carry forwardA onto forwardB and upA onto upB.
          if (forwardA % 3 == upA % 3 || forwardB % 3 == upB % 3) continue;
          float m[16];
          QxAxisConventionMatrix(m, forwardA, upA, forwardB, upB);
          float out[3], expected[3];
          carry(m, forwardA, out);
          QxAxisVector(forwardB, 3, expected);
          expectVector(out, expected[0], expected[1], expected[2], "forward", 1e-6f);
          carry(m, upA, out);
          QxAxisVector(upB, 3, expected);
          expectVector(out, expected[0], expected[1], expected[2], "up", 1e-6f);
        }
}

}  // namespace
