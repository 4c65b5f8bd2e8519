/*
 * Tests the geometry helpers: quaternion slerp and its conversion to 3x3 matrices, vector helpers,
 * point-in-region tests for quad prisms, box sides, polygons and polygon sets, and, with a running
 * engine session, building a prism mesh and collecting outline chains from meshes. The pure-math
 * tests need no engine. GeometryEngineTest asserts that its session started, because mesh creation
 * and reading go through the Qx node calls. AddSquareChain fills an OutlineList directly, so
 * parity checks of PointInPolygonSet run the same on hand-built chains and on chains collected
 * from a mesh.
 */
#include "game/components/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/scene/node.h"
#include "engine_session.h"
#include "game/components/vector_math.h"

namespace {

using namespace game;

// Compares component by component, so -q does not match q even though both are the same rotation.
// The slerp test relies on this: it expects q itself after slerping towards -q.
void ExpectQuaternion(const float* actual, const float* expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " component " << i;
}

TEST(Geometry, SlerpOfAQuaternionWithItselfOrItsNegationStaysPut) {
  const float q[4] = {0.5f, -0.5f, 0.5f, 0.5f};
  const float minusQ[4] = {-0.5f, 0.5f, -0.5f, -0.5f};
  for (const float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    float out[4];
    QuatSlerp(q, q, t, out);
    ExpectQuaternion(out, q, "with itself");
    // The expected result is q for every t, not a path that moves away from q, so slerp must take
    // the short arc when the two ends are negations of each other.
    QuatSlerp(q, minusQ, t, out);
    ExpectQuaternion(out, q, "short arc to -q");
  }
}

TEST(Geometry, SlerpFromTheIdentityFollowsTheArc) {
  float quarter[4];
  // A quarter turn about z. Halfway from the identity, at t = 0.5, the result should be the pi/4
  // turn built next.
  QuatFromAxisAngle(std::numbers::pi_v<float> / 2, 0, 0, 1, quarter);
  float eighth[4];
  QuatFromAxisAngle(std::numbers::pi_v<float> / 4, 0, 0, 1, eighth);
  const float identity[4] = {0, 0, 0, 1};
  float out[4];
  // A null start is expected to act exactly like the identity quaternion {0, 0, 0, 1}.
  QuatSlerp(nullptr, quarter, 0.5f, out);
  ExpectQuaternion(out, eighth, "null from, halfway");
  QuatSlerp(identity, quarter, 0.5f, out);
  ExpectQuaternion(out, eighth, "identity from, halfway");
  QuatSlerp(nullptr, quarter, 0.0f, out);
  ExpectQuaternion(out, identity, "null from, start");
}

TEST(Geometry, QuaternionMatricesAndTheirProducts) {
  float quarter[4];
  QuatFromAxisAngle(std::numbers::pi_v<float> / 2, 0, 0, 1, quarter);
  float m[9];
  QuatToMat33(m, quarter);
  // The matrix is row-major and sends the x axis to y: its first column reads (0, 1, 0).
  const float expected[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
  // The output aliases both inputs. The half-turn result only comes out right if no input entry is
  // overwritten before it has been read.
  Mat33Multiply(m, m, m);  // a half turn, computed in place
  const float half[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], half[i], 1e-6f) << i;
  const float a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const float b[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
  float ab[9];
  // b permutes columns. For row {1, 2, 3} of a, b's columns pick entries 3, 1 and 2, which gives
  // {3, 1, 2}. This confirms the product is a times b and not b times a.
  Mat33Multiply(ab, a, b);
  const float abExpected[9] = {3, 1, 2, 6, 4, 5, 9, 7, 8};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ab[i], abExpected[i]) << i;
}

TEST(Geometry, VectorHelpers) {
  const float a[3] = {1, 1, 1};
  const float b[3] = {4, 5, 1};
  // The difference is (3, 4, 0), so the distance is 5.
  EXPECT_FLOAT_EQ(Vec3Distance(a, b), 5.0f);
  const float origin[3] = {0, 0, 0};
  const float x[3] = {2, 0, 0};
  const float y[3] = {0, 3, 0};
  float normal[3];
  // Edges (2, 0, 0) and (0, 3, 0) give the unnormalised cross product (0, 0, 6). The output
  // argument comes first.
  TriangleNormal(normal, origin, x, y);
  EXPECT_EQ(normal[2], 6.0f);
  EXPECT_TRUE(IsSameDirection(normal, a));
  EXPECT_FALSE(IsSameDirection(x, y)) << "perpendicular";
}

// Both the edges and the z range are exclusive. On the leaning quad, (1, 9.5) lies exactly on edge
// y = 10 - x/2 and is refused. (11, 1) lies past edge (12, 4)-(10, 0), whose x is 10.5 at y = 1.
// (9, 1) lies above edge y = (10 - x)/2, which is 0.5 there.
TEST(Geometry, PointInQuadPrismIsStrict) {
  // A parallelogram leaning so that a horizontal line can cross both long edges, and an
  // axis-aligned rectangle (corners 0 and 1 share the greatest y).
  const float leaning[10] = {0, 10, 12, 4, 10, 0, -2, 6, 0, 5};
  const float rectangle[10] = {-5, 5, 5, 5, 5, -5, -5, -5, 0, 5};
  struct Case {
    const float* quad;
    float x, y, z;
    bool inside;
  };
  // Layout: four xy corners, then the bottom and top z. z equal to either bound (0 or 5 for the
  // leaning quad) counts as outside.
  const Case cases[] = {
      {leaning, 5, 5, 1, true},     {leaning, 11, 1, 1, false},   {leaning, 1, 9.5f, 1, false},
      {leaning, 9, 1, 1, true},     {leaning, 5, 5, 0, false},    {leaning, 5, 5, 5, false},
      {rectangle, 0, 0, 2, true},   {rectangle, 4.9f, -4.9f, 2, true},
      {rectangle, 5, 0, 2, false},  {rectangle, 0, -5, 2, false}, {rectangle, 0, 0, 0, false},
      {rectangle, 6, 0, 2, false},
  };
  for (const Case& c : cases) {
    const float point[3] = {c.x, c.y, c.z};
    EXPECT_EQ(PointInQuadPrism(point, c.quad), c.inside) << c.x << ", " << c.y << ", " << c.z;
  }
}

// Only the four vertical faces of the box count, and a crossing right at the segment's end does
// not. In the last case the -x face is 0.0001 from the start of a segment of length 2, a fraction
// of 0.00005, and the segment is refused.
TEST(Geometry, SegmentHitsOnlyTheVerticalSidesWellInsideTheSegment) {
  const float centre[3] = {0, 0, 0};
  const float half[3] = {1, 1, 1};
  struct Case {
    float start[3], end[3];
    bool hit;
  };
  const Case cases[] = {
      {{-3, 0, 0}, {3, 0, 0}, true},              // through -x and +x
      {{0.2f, -3, 0.5f}, {0.2f, 3, 0.5f}, true},  // through -y and +y
      {{0, 0, 0.5f}, {0, 5, 0.5f}, true},         // from inside out
      {{-3, 0, 5}, {3, 0, 5}, false},             // above the box
      {{0, 0, -3}, {0, 0, 3}, false},             // through the top and bottom only
      {{-0.5f, 0, 0}, {0.5f, 0, 0}, false},       // inside
      {{-3, 2, 0}, {3, 2, 0}, false},             // beside it
      {{-3, 1, 0}, {3, 1, 0}, false},             // along the edge of two faces
      {{-1.0001f, 0, 0}, {0.9999f, 0, 0}, false},  // touches -x at 0.00005 of its length
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentHitsBoxSides(c.start, c.end, centre, half), c.hit)
        << "(" << c.start[0] << ", " << c.start[1] << ", " << c.start[2] << ") to (" << c.end[0] << ", " << c.end[1]
        << ", " << c.end[2] << ")";
  }
}

