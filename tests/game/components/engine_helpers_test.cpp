/*
 * Tests the engine helpers the game components call: grid and quad mesh builders, in-place edits
 * of a quad's vertices, a render-target material, the locale font choice, ground triangles under a
 * node, the world box round nodes, a captionless message box, and small string and directory
 * services. Most tests run on EngineHelpersTest, whose engine session must have started. Each
 * builds nodes through the engine API and reads vertex floats back through VerticesOf, where each
 * vertex is kMeshVertexFloats floats, with x, y, z at 0 to 2 and texture coordinates at 6 and 7.
 * The last test runs without the fixture and so without an engine.
 */
#include "game/components/engine_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "engine/core/qx_display.h"
#include "engine/math/qx_math.h"
#include "engine/render/qx_render.h"
#include "engine_session.h"
#include "platform/headless/headless.h"

namespace {

using namespace game;

class EngineHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.started); }

  // The current frame's vertices of a mesh node.
  static std::vector<float> VerticesOf(QxNodeHandle node) {
    int count = 0;
    // Copies count vertices out of the mesh. A node with no vertex data gives an empty vector
    // instead of a read through null.
    const float* vertices = QxMeshGetVertices(node, &count, nullptr, nullptr);
    return vertices ? std::vector<float>(vertices, vertices + count * kMeshVertexFloats) : std::vector<float>{};
  }

  testing_support::EngineSession engine;
};

