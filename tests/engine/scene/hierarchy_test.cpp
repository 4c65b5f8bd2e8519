/*
 * Checks how scene nodes link into a parent and child tree under the Scene fixture. Group nodes
 * are made through QxNodeBegin and QxNodeCreate, and childrenOf reads the order each parent keeps
 * in its firstChild and nextSibling chain. The tests cover appending, detaching, reparenting,
 * refused cycles, destroying a parent, and setting up a node before it is created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Scene;

QxNodeHandle group(QxNodeHandle parent = 0) {
  QxNodeBegin(QX_NODE_GROUP);
  return QxNodeCreate(parent);
}

// Starts at the parent's firstChild, follows each nextSibling until null and turns every record
// back into a handle, so the vector shows the order the tree keeps.
std::vector<QxNodeHandle> childrenOf(QxNodeHandle parent) {
  std::vector<QxNodeHandle> children;
  for (const QxNode* child = nodeOf(parent)->firstChild; child; child = child->nextSibling)
    children.push_back(QxNodeHandleOf(child));
  return children;
}

TEST_F(Scene, ChildrenAreAppendedAndDetachedInOrder) {
  const QxNodeHandle parent = group();
  const QxNodeHandle a = group(parent);
  const QxNodeHandle b = group(parent);
  const QxNodeHandle c = group(parent);
  EXPECT_EQ(childrenOf(parent), (std::vector<QxNodeHandle>{a, b, c}));
  EXPECT_EQ(QxNodeGetParent(b), parent);
  EXPECT_EQ(QxNodeGetParent(parent), 0u);

  // Parent 0 makes b a root and also clears its sibling link, as the check two lines down shows.
  QxNodeSetParent(b, 0);
  EXPECT_EQ(childrenOf(parent), (std::vector<QxNodeHandle>{a, c}));
  EXPECT_EQ(QxNodeGetParent(b), 0u);
  EXPECT_EQ(nodeOf(b)->nextSibling, nullptr);

  QxNodeSetParent(a, c);
  EXPECT_EQ(childrenOf(parent), (std::vector<QxNodeHandle>{c}));
  EXPECT_EQ(childrenOf(c), (std::vector<QxNodeHandle>{a}));
  // A node moved back under its old parent goes to the end of the list, after c, not back to its
  // first place.
  QxNodeSetParent(b, parent);
  EXPECT_EQ(childrenOf(parent), (std::vector<QxNodeHandle>{c, b}));

  // A handle naming an empty slot or a slot beyond the pool makes a root node.
  QxNodeSetParent(b, 0x02000777);
  EXPECT_EQ(QxNodeGetParent(b), 0u);
  QxNodeSetParent(c, 0x02001400);
  EXPECT_EQ(QxNodeGetParent(c), 0u);
  EXPECT_TRUE(childrenOf(parent).empty());
}

TEST_F(Scene, AParentThatWouldMakeACycleIsRefused) {
  const QxNodeHandle root = group();
  const QxNodeHandle middle = group(root);
  const QxNodeHandle leaf = group(middle);
  // Each of these three calls would close a loop (root under its own descendants, middle under
  // itself), so each is refused and every link stays as it was.
  QxNodeSetParent(root, leaf);
  QxNodeSetParent(root, middle);
  QxNodeSetParent(middle, middle);
  EXPECT_EQ(QxNodeGetParent(root), 0u);
  EXPECT_EQ(QxNodeGetParent(middle), root);
  EXPECT_EQ(QxNodeGetParent(leaf), middle);
  EXPECT_EQ(childrenOf(root), (std::vector<QxNodeHandle>{middle}));

  // World queries still end.
  float position[3];
  QxNodeTranslate(root, 1, 2, 3, 0);
  // Neither leaf nor middle was moved, so the leaf's world z is root's offset of 3, reached by
  // walking up through middle.
  QxNodeGetWorldFrame(leaf, position, nullptr, nullptr);
  EXPECT_FLOAT_EQ(position[2], 3.0f);
}

TEST_F(Scene, DestroyingAParentLeavesItsChildrenAsRoots) {
  const QxNodeHandle grandparent = group();
  const QxNodeHandle parent = group(grandparent);
  const QxNodeHandle sibling = group(grandparent);
  const QxNodeHandle first = group(parent);
  const QxNodeHandle second = group(parent);
  // The children lose their parent and sibling links, and parent leaves grandparent's list, so
  // only sibling remains there.
  QxNodeDestroy(parent);
  EXPECT_EQ(QxNodeGetParent(first), 0u);
  EXPECT_EQ(QxNodeGetParent(second), 0u);
  EXPECT_EQ(nodeOf(first)->nextSibling, nullptr);
  EXPECT_EQ(childrenOf(grandparent), (std::vector<QxNodeHandle>{sibling}));
  // A box shared into the draw list and a camera with its payload go cleanly as well.
  QxNodeDestroy(QxBoxCreate(first, nullptr));
  QxNodeDestroy(QxCameraCreate(second, 1.33f, 50, 0.86f, 2, 5000));
  EXPECT_TRUE(childrenOf(first).empty());
}

TEST_F(Scene, TheNodeUnderConstructionCanBeMovedBeforeItIsCreated) {
  const QxNodeHandle parent = group();
  QxNodeBegin(QX_NODE_GROUP);
  // Handle 0 makes Translate and SetAxes act on the node opened by QxNodeBegin; the z offset 4 and
  // the new axes carry over into the node QxNodeCreate returns.
  QxNodeTranslate(0, 0, 0, 4, 0);
  QxNodeSetAxes(0, 0, 2);
  const QxNodeHandle child = QxNodeCreate(parent);
  float position[3], forward[3];
  QxNodeGetWorldFrame(child, position, forward, nullptr);
  EXPECT_FLOAT_EQ(position[2], 4.0f);
  EXPECT_FLOAT_EQ(forward[0], 1.0f);
  EXPECT_EQ(QxNodeGetParent(child), parent);
}

}  // namespace
