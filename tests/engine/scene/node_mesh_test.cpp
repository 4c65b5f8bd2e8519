/*
 * Checks mesh nodes built through the fixture's createMesh. The tests cover bounds kept per
 * animation frame and the unit box for an empty mesh. They also cover how creation sorts
 * primitives by material, the primitive-kind summary, trimming of spare vertex room, and dynamic
 * arrays with software vertex marks. The rest covers the vertex and face accessors, swapping the
 * vertex buffer, and how normals are computed from triangles or from shared positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene_fixture.h"

namespace {

using scene_test::createMesh;
using scene_test::MeshShape;
using scene_test::nodeOf;
using scene_test::Scene;
using scene_test::triangle;

// Two triangles split the square along the diagonal from 0 to 2, each with its own material.
std::vector<std::vector<std::int32_t>> twoTriangles(std::int32_t firstMaterial, std::int32_t secondMaterial) {
  return {triangle(firstMaterial, 0, 1, 2), triangle(secondMaterial, 0, 2, 3)};
}

// A unit square in the z = 0 plane.
const std::vector<scene_test::Position> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST_F(Scene, MeshBoundsFollowTheCurrentFrame) {
  MeshShape shape;
  shape.frames = {{{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 8}}, {{-1, -1, -1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};
  shape.primitives = twoTriangles(-1, -1);
  const QxNodeHandle handle = createMesh(shape);
  QxNode* node = nodeOf(handle);
  const QxBounds& bounds = node->bounds;
  ASSERT_EQ(bounds.frameBoxes.size(), 2u);
  const float box[6] = {0, 2, 0, 4, 0, 8};
  // Frame 0 spans x 0 to 2, y 0 to 4 and z 0 to 8. The box is stored as a minimum and maximum pair
  // per axis.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(bounds.box[i], box[i]);
  // The mean of the four positions is x (0+2+2+0)/4 = 1, y (0+0+4+4)/4 = 2 and z (0+0+0+8)/4 = 2.
  EXPECT_FLOAT_EQ(bounds.centre[0], 1.0f);  // the mean position
  EXPECT_FLOAT_EQ(bounds.centre[1], 2.0f);
  EXPECT_FLOAT_EQ(bounds.centre[2], 2.0f);
  // The value 16 is 4 squared, half of the z extent of 8, which is the largest half extent.
  EXPECT_FLOAT_EQ(bounds.radiusSq, 16.0f);
  EXPECT_FLOAT_EQ(bounds.frameBoxes[1].box[0], -1.0f);
  // Frame 1's centre x is (-1+1+1+1)/4 = 0.5.
  EXPECT_FLOAT_EQ(bounds.frameBoxes[1].centre[0], 0.5f);

  QxMeshPayload* mesh = QxNodeMesh(node);
  mesh->currentFrame = 1;
  // After the current frame changes, QxMeshUpdateBounds copies that frame's box into the live
  // bounds. The extent is 2 on each axis, so radiusSq is 1.
  QxMeshUpdateBounds(handle);
  EXPECT_FLOAT_EQ(bounds.box[0], -1.0f);
  EXPECT_FLOAT_EQ(bounds.box[5], 1.0f);
  EXPECT_FLOAT_EQ(bounds.radiusSq, 1.0f);

  // Frames added later get their boxes as well.
  mesh->frameCount = 3;
  // Each float of the new frame is filled with 5, so all four of its positions are (5,5,5).
  mesh->vertices.resize(mesh->vertices.size() + 4 * kQxVertexFloats, 5.0f);
  mesh->currentFrame = 2;
  QxMeshUpdateBounds(handle);
  ASSERT_EQ(bounds.frameBoxes.size(), 3u);
  EXPECT_FLOAT_EQ(bounds.box[0], 5.0f);
  // A frame collapsed to one point has no extent, so radiusSq is 0.
  EXPECT_FLOAT_EQ(bounds.radiusSq, 0.0f);
}

TEST_F(Scene, AMeshWithoutVerticesGetsTheUnitBox) {
  // A mesh created with no vertices gets the unit box of plus or minus 1. Its kind summary is -1
  // and its name is "model".
  QxNodeBegin(QX_NODE_MESH);
  const QxNode* node = nodeOf(QxNodeCreate(0));
  EXPECT_FLOAT_EQ(node->bounds.box[0], -1.0f);
  EXPECT_FLOAT_EQ(node->bounds.box[5], 1.0f);
  EXPECT_FLOAT_EQ(node->bounds.radiusSq, 1.0f);
  EXPECT_EQ(QxNodeMesh(node)->kindSummary, -1);
  EXPECT_EQ(QxNodeMesh(node)->name, "model");
}

// Materials are grouped in the order they first appear: 7, then -1, then 3. The final 7 triangle
// joins the first group, and the pairs record moves with its material.
TEST_F(Scene, CreationSortsPrimitivesByMaterialInOrderOfFirstAppearance) {
  MeshShape shape;
  shape.frames = {kSquare};
  shape.primitives = {triangle(7, 0, 1, 2), triangle(-1, 1, 2, 3), {kQxPrimitivePairs, 7, 1, 0, 3},
                     triangle(3, 2, 3, 0), triangle(-1, 3, 0, 1), triangle(7, 0, 0, 0)};
  const QxNodeHandle handle = createMesh(shape);
  int count = 0;
  const std::int32_t* words = QxMeshGetFaces(handle, &count);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(count, 6);
  const std::vector<std::int32_t> expected = {1,  7, 0, 0, 1, 2, 2,  7, 1, 0, 3, 1, 7, 0, 0, 0, 0, 1,
                                              -1, 0, 1, 2, 3, 1, -1, 0, 3, 0, 1, 1, 3, 0, 2, 3, 0};
  EXPECT_EQ(std::vector<std::int32_t>(words, words + expected.size()), expected);
  const QxMeshPayload* mesh = QxNodeMesh(nodeOf(handle));
  // The count holds three distinct materials, with -1 counted as one of them. The summary of 2
  // means both triangles and pairs are present.
  EXPECT_EQ(mesh->materialCount, 3);
  EXPECT_EQ(mesh->kindSummary, 2);
  // The primitive array is exactly as long as the sorted records, with no spare room left over.
  EXPECT_EQ(mesh->primitives.size(), expected.size());
}

TEST_F(Scene, PrimitiveKindSummary) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::int32_t>> primitives;
    int summary;
  };
  // The summary is 0 for triangles only, 1 for pairs only and 2 for a mix. Each case uses one
  // material.
  const Case cases[] = {
      {"triangles only", twoTriangles(1, 1), 0},
      {"pairs only", {{kQxPrimitivePairs, 1, 2, 0, 1, 1, 2}}, 1},
      {"both", {{kQxPrimitivePairs, 1, 1, 0, 1}, triangle(1, 0, 1, 2)}, 2},
  };
  for (const auto& c : cases) {
    MeshShape shape;
    shape.frames = {kSquare};
    shape.primitives = c.primitives;
    const QxMeshPayload* mesh = QxNodeMesh(nodeOf(createMesh(shape)));
    EXPECT_EQ(mesh->kindSummary, c.summary) << c.what;
    EXPECT_EQ(mesh->materialCount, 1) << c.what;
  }
}

TEST_F(Scene, ADamagedPrimitiveListIsWalkedOnlyAsFarAsItHolds) {
  MeshShape shape;
  shape.frames = {kSquare};
  // The pair record claims more pairs than the list holds; the walk stops there.
  shape.primitives = {triangle(4, 0, 1, 2), triangle(5, 0, 2, 3), {kQxPrimitivePairs, 6, 1000, 0, 1}};
  const QxNodeHandle handle = createMesh(shape);
  const QxMeshPayload* mesh = QxNodeMesh(nodeOf(handle));
  EXPECT_EQ(mesh->materialCount, 2);
  QxMeshComputeNormals(handle, 1);
  // Index 5 is vertex 0's normal z. It comes out as 1 from the intact triangles, so normal
  // computation also survives the damaged list.
  EXPECT_FLOAT_EQ(QxMeshGetVertices(handle, nullptr, nullptr, nullptr)[5], 1.0f);
}

TEST_F(Scene, CreationCompactsSpareVertexRoomKeepingEveryFrame) {
  MeshShape shape;
  shape.frames = {kSquare, {{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}}};
  shape.primitives = twoTriangles(-1, -1);
  shape.capacity = 1024;
  const QxNodeHandle handle = createMesh(shape);
  QxMeshPayload* mesh = QxNodeMesh(nodeOf(handle));
  // Room for 1024 vertices is cut to the 4 each frame actually uses, and the second frame's data
  // moves down to follow the first.
  EXPECT_EQ(mesh->capacity, 4);
  EXPECT_EQ(mesh->vertices.size(), 2u * 4 * kQxVertexFloats);
  EXPECT_FLOAT_EQ(mesh->frameVertices(1)[0], 5.0f);
  EXPECT_FLOAT_EQ(mesh->frameVertices(1)[3 * kQxVertexFloats + 1], 6.0f);
  EXPECT_TRUE(mesh->softwareVertices.empty());  // hardware path

  QxMeshGrowVertices(*mesh, 10);
  EXPECT_EQ(mesh->capacity, 14);
  EXPECT_FLOAT_EQ(mesh->frameVertices(1)[0], 5.0f);
  // After growing by 10, the capacity is 14 per frame. Vertex 2 of frame 0 still has x 1, and
  // frame 1 still starts at 5, so each frame moved intact.
  EXPECT_FLOAT_EQ(mesh->frameVertices(0)[2 * kQxVertexFloats], 1.0f);
  QxMeshGrowPrimitives(*mesh, 6);
  // The list of 12 words in use gains room for 6 more, while listLength stays at the 12 that are
  // filled.
  EXPECT_EQ(mesh->primitives.size(), 18u);
  EXPECT_EQ(mesh->listLength, 12);
}

TEST(MeshArrays, DynamicArraysAndTheSoftwareVertexMarks) {
  // Under software rendering, a dynamic mesh starts with room for 1024 vertices, 4096 primitive
  // words and one software mark per vertex.
  scene_test::SoftwareRendering software;
  testing_support::EngineSession engine;
  ASSERT_TRUE(engine.started);
  QxNodeBegin(QX_NODE_MESH);
  QxMeshPayload* mesh = QxNodeMesh(g_nodeUnderConstruction);
  QxMeshInitDynamic(*mesh);
  EXPECT_EQ(mesh->capacity, 1024);
  EXPECT_EQ(mesh->vertices.size(), 1024u * kQxVertexFloats);
  EXPECT_EQ(mesh->primitives.size(), 4096u);
  EXPECT_EQ(mesh->softwareVertices.size(), 1024u);
  EXPECT_EQ(mesh->currentVertices(), mesh->vertices.data());
  mesh->softwareVertices[3] = 9;
  QxMeshGrowVertices(*mesh, 1024);
  EXPECT_EQ(mesh->softwareVertices.size(), 2048u);
  // Growing the arrays resizes the marks and clears them, so the 9 set before reads 0.
  EXPECT_EQ(mesh->softwareVertices[3], 0);
  const QxNode* node = nodeOf(QxNodeCreate(0));
  // A node created under software rendering starts with perspective 0 instead of 1.
  EXPECT_EQ(node->options.perspective, 0);
  EXPECT_EQ(QxNodeMesh(node)->capacity, 2048);  // no vertices: the arrays are kept
  // The primitive list is emptied even though the grown vertex arrays are kept.
  EXPECT_TRUE(QxNodeMesh(node)->primitives.empty());
}

TEST_F(Scene, MeshAccessorsAndVertexBufferExchange) {
  MeshShape shape;
  shape.frames = {kSquare, kSquare};
  shape.primitives = twoTriangles(-1, -1);
  const QxNodeHandle handle = createMesh(shape);
  int perFrame = 0, frames = 0, stride = 0;
  // The accessor reports 4 vertices per frame, 2 frames and a stride of 8 floats. Float
  // kQxVertexFloats belongs to vertex 1, whose x is 1.
  float* vertices = QxMeshGetVertices(handle, &perFrame, &frames, &stride);
  EXPECT_EQ(perFrame, 4);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(stride, 8);
  EXPECT_FLOAT_EQ(vertices[kQxVertexFloats], 1.0f);

  std::vector<float> replacement(2 * 4 * kQxVertexFloats, 3.0f);
  // A buffer of the right size, frames times vertices times floats, is swapped in, and the old
  // buffer is handed back.
  std::vector<float> previous = QxMeshSetVertexBuffer(handle, replacement);
  EXPECT_EQ(previous.size(), replacement.size());
  EXPECT_FLOAT_EQ(previous[kQxVertexFloats], 1.0f);
  EXPECT_FLOAT_EQ(QxMeshGetVertices(handle, nullptr, nullptr, nullptr)[0], 3.0f);

  std::vector<float> tooSmall(8, 9.0f);
  // Eight floats are too few for this mesh, so the buffer is returned unchanged and the mesh keeps
  // its vertices of 3.
  EXPECT_EQ(QxMeshSetVertexBuffer(handle, tooSmall), tooSmall);
  EXPECT_FLOAT_EQ(QxMeshGetVertices(handle, nullptr, nullptr, nullptr)[0], 3.0f);

  QxMeshSetName(handle, "floor");
  EXPECT_EQ(QxNodeMesh(nodeOf(handle))->name, "floor");
  QxMeshSetFlags(handle, kQxMeshScreenSpace);
  // The flags read back include kQxMeshLit alongside the screen-space flag that was set.
  EXPECT_EQ(QxNodeMesh(nodeOf(handle))->flags, kQxMeshScreenSpace | kQxMeshLit);

  // Mesh operations ignore other node types.
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  // On a box, the vertex and face getters return null and setting flags has no effect.
  EXPECT_EQ(QxMeshGetVertices(box, &perFrame, nullptr, nullptr), nullptr);
  EXPECT_EQ(QxMeshGetFaces(box, nullptr), nullptr);
  QxMeshSetFlags(box, 1);
}

TEST_F(Scene, NormalsFromTrianglesAreThePlainMean) {
  MeshShape shape;
  // Two triangles folded along the edge 0-2: one in z = 0, one in x = 1; vertex 4 is unused.
  shape.frames = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {9, 9, 9}}};
  // The triangle on vertices 0, 1 and 2 lies in z = 0 and has face normal (0,0,1). The one on 1, 3
  // and 2 lies in x = 1 and faces (-1,0,0). Vertex 4 appears only in the pairs record.
  shape.primitives = {triangle(-1, 0, 1, 2), triangle(-1, 1, 3, 2), {kQxPrimitivePairs, -1, 1, 0, 4}};
  const QxNodeHandle handle = createMesh(shape);
  QxMeshComputeNormals(handle, 1);
  const float* v = QxMeshGetVertices(handle, nullptr, nullptr, nullptr);
  // In each 8-float vertex, floats 3 to 5 hold the normal.
  const auto normal = [&](int i) { return std::vector<float>(v + i * 8 + 3, v + i * 8 + 6); };
  EXPECT_EQ(normal(0), (std::vector<float>{0, 0, 1}));
  // Vertex 1 belongs to both triangles, so it gets ((0,0,1) + (-1,0,0)) / 2 = (-0.5, 0, 0.5).
  EXPECT_EQ(normal(1), (std::vector<float>{-0.5f, 0, 0.5f}));  // the mean is not renormalised
  EXPECT_EQ(normal(3), (std::vector<float>{-1, 0, 0}));
  EXPECT_EQ(normal(4), (std::vector<float>{0, 0, 1}));  // used by no triangle
}

TEST_F(Scene, NormalsAtSharedPositionsAreAveraged) {
  MeshShape shape;
  shape.frames = {{{0, 0, 0}, {0.005f, 0, 0}, {3, 0, 0}}};
  const QxNodeHandle handle = createMesh(shape);
  float* v = QxMeshGetVertices(handle, nullptr, nullptr, nullptr);
  const float normals[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int axis = 0; axis < 3; ++axis) v[i * 8 + 3 + axis] = normals[i][axis];
  // Mode 0 needs no primitives. Vertices 0.005 apart share a position and average (1,0,0) with
  // (0,1,0) to get (0.5,0.5,0). The vertex at x 3 is too far away to join them.
  QxMeshComputeNormals(handle, 0);
  EXPECT_FLOAT_EQ(v[3], 0.5f);
  EXPECT_FLOAT_EQ(v[4], 0.5f);
  EXPECT_FLOAT_EQ(v[8 + 3], 0.5f);
  EXPECT_FLOAT_EQ(v[8 + 4], 0.5f);
  EXPECT_FLOAT_EQ(v[16 + 5], 1.0f);  // alone: keeps its own

  // Lit meshes keep their colour slots.
  QxMeshSetFlags(handle, kQxMeshScreenSpace);
  v[3] = 42.0f;
  // After the flag change, mode 1 also leaves the value 42 in place.
  QxMeshComputeNormals(handle, 1);
  EXPECT_FLOAT_EQ(v[3], 42.0f);
}

}  // namespace
