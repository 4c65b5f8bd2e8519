// A clamped texture: triangles reaching past the texture are cut at its edges, and beyond an
// edge the texture's border texels stretch outwards instead of the texture repeating.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/qx_soft_raster.h"
#include "engine/render/soft_clamp_cut.h"
#include "soft_fixture.h"

namespace {

using namespace soft_test;

// The canvas's 16 x 16 texture holds texel row x 16 + column. Along [lo, hi) of a row or column
// of pixels the coordinate runs from -1 at lo to 2 at hi: the column (or row) of texels that a
// clamped texture shows at a pixel there, and whether the pixel lies beyond the texture. Pixels
// within a step and a half of a cut may fall either way: unchecked (-1).
struct Expected {
  int texel;
  bool beyond;
};
Expected ClampedTexel(int pixel, int lo, int hi) {
  const float step = 3.0f / static_cast<float>(hi - lo);
  const float coordinate = -1.0f + (static_cast<float>(pixel - lo) + 0.5f) * step;
  for (const float cut : {0.0f, 1.0f})
    if (std::fabs(coordinate - cut) < 1.5f * step) return {-1, false};
  return {std::clamp(static_cast<int>(std::floor(coordinate * 16.0f)), 0, 15), coordinate < 0 || coordinate > 1};
}

// Within the square [lo, hi) x [lo, hi) every pixel shows the texel the clamp gives it: exactly
// the border beyond the texture, within one texel on it. Nothing outside is drawn.
void ExpectClampedSquare(Canvas& canvas, int lo, int hi, const char* what) {
  int checked = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint16_t pixel = canvas.Pixel(x, y);
      if (x < lo - 1 || x > hi || y < lo - 1 || y > hi) {
        ASSERT_EQ(pixel, kBackground) << what << " at " << x << "," << y;
        continue;
      }
      const Expected column = ClampedTexel(x, lo, hi), row = ClampedTexel(y, lo, hi);
      if (column.texel < 0 || row.texel < 0 || x < lo + 1 || y < lo + 1 || x > hi - 2 || y > hi - 2) continue;
      ASSERT_TRUE(IsShadePixel(pixel)) << what << " at " << x << "," << y;
      ASSERT_LE(std::abs(TexelOf(pixel) % 16 - column.texel), column.beyond ? 0 : 1) << what << " at " << x << "," << y;
      ASSERT_LE(std::abs(TexelOf(pixel) / 16 - row.texel), row.beyond ? 0 : 1) << what << " at " << x << "," << y;
      ++checked;
    }
  EXPECT_GT(checked, (hi - lo) * (hi - lo) * 3 / 4) << what;
}

// A screen-space square from (100, 100) to (400, 400) whose coordinates run from -1 to 2 both
// ways, so that each third lies before, on or past the texture, drawn as the render pass draws
// a node that clamps.
TEST(SoftClamp, BeyondTheTextureItsBorderTexelsStretchOutwards) {
  const QxSoftRect screen{0, 0, kWidth, kHeight};
  for (const bool perspective : {false, true}) {
    Canvas canvas;
    g_qxSoft.perspective = perspective ? 1 : 0;
    const QxSoftVertex a = Vertex(100, 100, 1000, 255, -1, -1), b = Vertex(400, 100, 1000, 255, 2, -1),
                       c = Vertex(400, 400, 1000, 255, 2, 2), d = Vertex(100, 400, 1000, 255, -1, 2);
    ASSERT_TRUE(QxSoftBeyondTexture(a, b, c));
    QxSoftClampDrawOnScreenTextured(screen, a, b, c);
    QxSoftClampDrawOnScreenTextured(screen, a, c, d);
    ExpectClampedSquare(canvas, 100, 400, perspective ? "perspective" : "affine");

    // Repeated, the same square shows the texture three times each way.
    Canvas repeated;
    g_qxSoft.perspective = perspective ? 1 : 0;
    QxSoftClipDrawOnScreenTextured(screen, a, b, c);
    QxSoftClipDrawOnScreenTextured(screen, a, c, d);
    EXPECT_EQ(TexelOf(repeated.Pixel(150, 250)) % 16, 8) << "u = -0.5 repeats as 0.5";
    EXPECT_EQ(TexelOf(canvas.Pixel(150, 250)) % 16, 0) << "u = -0.5 clamps to the first column";
  }
}

