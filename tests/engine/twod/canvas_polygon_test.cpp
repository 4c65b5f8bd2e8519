/*
 * Checks QxCanvasPolygon. Fills cover rows from the top edge up to, but not including, the bottom
 * edge, and columns likewise from left to right. Fills clip to the surface even with coordinates
 * near the int limits. Two points make a line, and at 32 bits per pixel only the outline is drawn.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace {

using twod_test::TestCanvas;
constexpr std::uint32_t kFill = 0x07E0, kEdge = 0x001F;

// Fields go as points, count, fill colour, fill flag, edge colour, outline flag. Only
// points.data() is taken, so the vector must outlive the descriptor.
QxPolygonDesc polygon(const std::vector<QxPoint>& points, bool fill, bool outline) {
  return QxPolygonDesc{points.data(),  static_cast<std::int32_t>(points.size()), kFill, fill ? 1 : 0, kEdge,
                       outline ? 1 : 0};
}

TEST(CanvasPolygon, FlatTopFillsTheHalfOpenBox) {
  TestCanvas surface(10, 10);
  const std::vector<QxPoint> square{{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  QxCanvasPolygon(surface.canvas, polygon(square, true, false));
  // Corners at 2 and 6 fill columns 2 to 5 and rows 2 to 5.
  for (int y = 0; y < 10; ++y) EXPECT_EQ(surface.row(y, kFill), y >= 2 && y < 6 ? "..####...." : "..........") << y;
}

TEST(CanvasPolygon, SingleTopVertexSkipsItsRowWhicheverTheWinding) {
  for (const std::vector<QxPoint>& triangle :
       {std::vector<QxPoint>{{5, 0}, {9, 4}, {1, 4}}, std::vector<QxPoint>{{5, 0}, {1, 4}, {9, 4}}}) {
    TestCanvas surface(12, 6);
    QxCanvasPolygon(surface.canvas, polygon(triangle, true, false));
    // Neither the apex row nor the base row is filled; row 1 spans x 4 and 5.
    EXPECT_EQ(surface.row(0, kFill), "............");
    EXPECT_EQ(surface.row(1, kFill), "....##......");
    EXPECT_EQ(surface.row(2, kFill), "...####.....");
    EXPECT_EQ(surface.row(3, kFill), "..######....");
    EXPECT_EQ(surface.row(4, kFill), "............");
  }
}

TEST(CanvasPolygon, TrianglesClipToTheSurface) {
  TestCanvas surface(20, 12);
  const std::vector<QxPoint> highTop{{10, -10}, {30, 10}, {-10, 10}};
  QxCanvasPolygon(surface.canvas, polygon(highTop, true, false));
  for (int y = 0; y < 12; ++y) {
    const std::string row = surface.row(y, kFill);
    if (y < 10) {
      // Rows from 0 on, as wide as the triangle is there (cut at both sides).
      const int left = std::max(0, 10 - (y + 10)), right = std::min(19, 10 + (y + 10) - 1);
      EXPECT_EQ(row.find('#'), static_cast<std::size_t>(left)) << y;
      EXPECT_EQ(row.rfind('#'), static_cast<std::size_t>(right)) << y;
    } else {
      EXPECT_EQ(row.find('#'), std::string::npos) << y;
    }
  }
  EXPECT_TRUE(surface.guardIntact());

  TestCanvas below(20, 12);
  const std::vector<QxPoint> underneath{{5, 12}, {15, 20}, {0, 20}};
  QxCanvasPolygon(below.canvas, polygon(underneath, true, true));  // not even its outline
  const std::vector<QxPoint> leftOf{{-9, 0}, {-1, 5}, {-5, 11}};
  QxCanvasPolygon(below.canvas, polygon(leftOf, true, true));
  // Wholly below or wholly left, neither fill nor outline draws a pixel.
  EXPECT_TRUE(below.drawn().empty());
}

TEST(CanvasPolygon, SpansCoverOnlyTheRowsOnTheSurface) {
  TestCanvas surface(16, 16);
  // Far taller than any span list of the surface could hold row for row.
  const std::vector<QxPoint> tall{{8, -2000000000}, {2000000000, 2000000000}, {-2000000000, 2000000000}};
  QxCanvasPolygon(surface.canvas, polygon(tall, true, false));
  // Every surface row lies well inside the triangle, so all 256 pixels fill.
  EXPECT_EQ(surface.drawn().size(), 16u * 16u);
  EXPECT_TRUE(surface.guardIntact());
}

TEST(CanvasPolygon, TwoPointsMakeALineInTheFillColour) {
  TestCanvas surface(10, 10);
  const std::vector<QxPoint> pair{{1, 1}, {8, 1}};
  // With both flags off, two points still draw a line in the fill colour, both ends included: 8
  // pixels.
  QxCanvasPolygon(surface.canvas, polygon(pair, false, false));
  EXPECT_EQ(surface.row(1, kFill), ".########.");
  EXPECT_EQ(surface.drawn().size(), 8u);
  const std::vector<QxPoint> single{{3, 3}};
  // A single point draws nothing, even with both flags set.
  QxCanvasPolygon(surface.canvas, polygon(single, true, true));
  EXPECT_EQ(surface.drawn().size(), 8u);
}

TEST(CanvasPolygon, OutlinesCloseTheShapeAndThirtyTwoBitsFillNothing) {
  TestCanvas surface(10, 10, 32);
  const std::vector<QxPoint> square{{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  QxCanvasPolygon(surface.canvas, polygon(square, true, true));
  // The top edge includes both corners, columns 1 to 5.
  EXPECT_EQ(surface.row(1, kEdge), ".#####....");
  EXPECT_EQ(surface.row(3, kEdge), ".#...#....");  // no fill at 32 bits per pixel
  EXPECT_EQ(surface.at(1, 4), kEdge);              // closing edge from the last point to the first
}

}  // namespace