// The edges are half-open: points on the bottom (y = 0) and left (x = 0) edges are inside, those
// on the top and right edges are not.
TEST(Geometry, PointInPolygonOnTheUnitSquareFollowsTheWorkedExample) {
  const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  struct Case {
    float x, y;
    bool inside;
  };
  for (const Case& c : {Case{0.5f, 0.5f, true}, Case{0.5f, 0, true}, Case{0.5f, 1, false}, Case{1, 0.5f, false},
                        Case{0, 0.5f, true}, Case{-0.1f, 0.5f, false}, Case{0.5f, 1.5f, false}}) {
    const float point[3] = {c.x, c.y, 0};
    EXPECT_EQ(PointInPolygon(4, square, point), c.inside) << c.x << ", " << c.y;
  }
  const float point[3] = {0.5f, 0.5f, 0};
  // A vertex count of zero gives false whatever the vertex data.
  EXPECT_FALSE(PointInPolygon(0, square, point));
  // The hypotenuse is x + y = 4. The first point sums to 3.8 (inside), the second to 4.2
  // (outside).
  const float triangle[9] = {0, 0, 0, 4, 0, 0, 0, 4, 0};
  const float nearHypotenuse[3] = {1.9f, 1.9f, 0};
  const float pastHypotenuse[3] = {2.1f, 2.1f, 0};
  EXPECT_TRUE(PointInPolygon(3, triangle, nearHypotenuse));
  EXPECT_FALSE(PointInPolygon(3, triangle, pastHypotenuse));
}