// Beyond a border whose texels are all the colour key nothing shows, and a piece there is not
// drawn at all; one texel of the border that is not the key stretches out as any other.
TEST(SoftClamp, APieceShowingOnlyTheKeyIsLeftOut) {
  constexpr int kKey = 200;
  const QxSoftRect screen{0, 0, kWidth, kHeight};
  Canvas canvas;
  for (int i = 0; i < 16; ++i) canvas.texture.At(0, i) = canvas.texture.At(i, 0) = kKey;  // first column and row
  canvas.texture.At(0, 5) = 77;
  canvas.texture.record.keyIndex = kKey;
  const QxSoftVertex a = Vertex(100, 100, 1000, 255, -1, -1), b = Vertex(400, 100, 1000, 255, 2, -1),
                     c = Vertex(400, 400, 1000, 255, 2, 2), d = Vertex(100, 400, 1000, 255, -1, 2);
  QxSoftClampDrawOnScreenTextured(screen, a, b, c);
  QxSoftClampDrawOnScreenTextured(screen, a, c, d);
  // Before the texture across (x below 200): only row 5 of the first column, at v = 5.5 / 16.
  const int row5 = 200 + 100 * 11 / 32;
  EXPECT_EQ(TexelOf(canvas.Pixel(150, row5)), 77);
  EXPECT_EQ(canvas.Pixel(150, 260), kBackground);
  EXPECT_EQ(canvas.Pixel(150, 150), kBackground);  // the corner
  for (int x = 100; x < 400; x += 10) EXPECT_EQ(canvas.Pixel(x, 150), kBackground) << x;  // above it: row 0
  EXPECT_EQ(TexelOf(canvas.Pixel(350, 260)) % 16, 15);  // past it across: the last column

  const std::int32_t before = g_qx.statSecond;
  QxSoftClampDrawOnScreenTextured(screen, Vertex(450, 10, 1000, 255, 0.2f, -1), Vertex(600, 10, 1000, 255, 0.8f, -1),
                                  Vertex(500, 60, 1000, 255, 0.5f, -0.5f));
  EXPECT_EQ(g_qx.statSecond, before) << "a triangle wholly above the texture draws no piece";
  QxSoftClampDrawOnScreenTextured(screen, Vertex(450, 10, 1000, 255, 1.5f, 0.2f), Vertex(600, 10, 1000, 255, 1.8f, 0.2f),
                                  Vertex(500, 60, 1000, 255, 1.5f, 0.8f));
  EXPECT_GT(g_qx.statSecond, before) << "one past it across shows the last column";
}

TEST(SoftClamp, OnlyCoordinatesOutsideZeroToOneReachBeyondTheTexture) {
  struct Case {
    float u, v;
    bool beyond;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{0.5f, 0.25f, false}, Case{-0.01f, 0.5f, true},
                        Case{1.01f, 0.5f, true}, Case{0.5f, -0.01f, true}, Case{0.5f, 1.01f, true}}) {
    const QxSoftVertex inside = Vertex(0, 0, 1000, 255, 0.5f, 0.5f);
    const QxSoftVertex tested = Vertex(0, 0, 1000, 255, c.u, c.v);
    EXPECT_EQ(QxSoftBeyondTexture(inside, inside, tested), c.beyond) << c.u << "," << c.v;
    EXPECT_EQ(QxSoftBeyondTexture(tested, inside, inside), c.beyond) << c.u << "," << c.v;
  }
}