TEST_F(EngineHelpersTest, GridOfFiveByFiveOverTwentyUnitsHasSixteenCellsOfSixVertices) {
  // 5 x 5 grid points make 4 x 4 = 16 cells. Each cell has two triangles of unshared vertices,
  // which gives 32 faces and 16 x 6 = 96 vertices.
  const QxNodeHandle grid = CreateGridMesh(5, 5, 20.0f, 20.0f, "shadow1", 0, 128);
  ASSERT_NE(grid, 0);
  const std::vector<float> vertices = VerticesOf(grid);
  ASSERT_EQ(vertices.size(), 96u * kMeshVertexFloats);
  int faces = 0;
  QxMeshGetFaces(grid, &faces);
  EXPECT_EQ(faces, 32);
  float low[4] = {1e9f, 1e9f, 1e9f, 1e9f};
  float high[4] = {-1e9f, -1e9f, -1e9f, -1e9f};
  // Tracks the range of x, y, u and v over all 96 vertices. The 20 x 20 grid should be centred on
  // the origin and flat at z 0, with texture coordinates spanning 0 to 1.
  for (std::size_t v = 0; v < 96; ++v) {
    const float* vertex = &vertices[v * kMeshVertexFloats];
    const float values[4] = {vertex[0], vertex[1], vertex[6], vertex[7]};
    for (int k = 0; k < 4; ++k) {
      low[k] = std::min(low[k], values[k]);
      high[k] = std::max(high[k], values[k]);
    }
    EXPECT_EQ(vertex[2], 0.0f);
  }
  EXPECT_FLOAT_EQ(low[0], -10.0f);
  EXPECT_FLOAT_EQ(high[0], 10.0f);
  EXPECT_FLOAT_EQ(low[1], -10.0f);
  EXPECT_FLOAT_EQ(high[1], 10.0f);
  EXPECT_FLOAT_EQ(low[2], 0.0f);
  EXPECT_FLOAT_EQ(high[2], 1.0f);
  EXPECT_FLOAT_EQ(low[3], 0.0f);
  EXPECT_FLOAT_EQ(high[3], 1.0f);
  // The first cell's triangles turn counter-clockwise seen from +z.
  const float* a = &vertices[0];
  const float* b = &vertices[kMeshVertexFloats];
  const float* c = &vertices[2 * kMeshVertexFloats];
  // This is the z of the cross product of a->b and a->c; a positive value means counter-clockwise
  // seen from +z.
  EXPECT_GT((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
}

TEST_F(EngineHelpersTest, GridRefusesDegenerateShapes) {
  struct Case {
    int columns, rows;
    float width, depth;
  };
  // Fewer than two points across or down, or a zero width or depth, each give handle 0.
  for (const Case& c : {Case{1, 5, 20, 20}, Case{5, 1, 20, 20}, Case{0, 0, 20, 20}, Case{5, 5, 0, 20},
                        Case{5, 5, 20, 0}}) {
    EXPECT_EQ(CreateGridMesh(c.columns, c.rows, c.width, c.depth, nullptr, 0, 0), 0)
        << c.columns << " x " << c.rows << " over " << c.width << " x " << c.depth;
  }
}

TEST_F(EngineHelpersTest, GridWithRenderTargetShowsAPreparedRenderTexture) {
  // Render-target flag 1 with size 256, under a shadow-texture name.
  const QxNodeHandle grid = CreateGridMesh(5, 5, 20.0f, 20.0f, "_ShadowRT000", 1, 256);
  ASSERT_NE(grid, 0);
  const QxHandle material = QxMeshGetFaceMaterial(grid, 0);
  ASSERT_NE(material, 0);
  // Returns 1 because the grid has already prepared the material as a render target.
  EXPECT_EQ(QxMaterialPrepareRenderTarget(material), 1) << "already a render target";
  float ambient[3] = {};
  float emissive[3] = {};
  // Diffuse and specular are passed as null here and are not checked.
  GetMaterialColours(material, ambient, nullptr, nullptr, emissive);
  EXPECT_FLOAT_EQ(ambient[0], 0.4f);
  EXPECT_FLOAT_EQ(emissive[2], 0.2f);
}

TEST_F(EngineHelpersTest, QuadCornersColourAndFlippedTextureCoordinates) {
  const float colour[3] = {1.0f, 0.0f, 0.0f};
  // A red quad at (10, 20), 100 wide and 50 high, at depth 0.5.
  const QxNodeHandle quad = CreateTexturedQuadNode(10, 20, 100, 50, 0.5f, nullptr, colour, 0, 0, 255, 1, 0);
  ASSERT_NE(quad, 0);
  const std::vector<float> vertices = VerticesOf(quad);
  ASSERT_EQ(vertices.size(), 4u * kMeshVertexFloats);
  // The corners run (10, 20), (10, 70), (110, 70), (110, 20). u is flipped, 1 at x 10 and 0 at x
  // 110, while v runs from 0 at y 20 to 1 at y 70.
  const float expected[4][5] = {
      {10, 20, 0.5f, 1, 0}, {10, 70, 0.5f, 1, 1}, {110, 70, 0.5f, 0, 1}, {110, 20, 0.5f, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    const float* vertex = &vertices[static_cast<std::size_t>(i) * kMeshVertexFloats];
    EXPECT_FLOAT_EQ(vertex[0], expected[i][0]) << i;
    EXPECT_FLOAT_EQ(vertex[1], expected[i][1]) << i;
    EXPECT_FLOAT_EQ(vertex[2], expected[i][2]) << i;
    EXPECT_FLOAT_EQ(vertex[6], expected[i][3]) << i;
    EXPECT_FLOAT_EQ(vertex[7], expected[i][4]) << i;
  }
  int faces = 0;
  QxMeshGetFaces(quad, &faces);
  EXPECT_EQ(faces, 2);
  EXPECT_NE(QxMeshGetFaceMaterial(quad, 0), 0);
}

TEST_F(EngineHelpersTest, QuadVertexEditsMoveOnlyXAndY) {
  const QxNodeHandle quad = CreateTexturedQuadNode(0, 0, 2, 2, 0.25f, nullptr, nullptr, 0, 0, 0, 0, 0);
  // A quarter turn about (0, 0), which is the quad's first corner.
  MeshRotateVerticesXY(quad, std::numbers::pi_v<float> / 2, 0.0f, 0.0f);
  std::vector<float> v = VerticesOf(quad);
  EXPECT_FLOAT_EQ(v[0], 0.0f) << "the vertex at the centre stays";
  EXPECT_FLOAT_EQ(v[1], 0.0f);
  const std::size_t topRight = 3 * kMeshVertexFloats;
  EXPECT_NEAR(v[topRight], 0.0f, 1e-6f);  // (2, 0) turns to (0, 2)
  EXPECT_NEAR(v[topRight + 1], 2.0f, 1e-6f);

  // Scaling (0, 2) by 3 and 0.5 gives (0, 1), and the offset then gives (1, 0).
  MeshScaleVerticesXY(quad, 3.0f, 0.5f);
  MeshOffsetVerticesXY(quad, 1.0f, -1.0f);
  v = VerticesOf(quad);
  EXPECT_NEAR(v[topRight], 1.0f, 1e-6f);
  EXPECT_NEAR(v[topRight + 1], 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(v[topRight + 2], 0.25f) << "depth untouched";

  // Vertex 2 ends up with 0.25 + 0.5 and 0.5 + 0.25 as its texture coordinates.
  float* uv = MeshSetQuadUV(quad, 0.25f, 0.5f, 0.5f, 0.25f);
  ASSERT_NE(uv, nullptr);
  v = VerticesOf(quad);
  EXPECT_FLOAT_EQ(v[2 * kMeshVertexFloats + 6], 0.75f);
  EXPECT_FLOAT_EQ(v[2 * kMeshVertexFloats + 7], 0.75f);
  // A null node gives null, and the offset call below leaves everything as it was.
  EXPECT_EQ(MeshSetQuadUV(0, 0, 0, 1, 1), nullptr);
  MeshOffsetVerticesXY(0, 1, 1);  // nothing to edit
}

TEST_F(EngineHelpersTest, AScreenQuadIsDrawnFacingTheViewer) {
  const float colour[3] = {1.0f, 0.0f, 0.0f};
  // A 200 by 100 red quad from (100, 100) on a 640-wide frame; pixel (200, 150) is inside it and
  // (50, 50) is outside.
  const QxNodeHandle quad = CreateTexturedQuadNode(100, 100, 200, 100, 0.01f, nullptr, colour, 0, 0, 0, 0, 0);
  ASSERT_NE(quad, 0);
  const QxHandle camera = QxCameraCreate(0, 1.33f, 50.0f, 0.86f, 1.0f, 1000.0f);
  QxViewportSetCamera(0, camera);
  QxViewportRender(0, 1, 1);
  ASSERT_EQ(QxWorldPresent(), 0);
  const platform::Image frame = platform::headless::lastFrame();
  ASSERT_EQ(frame.width, 640);
  // Red byte of pixel (x, y): rows are width pixels long, at three bytes a pixel with red first.
  const auto red = [&frame](int x, int y) { return frame.rgb[static_cast<std::size_t>(y * frame.width + x) * 3]; };
  EXPECT_GT(red(200, 150), 128) << "the quad's middle is red";
  EXPECT_EQ(red(50, 50), 0) << "outside it the screen stays clear";
}

TEST_F(EngineHelpersTest, LocaleFontSubstitutesArialOnlyForBig5NamesInSimplifiedChinese) {
  const char big5Face[] = "\xb7\x73\xb2\xd3\xa9\xfa\xc5\xe9";
  // The starting language is traditional Chinese, under which names pass unchanged. It is set back
  // at the end so that later tests start the same way.
  EXPECT_EQ(LocaleFontLanguage(), kTraditionalChineseLanguageId);
  EXPECT_EQ(SelectLocaleFont(big5Face, 16, 16), big5Face);
  SetLocaleFontLanguage(kSimplifiedChineseLanguageId);
  // Only under simplified Chinese is this name replaced by Arial. A Latin name is kept, and a null
  // name gives an empty string.
  EXPECT_EQ(SelectLocaleFont(big5Face, 16, 16), "Arial");
  EXPECT_EQ(SelectLocaleFont("Courier New", 16, 16), "Courier New");
  EXPECT_EQ(SelectLocaleFont(nullptr, 16, 16), "");
  SetLocaleFontLanguage(kTraditionalChineseLanguageId);
}

TEST_F(EngineHelpersTest, GroundTrianglesComeFromTheTerrainUnderTheNode) {
  // A 2 x 2 grid is one cell of two triangles.
  const QxNodeHandle ground = CreateGridMesh(2, 2, 20.0f, 20.0f, nullptr, 0, 0);
  const QxTerrainHandle terrain = QxTerrainCreate(ground, 1.0f, 1.0f);
  ASSERT_NE(terrain, 0);
  const QxNodeHandle box = QxBoxCreate(0, nullptr);
  QxNodeTranslate(box, 5, -5, 0, 0);
  ASSERT_EQ(QxNodeSnapToTerrain(box, terrain, 0, 0), kQxMoveDone);
  std::vector<float> triangles;
  const int count = CollectGroundTriangles(box, triangles);
  ASSERT_GE(count, 1);
  // Nine floats per triangle: x, y and z for each of three corners.
  EXPECT_EQ(triangles.size(), static_cast<std::size_t>(count) * 9);
  // A node that was never snapped to a terrain gives no triangles.
  EXPECT_EQ(CollectGroundTriangles(QxBoxCreate(0, nullptr), triangles), 0);
}

// The box round a set of nodes holds every corner of each, the first node's as well.
TEST_F(EngineHelpersTest, TheBoxRoundNodesHoldsEachNodesWholeBox) {
  float low[3], high[3];
  // No nodes gives false.
  EXPECT_FALSE(NodesWorldBox({}, low, high));
  const float size[3] = {2.0f, 4.0f, 6.0f};
  // A 2 x 4 x 6 box at x 10 spans 9 to 11, -2 to 2 and -3 to 3. The second box, made without a
  // size, is expected to reach half a unit each way, up to z 5.5 round z 5.
  const QxNodeHandle first = QxBoxCreate(0, size);
  QxNodeTranslate(first, 10.0f, 0.0f, 0.0f, 0);
  const QxNodeHandle second = QxBoxCreate(0, nullptr);
  QxNodeTranslate(second, 0.0f, 0.0f, 5.0f, 0);
  struct Case {
    std::vector<QxNodeHandle> nodes;
    std::array<float, 3> low, high;
  };
  // Both orders give the same box, so the first node's corners count as fully as the later ones'.
  for (const Case& c : {Case{{first}, {9.0f, -2.0f, -3.0f}, {11.0f, 2.0f, 3.0f}},
                        Case{{first, second}, {-0.5f, -2.0f, -3.0f}, {11.0f, 2.0f, 5.5f}},
                        Case{{second, first}, {-0.5f, -2.0f, -3.0f}, {11.0f, 2.0f, 5.5f}}}) {
    ASSERT_TRUE(NodesWorldBox(c.nodes, low, high));
    for (std::size_t axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(low[axis], c.low[axis], 1e-4f) << c.nodes.size() << " nodes, axis " << axis;
      EXPECT_NEAR(high[axis], c.high[axis], 1e-4f) << c.nodes.size() << " nodes, axis " << axis;
    }
  }
}

TEST_F(EngineHelpersTest, MessageBoxHasAnEmptyCaption) {
  // The fixture's session records each box shown, with its caption and text.
  ShowMessageBox("Man Node ID Error!");
  ASSERT_EQ(engine.boxes.boxes.size(), 1u);
  EXPECT_EQ(engine.boxes.boxes[0].caption, "");
  EXPECT_EQ(engine.boxes.boxes[0].text, "Man Node ID Error!");
}

TEST(EngineHelpers, SmallServices) {
  EXPECT_EQ(IsEmptyString(nullptr), 1);
  EXPECT_EQ(IsEmptyString(""), 1);
  EXPECT_EQ(IsEmptyString("a"), 0);
  EXPECT_EQ(CopyCurrentDirectory(), std::filesystem::current_path().string());
  EXPECT_EQ(GetCurrentViewportCameraNode(), 0) << "no engine";
}

}  // namespace
