/*
 * Tests how model records own, share and release scene nodes and data blocks. Records are built by
 * hand and put into the g_models or g_attachModels pool by store, which does what a creator would:
 * take a free slot, keep the record there and tag the slot number with the kind bits. The destroy
 * calls then free the root and part nodes, drop their shared block references, null part pointers
 * another record holds to a node already freed, and leave attached nodes alive. Visibility,
 * world-frame and detach calls are checked on the same hand-built records, along with stale or
 * unknown handles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "terrain_fixture.h"

namespace {

using scene_test::nodeOf;
using scene_test::Scene;

// An empty group node under parent, where 0 places it at the root; groups serve here as model
// roots and as parents.
QxNodeHandle group(QxNodeHandle parent = 0) {
  QxNodeBegin(QX_NODE_GROUP);
  return QxNodeCreate(parent);
}

// Stores a model record the way a creator would.
template <typename Record, typename Pool>
QxHandle store(Pool& pool, Record* record, QxHandle kind) {
  // The slot is written into the record before it goes into the pool, and the handle is that slot
  // OR'd with the kind bits.
  record->slot = pool.freeSlot();
  pool.put(record->slot, record);
  return static_cast<QxHandle>(record->slot) | kind;
}

TEST_F(Scene, DestroyingAModelDestroysItsRootAndPartNodes) {
  const QxNodeHandle root = group();
  const QxNodeHandle arm = QxBoxCreate(root, nullptr);
  const QxNodeHandle leg = QxBoxCreate(root, nullptr);
  const QxNodeHandle bystander = QxBoxCreate(0, nullptr);
  auto* model = new QxModelObject;
  model->root = nodeOf(root);
  // Three parts where part 1 has no node, so destruction must skip a null entry; part 0 also
  // carries two blocks.
  model->parts.resize(3);
  model->parts[0].node = nodeOf(arm);
  model->parts[0].blocks.resize(2);
  model->parts[2].node = nodeOf(leg);
  const QxModelHandle handle = store(g_models, model, kQxKindModel);

  QxModelDestroy(handle);
  for (const QxNodeHandle node : {root, arm, leg}) EXPECT_EQ(nodeOf(node), nullptr);
  // A box outside the model survives, so destruction frees only the nodes the record names, their
  // children included.
  EXPECT_NE(nodeOf(bystander), nullptr);
  EXPECT_EQ(QxModelLookup(handle), nullptr);
  // live counts the records held by the pool; zero shows the record itself was released as well as
  // its nodes.
  EXPECT_EQ(g_models.live, 0);
  QxModelDestroy(handle);  // a stale handle does nothing
}

TEST_F(Scene, SharedBlocksLiveUntilTheLastCopyIsDestroyed) {
  const QxModelBlock shared = std::make_shared<std::vector<std::byte>>(16);
  auto* original = new QxModelObject;
  auto* copy = new QxAttachModel;
  for (QxModelRecord* record : {static_cast<QxModelRecord*>(original), static_cast<QxModelRecord*>(copy)}) {
    record->sharedBlocks.push_back(shared);
    record->extraBlocks[0] = shared;
  }
  const QxModelHandle first = store(g_models, original, kQxKindModel);
  const QxAttachModelHandle second = store(g_attachModels, copy, kQxKindAttachModel);
  // 5 = the local shared plus two references in each record (sharedBlocks and extraBlocks[0]);
  // each destroy drops two, giving 3 and then 1.
  ASSERT_EQ(shared.use_count(), 5);
  QxModelDestroy(first);
  EXPECT_EQ(shared.use_count(), 3);
  QxAttachModelDestroy(second);
  EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(Scene, ANodeHeldTwiceByModelsIsDestroyedOnce) {
  const QxNodeHandle root = group();
  auto* model = new QxModelObject;
  model->root = nodeOf(root);
  model->parts.resize(1);
  // The root is also part 0 of the same model and part 0 of the attach model, so one node is
  // reachable three ways.
  model->parts[0].node = nodeOf(root);
  auto* other = new QxAttachModel;
  other->parts.resize(1);
  other->parts[0].node = nodeOf(root);
  const QxModelHandle handle = store(g_models, model, kQxKindModel);
  const QxAttachModelHandle otherHandle = store(g_attachModels, other, kQxKindAttachModel);

  QxModelDestroy(handle);
  EXPECT_EQ(nodeOf(root), nullptr);
  // Destroying the model nulls the other record's pointer to the freed root, so the attach model's
  // later destroy has nothing left to free.
  EXPECT_EQ(QxAttachModelLookup(otherHandle)->parts[0].node, nullptr);
  QxAttachModelDestroy(otherHandle);  // the sanitizers see no second destruction
}

TEST_F(Scene, ModelsForgetANodeDestroyedElsewhere) {
  const QxNodeHandle root = group();
  const QxNodeHandle part = QxBoxCreate(root, nullptr);
  auto* model = new QxModelObject;
  model->root = nodeOf(root);
  model->parts.resize(1);
  model->parts[0].node = nodeOf(part);
  const QxModelHandle handle = store(g_models, model, kQxKindModel);
  QxModelsForgetNode(nodeOf(part));  // as node destruction does
  QxNodeDestroy(part);
  // Forgetting nulls the part but keeps the root pointer, so the final destroy frees only the root
  // and its remaining children.
  EXPECT_EQ(model->parts[0].node, nullptr);
  EXPECT_EQ(model->root, nodeOf(root));
  QxModelDestroy(handle);
  EXPECT_EQ(nodeOf(root), nullptr);
}

TEST_F(Scene, ModelVisibilityReachesTheRootAndEveryPartNode) {
  const QxNodeHandle root = group();
  const QxNodeHandle arm = QxBoxCreate(root, nullptr);
  const QxNodeHandle bystander = QxBoxCreate(root, nullptr);
  auto* model = new QxModelObject;
  model->root = nodeOf(root);
  model->parts.resize(2);  // the second part has lost its node
  model->parts[0].node = nodeOf(arm);
  const QxModelHandle handle = store(g_models, model, kQxKindModel);

  // Each call sets visible on the root and on every part node that is not null, and on no other
  // child of the root.
  QxModelSetVisible(handle, 0);
  EXPECT_EQ(nodeOf(root)->visible, 0);
  EXPECT_EQ(nodeOf(arm)->visible, 0);
  EXPECT_EQ(nodeOf(bystander)->visible, 1) << "children outside the parts keep their flag";
  QxModelSetVisible(handle, 1);
  EXPECT_EQ(nodeOf(root)->visible, 1);
  EXPECT_EQ(nodeOf(arm)->visible, 1);
  QxModelSetVisible(handle | 0x00000055, 0);  // an unknown model does nothing
  EXPECT_EQ(nodeOf(root)->visible, 1);
}

TEST_F(Scene, ModelWorldFrameLeavesOutUnchainedAncestorsAndNegatesTheZAxis) {
  const QxNodeHandle unchained = group();
  QxNodeTranslate(unchained, 100.0f, 0.0f, 0.0f, 0);
  // chain 0 cuts this ancestor out of the world frame: its x offset of 100 does not appear in the
  // result.
  nodeOf(unchained)->chain = 0;
  const QxNodeHandle parent = group(unchained);
  QxNodeTranslate(parent, 1.0f, 2.0f, 3.0f, 0);
  const QxNodeHandle root = group(parent);
  // Read as three axes then a position, as the expected results bear out: x (0,1,0), y (-1,0,0), z
  // (0,3,4), origin (4,5,6).
  const float local[12] = {0, 1, 0, -1, 0, 0, 0, 3, 4, 4, 5, 6};  // z axis (0, 3, 4), length 5
  QxNodeSetMatrix(root, local, 0);
  auto* model = new QxModelObject;
  model->root = nodeOf(root);
  const QxModelHandle handle = store(g_models, model, kQxKindModel);

  float position[3] = {}, direction[3] = {};
  QxModelGetWorldFrame(handle, position, direction);
  // The root's (4,5,6) plus the parent's (1,2,3) gives (5,7,9); the unchained ancestor's 100 in x
  // is left out.
  EXPECT_THAT(position, testing::Pointwise(testing::FloatEq(), {5.0f, 7.0f, 9.0f}));
  // The direction is the z axis (0,3,4) divided by its length 5 and negated: (0,-0.6,-0.8).
  EXPECT_THAT(direction, testing::Pointwise(testing::FloatEq(), {0.0f, -0.6f, -0.8f}));
  float only[3] = {};
  QxModelGetWorldFrame(handle, nullptr, only);  // each output is optional
  EXPECT_FLOAT_EQ(only[2], -0.8f);
  float untouched[3] = {7.0f, 7.0f, 7.0f};
  QxModelGetWorldFrame(handle | 0x00000055, untouched, nullptr);
  EXPECT_FLOAT_EQ(untouched[0], 7.0f);
}

TEST_F(Scene, DetachingANodeFromAnAttachModel) {
  const QxNodeHandle holder = group();
  const QxNodeHandle first = QxBoxCreate(holder, nullptr);
  const QxNodeHandle last = QxBoxCreate(holder, nullptr);
  auto* model = new QxAttachModel;
  model->attached = {nodeOf(first), nodeOf(last)};
  const QxAttachModelHandle handle = store(g_attachModels, model, kQxKindAttachModel);

  // 2 when the node was in the table and is now unparented; 1 at 658 when the model exists but
  // does not hold the node; 0 at 659 for a handle that names no attach model.
  EXPECT_EQ(QxAttachModelDetachNode(handle, nodeOf(first)), 2);
  EXPECT_EQ(QxNodeGetParent(first), 0u);
  EXPECT_EQ(model->attached, (std::vector<QxNode*>{nullptr, nodeOf(last)})) << "an inner entry is only cleared";
  EXPECT_EQ(QxAttachModelDetachNode(handle, nodeOf(last)), 2);
  EXPECT_EQ(QxNodeGetParent(last), 0u);
  EXPECT_EQ(model->attached, (std::vector<QxNode*>{nullptr})) << "the last entry shrinks the table";
  EXPECT_EQ(QxAttachModelDetachNode(handle, nodeOf(holder)), 1);
  EXPECT_EQ(QxAttachModelDetachNode(0x11000055, nodeOf(holder)), 0);
  // The attached nodes belong to others: destroying the model leaves them alive.
  QxAttachModelDestroy(handle);
  EXPECT_NE(nodeOf(first), nullptr);
}

// No fixture: the session is local, so it ends at the close of this body with both records still
// stored in their pools.
TEST(ModelPool, ShutdownDestroysLiveModels) {
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  auto* model = new QxModelObject;
  model->parts.resize(1);
  model->parts[0].node = nodeOf(QxBoxCreate(0, nullptr));
  model->parts[0].blocks.emplace_back(64);
  store(g_models, model, kQxKindModel);
  store(g_attachModels, new QxAttachModel, kQxKindAttachModel);
  // The engine's shutdown frees them; the leak checker sees nothing lost.
}

}  // namespace
