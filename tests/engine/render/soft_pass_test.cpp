// The software render pass end to end on the headless display: what reaches the back surface.
#include <gtest/gtest.h>

#include "engine/core/qx_core.h"
#include "soft_pass_fixture.h"

namespace {

using soft_pass_test::SoftPass;

TEST_F(SoftPass, AQuadFacingTheCameraIsDrawnAndItsBackIsNot) {
  const QxNodeHandle front = Quad(0, 0, -10, 2);
  Render();
  EXPECT_NE(Pixel(320, 240), background);
  EXPECT_EQ(Pixel(10, 10), background);  // the clear reached the corners

  QxNodeSetVisible(front, 0);
  const QxNodeHandle back = Quad(0, 0, -10, 2, true);
  Render();
  EXPECT_EQ(Pixel(320, 240), background);  // seen from behind: dropped

  QxNodeSetVisible(back, 0);
  Quad(0, 0, -10, 2, true, 1);  // two-sided
  Render();
  EXPECT_NE(Pixel(320, 240), background);
}

TEST_F(SoftPass, ThePublicRenderCallTakesTheSoftwarePass) {
  Quad(0, 0, -10, 2);
  QxViewportRender(0, 1, 1);
  EXPECT_NE(Pixel(320, 240), background);
  EXPECT_EQ(Pixel(10, 10), background);
}

TEST_F(SoftPass, StatisticsCountPrimitivesAndTransformedVertices) {
  Quad(0, 0, -10, 2, true);  // both triangles dropped as back faces, still counted
  Render();
  int polygons = 0, drawn = 0, vertices = 0;
  QxGetRenderStats(&polygons, &drawn, &vertices);
  EXPECT_EQ(polygons, 2);
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(vertices, 4);  // each vertex once, though shared by both triangles
}

TEST_F(SoftPass, AFaceLimitDrawsOnlyTheFirstPrimitives) {
  const QxNodeHandle quad = Quad(0, 0, -10, 4);
  QxMeshSetFaceLimit(quad, 1);  // the lower right triangle (0, 1, 2) only
  Render();
  EXPECT_NE(Pixel(400, 300), background);
  EXPECT_EQ(Pixel(240, 180), background);
  QxMeshSetFaceLimit(quad, -5);
  Render();
  EXPECT_EQ(Pixel(400, 300), background);
  QxMeshSetFaceLimit(quad, 99);  // at most the primitive count
  Render();
  EXPECT_NE(Pixel(240, 180), background);
  EXPECT_EQ(QxNodeMesh(QxNodeLookup(quad))->drawLimit, 2);
}

TEST_F(SoftPass, TrianglesBehindTheEyeAreDroppedAndNearOnesClipped) {
  QxNodeSetCulling(Quad(0, 0, 10, 2, false, 1), 0);  // wholly behind the camera, not box-tested
  Render();
  EXPECT_EQ(CountRow(240, background), 0);

  // A large quad crossing the near plane is cut there and still covers the view ahead.
  QxNodeHandle crossing = 0;
  {
    const float vertices[4][8] = {{-50, -1, 5, 0, 1, 0, 0, 0},
                                  {50, -1, 5, 0, 1, 0, 1, 0},
                                  {50, -1, -50, 0, 1, 0, 1, 1},
                                  {-50, -1, -50, 0, 1, 0, 0, 1}};
    const std::int32_t words[12] = {1, 0, 1, 0, 1, 2, 1, 0, 1, 0, 2, 3};
    QxNodeBegin(QX_NODE_MESH);
    crossing = QxNodeCreate(0);
    QxMeshAppendGeometry(crossing, vertices[0], 4, words, 12, 2, 1);
    QxMeshUpdateBounds(crossing);
  }
  Render();
  EXPECT_EQ(CountRow(479, background), 640);  // the floor fills the bottom row
  EXPECT_EQ(CountRow(200, background), 0);    // and stays below the horizon
}

TEST_F(SoftPass, TheDepthBufferIsClearedEachFrameOnTheSoftwarePath) {
  Quad(0, 0, -10, 2);
  Render();
  Render();  // the second frame passes the depth test against a cleared buffer again
  EXPECT_NE(Pixel(320, 240), background);
}

TEST_F(SoftPass, ATriangleNamingAMissingVertexIsSkipped) {
  const QxNodeHandle quad = Quad(0, 0, -10, 4);
  QxNodeMesh(QxNodeLookup(quad))->primitives[5] = 4000;  // the first triangle's third vertex
  Render();
  EXPECT_EQ(Pixel(400, 300), background);  // the lower right triangle is left out
  EXPECT_NE(Pixel(240, 180), background);
}

TEST_F(SoftPass, NearerNodesHideFartherOnesWhateverTheListOrder) {
  const QxNodeHandle far = Quad(0, 0, -20, 8);
  QxNodeSetRenderOption(far, 18, 0);  // lighting off: full intensity
  Quad(0, 0, -10, 2);                 // lit by the ambient term only: darker
  Render();
  const std::uint32_t nearPixel = Pixel(320, 240);
  const std::uint32_t farPixel = Pixel(320 + 200, 240);
  EXPECT_NE(nearPixel, farPixel);
  g_world->currentViewport->sortFlag = 0;
  Render();
  EXPECT_EQ(Pixel(320, 240), nearPixel);
}

// A screen-space quad drawn without the depth test (a talk box) shows over the scene, here a
// 3D quad nearer than the box's own depth, whether the list holds the box before or after it
// (an opaque node made later stands ahead of those made before it) and whether or not the pass
// sorts the list (sorted, the box comes first: its key is the largest). Translucent, it covers
// one pixel in two (the stipple's checkerboard).
TEST_F(SoftPass, AScreenQuadWithoutDepthTestShowsOverNearerNodes) {
  struct Case {
    const char* what;
    bool boxFirst;
    int sortFlag;
    float opacity;
    int coveredOf240;  // the box's pixels in row 240 between x 200 and 440
  };
  const Case cases[] = {
      {"sorted, box made first", true, 1, 1.0f, 240},
      {"sorted, box made last", false, 1, 1.0f, 240},
      {"unsorted, box made first: after the body in the list", true, 0, 1.0f, 240},
      {"unsorted, box made last: ahead of the body in the list", false, 0, 1.0f, 240},
      {"translucent, sorted", true, 1, 0.5f, 120},
  };
  const float points[16] = {200, 200, 0.9f, 1, 440, 200, 0.9f, 1, 440, 280, 0.9f, 1, 200, 280, 0.9f, 1};
  const float texcoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  const auto makeBox = [&](float opacity) {
    QxNodeBegin(QX_NODE_MESH);
    QxMeshSetFlags(0, kQxMeshScreenSpace);
    QxMeshAddPolygon(0, points, nullptr, texcoords, 4, -1, 0);
    const QxNodeHandle box = QxNodeCreate(0);
    QxNodeSetRenderOption(box, 1, 0);
    QxNodeSetRenderOption(box, 19, 0);
    QxNodeSetCulling(box, 0);
    if (opacity < 1.0f) QxNodeSetAlpha(box, opacity);  // which also moves it to the list's end
    return box;
  };
  for (const Case& c : cases) {
    g_world->currentViewport->sortFlag = c.sortFlag;
    QxNodeHandle box = c.boxFirst ? makeBox(c.opacity) : 0;
    const QxNodeHandle body = Quad(0, 0, -1.5f, 1);  // from x 107 to 533, at about a third of the depth range
    if (!box) box = makeBox(c.opacity);
    QxNodeSetVisible(body, 0);
    Render();
    const std::uint32_t boxColour = Pixel(321, 240);
    QxNodeSetVisible(body, 1);
    QxNodeSetVisible(box, 0);
    Render();
    const std::uint32_t bodyColour = Pixel(321, 240);
    ASSERT_NE(boxColour, bodyColour) << c.what;
    QxNodeSetVisible(box, 1);
    Render();
    int covered = 0, uncovered = 0;
    for (int x = 200; x < 440; ++x) {
      covered += Pixel(x, 240) == boxColour;
      uncovered += Pixel(x, 240) == bodyColour;
    }
    EXPECT_EQ(covered, c.coveredOf240) << c.what;
    EXPECT_EQ(uncovered, 240 - c.coveredOf240) << c.what;
    QxNodeDestroy(box);
    QxNodeDestroy(body);
  }
}

TEST_F(SoftPass, HalfHeightDrawsEverySecondRow) {
  QxDisplaySetSoftwareQuality(1, 0);
  Quad(0, 0, -10, 2);
  Render();
  int drawnEven = 0, drawnOdd = 0;
  for (int y = 100; y < 380; ++y) (y % 2 ? drawnOdd : drawnEven) += CountRow(y, background) > 0;
  EXPECT_GT(drawnEven, 50);
  EXPECT_EQ(drawnOdd, 0);  // the rows between are left as they were
  QxDisplaySetSoftwareQuality(0, 0);
}

// A node asks for its texture to be clamped with render option 10 = 2: beyond the texture its
// border texels stretch outwards, where by default the texture repeats.
TEST_F(SoftPass, ANodeThatClampsItsTextureStretchesItsBorderInsteadOfRepeating) {
  // Two texels across, red then green, drawn at full light.
  std::uint8_t palette[256 * 3] = {255, 0, 0, 0, 255, 0};
  const std::uint8_t texels[2] = {0, 1};
  const float white[3] = {1, 1, 1};
  const QxHandle material = QxMaterialCreateFromPixels(white, white, white, white, 1.0f, 8, texels, palette, 2, 1, 0,
                                                       0, 0, 0);
  ASSERT_NE(material, 0u);
  // x from -4 to 4 at z = -10 covers the pixels from 192 to 448; u runs from -1 to 2 across it.
  const QxNodeHandle quad = Quad(0, 0, -10, 4);
  QxNodeSetMaterial(quad, -2, material);
  QxNodeSetRenderOption(quad, 18, 0);
  int count = 0, stride = 0;
  float* vertices = QxMeshGetVertices(quad, &count, nullptr, &stride);
  ASSERT_EQ(count, 4);
  for (int i = 0; i < count; ++i) vertices[i * stride + 6] = vertices[i * stride + 6] * 3.0f - 1.0f;
  const std::uint32_t red = static_cast<std::uint32_t>(QxColorMake(255, 0, 0));
  const std::uint32_t green = static_cast<std::uint32_t>(QxColorMake(0, 255, 0));
  struct Case {
    int clampOption;
    std::uint32_t before, past;  // at u = -0.5 and u = 1.25
  };
  for (const Case& c : {Case{1, green, red}, Case{2, red, green}}) {
    QxNodeSetRenderOption(quad, 10, c.clampOption);
    Render();
    EXPECT_EQ(Pixel(235, 240), c.before) << "option 10 = " << c.clampOption;
    EXPECT_EQ(Pixel(384, 240), c.past) << "option 10 = " << c.clampOption;
    EXPECT_EQ(Pixel(300, 240), red) << "on the texture";
  }
}

// A screen-space mesh is placed in screen pixels on both paths: with half-height rendering its
// rows are every second row of its place, not twice as far down.
TEST_F(SoftPass, AScreenSpaceMeshKeepsItsPlaceInHalfHeight) {
  QxDisplaySetSoftwareQuality(1, 0);
  const float points[16] = {100, 400, 0.5f, 1, 300, 400, 0.5f, 1, 300, 470, 0.5f, 1, 100, 470, 0.5f, 1};
  const float texcoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  QxNodeBegin(QX_NODE_MESH);
  QxMeshSetFlags(0, kQxMeshScreenSpace);
  ASSERT_EQ(QxMeshAddPolygon(0, points, nullptr, texcoords, 4, -1, 0), 1);
  QxNodeSetCulling(QxNodeCreate(0), 0);
  Render();
  EXPECT_EQ(CountRow(400, background), 200);
  EXPECT_EQ(CountRow(468, background), 200);
  for (int y : {398, 401, 467, 470}) EXPECT_EQ(CountRow(y, background), 0) << y;
  QxDisplaySetSoftwareQuality(0, 0);
}

TEST_F(SoftPass, AViewportWithoutCameraOnlyClears) {
  QxViewportSetCamera(0, 0x02FFFFFF);
  g_world->back->setPixel(5, 5, 0x1234);
  Render();
  EXPECT_EQ(Pixel(5, 5), background);
  g_world->back->setPixel(5, 5, 0x1234);
  Render(0, 0);
  EXPECT_EQ(Pixel(5, 5), 0x1234u);
}

}  // namespace

