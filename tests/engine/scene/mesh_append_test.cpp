/*
 * Checks how geometry is added to mesh nodes. QxMeshAddPolygon turns a polygon into a fan of
 * triangles, QxMeshAddLine adds two vertices and a line record, and QxMeshAppendGeometry copies
 * raw vertex blocks and primitive word records. The helpers read the payload back: listOf gives
 * the words in use, and positionOf and slots give runs of floats inside one vertex of
 * kQxVertexFloats floats. The cases cover dropped points, record layout, colour packing,
 * screen-space meshes, bounds, array growth and refused input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scene_fixture.h"

namespace {

using scene_test::emptyMesh;
using scene_test::makeMaterial;
using scene_test::nodeOf;
using scene_test::Scene;

QxMeshPayload& meshOf(QxNodeHandle handle) { return *QxNodeMesh(nodeOf(handle)); }

// Copies only the first listLength words of the primitive array, the part the mesh uses.
std::vector<std::int32_t> listOf(QxNodeHandle handle) {
  const QxMeshPayload& mesh = meshOf(handle);
  return {mesh.primitives.begin(), mesh.primitives.begin() + mesh.listLength};
}

std::vector<float> positionOf(QxNodeHandle handle, int vertex) {
  // Vertex i begins i × kQxVertexFloats floats into the current frame's array, and its first three
  // floats are its position.
  const float* v = meshOf(handle).currentVertices() + vertex * kQxVertexFloats;
  return {v, v + 3};
}

std::vector<float> slots(QxNodeHandle handle, int vertex, int first, int count) {
  const float* v = meshOf(handle).currentVertices() + vertex * kQxVertexFloats + first;
  return {v, v + count};
}

TEST_F(Scene, PolygonsBecomeFansWithoutFlatCornersOrRepeatedPoints) {
  struct Case {
    const char* what;
    std::vector<float> points;
    std::vector<std::vector<float>> vertices;  // positions appended
  };
  // Points that add nothing are dropped before the fan is built. (1,0,0) lies on the edge from
  // (0,0,0) to (2,0,0), the doubled (0,0,0) counts once, and (1, 0.00001, 0) lies close enough to
  // that edge to go as well. Four points on one line leave nothing, so the call returns 0.
  const Case cases[] = {
      {"a point on an edge",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0},
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
      {"a repeated corner counts once", {0, 0, 0, 0, 0, 0, 2, 0, 0, 2, 2, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
      {"a nearly flat corner", {0, 0, 0, 1, 0.00001f, 0, 2, 0, 0, 1, 1, 0}, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}},
      {"all points on one line", {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, {}},
  };
  for (const Case& c : cases) {
    const QxNodeHandle mesh = emptyMesh();
    const int count = static_cast<int>(c.points.size() / 3);
    const int appended = static_cast<int>(c.vertices.size());
    EXPECT_EQ(QxMeshAddPolygon(mesh, c.points.data(), nullptr, nullptr, count, 0, 1), appended ? 1 : 0) << c.what;
    EXPECT_EQ(meshOf(mesh).vertexCount, appended) << c.what;
    // A fan over n kept points gives n − 2 triangles.
    EXPECT_EQ(meshOf(mesh).primitiveCount, appended ? appended - 2 : 0) << c.what;
    for (int i = 0; i < appended; ++i)
      EXPECT_EQ(positionOf(mesh, i), c.vertices[static_cast<std::size_t>(i)]) << c.what;
  }
}

TEST_F(Scene, FanTrianglesFollowTheVerticesAlreadyThere) {
  const QxNodeHandle mesh = emptyMesh();
  const float triangle[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float square[] = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
  const QxHandle material = makeMaterial();
  ASSERT_EQ(QxMeshAddPolygon(mesh, triangle, nullptr, nullptr, 3, 0, 0), 1);
  ASSERT_EQ(QxMeshAddPolygon(mesh, square, nullptr, nullptr, 4, material, 1), 1);
  const std::int32_t slot = static_cast<std::int32_t>(material & 0xFFFFFF);
  // Each triangle record is six words: 1, the material, the polygon's last argument, then three
  // vertex indices. Material 0 is stored as -1, and a material handle as its low 24 bits. The
  // square's vertices 3 to 6 fan out from 3 as (3,4,5) and (3,5,6).
  EXPECT_EQ(listOf(mesh), (std::vector<std::int32_t>{1, -1, 0, 0, 1, 2, 1, slot, 1, 3, 4, 5, 1, slot, 1, 3, 5, 6}));
  const QxMeshPayload& payload = meshOf(mesh);
  EXPECT_EQ(payload.vertexCount, 7);
  EXPECT_EQ(payload.primitiveCount, 3);
  EXPECT_EQ(payload.drawLimit, 3);
  EXPECT_EQ(payload.kindSummary, 0);
  EXPECT_EQ(payload.materialCount, 2);
  // Vertex 0 belongs to the triangle, which is wound counter-clockwise in the z = 0 plane, hence
  // the normal (0, 0, 1).
  EXPECT_EQ(slots(mesh, 0, 3, 3), (std::vector<float>{0, 0, 1}));  // the polygon normal
}

TEST_F(Scene, PolygonColoursTextureCoordinatesAndLitPacking) {
  const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float colours[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float texcoords[] = {0.25f, 0.5f, 1, 0, 0, 1};

  const QxNodeHandle unlit = emptyMesh();
  QxMeshAddPolygon(unlit, points, colours, texcoords, 3, 0, 0);
  // In an unlit mesh, floats 3 to 5 hold the colour (here vertex 1's green), and floats 6 and 7
  // hold the texture coordinates (here (1, 0)).
  EXPECT_EQ(slots(unlit, 1, 3, 5), (std::vector<float>{0, 1, 0, 1, 0}));
  EXPECT_EQ(slots(unlit, 0, 6, 2), (std::vector<float>{0.25f, 0.5f}));

  const QxNodeHandle lit = emptyMesh(kQxMeshLit);
  QxNodeSetAlpha(lit, 0.5f);
  QxMeshAddPolygon(lit, points, colours, nullptr, 3, 0, 0);
  const float* v = meshOf(lit).currentVertices();
  // A lit mesh packs the colour into one word with the node's alpha on top. 0.5 × 255 = 127.5
  // gives 0x7F, followed by the red, green and blue bytes, so red (1,0,0) reads 0x7FFF0000.
  EXPECT_EQ(QxVertexColour(v), 0x7FFF0000u);
  EXPECT_EQ(QxVertexColour(v + 2 * kQxVertexFloats), 0x7F0000FFu);
  EXPECT_FLOAT_EQ(v[5], 0.0f);
  EXPECT_FLOAT_EQ(v[6], 0.0f);  // no texture coordinates given

  // A lit polygon without colours is white rather than whatever its normal would pack to.
  QxMeshAddPolygon(lit, points, nullptr, nullptr, 3, 0, 0);
  // Vertex 3 is the first vertex of this second polygon, and its white keeps the 0x7F alpha.
  EXPECT_EQ(QxVertexColour(v + 3 * kQxVertexFloats), 0x7FFFFFFFu);
}

TEST_F(Scene, ScreenSpacePolygonsKeepEveryPointWithItsDepthAndW) {
  const QxNodeHandle mesh = emptyMesh(kQxMeshScreenSpace);
  // Screen-space points take four floats each (x, y, depth and w), copied as given into the first
  // four slots of each vertex.
  const float points[] = {10, 10, 0.5f, 2, 20, 10, 0.5f, 2, 30, 10, 0.5f, 2, 30, 40, 0.25f, 4};
  ASSERT_EQ(QxMeshAddPolygon(mesh, points, nullptr, nullptr, 4, -1, 0), 1);
  EXPECT_EQ(meshOf(mesh).vertexCount, 4);  // the point on the edge stays
  EXPECT_EQ(meshOf(mesh).primitiveCount, 2);
  EXPECT_EQ(slots(mesh, 3, 0, 4), (std::vector<float>{30, 40, 0.25f, 4}));
  EXPECT_EQ(QxVertexColour(meshOf(mesh).currentVertices() + 3 * kQxVertexFloats), 0xFFFFFFFFu);
  // Two points are too few for a polygon, so nothing is added.
  EXPECT_EQ(QxMeshAddPolygon(mesh, points, nullptr, nullptr, 2, -1, 0), 0);
}

TEST_F(Scene, PolygonsWidenTheBoundsOfACreatedNode) {
  const QxNodeHandle mesh = emptyMesh();  // created without vertices: the unit box
  const float points[] = {0, 0, 0, 4, 0, 0, 0, 2, 0};
  QxMeshAddPolygon(mesh, points, nullptr, nullptr, 3, 0, 0);
  const QxBounds& bounds = nodeOf(mesh)->bounds;
  // The box widens from the unit box to take in x 0 to 4 and y 0 to 2, while z keeps -1 to 1. The
  // centre is the mean of the three points, ((0+4+0)/3, (0+0+2)/3), not the middle of the box.
  const float box[6] = {-1, 4, -1, 2, -1, 1};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(bounds.box[i], box[i]) << i;
  EXPECT_FLOAT_EQ(bounds.centre[0], 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(bounds.centre[1], 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(bounds.radiusSq, 6.25f);

  // The node under construction gets its bounds when it is created.
  QxNodeBegin(QX_NODE_MESH);
  // Handle 0 adds to the open node. Its box then comes from the points alone, starting at x 0
  // rather than -1.
  QxMeshAddPolygon(0, points, nullptr, nullptr, 3, 0, 0);
  const QxBounds& built = nodeOf(QxNodeCreate(0))->bounds;
  EXPECT_FLOAT_EQ(built.box[0], 0.0f);
  EXPECT_FLOAT_EQ(built.box[1], 4.0f);
}

std::vector<float> vertices(int count) {
  std::vector<float> out(static_cast<std::size_t>(count) * kQxVertexFloats, 0.0f);
  // The vertices are zeroed, and each one's first float holds its index, so a copied vertex's x
  // tells which input it came from.
  for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i) * kQxVertexFloats] = static_cast<float>(i);
  return out;
}

TEST_F(Scene, AppendedRecordsAreRebasedAndTheirMaterialsStoredAsSlots) {
  const QxNodeHandle mesh = emptyMesh();
  const std::vector<float> ten = vertices(10);
  ASSERT_NE(QxMeshAppendGeometry(mesh, ten.data(), 10, nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(meshOf(mesh).kindSummary, -1);  // no records yet

  const std::vector<float> four = vertices(4);
  // Seventeen words make three records: two triangles of six words and one line of five. On the
  // way in, indices move up by the 10 vertices already there, material 0 becomes -1, 0x03000005
  // becomes slot 5 and -1 stays -1.
  const std::vector<std::int32_t> words = {1, 0, 0, 0, 1, 2, 1, 0x03000005, 0, 0, 2, 3, 2, -1, 1, 0, 3};
  std::int32_t* end = QxMeshAppendGeometry(mesh, four.data(), 4, words.data(), 17, 3, 0);
  EXPECT_EQ(listOf(mesh),
            (std::vector<std::int32_t>{1, -1, 0, 10, 11, 12, 1, 5, 0, 10, 12, 13, 2, -1, 1, 10, 13}));
  // The returned pointer lies just past the appended words.
  EXPECT_EQ(end, meshOf(mesh).primitives.data() + 17);
  QxMeshPayload& payload = meshOf(mesh);
  EXPECT_EQ(payload.vertexCount, 14);
  EXPECT_EQ(payload.primitiveCount, 3);
  EXPECT_EQ(payload.drawLimit, 3);
  // With both triangles and a line present, the summary is 2.
  EXPECT_EQ(payload.kindSummary, 2);
  EXPECT_FLOAT_EQ(payload.currentVertices()[13 * kQxVertexFloats], 3.0f);
}

TEST_F(Scene, AppendingSizesTheArrays) {
  const QxNodeHandle mesh = emptyMesh();
  const std::vector<float> many = vertices(1500);
  ASSERT_NE(QxMeshAppendGeometry(mesh, many.data(), 1500, nullptr, 0, 0, 0), nullptr);
  // 1500 vertices take two steps of 1024, which gives 2048.
  EXPECT_EQ(meshOf(mesh).capacity, 2048);  // grown in steps of 1024 without exact
  EXPECT_FLOAT_EQ(meshOf(mesh).currentVertices()[1499 * kQxVertexFloats], 1499.0f);

  const std::vector<std::int32_t> words = {1, -1, 0, 0, 1, 2};
  ASSERT_NE(QxMeshAppendGeometry(mesh, many.data(), 3, words.data(), 6, 1, 1), nullptr);
  // With the last argument set, the arrays shrink to fit: 1500 + 3 = 1503 vertices and 6 words,
  // and the earlier vertices survive.
  EXPECT_EQ(meshOf(mesh).capacity, 1503);  // exact: just what it holds
  EXPECT_EQ(meshOf(mesh).primitives.size(), 6u);
  EXPECT_FLOAT_EQ(meshOf(mesh).currentVertices()[1499 * kQxVertexFloats], 1499.0f);
}

TEST_F(Scene, AppendingRefusesWhatItCannotHold) {
  const QxNodeHandle mesh = emptyMesh();
  const std::vector<float> three = vertices(3);
  const std::vector<std::int32_t> words = {1, -1, 0, 0, 1, 2};
  ASSERT_NE(QxMeshAppendGeometry(mesh, three.data(), 3, words.data(), 6, 1, 0), nullptr);
  const std::vector<std::int32_t> before = listOf(mesh);

  // Far more vertices than a mesh may hold: refused before anything is read or changed.
  EXPECT_EQ(QxMeshAppendGeometry(mesh, three.data(), 1 << 23, words.data(), 6, 1, 1), nullptr);
  EXPECT_EQ(QxMeshAppendGeometry(mesh, three.data(), -1, words.data(), 6, 1, 0), nullptr);
  EXPECT_EQ(QxMeshAppendGeometry(mesh, nullptr, 3, words.data(), 6, 1, 0), nullptr);
  EXPECT_EQ(meshOf(mesh).vertexCount, 3);
  EXPECT_EQ(listOf(mesh), before);

  // Meshes of several frames and other node types take nothing.
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  EXPECT_EQ(QxMeshAppendGeometry(box, three.data(), 3, words.data(), 6, 1, 0), nullptr);
  // With frameCount set to 2 directly on the payload, the append, polygon and line calls all
  // return 0 and the vertex count stays 3.
  meshOf(mesh).frameCount = 2;
  EXPECT_EQ(QxMeshAppendGeometry(mesh, three.data(), 3, words.data(), 6, 1, 0), nullptr);
  const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(QxMeshAddPolygon(mesh, points, nullptr, nullptr, 3, 0, 0), 0);
  EXPECT_EQ(QxMeshAddLine(mesh, points, nullptr, static_cast<QxHandle>(-1)), 0);
  EXPECT_EQ(meshOf(mesh).vertexCount, 3);
}

TEST_F(Scene, AppendedLitVerticesGetTheirColoursPacked) {
  const QxNodeHandle mesh = emptyMesh(kQxMeshLit);
  std::vector<float> vertex = {0, 0, 0, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f};
  QxMeshAppendGeometry(mesh, vertex.data(), 1, nullptr, 0, 0, 0);
  const float* v = meshOf(mesh).currentVertices();
  // Colour (1, 0.5, 0) at full alpha packs to 0xFF alpha, 0xFF red, 0.5 × 255 = 127.5 → 0x7F green
  // and 0x00 blue.
  EXPECT_EQ(QxVertexColour(v), 0xFFFF7F00u);
  EXPECT_FLOAT_EQ(v[5], 0.0f);
  EXPECT_FLOAT_EQ(v[6], 0.5f);
}

TEST_F(Scene, LinesAreTwoVerticesAndAPairRecord) {
  const QxNodeHandle mesh = emptyMesh();
  const float ends[] = {0, 0, 0, 5, 0, 0};
  const float texcoords[] = {0, 0, 1, 1};
  ASSERT_EQ(QxMeshAddLine(mesh, ends, texcoords, static_cast<QxHandle>(-1)), 1);
  // A line record is five words: 2, the material (-1 as passed), 1, then the two end indices.
  EXPECT_EQ(listOf(mesh), (std::vector<std::int32_t>{2, -1, 1, 0, 1}));
  EXPECT_EQ(positionOf(mesh, 1), (std::vector<float>{5, 0, 0}));
  EXPECT_EQ(slots(mesh, 1, 6, 2), (std::vector<float>{1, 1}));
  EXPECT_EQ(meshOf(mesh).kindSummary, 1);
  const float triangle[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  QxMeshAddPolygon(mesh, triangle, nullptr, nullptr, 3, 0, 0);
  // Lines alone give a summary of 1, triangles alone give 0 (as in the fan test), and the two
  // together give 2.
  EXPECT_EQ(meshOf(mesh).kindSummary, 2);
  EXPECT_EQ(meshOf(mesh).primitiveCount, 2);

  // A screen-space line takes its colour from the material.
  const QxNodeHandle screen = emptyMesh(kQxMeshScreenSpace);
  const float corner[] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1};
  QxMeshAddPolygon(screen, corner, nullptr, nullptr, 3, 0, 0);
  const float screenEnds[] = {0, 0, 0.5f, 1, 100, 50, 0.5f, 1};
  const QxHandle red = makeMaterial(1, 0, 0);
  QxMeshAddLine(screen, screenEnds, nullptr, red);
  EXPECT_EQ(meshOf(screen).kindSummary, 2);
  EXPECT_EQ(slots(screen, 4, 0, 4), (std::vector<float>{100, 50, 0.5f, 1}));
  // The red material (1,0,0) gives opaque 0xFFFF0000. The triangle already holds vertices 0 to 2,
  // so the line's ends are 3 and 4 and its record ends with 4.
  EXPECT_EQ(QxVertexColour(meshOf(screen).currentVertices() + 4 * kQxVertexFloats), 0xFFFF0000u);
  EXPECT_EQ(listOf(screen).back(), 4);
}

}  // namespace
