// Oriented boxes, wall pieces, the wall grid, bounding volumes and the terrain boundary.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/qx_scene.h"
#include "engine_session.h"
#include "game/world/ax_grid_space_manager.h"
#include "game/world/obj_bound_volume.h"
#include "game/world/oriented_box.h"
#include "game/world/terrain_boundary.h"

namespace {

using namespace game;

OrientedBox AxisBox(const Point3& centre, const Point3& half) {
  OrientedBox box;
  box.centre = centre;
  box.axes = {Point3{1, 0, 0}, Point3{0, 1, 0}, Point3{0, 0, 1}};
  box.half = half;
  return box;
}

// A square of side 100 at the origin, ordered so that each wall's normal points outward.
std::vector<Point3> OutwardSquare(float x0 = 0.0f, float y0 = 0.0f, float side = 100.0f) {
  return {{x0, y0, 0}, {x0, y0 + side, 0}, {x0 + side, y0 + side, 0}, {x0 + side, y0, 0}};
}

TEST(OrientedBoxTest, FromEngineCornersGivesUnitAxesAndHalfExtents) {
  // The engine's corner order: (max,max,min), (min,max,min), (min,max,max), (max,max,max),
  // (max,min,min), ...
  const float corners[24] = {2, 3, -4, -2, 3, -4, -2, 3, 4, 2, 3, 4, 2, -3, -4, -2, -3, -4, -2, -3, 4, 2, -3, 4};
  const OrientedBox box = OrientedBox::FromCorners({0, 0, 0}, corners);
  EXPECT_EQ(box.axes[0], (Point3{-1, 0, 0}));
  EXPECT_EQ(box.axes[1], (Point3{0, -1, 0}));
  EXPECT_EQ(box.axes[2], (Point3{0, 0, 1}));
  EXPECT_EQ(box.half, (Point3{2, 3, 4}));
  std::vector<Point3> out;
  box.Corners(out);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], (Point3{2, 3, -4}));
  EXPECT_EQ(out[1], (Point3{-2, 3, -4}));
  EXPECT_EQ(out[2], (Point3{-2, -3, -4}));
  EXPECT_EQ(out[6], (Point3{-2, -3, 4}));

  const float flat[24] = {1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0};
  const OrientedBox point = OrientedBox::FromCorners({1, 1, 0}, flat);
  EXPECT_EQ(point.axes[0], (Point3{0, 0, 0}));
  EXPECT_EQ(point.half[0], 0.0f);
}

TEST(OrientedBoxTest, SlabTests) {
  const OrientedBox box = AxisBox({10, 0, 0}, {1, 1, 1});
  float out = 0.0f;
  EXPECT_TRUE(RayHitsOrientedBox({0, 0, 0}, {1, 0, 0}, box, &out));
  EXPECT_FLOAT_EQ(out, 9.0f);
  EXPECT_FALSE(RayHitsOrientedBox({0, 0, 0}, {-1, 0, 0}, box, &out));
  // Square to the y and z axes: outside either slab the ray passes the box by, inside both it
  // meets it.
  EXPECT_FALSE(RayHitsOrientedBox({0, 5, 0}, {1, 0, 0}, box, &out));
  EXPECT_FALSE(RayHitsOrientedBox({0, 0, -3}, {1, 0, 0}, box, &out));
  EXPECT_FALSE(SegmentHitsOrientedBox({0, 5, 0}, {20, 5, 0}, box, &out));
  EXPECT_TRUE(RayHitsOrientedBox({0, 0.5f, -0.5f}, {1, 0, 0}, box, &out));
  EXPECT_FLOAT_EQ(out, 9.0f);

  EXPECT_TRUE(SegmentHitsOrientedBox({0, 0, 0}, {20, 0, 0}, box, &out));
  EXPECT_FLOAT_EQ(out, 9.0f / 20.0f);
  EXPECT_TRUE(SegmentHitsOrientedBox({10, 0, 0}, {20, 0, 0}, box, &out));  // starts inside: the exit
  EXPECT_FLOAT_EQ(out, 0.1f);
  EXPECT_FALSE(SegmentHitsOrientedBox({0, 0, 0}, {5, 0, 0}, box, &out));
  EXPECT_FALSE(SegmentHitsOrientedBox({10, 0, 0}, {10, 0, 0}, box, &out));  // no length
}

