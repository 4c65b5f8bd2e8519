/*
 * Checks the canvas line routines: which end points are drawn, how closely sloped lines follow the
 * ideal line, and clipping at each edge. Random and near-limit end points must never touch the
 * guard border. Horizontal runs include both ends, while vertical runs leave out the larger end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "canvas_fixture.h"
#include "platform/random.h"

namespace {

using twod_test::TestCanvas;
using Pixels = std::set<std::pair<int, int>>;
constexpr std::uint32_t kInk = 0xF800;

TEST(CanvasLine, StraightRunsKeepTheirEndPointRules) {
  TestCanvas surface(32, 24);
  surface.canvas.line(10, 5, 12, 5, kInk);  // horizontal: both ends
  EXPECT_EQ(surface.drawn(), (Pixels{{10, 5}, {11, 5}, {12, 5}}));
  surface.clear();
  surface.canvas.line(4, 10, 4, 10, kInk);  // a point
  EXPECT_EQ(surface.drawn(), (Pixels{{4, 10}}));
  surface.clear();
  surface.canvas.line(4, 12, 4, 10, kInk);  // vertical: the larger end left out
  EXPECT_EQ(surface.drawn(), (Pixels{{4, 10}, {4, 11}}));
  surface.clear();
  surface.canvas.hline(-5, 40, 0, kInk);  // clamped to the surface
  EXPECT_EQ(surface.drawn().size(), 32u);
  // Row 0 of column 31 was already drawn by the hline, so the vertical run adds 22 new pixels.
  surface.canvas.vline(31, -3, 100, kInk);  // clamped to rows 0..22
  EXPECT_EQ(surface.drawn().size(), 32u + 22u);
  EXPECT_TRUE(surface.guardIntact());
}

TEST(CanvasLine, SlopedLinesIncludeBothEndsAndFollowTheIdealLine) {
  struct Case {
    int x0, y0, x1, y1;
  };
  const Case cases[] = {{1, 1, 6, 3}, {6, 3, 1, 1}, {2, 20, 9, 1}, {30, 2, 0, 9}, {5, 5, 8, 8}, {0, 23, 31, 0}};
  for (const Case& c : cases) {
    TestCanvas surface(32, 24);
    surface.canvas.line(c.x0, c.y0, c.x1, c.y1, kInk);
    const Pixels pixels = surface.drawn();
    EXPECT_TRUE(pixels.count({c.x0, c.y0}) && pixels.count({c.x1, c.y1})) << c.x0 << "," << c.y0;
    const int dx = std::abs(c.x1 - c.x0), dy = std::abs(c.y1 - c.y0);
    // One pixel per step along the major axis: (1, 1) to (6, 3) gives 6 pixels.
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    for (const auto& [x, y] : pixels) {
      // Distance along the minor axis from the ideal line stays within half a pixel.
      const double ideal = dx >= dy ? c.y0 + double(c.y1 - c.y0) * (x - c.x0) / (c.x1 - c.x0)
                                    : c.x0 + double(c.x1 - c.x0) * (y - c.y0) / (c.y1 - c.y0);
      EXPECT_LE(std::fabs((dx >= dy ? y : x) - ideal), 0.5 + 1e-9) << x << "," << y;
    }
  }
}

TEST(CanvasLine, ClipsAgainstEachEdgeInTurn) {
  TestCanvas surface(32, 24);
  surface.canvas.line(-20, 3, -1, 15, kInk);  // wholly left
  surface.canvas.line(40, -9, 35, 30, kInk);  // wholly right
  EXPECT_TRUE(surface.drawn().empty());
  surface.canvas.line(-5, 5, 5, -5, kInk);  // touches the surface only at its corner
  EXPECT_EQ(surface.drawn(), (Pixels{{0, 0}}));
  surface.clear();
  // The line is y = x + 22, so it enters at (0, 22) and leaves through row 23 near x 1. One row
  // either side is allowed at the clipped entry.
  surface.canvas.line(-10, 12, 50, 12 + 60, kInk);  // enters on the left, leaves at the bottom
  const Pixels pixels = surface.drawn();
  EXPECT_TRUE(pixels.count({0, 22}) || pixels.count({0, 21}) || pixels.count({0, 23}));
  for (const auto& [x, y] : pixels) EXPECT_NEAR(y, x + 22, 1);
  EXPECT_TRUE(surface.guardIntact());
}

TEST(CanvasLine, NeverWritesOutsideWhateverTheEndPoints) {
  TestCanvas surface(40, 30);
  // A fixed seed keeps the 3000 lines the same on every run.
  platform::srand(7);
  const auto coordinate = [](long long range) {
    // Three draws are joined into one wide value, then reduced into -range to range.
    const long long random = static_cast<long long>(platform::rand()) << 30 | platform::rand() << 15 | platform::rand();
    return static_cast<int>(random % (2 * range + 1) - range);
  };
  for (int i = 0; i < 3000; ++i) {
    // Ranges cycle through small, large and near the int limit.
    const int range = i % 3 == 0 ? 60 : i % 3 == 1 ? 100000 : 2000000000;
    surface.canvas.line(coordinate(range), coordinate(range), coordinate(range), coordinate(range), kInk);
  }
  // End points at the edges of the int range; both lines cross the surface.
  surface.canvas.line(-2147483647, -2147483647, 2147483647, 2147483647, kInk);
  surface.canvas.line(-2147483647, 5, 2147483647, 6, kInk);
  EXPECT_TRUE(surface.guardIntact());
  EXPECT_FALSE(surface.drawn().empty());
}

TEST(CanvasLine, ThirtyTwoBitSurfacesTakeWholeColours) {
  TestCanvas surface(8, 8, 32);
  // The whole 32-bit colour is stored, not only its low 16 bits.
  surface.canvas.line(0, 0, 7, 7, 0x00ABCDEF);
  EXPECT_EQ(surface.at(0, 0), 0x00ABCDEFu);
  EXPECT_EQ(surface.at(7, 7), 0x00ABCDEFu);
  EXPECT_EQ(surface.drawn().size(), 8u);
}

}  // namespace
