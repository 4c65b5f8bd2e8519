/*
 * Checks pair collision between box and mesh nodes, the partner lists that nodes register, and
 * model objects that collide through their parts. kBox and kMesh are the kind arguments that say
 * how a node takes part, and a box node given kMesh has no triangles, so it never touches. boxAt
 * makes a box, turns it about z and places it, and floorTriangle lays a large triangle in z = 0.
 */
#include <gtest/gtest.h>

#include "terrain_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Position;
using scene_test::Scene;
using terrain_test::createGround;

constexpr int kBox = 1;
constexpr int kMesh = 2;

QxNodeHandle boxAt(Position at, Position size = {1, 1, 1}, float turn = 0) {
  const QxNodeHandle box = QxBoxCreate(0, size.data());
  QxNodeRotate(box, 2, turn, 0);
  QxNodeTranslate(box, at[0], at[1], at[2], 2);
  return box;
}

// A triangle in the z = 0 plane, large around the origin.
QxNodeHandle floorTriangle() { return createGround({{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}}, {{0, 1, 2}}); }

TEST_F(Scene, BoxesTouchWhenTheyOverlapInAnyWay) {
  struct Case {
    const char* name;
    Position at;
    Position size;
    float turn;
    bool touch;
  };
  // Against a unit box at the origin.
  const Case cases[] = {
      {"overlapping", {0.8f, 0, 0}, {1, 1, 1}, 0, true},
      {"far apart", {3, 0, 0}, {1, 1, 1}, 0, false},
      {"apart within the spheres", {1.2f, 0, 0}, {1, 1, 1}, 0, false},
      {"a turned corner reaching in", {1.2f, 0, 0}, {1, 1, 1}, 45, true},
      {"around the box", {0.5f, 0.5f, 0.5f}, {10, 10, 10}, 0, true},
      {"crossing bars, no corner inside", {0, 0, 0}, {0.2f, 10, 0.2f}, 0, true},
  };
  const QxNodeHandle origin = boxAt({0, 0, 0});
  for (const Case& c : cases) {
    const QxNodeHandle other = boxAt(c.at, c.size, c.turn);
    EXPECT_EQ(QxNodePairCollide(origin, kBox, other, kBox), c.touch ? 1 : 0) << c.name;
    EXPECT_EQ(QxNodePairCollide(other, kBox, origin, kBox), c.touch ? 1 : 0) << c.name << ", swapped";
    QxNodeTranslate(other, 100, 0, 0, 2);  // out of the way of the next case
  }
}

TEST_F(Scene, ABoxTouchesAMeshWhenOneOfItsEdgesPiercesATriangle) {
  const QxNodeHandle floor = floorTriangle();
  struct Case {
    const char* name;
    Position at;
    bool touch;
  };
  // At y = 4 the triangle's edge from (10,-10) to (0,10) lies at x = 3, so a box at x = 6 crosses
  // z = 0 outside the triangle.
  const Case cases[] = {
      {"straddling the triangle", {0, 0, 0}, true},
      {"above it", {0, 0, 2}, false},
      {"straddling the plane beside the triangle", {6, 4, 0}, false},
      {"far away", {50, 0, 0}, false},
  };
  for (const Case& c : cases) {
    const QxNodeHandle box = boxAt(c.at);
    EXPECT_EQ(QxNodePairCollide(box, kBox, floor, kMesh), c.touch ? 1 : 0) << c.name;
    EXPECT_EQ(QxNodePairCollide(floor, kMesh, box, kBox), c.touch ? 1 : 0) << c.name << ", mesh first";
    EXPECT_EQ(QxNodePairCollide(box, kMesh, floor, kMesh), 0) << c.name << ", a box has no triangles";
  }
  // The mesh moves with its node.
  const QxNodeHandle box = boxAt({0, 0, 5});
  QxNodeTranslate(floor, 0, 0, 5, 2);
  // With the floor raised by 5, it meets the box at z 5, so the test uses the nodes' current
  // placement.
  EXPECT_EQ(QxNodePairCollide(box, kBox, floor, kMesh), 1);
}

