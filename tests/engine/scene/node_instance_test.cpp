/*
 * Checks QxNodeInstance and QxNodeCopy. A mesh or particle instance shares the source's payload,
 * and the shared payload and its materials are freed when the last holder is destroyed. A copy
 * gets its own payload, and cloning a mesh clones each material it uses once. Billboard and sound
 * nodes get their own payload from either call. Both calls return 0 while a node is parked or when
 * the source handle is unknown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/qx_assets.h"
#include "engine/audio/wave.h"
#include "scene_fixture.h"
#include "temp_folder.h"
#include "tools/formats/wave_writer.h"

namespace {

using scene_test::createMesh;
using scene_test::makeMaterial;
using scene_test::materialExists;
using scene_test::MeshShape;
using scene_test::nodeOf;
using scene_test::Scene;
using scene_test::triangle;

// A material's slot is the handle's low 24 bits. materialOfSlot rebuilds the handle by ORing back
// kQxKindMaterial.
std::int32_t slotOf(QxHandle material) { return static_cast<std::int32_t>(material & 0xFFFFFF); }
QxHandle materialOfSlot(std::int32_t slot) { return static_cast<QxHandle>(slot) | kQxKindMaterial; }

// A mesh of two triangles with the material on the first and none on the second.
QxNodeHandle meshWith(QxHandle material) {
  MeshShape shape;
  shape.frames = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
  shape.primitives = {triangle(slotOf(material), 0, 1, 2), triangle(-1, 0, 2, 3)};
  return createMesh(shape);
}

// The source is parented, moved, given two render options and made half transparent. The checks
// below then show which of these settings an instance inherits.
TEST_F(Scene, AnInstanceSharesItsPayloadUntilTheLastDestroy) {
  const QxHandle material = makeMaterial();
  const QxNodeHandle parent = QxBoxCreate(0, nullptr);
  const QxNodeHandle source = meshWith(material);
  QxNodeSetParent(source, parent);
  QxNodeTranslate(source, 5, 0, 0, 0);
  QxNodeSetRenderOption(source, 3, 0);
  QxNodeSetRenderOption(source, 4, 0);
  QxNodeSetAlpha(source, 0.5f);

  const QxNodeHandle instance = QxNodeInstance(source);
  ASSERT_NE(instance, 0u);
  const QxNode* copy = nodeOf(instance);
  EXPECT_EQ(copy->payload, nodeOf(source)->payload);
  EXPECT_EQ(copy->parent, nullptr);                  // a root node
  // The source was moved 5 along x, which lands at index 9 (the copy test reads its y move of 2 at
  // index 10). A 0 here means an instance does not take the local matrix.
  EXPECT_FLOAT_EQ(copy->local[9], 0.0f);             // its own matrix, the identity
  EXPECT_EQ(copy->options.filter, 0);                // taken over
  EXPECT_EQ(copy->options.fog, 1);                   // kept at its default
  // Alpha 0.5 is kept as opacity byte 127, so the instance is translucent like its source.
  EXPECT_EQ(copy->options.opacityByte, 127);
  // Both nodes are translucent and are appended in turn, so the instance follows its source at the
  // end of the draw list.
  EXPECT_EQ(copy->drawPrev, nodeOf(source));         // translucent: at the end of the draw list
  EXPECT_FLOAT_EQ(copy->bounds.box[1], 1.0f);

  QxNodeDestroy(source);
  // The instance still holds the payload, so its material outlives the source's destroy, and the
  // primitives stay readable.
  EXPECT_TRUE(materialExists(material));
  EXPECT_EQ(QxNodeMesh(copy)->primitiveCount, 2);
  QxNodeDestroy(instance);
  EXPECT_FALSE(materialExists(material));  // the last holder frees the payload and its materials
}

TEST_F(Scene, ACopyOwnsItsPayload) {
  const QxNodeHandle camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 2.0f, 500.0f);
  QxNodeTranslate(camera, 1, 2, 3, 0);
  // The camera's y move of 2 is read at index 10 of the copy's local matrix.
  const QxNodeHandle copy = QxNodeCopy(camera);
  ASSERT_NE(copy, 0u);
  EXPECT_NE(nodeOf(copy)->payload, nodeOf(camera)->payload);
  EXPECT_FLOAT_EQ(nodeOf(copy)->local[10], 2.0f);  // a copy keeps the local matrix
  // Changing the copy's lens leaves the source at 50, while the copy keeps the far distance it was
  // copied with. So the payloads are separate values, not shared.
  QxCameraSetLens(copy, 1.33f, 20.0f, 0.86f);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(camera))->lens, 50.0f);
  EXPECT_FLOAT_EQ(QxNodeCamera(nodeOf(copy))->farZ, 500.0f);

  const float colour[3] = {0.5f, 0.25f, 1.0f};
  const QxNodeHandle light = QxLightCreate(0, 3, 0.5f, colour);
  const QxNodeHandle lightCopy = QxNodeCopy(light);
  // Setting the copy's range leaves the source at 3000, yet the copied colour is still there.
  QxLightSetRange(lightCopy, 7.0f);
  EXPECT_FLOAT_EQ(QxNodeLight(nodeOf(light))->range, 3000.0f);
  EXPECT_FLOAT_EQ(QxNodeLight(nodeOf(lightCopy))->colour[1], 0.25f);
}

TEST_F(Scene, AParticleCopyGetsFreshParticlesAndTheSetsColour) {
  QxNodeBegin(QX_NODE_PARTICLES);
  const QxNodeHandle set = QxNodeCreate(0);
  QxParticlesPayload& source = *QxNodeParticles(nodeOf(set));
  source.particles.resize(2);
  source.particles[1].state = 1;
  source.particles[1].position[0] = 4.0f;
  source.colour[2] = 0.0f;
  QxNodeSetAlpha(set, 0.5f);
  // The source's value 7 shows the copy resetting this field to 1 rather than taking it over.
  source.last = 7;

  const QxNodeHandle copy = QxNodeCopy(set);
  ASSERT_NE(copy, 0u);
  const QxParticlesPayload& own = *QxNodeParticles(nodeOf(copy));
  ASSERT_NE(&own, &source);
  ASSERT_EQ(own.particles.size(), 2u);
  // The copy holds as many particles as the source, but each one is reset: state 0, word3 at 1.0,
  // and a position of zero, even for the source's live particle at x 4.
  for (const QxParticle& particle : own.particles) {
    EXPECT_EQ(particle.state, 0);
    EXPECT_FLOAT_EQ(particle.word3, 1.0f);
    EXPECT_FLOAT_EQ(particle.position[0], 0.0f);
  }
  EXPECT_FLOAT_EQ(own.colour[2], 0.0f);
  EXPECT_EQ(own.packedColour, source.packedColour);
  EXPECT_EQ(own.last, 1);
  // Unlike a copy, an instance points at the very same particle payload.
  EXPECT_EQ(QxNodeParticles(nodeOf(QxNodeInstance(set))), &source);
}

TEST_F(Scene, AMeshCopyClonesEachMaterialOnce) {
  const QxHandle material = makeMaterial(0.5f, 0.5f, 0.5f);
  const QxNodeHandle source = meshWith(material);
  const float square[] = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
  // The four-corner polygon adds two primitives, making four in all. Three of them use material,
  // counting the mesh's first triangle.
  QxMeshAddPolygon(source, square, nullptr, nullptr, 4, material, 0);
  const int liveBefore = g_materials.live;

  const QxNodeHandle copy = QxNodeCopy(source);
  // The material is used three times, yet only one clone is made.
  EXPECT_EQ(g_materials.live, liveBefore + 1);
  int count = 0;
  const std::int32_t* words = QxMeshGetFaces(copy, &count);
  ASSERT_EQ(count, 4);
  std::vector<std::int32_t> materials;
  // Reads every sixth word, starting at word 1, as a primitive's material.
  for (int i = 0; i < count; ++i) materials.push_back(words[i * 6 + 1]);
  const std::int32_t clone = materials[0];
  EXPECT_NE(clone, slotOf(material));
  EXPECT_EQ(std::count(materials.begin(), materials.end(), clone), 3);  // every primitive of it
  EXPECT_EQ(std::count(materials.begin(), materials.end(), -1), 1);
  float diffuse[3] = {};
  // The clone carries over the source material's diffuse colour of 0.5.
  QxMaterialGetInfo(materialOfSlot(clone), nullptr, diffuse, nullptr, nullptr);
  EXPECT_FLOAT_EQ(diffuse[0], 0.5f);

  // The copy's vertices are its own.
  QxMeshGetVertices(copy, nullptr, nullptr, nullptr)[0] = 9.0f;
  EXPECT_FLOAT_EQ(QxMeshGetVertices(source, nullptr, nullptr, nullptr)[0], 0.0f);
  // Destroying the copy frees only its cloned material, and the source's original stays.
  QxNodeDestroy(copy);
  EXPECT_FALSE(materialExists(materialOfSlot(clone)));
  EXPECT_TRUE(materialExists(material));
}

TEST_F(Scene, ABillboardInstanceGetsItsOwnMaterial) {
  const QxHandle material = makeMaterial();
  QxNodeBegin(QX_NODE_BILLBOARD);
  QxBillboardPayload* payload = QxNodeBillboard(g_nodeUnderConstruction);
  payload->material = slotOf(material);
  payload->halfWidth = 2.0f;
  const QxNodeHandle source = QxNodeCreate(0);

  // Even an instance of a billboard gets a separate payload and a cloned material, while halfWidth
  // is carried over.
  const QxNodeHandle instance = QxNodeInstance(source);
  const QxBillboardPayload* copy = QxNodeBillboard(nodeOf(instance));
  ASSERT_NE(copy, payload);
  EXPECT_NE(copy->material, payload->material);
  EXPECT_FLOAT_EQ(copy->halfWidth, 2.0f);
  QxNodeDestroy(source);
  // The source's destroy frees the original material, but the instance's clone lives on.
  EXPECT_FALSE(materialExists(material));
  EXPECT_TRUE(materialExists(materialOfSlot(copy->material)));
}

TEST_F(Scene, SoundNodesGetTheirOwnWave) {
  testing_support::TempFolder folder;
  // Writes a small wave file named hum under the temp folder. The waves directory then points
  // there so QxSoundNodeLoadWave can find it by name.
  folder.write("waves/hum.wav", formats::writeWave({1, 8000, 16}, formats::pcm16({100, 200})));
  QxDirSetWaves((folder.path / "waves").string().c_str());
  QxNodeBegin(QX_NODE_SOUND);
  const QxNodeHandle sound = QxNodeCreate(0);
  ASSERT_EQ(QxSoundNodeLoadWave(sound, "hum"), 1);
  const auto* wave = static_cast<const QxWave*>(nodeOf(sound)->payload.get());

  // An instance and a copy each get their own wave object with their own buffer, marked as 3D.
  // Destroying them does not touch the source's wave.
  for (const QxNodeHandle clone : {QxNodeInstance(sound), QxNodeCopy(sound)}) {
    const auto* own = static_cast<const QxWave*>(nodeOf(clone)->payload.get());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, wave);
    EXPECT_NE(own->buffer, wave->buffer);
    EXPECT_EQ(own->is3d, 1);
    QxNodeDestroy(clone);
  }
  EXPECT_EQ(QxSoundNodePlay(sound, 0), 1);  // the source's wave is untouched
}

TEST_F(Scene, CloningWaitsForTheNodeUnderConstruction) {
  const QxNodeHandle source = QxBoxCreate(0, nullptr);
  QxNodeBegin(QX_NODE_GROUP);
  QxNode* parked = g_nodeUnderConstruction;
  // While a group is parked, both cloning calls return 0 and leave the parked record where it is.
  EXPECT_EQ(QxNodeInstance(source), 0u);
  EXPECT_EQ(QxNodeCopy(source), 0u);
  EXPECT_EQ(g_nodeUnderConstruction, parked);
  const QxNodeHandle group = QxNodeCreate(0);
  // Create finishes the same record that was parked, after which instancing succeeds. A zero
  // handle and an unknown handle still give 0.
  EXPECT_EQ(nodeOf(group), parked);
  EXPECT_EQ(QxNodeInstance(0), 0u);
  EXPECT_NE(QxNodeInstance(source), 0u);
  EXPECT_EQ(QxNodeInstance(0x02000999), 0u);
}

}  // namespace