// Appends a square chain of the given half size around the origin.
void AddSquareChain(OutlineList& list, float halfSize) {
  // The new chain starts at the current vertex count, three floats per vertex, so chains added one
  // after another share a single vertex array.
  list.chains.push_back({4, static_cast<int>(list.vertices.size() / 3)});
  list.vertices.insert(list.vertices.end(), {-halfSize, -halfSize, 0, halfSize, -halfSize, 0, halfSize, halfSize, 0,
                                             -halfSize, halfSize, 0});
}

// Third argument: 1 asks for an odd number of containing chains, so nested squares make a hole.
// The centre lies in 2 chains (false) and (3, 0) lies in 1 (true). With 0, every case here is true
// exactly when at least one chain contains the point.
TEST(Geometry, PolygonSetParityMakesNestedChainsHoles) {
  OutlineList set;
  const float centre[3] = {0, 0, 0};
  const float ring[3] = {3, 0, 0};
  EXPECT_FALSE(PointInPolygonSet(set, centre, 0));
  EXPECT_FALSE(PointInPolygonSet(set, centre, 1));
  AddSquareChain(set, 5);
  AddSquareChain(set, 2);
  EXPECT_TRUE(PointInPolygonSet(set, centre, 0));
  EXPECT_FALSE(PointInPolygonSet(set, centre, 1)) << "the inner square is a hole";
  EXPECT_TRUE(PointInPolygonSet(set, ring, 1));
  const float outside[3] = {7, 0, 0};
  EXPECT_FALSE(PointInPolygonSet(set, outside, 0));
}

class GeometryEngineTest : public ::testing::Test {
 protected:
  // Every engine test stops here if the session failed to start.
  void SetUp() override { ASSERT_TRUE(engine.started); }