// Camera-space triangles are cut in camera space and their new corners projected: a wall that
// fills the view at z = -10 shows the same clamped square as the screen-space one, with or
// without perspective.
TEST(SoftClamp, CameraSpaceTrianglesAreCutBeforeTheyAreProjected) {
  for (const bool perspective : {false, true}) {
    Canvas canvas;
    g_qxSoft.perspective = perspective ? 1 : 0;
    // x and y from -6 to 6 at z = -10 cover the pixels from 128 to 512 across and from 96 to
    // 384 down: a third of it lies before, on and past the texture each way.
    const auto corner = [](float x, float y, float u, float v) {
      QxSoftVertex r = Vertex(0, 0, 0, 255, u, v, -10);
      r.x = x;
      r.y = y;
      QxSoftProject(r);
      return r;
    };
    const QxSoftVertex a = corner(-6, 6, -1, -1), b = corner(6, 6, 2, -1), c = corner(6, -6, 2, 2),
                       d = corner(-6, -6, -1, 2);
    ASSERT_EQ(a.sx, 128);
    ASSERT_EQ(a.sy, 96);
    ASSERT_EQ(c.sx, 512);
    ASSERT_EQ(c.sy, 384);
    QxSoftClampDrawTextured(g_qxSoft.planes, a, b, c);
    QxSoftClampDrawTextured(g_qxSoft.planes, a, c, d);
    EXPECT_EQ(TexelOf(canvas.Pixel(150, 240)) % 16, 0) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(490, 240)) % 16, 15) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(320, 110)) / 16, 0) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(320, 370)) / 16, 15) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(490, 370)), 255) << perspective;
    EXPECT_EQ(TexelOf(canvas.Pixel(150, 110)), 0) << perspective;
    EXPECT_NEAR(TexelOf(canvas.Pixel(320, 240)) % 16, 8, 1) << perspective;
    EXPECT_NEAR(TexelOf(canvas.Pixel(320, 240)) / 16, 8, 1) << perspective;
    EXPECT_EQ(canvas.Pixel(126, 240), kBackground);
    EXPECT_EQ(canvas.Pixel(514, 240), kBackground);
  }
}

// A floor from z = -3 to a corner behind the eye, its u running from -1 to 2 across: cut along
// u = 0 and u = 1 and by the near plane, it covers the rows the plain clipping covers, the part
// before the texture in its first column and the part past it in its last.
TEST(SoftClamp, AFloorCrossingTheNearPlaneIsCutThereToo) {
  const auto floorCorner = [](float x, float z, float u, float v) {
    QxSoftVertex r = Vertex(0, 0, kQxSoftBehindEye, 200, u, v, z);
    r.x = x;
    r.y = -0.5f;
    if (z < 0) QxSoftProject(r);
    return r;
  };
  Canvas clamped;
  QxSoftClampDrawTextured(g_qxSoft.planes, floorCorner(-2, -3, -1, 0), floorCorner(2, -3, 2, 0),
                          floorCorner(0, 0.5f, 0.5f, 1));
  for (int y = 270; y < 370; ++y) EXPECT_EQ(clamped.Pixel(320, y) != kBackground, y >= 280 && y < 360) << y;
  EXPECT_EQ(TexelOf(clamped.Pixel(130, 282)) % 16, 0);
  EXPECT_EQ(TexelOf(clamped.Pixel(510, 282)) % 16, 15);
  EXPECT_NEAR(TexelOf(clamped.Pixel(320, 282)) % 16, 8, 1);
}

// ---- Shared edges ----
// A mesh over a grid of cells whose outline is a screen rectangle: the cells' inner corners
// moved at random (the cells stay convex), each cell two triangles sharing a diagonal, their
// texture coordinates given by a case of the table below. The cuts along the texture's edges
// cross the edges the triangles share.
struct GridCorner {
  int sx, sy;
  float u, v;
};
using CornerCoordinates = std::function<std::pair<float, float>(int column, int row, std::mt19937& random)>;
constexpr int kGridColumns = 7, kGridRows = 5, kGridLeft = 160, kGridTop = 120, kGridCell = 40;