TEST_F(Scene, MeshesTouchWhereTheirTrianglesCross) {
  const QxNodeHandle floor = floorTriangle();
  // Face 0 lies far off; face 1 stands upright through the floor.
  const QxNodeHandle wall =
      createGround({{40, 40, 0}, {41, 40, 0}, {40, 41, 0}, {-2, 0, -1}, {2, 0, -1}, {0, 0, 3}}, {{0, 1, 2}, {3, 4, 5}});
  EXPECT_EQ(QxNodePairCollide(floor, kMesh, wall, kMesh), 1);
  // contact matches the index of each mesh's crossing face (the floor's only face 0 and the wall's
  // face 1), and it drops to -1 once nothing touches.
  EXPECT_EQ(nodeOf(floor)->contact, 0);
  EXPECT_EQ(nodeOf(wall)->contact, 1);
  EXPECT_EQ(nodeOf(floor)->collidedPartner, nodeOf(wall));

  QxNodeTranslate(wall, 0, 0, 5, 2);  // lifted clear of the floor
  EXPECT_EQ(QxNodePairCollide(floor, kMesh, wall, kMesh), 0);
  EXPECT_EQ(nodeOf(floor)->contact, -1);
  EXPECT_EQ(nodeOf(floor)->collidedPartner, nullptr);
  EXPECT_EQ(QxNodePairCollide(floor, 3, wall, kMesh), 0) << "an unknown kind";
}

TEST_F(Scene, CollisionPartnersAreRegisteredInPairs) {
  const QxNodeHandle a = boxAt({0, 0, 0});
  const QxNodeHandle b = boxAt({0.5f, 0, 0});
  const QxNodeHandle c = boxAt({5, 0, 0});
  EXPECT_EQ(QxNodeCollides(a), 0) << "no partners";
  // A node paired with itself, handle 0 and kind 3 are all refused. A pair is registered even when
  // its nodes stand apart, as with c.
  EXPECT_EQ(QxNodeCollisionAdd(a, kBox, a, kBox), 0);
  EXPECT_EQ(QxNodeCollisionAdd(a, kBox, 0, kBox), 0);
  EXPECT_EQ(QxNodeCollisionAdd(a, 3, b, kBox), 0);
  EXPECT_EQ(QxNodeCollisionAdd(a, kBox, c, kBox), 1);
  EXPECT_EQ(QxNodeCollides(a), 0);
  EXPECT_EQ(QxNodeCollisionAdd(a, kBox, b, kMesh), 1);
  EXPECT_EQ(QxNodeCollides(a), 0) << "b takes part as a mesh it has not";
  EXPECT_EQ(QxNodeCollisionAdd(b, kBox, a, kBox), 1);  // the same pair, new kinds
  // Adding b and a again updates the existing pair rather than making a third entry, and the new
  // box kinds now let the pair touch.
  ASSERT_EQ(nodeOf(a)->collisions.size(), 2u);
  EXPECT_EQ(QxNodeCollides(a), 1);
  EXPECT_EQ(nodeOf(a)->collidedPartner, nodeOf(b));
  EXPECT_EQ(nodeOf(b)->collidedPartner, nodeOf(a));
  EXPECT_EQ(QxNodeCollides(c), 0);

  // The first removal returns 1 and a second finds nothing. The removal clears a's partner and
  // empties b's list.
  EXPECT_EQ(QxNodeCollisionRemove(b, a), 1);
  EXPECT_EQ(QxNodeCollisionRemove(b, a), 0);
  EXPECT_EQ(QxNodeCollides(a), 0);
  EXPECT_EQ(nodeOf(a)->collidedPartner, nullptr);
  EXPECT_TRUE(nodeOf(b)->collisions.empty());
}

TEST_F(Scene, ModelObjectsCollideThroughTheirParts) {
  const QxNodeHandle probe = boxAt({5, 0, 0});
  auto* model = new QxModelObject;
  model->parts.resize(3);
  model->parts[0].node = nodeOf(boxAt({0, 0, 0}));
  model->parts[2].node = nodeOf(boxAt({5.5f, 0, 0}));
  model->slot = g_models.freeSlot();
  g_models.put(model->slot, model);
  // The handle is the model's slot ORed with kQxKindModel, and parts[1] keeps a null node.
  const QxModelHandle handle = static_cast<QxHandle>(model->slot) | kQxKindModel;

  EXPECT_EQ(QxObjectsCollide(probe, kBox, handle, kBox), 1);
  EXPECT_EQ(QxObjectsCollide(handle, kBox, probe, kBox), 1);
  // The probe at x 5 touches part 2 at 5.5, half a unit away, and not part 0 at the origin, so the
  // partner is part 2's node.
  EXPECT_EQ(nodeOf(probe)->collidedPartner, model->parts[2].node);
  model->parts[2].node = nullptr;
  EXPECT_EQ(QxObjectsCollide(probe, kBox, handle, kBox), 0);
  EXPECT_EQ(QxObjectsCollide(probe, kBox, 0x05000077, kBox), 0);
  // An unknown model handle and handle 0 (the parent of a root probe) both give 0.
  EXPECT_EQ(QxObjectsCollide(probe, kBox, QxNodeGetParent(probe), kBox), 0);
}

}  // namespace