  // A mesh of squares of side 2 whose corners are shared by their two triangles.
  static QxNodeHandle CreateSquares(const std::vector<float>& centresX) {
    std::vector<float> vertices;
    std::vector<std::int32_t> words;
    for (const float cx : centresX) {
      // Index of this square's first vertex. The triangle indices below are offset by it, so
      // squares never share vertices with one another.
      const auto first = static_cast<std::int32_t>(vertices.size() / kMeshVertexFloats);
      for (const auto& corner : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        vertices.insert(vertices.end(), {cx + corner.first, corner.second, 0, 0, 0, 1, 0, 0});
      // Six words per triangle, with three vertex indices at the end. Both triangles use corners
      // first and first + 2, and the face count passed below is words / 6.
      words.insert(words.end(), {kQxPrimitiveTriangle, -1, 0, first, first + 1, first + 2});
      words.insert(words.end(), {kQxPrimitiveTriangle, -1, 0, first, first + 2, first + 3});
    }
    QxNodeBegin(QX_NODE_MESH);
    QxMeshAppendGeometry(0, vertices.data(), static_cast<int>(vertices.size() / kMeshVertexFloats), words.data(),
                         static_cast<int>(words.size()), static_cast<int>(words.size() / 6), 1);
    return QxNodeCreate(0);
  }

  testing_support::EngineSession engine;
};

TEST_F(GeometryEngineTest, QuadPrismMeshIsAHiddenBoxOfTheRegion) {
  // The same leaning corners as before, with z from 1 to 3.
  const float quad[10] = {0, 10, 12, 4, 10, 0, -2, 6, 1, 3};
  const QxNodeHandle node = BuildQuadPrismMesh(quad, nullptr);
  ASSERT_NE(node, 0);
  int vertexCount = 0;
  const float* vertices = QxMeshGetVertices(node, &vertexCount, nullptr, nullptr);
  // The first four vertices are the corners at the bottom z and the last four at the top. Vertex 7
  // is corner 3, (-2, 6), at z = 3.
  ASSERT_EQ(vertexCount, 8);
  EXPECT_EQ(vertices[0], 0.0f);
  EXPECT_EQ(vertices[1], 10.0f);
  EXPECT_EQ(vertices[2], 1.0f);
  EXPECT_EQ(vertices[7 * kMeshVertexFloats + 0], -2.0f);
  EXPECT_EQ(vertices[7 * kMeshVertexFloats + 2], 3.0f);
  int faces = 0;
  QxMeshGetFaces(node, &faces);
  // Twelve triangles, two for each of the six faces of the prism. The node is expected to be built
  // hidden.
  EXPECT_EQ(faces, 12);
  EXPECT_EQ(QxNodeResolve(node)->visible, 0);
}

TEST_F(GeometryEngineTest, OutlineOfASquareMeshIsOneFourVertexChainAndTheMeshStays) {
  const QxNodeHandle mesh = CreateSquares({0.0f});
  OutlineList list;
  AddSquareChain(list, 9);  // an earlier chain keeps its vertices as the array grows
  // Returns 1 on success, not the chain count: two separate squares also give 1.
  EXPECT_EQ(CollectMeshOutlineChains(mesh, list), 1);
  ASSERT_EQ(list.chains.size(), 2u);
  EXPECT_EQ(list.chains[1].vertexCount, 4);
  // The two triangles' shared corners join into one chain of four, in the mesh's corner order.
  const float* chain = list.ChainVertices(list.chains[1]);
  const float corners[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(chain[i], corners[i]) << i;
  // The chain added earlier still reads its own first x, -9, after the list has grown.
  EXPECT_EQ(list.ChainVertices(list.chains[0])[0], -9.0f);

  int faces = 0;
  // Collecting outlines does not consume or alter the mesh: it still has its two faces.
  EXPECT_NE(QxMeshGetFaces(mesh, &faces), nullptr) << "the caller's mesh is intact";
  EXPECT_EQ(faces, 2);
  const float inside[3] = {0.5f, 0.5f, 0};
  EXPECT_TRUE(PointInPolygonSet(list, inside, 0));
  EXPECT_FALSE(PointInPolygonSet(list, inside, 1)) << "inside both squares: an even count";
}

TEST_F(GeometryEngineTest, SeparateOutlinesGiveSeparateChains) {
  OutlineList list;
  EXPECT_EQ(CollectMeshOutlineChains(CreateSquares({0.0f, 50.0f}), list), 1);
  ASSERT_EQ(list.chains.size(), 2u);
  EXPECT_EQ(list.chains[0].vertexCount, 4);
  EXPECT_EQ(list.chains[1].vertexCount, 4);
  // The second square is centred at x = 50, so its first corner is at 50 - 1 = 49.
  EXPECT_EQ(list.ChainVertices(list.chains[1])[0], 49.0f);
}

TEST_F(GeometryEngineTest, AMeshRefusedAsGroundGivesNoChains) {
  OutlineList list;
  // Both refused inputs return 0 and leave the list with no chains and no vertices.
  EXPECT_EQ(CollectMeshOutlineChains(QxBoxCreate(0, nullptr), list), 0);
  EXPECT_EQ(CollectMeshOutlineChains(0x02FFFFFF, list), 0);
  EXPECT_TRUE(list.chains.empty());
  EXPECT_TRUE(list.vertices.empty());
}

}  // namespace