std::vector<std::array<GridCorner, 3>> GridMesh(const CornerCoordinates& coordinates, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> shift(-kGridCell / 5, kGridCell / 5);
  std::vector<GridCorner> corners;
  for (int row = 0; row <= kGridRows; ++row)
    for (int column = 0; column <= kGridColumns; ++column) {
      // A corner on the outline moves only along it.
      const bool innerColumn = column > 0 && column < kGridColumns, innerRow = row > 0 && row < kGridRows;
      const int sx = kGridLeft + column * kGridCell + (innerColumn ? shift(random) : 0);
      const int sy = kGridTop + row * kGridCell + (innerRow ? shift(random) : 0);
      const auto [u, v] = coordinates(column, row, random);
      corners.push_back({sx, sy, u, v});
    }
  const auto at = [&corners](int column, int row) { return corners[row * (kGridColumns + 1) + column]; };
  std::vector<std::array<GridCorner, 3>> triangles;
  for (int row = 0; row < kGridRows; ++row)
    for (int column = 0; column < kGridColumns; ++column) {
      const GridCorner a = at(column, row), b = at(column + 1, row), c = at(column + 1, row + 1),
                       d = at(column, row + 1);
      // The diagonals alternate, and the triangles run both ways round.
      if ((row + column) % 2 == 0) {
        triangles.push_back({a, b, c});
        triangles.push_back({a, d, c});
      } else {
        triangles.push_back({b, c, d});
        triangles.push_back({b, a, d});
      }
    }
  return triangles;
}

using TriangleVisit = std::function<void(const QxSoftVertex&, const QxSoftVertex&, const QxSoftVertex&)>;

// How many times each pixel of the canvas is drawn by the triangles that draw(visit) hands to
// visit, each drawn alone by drawOne with the depth test off.
std::vector<std::uint8_t> TimesDrawn(Canvas& canvas, const std::function<void(const TriangleVisit&)>& draw,
                                     const TriangleVisit& drawOne) {
  g_qxSoft.depthTest = 0;
  std::vector<std::uint8_t> times(kWidth * kHeight, 0);
  draw([&](const QxSoftVertex& p, const QxSoftVertex& q, const QxSoftVertex& r) {
    drawOne(p, q, r);
    const int left = std::max(0, std::min({p.sx, q.sx, r.sx}));
    const int right = std::min(kWidth, std::max({p.sx, q.sx, r.sx}) + 1);
    const int top = std::max(0, std::min({p.sy, q.sy, r.sy}));
    const int bottom = std::min(kHeight, std::max({p.sy, q.sy, r.sy}) + 1);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (canvas.Pixel(x, y) != kBackground) {
          ++times[y * kWidth + x];
          canvas.Pixel(x, y) = kBackground;
        }
  });
  EXPECT_EQ(canvas.CountDrawn(), 0) << "a triangle drew outside its corners' box";
  return times;
}

struct CoordinateCase {
  const char* what;
  CornerCoordinates coordinates;
};
std::vector<CoordinateCase> CoordinateCases() {
  // From -1 at the first column or row to 2 at the last.
  const auto across = [](int i, int n) { return -1.0f + 3.0f * static_cast<float>(i) / static_cast<float>(n); };
  return {
      {"u across the texture's edges",
       [&](int c, int r, std::mt19937&) {
         return std::pair{across(c, kGridColumns), 0.2f + 0.1f * static_cast<float>(r)};
       }},
      {"u across, v across the other way",
       [&](int c, int r, std::mt19937&) { return std::pair{across(c, kGridColumns), 1.0f - across(r, kGridRows)}; }},
      {"both across the cells' diagonals",
       [](int c, int r, std::mt19937&) {
         const float u = 0.4f * static_cast<float>(c - r) - 0.5f;
         return std::pair{u, 0.35f * static_cast<float>(r) + 0.2f * static_cast<float>(c) - 0.9f};
       }},
      {"u 0 at every corner", [&](int, int r, std::mt19937&) { return std::pair{0.0f, across(r, kGridRows)}; }},
      {"u 1 at every corner", [&](int, int r, std::mt19937&) { return std::pair{1.0f, across(r, kGridRows)}; }},
      {"corners on the texture's edges",
       [](int c, int r, std::mt19937&) {
         return std::pair{0.5f * static_cast<float>(c) - 1.0f, 0.5f * static_cast<float>(r) - 0.5f};
       }},
      {"sloping, with a wobble at every corner",
       [](int c, int r, std::mt19937& random) {
         std::uniform_real_distribution<float> wobble(-0.2f, 0.2f);
         const float u = -1.2f + 0.45f * static_cast<float>(c) - 0.1f * static_cast<float>(r) + wobble(random);
         return std::pair{u, 2.2f - 0.7f * static_cast<float>(r) + 0.15f * static_cast<float>(c) + wobble(random)};
       }},
  };
}

