/*
 * Checks what QxNodeDestroy clears besides the node itself. That includes other nodes' collision
 * entries and partner pointers, terrain and model references to a mesh, the link from the node's
 * parent, and materials held by the node's payload. References are set up by writing directly into
 * nodes and into the global record pools.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/terrain.h"
#include "scene_fixture.h"

namespace {

using scene_test::createMesh;
using scene_test::makeMaterial;
using scene_test::materialExists;
using scene_test::MeshShape;
using scene_test::nodeOf;
using scene_test::Scene;
using scene_test::triangle;

// Allocates a record and files it under the slot the pool reports free, so the record's slot field
// matches its place in the pool.
template <typename Record, typename Pool>
Record* addRecord(Pool& pool) {
  auto* record = new Record;
  record->slot = pool.freeSlot();
  pool.put(record->slot, record);
  return record;
}

// A unit quad of two triangles with no material (-1), shared by the tests below.
QxNodeHandle quadMesh() {
  MeshShape shape;
  shape.frames = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
  shape.primitives = {triangle(-1, 0, 1, 2), triangle(-1, 0, 2, 3)};
  return createMesh(shape);
}

TEST_F(Scene, DestroyingANodeClearsItsCollisionPartners) {
  const QxNodeHandle a = QxBoxCreate(0, nullptr);
  const QxNodeHandle b = QxBoxCreate(0, nullptr);
  const QxNodeHandle c = QxBoxCreate(0, nullptr);
  QxNode* nodeA = nodeOf(a);
  QxNode* nodeB = nodeOf(b);
  QxNode* nodeC = nodeOf(c);
  // Every node lists the others. Destroying a must remove each entry naming a from b and c,
  // whatever number sits beside it.
  nodeA->collisions = {{1, nodeB}, {1, nodeC}};
  nodeB->collisions = {{1, nodeC}, {2, nodeA}};
  nodeC->collisions = {{1, nodeA}, {1, nodeB}};
  // These pointers are cleared by what they point at, not by list membership. Unlisted, which
  // never registered a, still loses its pointer to a, while c keeps its pointer to b.
  nodeB->collidedPartner = nodeA;
  nodeC->collidedPartner = nodeB;
  QxNode* unlisted = nodeOf(QxBoxCreate(0, nullptr));  // touched by a pair test, never registered
  unlisted->collidedPartner = nodeA;

  QxNodeDestroy(a);
  ASSERT_EQ(nodeB->collisions.size(), 1u);
  EXPECT_EQ(nodeB->collisions[0].partner, nodeC);
  ASSERT_EQ(nodeC->collisions.size(), 1u);
  EXPECT_EQ(nodeC->collisions[0].partner, nodeB);
  EXPECT_EQ(nodeB->collidedPartner, nullptr);
  EXPECT_EQ(unlisted->collidedPartner, nullptr);
  EXPECT_EQ(nodeC->collidedPartner, nodeB);
}

TEST_F(Scene, DestroyingAMeshClearsTerrainsAndModelObjects) {
  const QxNodeHandle mesh = quadMesh();
  const QxNodeHandle other = quadMesh();
  const QxNodeHandle holder = QxBoxCreate(0, nullptr);
  QxNodeSetParent(mesh, holder);
  QxTerrain* terrain = addRecord<QxTerrain>(g_terrains);
  QxTerrain* otherTerrain = addRecord<QxTerrain>(g_terrains);
  QxModelObject* model = addRecord<QxModelObject>(g_models);
  QxAttachModel* attach = addRecord<QxAttachModel>(g_attachModels);
  terrain->mesh = nodeOf(mesh);
  otherTerrain->mesh = nodeOf(other);
  model->parts.resize(2);
  model->parts[0].node = nodeOf(other);
  model->parts[1].node = nodeOf(mesh);
  attach->parts.resize(1);
  attach->parts[0].node = nodeOf(mesh);
  attach->attached = {nodeOf(other), nodeOf(mesh)};

  // Only references to the destroyed mesh are nulled. The other terrain and model part keep the
  // other mesh, the attach list drops just that entry, and the parent box loses its child.
  QxNodeDestroy(mesh);
  EXPECT_EQ(terrain->mesh, nullptr);
  EXPECT_EQ(otherTerrain->mesh, nodeOf(other));
  EXPECT_EQ(model->parts[0].node, nodeOf(other));
  EXPECT_EQ(model->parts[1].node, nullptr);
  EXPECT_EQ(attach->parts[0].node, nullptr);
  EXPECT_EQ(attach->attached, (std::vector<QxNode*>{nodeOf(other)}));  // the last entry goes
  EXPECT_EQ(nodeOf(holder)->firstChild, nullptr);
}

TEST_F(Scene, APayloadTakesItsMaterialsAlong) {
  const QxHandle first = makeMaterial();
  const QxHandle second = makeMaterial();
  const QxNodeHandle mesh = quadMesh();
  // Material first is used by two polygons and second by one. All of them belong to the mesh's
  // payload, so destroying the mesh must free both materials.
  QxMeshAddPolygon(mesh, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}.data(), nullptr, nullptr, 3, first, 0);
  QxMeshAddPolygon(mesh, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}.data(), nullptr, nullptr, 3, first, 0);
  QxMeshAddPolygon(mesh, std::vector<float>{0, 0, 1, 1, 0, 1, 0, 1, 1}.data(), nullptr, nullptr, 3, second, 0);
  const QxHandle billboardMaterial = makeMaterial();
  QxNodeBegin(QX_NODE_BILLBOARD);
  // The billboard payload stores a material as its slot, the handle's low 24 bits.
  QxNodeBillboard(g_nodeUnderConstruction)->material = static_cast<std::int32_t>(billboardMaterial & 0xFFFFFF);
  const QxNodeHandle billboard = QxNodeCreate(0);
  const QxHandle unrelated = makeMaterial();

  // Destroy returns the freed slot, which is the handle's low 24 bits.
  const int slot = static_cast<int>(mesh & 0xFFFFFF);
  EXPECT_EQ(QxNodeDestroy(mesh), slot);
  EXPECT_FALSE(materialExists(first));
  EXPECT_FALSE(materialExists(second));
  QxNodeDestroy(billboard);
  EXPECT_FALSE(materialExists(billboardMaterial));
  // A material not referenced by either payload survives both destroys.
  EXPECT_TRUE(materialExists(unrelated));
  EXPECT_EQ(nodeOf(mesh), nullptr);
}

}  // namespace
