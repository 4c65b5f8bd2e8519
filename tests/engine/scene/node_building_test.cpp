/*
 * Checks the node lifecycle. QxNodeBegin parks one node under construction, which QxNodeLookup(0)
 * returns. QxNodeCreate finishes that node into a handle made of its slot number ORed with
 * 0x02000000, and QxNodeDestroy frees the slot again. The tests cover how slots are reused and why
 * a second begin is refused while a node is parked. They also cover the defaults each type starts
 * with, box bounds, the order of the draw list, pool exhaustion, and what happens before the
 * engine starts.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "scene_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Scene;

// Slots come from the lowest free one. Three creates take 0, 1 and 2. Freeing 2 and creating again
// gives 2. After 0 is freed, the next create takes 0 even though 1 and 2 are still held.
TEST_F(Scene, HandlesNameSlotsAndFreedSlotsAreReused) {
  QxNodeBegin(QX_NODE_GROUP);
  // While a node is parked, handle 0 looks up that parked node. Once it is created, the lookup
  // returns null again.
  EXPECT_NE(QxNodeLookup(0), nullptr);
  const QxNodeHandle first = QxNodeCreate(0);
  EXPECT_EQ(first, 0x02000000u);  // slot 0, distinct from handle 0
  EXPECT_EQ(QxNodeLookup(0), nullptr);
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle second = QxNodeCreate(0);
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle third = QxNodeCreate(0);
  EXPECT_EQ(second, 0x02000001u);
  EXPECT_EQ(third, 0x02000002u);
  EXPECT_EQ(nodeOf(third)->slot, 2);

  // Destroy returns the slot it freed, here 2.
  EXPECT_EQ(QxNodeDestroy(third), 2);
  EXPECT_EQ(QxNodeLookup(third), nullptr);
  QxNodeBegin(QX_NODE_GROUP);
  EXPECT_EQ(QxNodeCreate(0), third);  // the highest slot is taken again

  EXPECT_EQ(QxNodeDestroy(first), 0);
  QxNodeBegin(QX_NODE_GROUP);
  EXPECT_EQ(QxNodeCreate(0), first);  // the first free slot below the others
  // Handle 0 and a handle whose slot holds no node both return 0, the same value that freeing slot
  // 0 gives.
  EXPECT_EQ(QxNodeDestroy(0), 0);
  EXPECT_EQ(QxNodeDestroy(0x02000777), 0);
  // Slots 0, 1 and 2 are occupied again, so three nodes are live.
  EXPECT_EQ(g_nodes.live, 3);
}

// The first begin wins. The camera begin is ignored, so the parked record keeps the box type and
// is not replaced.
TEST_F(Scene, ASecondBeginWhileANodeIsParkedDoesNothing) {
  QxNodeBegin(QX_NODE_BOX);
  QxNode* parked = QxNodeLookup(0);
  QxNodeBegin(QX_NODE_CAMERA);
  EXPECT_EQ(QxNodeLookup(0), parked);
  const QxNodeHandle box = QxNodeCreate(0);
  EXPECT_EQ(nodeOf(box)->type, QX_NODE_BOX);
  EXPECT_EQ(QxNodeCreate(0), 0u);  // nothing under construction any more

  // A creator cannot begin its own node while one is parked, and leaves the parked one alone.
  QxNodeBegin(QX_NODE_GROUP);
  parked = QxNodeLookup(0);
  // Both creators need to begin their own node. With a group parked, each returns 0 without
  // building anything.
  EXPECT_EQ(QxBoxCreate(0, nullptr), 0u);
  EXPECT_EQ(QxCameraCreate(0, 1.33f, 50, 0.86f, 2, 5000), 0u);
  EXPECT_EQ(QxNodeLookup(0), parked);
  // The parked group is still intact and can be finished normally.
  EXPECT_NE(QxNodeCreate(0), 0u);
}

// Begin ignores values that are not node-type constants, so nothing is parked and lookup of 0
// stays null.
TEST_F(Scene, OnlyTheEightNodeTypesCanBeBegun) {
  for (std::uint32_t type : {0u, 9u, 0xFFFFFFFFu}) {
    QxNodeBegin(type);
    EXPECT_EQ(QxNodeLookup(0), nullptr) << type;
  }
}

// Per type, the table gives the starting up and forward axis indices, whether a payload is
// allocated, and whether the node is linked into the world's draw list. Sound and group get no
// payload. Only box, mesh, billboard and particles are drawn.
TEST_F(Scene, EachTypeStartsWithItsAxesAndPayload) {
  struct Case {
    std::uint32_t type;
    int up, forward;
    bool payload;
    bool drawn;
  };
  const Case cases[] = {
      {QX_NODE_SOUND, 2, 4, false, false},   {QX_NODE_GROUP, 1, 5, false, false},   {QX_NODE_LIGHT, 1, 5, true, false},
      {QX_NODE_CAMERA, 1, 5, true, false},   {QX_NODE_BOX, 2, 4, true, true},       {QX_NODE_MESH, 2, 4, true, true},
      {QX_NODE_BILLBOARD, 2, 4, true, true}, {QX_NODE_PARTICLES, 2, 4, true, true},
  };
  for (const auto& c : cases) {
    QxNodeBegin(c.type);
    const QxNode* node = nodeOf(QxNodeCreate(0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->up, c.up) << c.type;
    EXPECT_EQ(node->forward, c.forward) << c.type;
    EXPECT_EQ(node->payload != nullptr, c.payload) << c.type;
    // A node counts as drawn if it has either neighbour link or is the list's first entry; the
    // last case covers a list holding one node.
    EXPECT_EQ(node->drawPrev || node->drawNext || g_world->drawList->first == node, c.drawn) << c.type;
    EXPECT_EQ(node->options.perspective, 1);
    EXPECT_EQ(node->options.opacityByte, 255);
  }
}

TEST_F(Scene, DefaultLightAndCamera) {
  QxNodeBegin(QX_NODE_LIGHT);
  // A light begun directly gets range 1000 and cones of 90 and 120. QxLightCreate instead sets
  // range 3000 along with the kind, intensity and colour it is given.
  const QxLightPayload* light = QxNodeLight(nodeOf(QxNodeCreate(0)));
  EXPECT_FLOAT_EQ(light->range, 1000.0f);
  EXPECT_FLOAT_EQ(light->innerCone, 90.0f);  // degrees on the hardware path
  EXPECT_FLOAT_EQ(light->outerCone, 120.0f);

  const float orange[3] = {1.0f, 0.5f, 0.0f};
  const QxNodeHandle created = QxLightCreate(0, 1, 0.4f, orange);
  light = QxNodeLight(nodeOf(created));
  EXPECT_FLOAT_EQ(light->range, 3000.0f);
  EXPECT_EQ(light->kind, 1);
  EXPECT_FLOAT_EQ(light->intensity, 0.4f);
  EXPECT_FLOAT_EQ(light->colour[1], 0.5f);
  // With a null colour pointer, component 1 of the colour is 1.0 rather than a caller's value.
  light = QxNodeLight(nodeOf(QxLightCreate(0, 2, 0.9f, nullptr)));
  EXPECT_FLOAT_EQ(light->colour[1], 1.0f);

  // A camera begun on its own has the field of view of its default lens and a projection.
  QxNodeBegin(QX_NODE_CAMERA);
  const QxNodeHandle camera = QxNodeCreate(0);
  // No lens is given, yet the field of view comes out near 24.6, so a default lens is applied at
  // begin.
  EXPECT_NEAR(QxCameraGetFieldOfView(camera), 24.6f, 0.05f);
  const QxCameraPayload* payload = QxNodeCamera(nodeOf(camera));
  // The expected value is built from a lens of 50 and a value of 0.86, the same numbers passed to
  // QxCameraCreate above. It works out to 2 / (1.72 / 3.937), about 4.578.
  EXPECT_NEAR(payload->projection[0], 2.0f / (2.0f * 0.86f / (50.0f * 0.07874016f)), 1e-4f);
  EXPECT_FLOAT_EQ(payload->planes[0][0], 2.0f);
}

TEST_F(Scene, ABoxGetsItsBoxAndRadiusFromItsSize) {
  const float size[3] = {4.0f, 2.0f, 6.0f};
  // A box of size 4 by 2 by 6 is centred on the origin. Each axis stores its minimum then its
  // maximum, at half the size either way.
  const QxNode* box = nodeOf(QxBoxCreate(0, size));
  const float expected[6] = {-2, 2, -1, 1, -3, 3};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(box->bounds.box[i], expected[i]);
  // The value 9 is 3 squared, the largest half extent. The squared half diagonal would instead be
  // 4 + 1 + 9 = 14.
  EXPECT_FLOAT_EQ(box->bounds.radiusSq, 9.0f);
  for (float c : box->bounds.centre) EXPECT_FLOAT_EQ(c, 0.0f);

  // A null size gives a unit cube, half extent 0.5, so radiusSq is 0.25.
  const QxNode* unit = nodeOf(QxBoxCreate(0, nullptr));
  EXPECT_FLOAT_EQ(unit->bounds.box[1], 0.5f);
  EXPECT_FLOAT_EQ(unit->bounds.radiusSq, 0.25f);

  QxNodeBegin(QX_NODE_GROUP);
  // A group has no size and gets a box of plus or minus 1 with radiusSq 1.
  const QxNode* group = nodeOf(QxNodeCreate(0));
  EXPECT_FLOAT_EQ(group->bounds.box[0], -1.0f);
  EXPECT_FLOAT_EQ(group->bounds.radiusSq, 1.0f);
}

TEST_F(Scene, OpaqueNodesGoToTheFrontOfTheDrawListAndTranslucentOnesToTheEnd) {
  const QxNodeHandle a = QxBoxCreate(0, nullptr);
  const QxNodeHandle b = QxBoxCreate(0, nullptr);
  QxNodeBegin(QX_NODE_BOX);
  // Opacity is set on the parked record before create, because create is where the node's
  // draw-list position is chosen.
  g_nodeUnderConstruction->options.opacityByte = 127;
  const QxNodeHandle translucent = QxNodeCreate(0);
  const QxNodeHandle c = QxBoxCreate(0, nullptr);
  QxNodeBegin(QX_NODE_GROUP);  // groups are not drawn
  QxNodeCreate(0);

  std::vector<QxNodeHandle> order;
  for (const QxNode* node = g_world->drawList->first; node; node = node->drawNext)
    order.push_back(QxNodeHandleOf(node));
  // Opaque nodes are pushed onto the front, so they appear in reverse creation order. The
  // translucent one is appended at the end, even though c was created after it.
  EXPECT_EQ(order, (std::vector<QxNodeHandle>{c, b, a, translucent}));
  EXPECT_EQ(QxNodeHandleOf(g_world->drawList->last), translucent);

  QxNodeDestroy(b);
  order.clear();
  // Walking backwards from the tail checks that destroying b relinked the drawPrev pointers around
  // it.
  for (const QxNode* node = g_world->drawList->last; node; node = node->drawPrev) order.push_back(QxNodeHandleOf(node));
  EXPECT_EQ(order, (std::vector<QxNodeHandle>{translucent, a, c}));
}

TEST_F(Scene, SlotZeroCanBeAParent) {
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle root = QxNodeCreate(0);
  // Slot 0's handle is nonzero, so it can be passed as a parent. A parent argument of 0 means no
  // parent, and that reads back as 0.
  ASSERT_EQ(root, 0x02000000u);
  QxNodeBegin(QX_NODE_GROUP);
  const QxNodeHandle child = QxNodeCreate(root);
  EXPECT_EQ(QxNodeGetParent(child), root);
  QxNodeBegin(QX_NODE_GROUP);
  EXPECT_EQ(QxNodeGetParent(QxNodeCreate(0)), 0u);
}

// Nothing is freed, so 5120 creates take slots 0 to 5119 in order. The next create fails with one
// fatal message box. After that the engine reports not ready, no nodes are live and nothing is
// parked.
TEST(NodePool, ExhaustionIsFatal) {
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  for (int i = 0; i < 5120; ++i) {
    QxNodeBegin(i % 2 ? QX_NODE_MESH : QX_NODE_GROUP);
    ASSERT_EQ(QxNodeCreate(0), static_cast<QxNodeHandle>(i) | 0x02000000u);
  }
  QxNodeBegin(QX_NODE_BOX);
  EXPECT_EQ(QxNodeCreate(0), 0u);
  // The session keeps the message boxes raised during the run, and exactly one was raised.
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "Fatal message");
  EXPECT_EQ(engine.boxes.boxes[0].text, "No more node available. (N01)");
  EXPECT_EQ(QxEngineIsReady(), 0);
  EXPECT_EQ(g_nodes.live, 0);
  EXPECT_EQ(QxNodeLookup(0), nullptr);
}

// The node is begun but never created before the session ends. Shutdown releases it, so lookup of
// 0 is null afterwards.
TEST(NodePool, ANodeLeftUnderConstructionIsFreedAtShutdown) {
  {
    testing_support::EngineSession engine;
    QxNodeBegin(QX_NODE_MESH);
    ASSERT_NE(QxNodeLookup(0), nullptr);
  }
  EXPECT_EQ(QxNodeLookup(0), nullptr);  // and the leak checker sees no lost record
}

// Before the engine starts, begin parks nothing and both creators return 0.
TEST(NodePool, NothingWorksBeforeTheEngineStarts) {
  ASSERT_EQ(QxEngineIsReady(), 0);
  QxNodeBegin(QX_NODE_GROUP);
  EXPECT_EQ(QxNodeLookup(0), nullptr);
  EXPECT_EQ(QxNodeCreate(0), 0u);
  EXPECT_EQ(QxBoxCreate(0, nullptr), 0u);
  float m[12] = {};
  // The output matrix is zero-filled beforehand, so a zero reading here means the call wrote
  // nothing.
  QxNodeGetMatrix(0x02000000, m, 1);
  EXPECT_EQ(m[0], 0.0f);
}

}  // namespace