// Drawn clamped, a mesh covers the pixels its plain draw covers, each exactly once: each of two
// triangles sharing an edge cuts it where the other does, and a triangle lying on a texture
// edge is drawn on one side of it only. On screen and in camera space (the grid at z = -10,
// its inner corners nearer or further).
TEST(SoftClamp, TrianglesSharingAnEdgeAreCutAlikeAndMeetWithoutCrackOrOverlap) {
  const QxSoftRect screen{0, 0, kWidth, kHeight};
  for (const bool cameraSpace : {false, true}) {
    const auto vertex = [cameraSpace](const GridCorner& corner) {
      QxSoftVertex r = Vertex(corner.sx, corner.sy, 1000, 255, corner.u, corner.v);
      if (!cameraSpace) return r;
      const bool outline = corner.sx == kGridLeft || corner.sx == kGridLeft + kGridColumns * kGridCell ||
                           corner.sy == kGridTop || corner.sy == kGridTop + kGridRows * kGridCell;
      r.z = outline ? -10.0f : -10.0f + static_cast<float>((corner.sx * 31 + corner.sy) % 7 - 3);
      // Projected back onto its own pixel.
      r.x = (static_cast<float>(corner.sx) - 320.0f) / 32.0f * -r.z / 10.0f;
      r.y = (240.0f - static_cast<float>(corner.sy)) / 24.0f * -r.z / 10.0f;
      QxSoftProject(r);
      return r;
    };
    const TriangleVisit drawOne = [cameraSpace, &screen](const QxSoftVertex& p, const QxSoftVertex& q,
                                                         const QxSoftVertex& r) {
      if (cameraSpace)
        QxSoftClipDrawTextured(g_qxSoft.planes, p, q, r);
      else
        QxSoftClipDrawOnScreenTextured(screen, p, q, r);
    };
    Canvas canvas;
    for (const CoordinateCase& test : CoordinateCases())
      for (unsigned seed = 1; seed <= 3; ++seed) {
        std::vector<std::array<QxSoftVertex, 3>> mesh;
        for (const auto& t : GridMesh(test.coordinates, seed))
          mesh.push_back({vertex(t[0]), vertex(t[1]), vertex(t[2])});
        const std::vector<std::uint8_t> plain = TimesDrawn(canvas, [&mesh](const TriangleVisit& visit) {
          for (const auto& [a, b, c] : mesh) visit(a, b, c);
        }, drawOne);
        // The cut of the clamped draw, each piece handed to the same clipping as above.
        const std::vector<std::uint8_t> clamped = TimesDrawn(canvas, [&](const TriangleVisit& visit) {
          for (const auto& [a, b, c] : mesh)
            if (cameraSpace)
              qxsoft::CutClamped(a, b, c, qxsoft::Between<true>, visit);
            else
              qxsoft::CutClamped(a, b, c, qxsoft::BetweenOnScreen<true>, visit);
        }, drawOne);
        const std::string what = std::string(test.what) + (cameraSpace ? ", camera space" : ", on screen") + ", seed " +
                                 std::to_string(seed);
        // Within the grid's rectangle and a margin round it (no corner lies further out), the
        // plain draw covers the rectangle, each pixel once.
        constexpr int kRight = kGridLeft + kGridColumns * kGridCell, kBottom = kGridTop + kGridRows * kGridCell;
        int notTheRectangle = 0, missing = 0, twice = 0, beyond = 0;
        for (int y = kGridTop - 2; y < kBottom + 2; ++y)
          for (int x = kGridLeft - 2; x < kRight + 2; ++x) {
            const int once = plain[y * kWidth + x], times = clamped[y * kWidth + x];
            const bool inside = x >= kGridLeft && x < kRight && y >= kGridTop && y < kBottom;
            notTheRectangle += once != (inside ? 1 : 0);
            missing += once == 1 && times == 0;
            twice += times > 1;
            beyond += once == 0 && times > 0;
          }
        EXPECT_EQ(notTheRectangle, 0) << what;
        EXPECT_EQ(missing, 0) << what;
        EXPECT_EQ(twice, 0) << what;
        EXPECT_EQ(beyond, 0) << what;
      }
  }
}

}  // namespace