TEST(OrientedBoxTest, PlaneRayParamAlongThePlane) {
  const Plane plane{{0, 0, 1}, -5};
  EXPECT_FLOAT_EQ(PlaneRayParam({0, 0, 0}, {0, 0, 10}, plane), 0.5f);
  EXPECT_EQ(PlaneRayParam({0, 0, 0}, {1, 0, 0}, plane), kFloatMax);
  EXPECT_EQ(PlaneRayParam({0, 0, 5}, {1, 0, 0}, plane), 0.0f);
}

TEST(CylinderTest, FastCharacterIsPushedBackToItsEntrySide) {
  const OrientedBox thin = AxisBox({0, 0, 0}, {1, 10, 10});
  CharacterCylinder character{{5, 0, -1}, {-5, 0, -1}, 1.0f, 2.0f};
  ASSERT_TRUE(CylinderHitsVolume(character, thin));
  EXPECT_FLOAT_EQ(character.position[0], -2.0f);
  EXPECT_FLOAT_EQ(character.position[1], 0.0f);
  EXPECT_FLOAT_EQ(character.position[2], -1.0f);
}

TEST(CylinderTest, TouchingPushesAlongTheAxisOfApproach) {
  const OrientedBox box = AxisBox({0, 0, 0}, {5, 5, 5});
  // Standing still half a radius beyond the +x face: pushed out to one radius.
  CharacterCylinder side{{5.5f, 0, 0}, {5.5f, 0, 0}, 1.0f, 2.0f};
  ASSERT_TRUE(CylinderHitsVolume(side, box));
  EXPECT_FLOAT_EQ(side.position[0], 6.0f);
  // Near a corner, arriving mostly along y: the push is along y only.
  CharacterCylinder corner{{5.2f, 5.2f, 0}, {5.3f, 20, 0}, 1.0f, 2.0f};
  ASSERT_TRUE(CylinderHitsVolume(corner, box));
  EXPECT_NEAR(corner.position[0], 5.2f, 0.01f);  // the first touching sample on the way
  EXPECT_FLOAT_EQ(corner.position[1], 6.0f);
  // Above the box or clear of its footprint: untouched.
  CharacterCylinder above{{0, 0, 6}, {0, 0, 6}, 1.0f, 2.0f};
  EXPECT_FALSE(CylinderHitsVolume(above, box));
  CharacterCylinder clear{{7, 0, 0}, {7, 0, 0}, 1.0f, 2.0f};
  EXPECT_FALSE(CylinderHitsVolume(clear, box));
  EXPECT_EQ(clear.position, (Point3{7, 0, 0}));
}

TEST(WallPieceTest, HitAtTheSegmentsEndCountsAndAtItsStartDoesNot) {
  TerrainBoundary boundary;
  boundary.Build({OutwardSquare()});
  const WallPiece& south = boundary.Pieces()[0];  // from (100, 0) to (0, 0), facing -y
  ASSERT_EQ(south.plane.normal, (Point3{0, -1, 0}));
  float t = 0.0f;
  EXPECT_TRUE(south.Hit({50, 50, 10}, {0, -50, 0}, &t));
  EXPECT_FLOAT_EQ(t, 1.0f);
  EXPECT_FALSE(south.Hit({50, 0, 10}, {0, -50, 0}, &t));
  EXPECT_FLOAT_EQ(t, 0.0f);
  EXPECT_FALSE(south.Hit({50, 50, 101}, {0, -100, 0}, &t));  // above the wall's 100 units
  EXPECT_TRUE(south.Hit({50, 50, 100}, {0, -100, 0}, &t));
  EXPECT_FALSE(south.Hit({150, 50, 10}, {0, -100, 0}, &t));  // beyond its end

  float out = 0.0f;
  EXPECT_TRUE(boundary.ClipSegment({50, 50, 10}, {50, 0, 10}, &out));
  EXPECT_FLOAT_EQ(out, 1.0f);
  EXPECT_FALSE(boundary.ClipSegment({50, 0, 10}, {50, -50, 10}, &out));
}

