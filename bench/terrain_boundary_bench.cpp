// Clipping short segments against a large terrain boundary (160,000 wall pieces: 200 x 200
// small square outlines) through its grid, against testing every piece in turn with the same
// rules. The ratio of the two times is the grid's gain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/world/terrain_boundary.h"
#include "platform/random.h"

namespace {

using game::Point3;
using game::operator-;
using game::operator+;
using game::operator*;

// The field holds 200 x 200 outlines 50 units apart. Each timed iteration clips 256 segments.
constexpr int kOutlinesPerSide = 200;
constexpr float kOutlineSpacing = 50.0f;
constexpr int kSegments = 256;

// Each outline is a 10 x 10 square at z = 0 with four corners, which gives 40,000 outlines and
// 160,000 pieces. Segment starts are drawn from seed 11 over the 10,000-unit extent in steps of
// one unit. Each segment is 60 long at height 5 with a whole-degree angle. Because 60 exceeds the
// 50-unit spacing, one segment can reach two outlines.
struct BoundaryBenchField {
  game::TerrainBoundary boundary;
  std::vector<std::pair<Point3, Point3>> segments;

  BoundaryBenchField() {
    std::vector<std::vector<Point3>> outlines;
    for (int row = 0; row < kOutlinesPerSide; ++row) {
      for (int column = 0; column < kOutlinesPerSide; ++column) {
        const float x = column * kOutlineSpacing, y = row * kOutlineSpacing;
        outlines.push_back({{x, y, 0}, {x, y + 10, 0}, {x + 10, y + 10, 0}, {x + 10, y, 0}});
      }
    }
    boundary.Build(outlines);
    platform::srand(11);
    const float extent = kOutlinesPerSide * kOutlineSpacing;
    for (int i = 0; i < kSegments; ++i) {
      const float x = platform::rand() % 10000 * extent / 10000.0f;
      const float y = platform::rand() % 10000 * extent / 10000.0f;
      const float angle = platform::rand() % 360 * 0.0174533f;
      segments.push_back({{x, y, 5}, {x + 60 * std::cos(angle), y + 60 * std::sin(angle), 5}});
    }
  }
};

// The field is built once, on first call, outside either timing loop, and both benchmarks share
// it.
const BoundaryBenchField& BenchField() {
  static const BoundaryBenchField field;
  return field;
}

// The grid's query rules over every piece.
bool ClipAgainstEveryPiece(const std::vector<game::WallPiece>& pieces, const Point3& start, const Point3& end,
                           float* out) {
  // The loop keeps the largest hit parameter t. A hit within 0.0001 of the current best, such as a
  // segment through a corner that two pieces share, resets best to 0 and found to false. For
  // example, hits at 0.3 and then 0.30005 clear the result, and a later hit at 0.2 would then be
  // kept.
  const Point3 direction = end - start;
  float best = 0.0f;
  bool found = false;
  for (const game::WallPiece& piece : pieces) {
    float t = 0.0f;
    if (!piece.Hit(start, direction, &t)) continue;
    if (std::fabs(best - t) < 0.0001f) {
      best = 0.0f;
      found = false;
    } else if (t > best) {
      best = t;
      // Only the farthest hit decides the answer. It counts when the segment runs along the
      // piece's normal or across it.
      found = game::Dot3(direction, piece.plane.normal) >= 0.0f;
    }
  }
  if (found) *out = best;
  return found;
}

void BM_ClipSegmentThroughGrid(benchmark::State& state) {
  const BoundaryBenchField& field = BenchField();
  for (auto _ : state) {
    for (const auto& [start, end] : field.segments) {
      float out = 0.0f;
      // DoNotOptimize on both the result and `out` keeps the query from being discarded.
      benchmark::DoNotOptimize(field.boundary.ClipSegment(start, end, &out));
      benchmark::DoNotOptimize(out);
    }
  }
  // Items are segments, so both benchmarks report segments per second and their ratio is directly
  // comparable.
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_ClipSegmentThroughGrid);

void BM_ClipSegmentEveryPiece(benchmark::State& state) {
  const BoundaryBenchField& field = BenchField();
  for (auto _ : state) {
    for (const auto& [start, end] : field.segments) {
      float out = 0.0f;
      benchmark::DoNotOptimize(ClipAgainstEveryPiece(field.boundary.Pieces(), start, end, &out));
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_ClipSegmentEveryPiece);

}  // namespace
