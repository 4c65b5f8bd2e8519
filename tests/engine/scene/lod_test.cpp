/*
 * Checks level-of-detail groups, in which an owner node hands its place to one of its level nodes
 * depending on distance from the camera. SetUp builds one group whose levels switch at 100 and 50.
 * selectAt places the owner, runs QxRenderSelectLevels with an identity view and reads the current
 * node of the first group on g_world's list. The tests follow which member is current and visible,
 * how setters spread from the owner to its levels, and what replacing, removing, destroying or
 * instancing does to a group.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/qx_math.h"
#include "engine/render/render_pass.h"
#include "engine/scene/lod.h"
#include "scene_fixture.h"

namespace {

using scene_test::nodeOf;

// An owner box with two level boxes switching at 100 and 50 (farthest first).
class LodGroups : public scene_test::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    owner = QxBoxCreate(0, nullptr);
    levels[0] = QxBoxCreate(0, nullptr);
    levels[1] = QxBoxCreate(0, nullptr);
    QxNodeLodCreate(owner, levels, distances, 2);
  }
  // Runs the selection with the camera at the origin and the owner at distance d along -z.
  QxNode* selectAt(float d) {
    // The cases below come out as listed only if this call places the owner at -d rather than
    // adding to its last offset.
    QxNodeTranslate(owner, 0.0f, 0.0f, -d, 0);
    float view[16];
    QxMatrix4Identity(view);
    QxRenderSelectLevels(view);
    return g_world->lodGroupsFirst[0] ? g_world->lodGroupsFirst[0]->current : nullptr;
  }
  // True when exactly the given member is visible and the other two are hidden; passing 0 asks for
  // all three to be hidden.
  bool onlyVisible(QxNodeHandle shown) {
    for (QxNodeHandle member : {owner, levels[0], levels[1]})
      if (nodeOf(member)->visible != (member == shown ? 1 : 0)) return false;
    return true;
  }
  QxNodeHandle owner = 0;
  QxNodeHandle levels[2] = {};
  float distances[2] = {100.0f, 50.0f};
};

TEST_F(LodGroups, TheLevelIsChosenByDistance) {
  const struct {
    float distance;
    int shown;  // -1 the owner, else the level index
  } cases[] = {{150.0f, 0}, {100.5f, 0}, {100.0f, 1}, {75.0f, 1}, {50.0f, -1}, {10.0f, -1}};
  for (const auto& c : cases) {
    const QxNodeHandle expected = c.shown < 0 ? owner : levels[c.shown];
    EXPECT_EQ(selectAt(c.distance), nodeOf(expected)) << c.distance;
    EXPECT_TRUE(onlyVisible(expected)) << c.distance;
  }
}

TEST_F(LodGroups, DistancesGivenNearestFirstNeverReachTheSecondLevel) {
  const float nearestFirst[2] = {50.0f, 100.0f};
  QxNodeLodCreate(owner, levels, nearestFirst, 2);
  // With the list nearest first, every distance above 50 picks level 0, so level 1 never comes up.
  for (float d : {60.0f, 150.0f}) EXPECT_EQ(selectAt(d), nodeOf(levels[0])) << d;
  EXPECT_EQ(selectAt(20.0f), nodeOf(owner));
}

TEST_F(LodGroups, SetVisibleActsOnTheNodeInUse) {
  selectAt(75.0f);
  // Hiding the owner hides level 1, which is current at 75. Showing level 1 later shows level 0,
  // which is current by then, so the call acts on whichever member is in use.
  QxNodeSetVisible(owner, 0);
  EXPECT_EQ(nodeOf(levels[1])->visible, 0);
  EXPECT_EQ(selectAt(150.0f), nodeOf(levels[0]));
  EXPECT_TRUE(onlyVisible(0));  // the hidden state travels to the chosen level
  QxNodeSetVisible(levels[1], 1);
  EXPECT_EQ(nodeOf(levels[0])->visible, 1);
}

TEST_F(LodGroups, SettersOnTheOwnerReachItsLevels) {
  QxNodeRotate(owner, 2, 30.0f, 0);
  QxNodeSetRenderOption(owner, 6, 0);
  QxNodeSetFillMode(owner, 2);
  QxNodeSetCulling(owner, 0);
  QxNodeSetAlpha(owner, 0.5f);
  const QxNodeHandle parent = QxBoxCreate(0, nullptr);
  QxNodeSetParent(owner, parent);
  for (QxNodeHandle level : levels) {
    const QxNode* record = nodeOf(level);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(record->local[i], nodeOf(owner)->local[i]);
    EXPECT_EQ(record->options.shading, 0);
    EXPECT_EQ(record->drawMode, 2);
    EXPECT_EQ(record->cullTest, 0);
    // 0.5 × 255 = 127.5 is stored as 127.
    EXPECT_EQ(record->options.opacityByte, 127);
    EXPECT_EQ(record->parent, nodeOf(parent));
  }
  // A setter on a level node acts on that node alone.
  QxNodeSetFillMode(levels[0], 1);
  EXPECT_EQ(nodeOf(owner)->drawMode, 2);
}

TEST_F(LodGroups, LevelsThatCannotJoinAreLeftOut) {
  const QxNodeHandle other = QxBoxCreate(0, nullptr);
  const QxNodeHandle candidates[4] = {0x02000FFFu, other, levels[0], other};
  const float far[4] = {400.0f, 300.0f, 200.0f, 100.0f};
  QxNodeLodCreate(other, candidates, far, 4);  // unknown, itself, in a group, itself
  // The group is still made and attached to other even though no candidate joined, and levels[0]
  // keeps its first owner.
  const QxLodGroup* group = nodeOf(other)->lodGroup;
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->levels.empty());
  EXPECT_EQ(nodeOf(levels[0])->lodOwner, nodeOf(owner));
}

TEST_F(LodGroups, ARemovedLevelLeavesTheGroupItsCurrentNode) {
  selectAt(75.0f);
  // levels[1] was made current at 75. Afterwards a distance of 150, which would pick the removed
  // entry, leaves levels[1] in place.
  EXPECT_EQ(QxNodeLodRemove(levels[0]), 1);
  EXPECT_EQ(nodeOf(levels[0])->lodGroup, nullptr);
  EXPECT_EQ(selectAt(150.0f), nodeOf(levels[1]));  // the removed level's entry is empty
}

TEST_F(LodGroups, DestroyingTheLevelInUseHandsTheGroupBackToTheOwner) {
  selectAt(150.0f);
  QxNodeDestroy(levels[0]);
  // The current node falls back to the owner, which is shown again, and level 1 can still be
  // selected afterwards.
  EXPECT_EQ(g_world->lodGroupsFirst[0]->current, nodeOf(owner));
  EXPECT_EQ(nodeOf(owner)->visible, 1);
  EXPECT_EQ(selectAt(75.0f), nodeOf(levels[1]));
}

TEST_F(LodGroups, ReplacingOrRemovingTheGroupHidesTheOldLevels) {
  const QxNodeHandle fresh = QxBoxCreate(0, nullptr);
  // A second LodCreate on the same owner replaces the group. The old levels are hidden and let go,
  // and only one group stays on the list.
  QxNodeLodCreate(owner, &fresh, distances, 1);
  EXPECT_EQ(nodeOf(levels[0])->visible, 0);
  EXPECT_EQ(nodeOf(levels[1])->lodGroup, nullptr);
  EXPECT_EQ(g_world->lodGroupsFirst[0], g_world->lodGroupsLast[0]);
  EXPECT_EQ(QxNodeLodRemove(owner), 1);
  EXPECT_EQ(g_world->lodGroupsFirst[0], nullptr);
  EXPECT_EQ(g_world->lodGroupsLast[0], nullptr);
  EXPECT_EQ(nodeOf(fresh)->visible, 0);
  // Removal returns 1 for a known owner and 0 for an unknown handle.
  EXPECT_EQ(QxNodeLodRemove(0x02000FFFu), 0);
}

TEST_F(LodGroups, DestroyingTheOwnerDissolvesTheGroup) {
  QxNodeDestroy(owner);
  EXPECT_EQ(g_world->lodGroupsFirst[0], nullptr);
  EXPECT_EQ(nodeOf(levels[0])->lodGroup, nullptr);
  EXPECT_EQ(nodeOf(levels[1])->lodOwner, nullptr);
}

TEST_F(LodGroups, AnInstanceOfTheOwnerGetsItsOwnGroupOfInstancedLevels) {
  const QxNodeHandle instance = QxNodeInstance(owner);
  const QxLodGroup* group = nodeOf(instance)->lodGroup;
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->levels.size(), 2u);
  // Each level is instanced as a new node sharing the original payload. Distances are kept
  // squared, 100² = 10000 and 50² = 2500, and the new group goes on the tail of the list.
  EXPECT_NE(group->levels[0], nodeOf(levels[0]));
  EXPECT_EQ(group->levels[0]->payload, nodeOf(levels[0])->payload);
  EXPECT_FLOAT_EQ(group->distancesSq[0], 10000.0f);
  EXPECT_FLOAT_EQ(group->distancesSq[1], 2500.0f);
  EXPECT_EQ(g_world->lodGroupsLast[0], group);
}

}  // namespace