TEST(WallPieceTest, PolygonsGivePiecesPerEdge) {
  TerrainBoundary boundary;
  boundary.Build({{{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, {{0, 0, 0}, {5, 5, 0}}, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}});
  ASSERT_EQ(boundary.Pieces().size(), 3u);
  EXPECT_EQ(boundary.Pieces()[0].start, (Point3{10, 0, 0}));  // the last point to the first
  EXPECT_EQ(boundary.Pieces()[0].end, (Point3{0, 0, 0}));
  EXPECT_EQ(boundary.Pieces()[2].index, 2);
}

TEST(GridTest, CellsAsLongAsTheAveragePiece) {
  std::vector<WallPiece> pieces(2);
  pieces[0].start = {0, 0, 0};
  pieces[0].end = {10, 0, 0};
  pieces[1].start = {90, 50, 0};
  pieces[1].end = {100, 50, 0};
  AxGridSpaceManager grid;
  grid.Build(pieces);
  EXPECT_FLOAT_EQ(grid.CellSize(), 10.0f);
  EXPECT_EQ(grid.Columns(), 11);
  EXPECT_EQ(grid.Rows(), 6);
  EXPECT_EQ(grid.PiecesIn(0), (std::vector<int>{0}));
  EXPECT_EQ(grid.PiecesIn(1), (std::vector<int>{0}));
  EXPECT_EQ(grid.PiecesIn(10 + 5 * 11), (std::vector<int>{1}));
  std::vector<int> cells;
  grid.CoveredCells({-50, 15, 0}, {15, 25, 0}, cells);
  EXPECT_EQ(cells, (std::vector<int>{11, 12, 22, 23}));
}

TEST(GridTest, NoPiecesGiveNoCellsAndFindNothing) {
  std::vector<WallPiece> none;
  AxGridSpaceManager grid;
  grid.Build(none);
  EXPECT_EQ(grid.Columns() * grid.Rows(), 0);
  std::vector<int> cells;
  grid.CoveredCells({0, 0, 0}, {10, 10, 0}, cells);
  EXPECT_TRUE(cells.empty());
  float out = 0.0f;
  EXPECT_FALSE(grid.QuerySegment({0, 0, 0}, {10, 10, 0}, &out));
}

TEST(GridTest, HitsMeetingAtACornerCancel) {
  TerrainBoundary boundary;
  boundary.Build({OutwardSquare()});
  float out = 0.0f;
  EXPECT_FALSE(boundary.Grid().QuerySegment({50, 50, 10}, {-50, -50, 10}, &out));
  ASSERT_TRUE(boundary.Grid().QuerySegment({60, 50, 10}, {-40, -50, 10}, &out));
  EXPECT_FLOAT_EQ(out, 0.5f);
  // Entering through a wall moves against its normal: no stop.
  EXPECT_FALSE(boundary.Grid().QuerySegment({50, -50, 10}, {50, 50, 10}, &out));
}

TEST(GridTest, FarApartPiecesCoarsenTheGridWithTheSameAnswers) {
  TerrainBoundary boundary;
  boundary.Build({OutwardSquare(0, 0, 1), OutwardSquare(400000, 300000, 1)});
  const AxGridSpaceManager& grid = boundary.Grid();
  EXPECT_LE(static_cast<long long>(grid.Columns()) * grid.Rows(), 1 << 20);
  EXPECT_GT(grid.CellSize(), 1.0f);
  float out = 0.0f;
  ASSERT_TRUE(boundary.ClipSegment({400000.5f, 300000.5f, 0}, {400000.5f, 299999.5f, 0}, &out));
  EXPECT_FLOAT_EQ(out, 0.5f);
  ASSERT_TRUE(boundary.ClipSegment({0.5f, 0.5f, 0}, {0.5f, 1.5f, 0}, &out));
  EXPECT_FLOAT_EQ(out, 0.5f);
}

class BoundVolumeTest : public ::testing::Test {
 protected:
  // A box node of the given edge lengths, its centre at (x, y, z).
  static QxNodeHandle BoxAt(float x, float y, float z, Point3 size) {
    const QxNodeHandle node = QxBoxCreate(0, size.data());
    QxNodeTranslate(node, x, y, z, 0);
    return node;
  }
  static void BuildVolume(ObjBoundVolume& volume, QxNodeHandle node) {
    volume.nodes = {node};
    volume.Build();
  }
  testing_support::EngineSession session;
};

TEST_F(BoundVolumeTest, CylinderAroundTheNodesAndItsGaps) {
  ASSERT_TRUE(session.started);
  ObjBoundVolume a, b;
  BuildVolume(a, BoxAt(0, 0, 5, {4, 2, 10}));
  ASSERT_EQ(a.Boxes().size(), 1u);
  EXPECT_NEAR(a.CentreX(), 0.0f, 1e-4f);
  EXPECT_NEAR(a.BottomZ(), 0.0f, 1e-4f);
  EXPECT_NEAR(a.Height(), 10.0f, 1e-4f);
  EXPECT_NEAR(a.Radius(), 2.0f, 1e-4f);

  const QxNodeHandle far = BoxAt(10, 0, 5, {4, 2, 10});
  BuildVolume(b, far);
  EXPECT_NEAR(a.GapTo(b), 6.0f, 1e-4f);
  QxNodeTranslate(far, 10, 0, 35, 0);
  b.FollowNode();
  EXPECT_NEAR(b.BottomZ(), 30.0f, 1e-4f);
  EXPECT_EQ(a.GapTo(b), kFloatMax);
  EXPECT_NEAR(a.SphereGapTo(b), std::sqrt(100.0f + 900.0f) - 4.0f, 1e-3f);
  // The box stays where it was built until the parts are rebuilt.
  EXPECT_NEAR(b.Boxes()[0].centre[2], 5.0f, 1e-4f);
  b.RebuildPartBoxes();
  EXPECT_NEAR(b.Boxes()[0].centre[2], 35.0f, 1e-4f);
  EXPECT_NEAR(b.BottomZ(), 30.0f, 1e-4f);

  ObjBoundVolume empty;
  float out = 0.0f;
  EXPECT_FALSE(empty.SegmentHitFraction({0, 0, 0}, {1, 1, 1}, &out));
}

TEST_F(BoundVolumeTest, ObstaclesClipAndBlockSegments) {
  ASSERT_TRUE(session.started);
  ObjBoundVolume pillar;
  BuildVolume(pillar, BoxAt(50, 50, 50, {10, 10, 100}));
  float out = 0.0f;
  // Followed back from the end, the segment meets the pillar's far face at x = 55.
  ASSERT_TRUE(pillar.SegmentHitFraction({0, 50, 10}, {100, 50, 10}, &out));
  EXPECT_NEAR(out, 0.55f, 1e-4f);

  TerrainBoundary boundary;
  boundary.Build({OutwardSquare(0, 0, 100)});
  boundary.obstacles.push_back(&pillar);
  ASSERT_TRUE(boundary.ClipSegment({10, 50, 10}, {90, 50, 10}, &out));
  EXPECT_NEAR(out, 45.0f / 80.0f, 1e-4f);
  // A wall beyond the obstacle stops the segment farther.
  ASSERT_TRUE(boundary.ClipSegment({10, 50, 10}, {110, 50, 10}, &out));
  EXPECT_NEAR(out, 0.9f, 1e-4f);

  EXPECT_TRUE(boundary.SegmentBlocked({10, 50, 10}, {90, 50, 10}));
  // The pillar only within the segment's first tenth: not blocked.
  EXPECT_FALSE(boundary.SegmentBlocked({50, 50, 10}, {50, 150, 10}));

  boundary.nodes.push_back(QxBoxCreate(0, nullptr));
  const QxNodeHandle owned = boundary.nodes.back();
  boundary.Clear();
  EXPECT_TRUE(boundary.Pieces().empty());
  EXPECT_TRUE(boundary.obstacles.empty());
  EXPECT_EQ(QxNodeDestroy(owned), 0);
}

}  // namespace