// A screen-space quad (x and y in pixels, depth 0..1) reaching to or past the viewport's edges,
// like a fade over the whole screen, is cut to the viewport and the depth range in screen space:
// its vertices have no camera-space position for the view volume's planes.
TEST_F(SoftPass, AScreenSpaceQuadPastTheViewportIsCutToItAndToTheDepthRange) {
  struct Case {
    const char* what;
    float left, top, right, bottom;
    float leftDepth, rightDepth;  // the depth of the left and of the right corners
    int drawnInRow240;
    int drawnInRow479;
  };
  const Case cases[] = {
      {"exactly the viewport", 0, 0, 640, 480, 0.01f, 0.01f, 640, 640},
      {"past every side", -300, -200, 940, 700, 0.01f, 0.01f, 640, 640},
      {"far past every side", -1e9f, -1e9f, 1e9f, 1e9f, 0.01f, 0.01f, 640, 640},
      {"inside", 100, 100, 300, 300, 0.5f, 0.5f, 200, 0},
      {"from depth 0.5 at the left to 1.5 at the right, cut at 1", 0, 0, 640, 480, 0.5f, 1.5f, 320, 320},
  };
  for (const Case& c : cases) {
    const float points[16] = {c.left, c.top, c.leftDepth, 1,     c.right, c.top,    c.rightDepth, 1,
                              c.right, c.bottom, c.rightDepth, 1, c.left,  c.bottom, c.leftDepth,  1};
    const float texcoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    QxNodeBegin(QX_NODE_MESH);
    QxMeshSetFlags(0, kQxMeshScreenSpace);
    ASSERT_EQ(QxMeshAddPolygon(0, points, nullptr, texcoords, 4, -1, 0), 1) << c.what;
    const QxNodeHandle quad = QxNodeCreate(0);
    QxNodeSetCulling(quad, 0);  // a screen-space mesh is drawn only without the view-volume test
    Render();
    EXPECT_EQ(CountRow(240, background), c.drawnInRow240) << c.what;
    EXPECT_EQ(CountRow(479, background), c.drawnInRow479) << c.what;
    QxNodeDestroy(quad);
  }
}
